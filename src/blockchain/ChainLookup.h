// Lookups by value over a chain: a scan in index order that takes the lowest-indexed match.
#pragma once

namespace norvex {

// Copies the first record that Matches accepts into Found; a miss leaves Found alone.
// Records appended under cached updates are seen too.
template <typename TChainType, typename TPredicate>
bool FindFirst(TChainType& Chain, typename TChainType::TBlockType& Found, TPredicate Matches) {
  for (const auto& block : Chain) {
    if (Matches(block)) {
      Found = block;
      return true;
    }
  }
  return false;
}

}  // namespace norvex
