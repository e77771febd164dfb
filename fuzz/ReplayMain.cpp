// The test build's stand-in for libFuzzer: feeds every file of the folders named on the command
// line to the target's entry point, one at a time, in name order. A target that no longer
// compiles, an input that crashes it again and a corpus that went missing all fail the test.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* Argc, char*** Argv);

// Reads the files of one folder, in name order; false when the folder is not there.
bool Replay(const std::filesystem::path& Folder, size_t& Inputs) {
  namespace fs = std::filesystem;
  if (!fs::is_directory(Folder)) return false;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(Folder))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    std::printf("%s\n", file.string().c_str());
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    ++Inputs;
  }
  return true;
}

// The first folder is the seed corpus: it must be there and hold inputs. The others (the
// regressions) may be missing while a target has none yet.
int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
  if (argc < 2) {
    std::printf("usage: %s CORPUS [FOLDER...]\n", argv[0]);
    return 2;
  }
  size_t seeds = 0;
  if (!Replay(argv[1], seeds) || seeds == 0) {
    std::printf("no seed corpus at %s\n", argv[1]);
    return 1;
  }
  size_t inputs = seeds;
  for (int i = 2; i < argc; ++i) Replay(argv[i], inputs);
  std::printf("%zu inputs\n", inputs);
  return 0;
}
