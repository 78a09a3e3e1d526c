/* Preloaded into the program by a fault test: every write to standard output
   writes nothing and reports no error, as a broken device might. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <unistd.h>

ssize_t write(int Fd, const void* Buf, size_t Len) {
  static ssize_t (*Real)(int, const void*, size_t);
  if (Fd == 1) return 0;
  if (!Real) Real = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
  return Real(Fd, Buf, Len);
}
