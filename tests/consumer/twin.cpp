// A plug-in built with hidden symbols that links the static library
// privately; built twice (TwinA and TwinB). Each installs its own WriteString
// hook once, on its first call, and keeps it: with a private copy of the
// library each, neither sees the other's hook.
#include <bigarith/bigarith.h>

#include <string>

#ifndef TWIN_ENTRY
#error "TWIN_ENTRY names the plug-in's entry point"
#endif

namespace {
std::string Collected;
void Collect(BigArith::TextStream&, const BigArith::ShortString& S) {
  Collected += S.View();
}
}  // namespace

// The number in Text as the library writes it, through this plug-in's hook.
extern "C" __attribute__((visibility("default"))) const char* TWIN_ENTRY(const char* Text) {
  static const bool Installed = (BigArith::WriteString = Collect, true);
  (void)Installed;
  Collected.clear();
  BigArith::BigInt X;
  X.AssignString(Text);
  X.BigIntWrite(BigArith::Output);
  return Collected.c_str();
}
