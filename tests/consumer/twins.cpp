// Calls two plug-ins in turn, each with its own private copy of the static
// library: each one's numbers must come back through its own hook.
#include <cstdio>

extern "C" const char* TwinA(const char* Text);
extern "C" const char* TwinB(const char* Text);

int main() {
  const char* A = TwinA("+012");
  std::printf("twins %s", A);
  std::printf(" %s", TwinB("-34"));
  std::printf(" %s\n", TwinA("56"));
  return 0;
}
