// A chain section as a peer may send it: never a crash, never a record stored that does not
// continue the chain, and a rejected section leaves the chain as it was.
//
// With NORVEX_FUZZ_SEEDS set to a folder, the start writes valid sections there (the seed corpus).
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "blockchain/DataChainImpl.h"

namespace {

struct TPayload {
  int64_t Value;
};
using TChain = norvex::TDataChain<TPayload>;

TChain& Chain() {
  static TChain* chain = [] {
    std::string folder = (std::filesystem::temp_directory_path() / "fuzz-chain-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) std::abort();
    auto* c = new TChain(folder + "/transfers", false);
    c->OpenChain();
    for (int64_t k = 1; k <= 3; ++k) {
      auto block = TChain::NewBlock();
      block.Data.Value = k;
      c->Add(block);
    }
    return c;
  }();
  return *chain;
}

// Sections that continue the fuzzed chain: from a copy of it with two more records.
void WriteSeeds(const std::string& folder) {
  const std::string file = Chain().ChainFileName();
  std::filesystem::copy_file(file, file + "-seeds");
  TChain copy(file + "-seeds", false);
  copy.OpenChain();
  for (int64_t k = 4; k <= 5; ++k) {
    auto block = TChain::NewBlock();
    block.Data.Value = k;
    copy.Add(block);
  }
  const auto write = [&](const std::string& name, int64_t from, int64_t to) {
    std::ostringstream out;
    copy.SetRangeStart(from);
    copy.SetRangeEnd(to);
    copy.WriteTo(out);
    std::ofstream(folder + "/" + name, std::ios::binary) << out.str();
  };
  write("new-records", 4, 5);
  write("known-and-new", 2, 5);
  write("known-only", 1, 3);
  copy.CloseChain();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* seeds = std::getenv("NORVEX_FUZZ_SEEDS")) WriteSeeds(seeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TChain& chain = Chain();
  // Received records go to the cache, which the next input drops again.
  chain.SetCachedUpdates(false);
  chain.SetCachedUpdates(true);
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  try {
    chain.ReadFrom(in);
  } catch (const norvex::EStreamError&) {
    if (chain.Count() != 4) std::abort();
    return 0;
  }
  chain.Validate();  // panics on a stored record that does not link
  return 0;
}
