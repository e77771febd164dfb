/*
 * Derives a chain's data name from its file path and keeps the cached-updates switch that
 * CheckCachedUpdates tests.
 */
#include "blockchain/Chain.h"

#include <filesystem>

namespace norvex {

TChain::TChain(const std::string& FileName, bool ALightMode)
    : FChainFileName(FileName),
      FDataName(std::filesystem::path(FileName).filename().string()),
      FLightMode(ALightMode) {
  // A path ending in a separator, such as "data/", yields an empty name and fails here.
  Require(!FDataName.empty(), "invalid chain file name: " + FileName);
}

void TChain::SetCachedUpdates(bool Value) {
  FCachedUpdates = Value;
}

void TChain::CheckCachedUpdates() const {
  Require(FCachedUpdates, "not cached updates");
}

}  // namespace norvex
