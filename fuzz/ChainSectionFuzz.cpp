// A chain section as a peer may send it: never a crash, never a record stored that does not
// continue the chain, and a rejected section leaves the chain as it was.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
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

}  // namespace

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
