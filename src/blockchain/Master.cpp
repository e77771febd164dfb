/*
 * Looks up the newest record's hash by index on each call and compares callers' hashes with it.
 */
#include "blockchain/Master.h"

namespace norvex {

TBlockHash TMasterChain::GetLastBlockHash() {
  return HashOf(GetCount() - 1);
}

void TMasterChain::CheckLastBlockHash(const TBlockHash& BlockHash) {
  Require(BlockHash == GetLastBlockHash(), "master-chain wrong hash");
}

}  // namespace norvex
