// A host whose static objects use the library's streams while the process
// ends: one destroyed before the streams' destructors run, one after them.
// It reads the first word of standard input and writes "first:<word>;";
// the one destroyed first writes "early;", the last one reads the second
// word and writes "late:<word>".
#include <string>

#include "bigarith/bigarith.h"

namespace {

struct LateUser {
  explicit LateUser(bool AReads) : Reads(AReads) {}  // built at run time, not constant
  ~LateUser() {
    if (!Reads) {
      BigArith::Output.Write("early;");
      return;
    }
    const BigArith::ShortString Word =
        BigArith::ReadWord(BigArith::Input, BigArith::WordDelimiters());
    BigArith::Output.Write("late:" + std::string(Word.View()));
  }
  bool Reads;
};

// Built before every object of the default priority, the library's streams
// among them, so destroyed after them.
__attribute__((init_priority(101))) LateUser Last(true);

}  // namespace

int main() {
  static LateUser First(false);  // built last, so destroyed first
  const BigArith::ShortString Word =
      BigArith::ReadWord(BigArith::Input, BigArith::WordDelimiters());
  BigArith::Output.Write("first:" + std::string(Word.View()) + ";");
  return 0;
}
