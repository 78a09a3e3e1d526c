// A planted double free on the heap that ships (no checks of its own in a
// release build): CI runs it under valgrind, which must report it.
#include "platform/heap.h"

int main() {
  void* P = BigArith::Platform::GetMem(24);
  BigArith::Platform::FreeMem(P, 24);
  BigArith::Platform::FreeMem(P, 24);
  return 0;
}
