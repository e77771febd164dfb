// The master chain: one record per record appended to any other data chain, naming its chain,
// index and hash. The hash of the last master record stands for the state of the whole ledger.
#pragma once

#include <cstddef>
#include <cstdint>

#include "blockchain/SparseDataChain.h"
#include "crypto/HashValues.h"

namespace norvex {

struct TBlockMaster {
  int32_t ChainID;  // the chain that received the record
  uint8_t Padding[4];
  int64_t BlockIndex;    // the record's ID in that chain
  TBlockHash BlockHash;  // the record's block hash, as appended
};
static_assert(sizeof(TBlockMaster) == 48 && alignof(TBlockMaster) == 8);
static_assert(offsetof(TBlockMaster, BlockIndex) == 8 && offsetof(TBlockMaster, BlockHash) == 16);
static_assert(sizeof(TDataBlock<TBlockMaster>) == 104);
static_assert(offsetof(TDataBlock<TBlockMaster>, Data) == 48 &&
              offsetof(TDataBlock<TBlockMaster>, TimeEvent) == 96);

// Compiled once, in instances/MasterChain.cpp.
extern template class TBaseChain<TDataBlock<TBlockMaster>>;
extern template class TDataChain<TBlockMaster>;
extern template class TSparseDataChain<TBlockMaster>;

class TMasterChain : public TSparseDataChain<TBlockMaster> {
 public:
  using TSparseDataChain::TSparseDataChain;

  // Hash of the last record (from the cache in cached-updates mode).
  TBlockHash GetLastBlockHash();
  // Require fails with "master-chain wrong hash" unless BlockHash is GetLastBlockHash().
  void CheckLastBlockHash(const TBlockHash& BlockHash);

  // Appends the master record of a block just appended (with Add) to the chain ChainID; returns
  // the master record's index.
  template <typename T>
  int64_t AddBlock(int32_t ChainID, const TDataBlock<T>& Block) {
    auto master = NewBlock();
    master.Status = 1;
    master.Data.ChainID = ChainID;
    master.Data.BlockIndex = Block.ID;
    master.Data.BlockHash = Block.GetHash();
    master.TimeEvent = Block.TimeEvent;
    return Add(master);
  }
};

}  // namespace norvex
