// The node ledger: one record per node identity, one per posted update path, and a local state
// record per node naming its latest update.
#pragma once

#include <cstddef>
#include <cstdint>

#include "blockchain/ChainLookup.h"
#include "blockchain/DataChain.h"
#include "blockchain/DynamicChain.h"
#include "blockchain/SparseDataChain.h"
#include "crypto/FixedStrings.h"
#include "crypto/TextValues.h"

namespace norvex {

// Byte-aligned (TIdentity is a plain byte array), so its block keeps Data right after Status.
struct TBlockNode {
  TIdentity Identity;
};
static_assert(sizeof(TBlockNode) == 32 && alignof(TBlockNode) == 1);

struct TBlockNodeUpdate {
  int64_t NodeID;     // the node's record in "nodes"
  int64_t FromBlock;  // the node's previous update; 0 for its first
  TString<1025> UpdatePath;
  uint8_t Gap[6];
};
static_assert(offsetof(TBlockNodeUpdate, FromBlock) == 8);
static_assert(offsetof(TBlockNodeUpdate, UpdatePath) == 16);
static_assert(offsetof(TBlockNodeUpdate, Gap) == 2066);
static_assert(sizeof(TBlockNodeUpdate) == 2072);

struct TBlockNodeState {
  int64_t LastUpdate;  // the node's latest record in "nodes-update"; 0 for none
};
static_assert(sizeof(TBlockNodeState) == 8);

static_assert(offsetof(TDataBlock<TBlockNode>, Data) == 41);
static_assert(offsetof(TDataBlock<TBlockNode>, TimeEvent) == 80);
static_assert(sizeof(TDataBlock<TBlockNode>) == 88);
static_assert(offsetof(TDataBlock<TBlockNodeUpdate>, Data) == 48);
static_assert(offsetof(TDataBlock<TBlockNodeUpdate>, TimeEvent) == 2120);
static_assert(sizeof(TDataBlock<TBlockNodeUpdate>) == 2128);
static_assert(offsetof(TDynamicBlock<TBlockNodeState>, Data) == 16);
static_assert(sizeof(TDynamicBlock<TBlockNodeState>) == 24);

// Compiled once, each in its file of instances/ (named after the chain).
extern template class TBaseChain<TDataBlock<TBlockNode>>;
extern template class TDataChain<TBlockNode>;
extern template class TBaseChain<TDataBlock<TBlockNodeUpdate>>;
extern template class TDataChain<TBlockNodeUpdate>;
extern template class TSparseDataChain<TBlockNodeUpdate>;
extern template class TBaseChain<TDynamicBlock<TBlockNodeState>>;
extern template class TDynamicChain<TBlockNodeState>;

// "nodes", chain ID 8.
// Lookup by identity is answered from a value index kept in step with the chain.
class TNodesChain : public TIndexedChain<TDataChain<TBlockNode>, TNodesChain> {
 public:
  using TIndexedChain::TIndexedChain;

  // The lowest-indexed node with that identity, record 0 included; a miss leaves Block alone.
  bool GetByIdentity(const TIdentity& Identity, TDataBlock<TBlockNode>& Block) {
    return FByIdentity.Find(
        *this, Identity, [](const TDataBlock<TBlockNode>& block) { return block.Data.Identity; },
        Block);
  }

 private:
  friend TIndexedChain;
  void ForgetIndexed(int64_t Count) { FByIdentity.Forget(Count); }

  TChainValueIndex<TIdentity, TBytesHash> FByIdentity;
};

// "nodes-update", chain ID 9; discarded without a filter.
class TNodesUpdateChain : public TSparseDataChain<TBlockNodeUpdate> {
 public:
  using TSparseDataChain<TBlockNodeUpdate>::TSparseDataChain;
};

// "nodes-state", local; record N belongs to node N.
class TNodesStateChain : public TDynamicChain<TBlockNodeState> {
 public:
  using TDynamicChain<TBlockNodeState>::TDynamicChain;
};

}  // namespace norvex
