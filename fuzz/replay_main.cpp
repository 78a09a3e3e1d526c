// Replays fuzz inputs through a target without libFuzzer: every file named on
// the command line, or in a folder named there, is one input.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size);

namespace {

void Replay(const std::filesystem::path& File, std::size_t& Count) {
  std::ifstream In(File, std::ios::binary);
  std::vector<char> Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(Bytes.data()), Bytes.size());
  ++Count;
}

}  // namespace

int main(int Argc, char** Argv) {
  std::size_t Count = 0;
  for (int I = 1; I < Argc; ++I) {
    const std::filesystem::path P(Argv[I]);
    if (std::filesystem::is_directory(P)) {
      for (const auto& Entry : std::filesystem::directory_iterator(P))
        if (Entry.is_regular_file()) Replay(Entry.path(), Count);
    } else {
      Replay(P, Count);
    }
  }
  std::printf("replayed %zu inputs\n", Count);
  return Count > 0 ? 0 : 1;
}
