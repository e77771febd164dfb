// The log of token distributions: one record per distribution of one holding's tokens to the
// holders of another token. The payouts themselves are ordinary transfers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "blockchain/DataChain.h"
#include "lib/Amount.h"

namespace norvex {

struct TBlockRoyalty {
  int64_t TokenID;            // the paying holding ("tokens-owned")
  int64_t TransferLastBlock;  // last transfer the distribution wrote, or the holding's latest
  TAmount Royalty;            // total paid out; 0 when nothing was paid
};
static_assert(offsetof(TBlockRoyalty, TransferLastBlock) == 8);
static_assert(offsetof(TBlockRoyalty, Royalty) == 16);
static_assert(sizeof(TBlockRoyalty) == 24);

static_assert(offsetof(TDataBlock<TBlockRoyalty>, Data) == 48);
static_assert(offsetof(TDataBlock<TBlockRoyalty>, TimeEvent) == 72);
static_assert(sizeof(TDataBlock<TBlockRoyalty>) == 80);

// Compiled once, in instances/RoyaltyChain.cpp.
extern template class TBaseChain<TDataBlock<TBlockRoyalty>>;
extern template class TDataChain<TBlockRoyalty>;

// "royalty", chain ID 20.
class TRoyaltyChain : public TDataChain<TBlockRoyalty> {
 public:
  using TDataChain<TBlockRoyalty>::TDataChain;
};

}  // namespace norvex
