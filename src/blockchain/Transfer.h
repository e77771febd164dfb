// The transfer chain: every movement of a token amount between two holdings, with the balance
// each side is left with and each side's previous transfer, so one holding's history is a
// backward list through the chain.
#pragma once

#include <cstddef>
#include <cstdint>

#include "blockchain/DataChain.h"
#include "lib/Amount.h"

namespace norvex {

// One side of a transfer.
struct TTknFromTo {
  int64_t TokenID;    // the holding: its index in "tokens-owned" and "tokens-state"
  TAmount Amount;     // the holding's balance after this transfer
  int64_t LastBlock;  // the holding's previous transfer, 0 for its first
};
static_assert(sizeof(TTknFromTo) == 24 && alignof(TTknFromTo) == 8);

// Values of TBlockTransfer::DataType.
inline constexpr uint8_t kTransferPlain = 0;
inline constexpr uint8_t kTransferCommission = 1;
inline constexpr uint8_t kTransferStakingReward = 2;
inline constexpr uint8_t kTransferReferralReward = 3;

struct TBlockTransfer {
  uint8_t DataType;
  uint8_t Padding[7];
  TAmount Delta;             // the amount moved
  TTknFromTo Tkn[2];         // 0: the sender (debited), 1: the receiver (credited)
  int64_t CommissionBlock;   // the commission transfer appended just before, 0 for none
  int64_t DescriptionBlock;  // always 0
  int64_t Reserved;          // always 0
};
static_assert(sizeof(TBlockTransfer) == 88 && alignof(TBlockTransfer) == 8);
static_assert(offsetof(TBlockTransfer, Delta) == 8 && offsetof(TBlockTransfer, Tkn) == 16 &&
              offsetof(TBlockTransfer, CommissionBlock) == 64 &&
              offsetof(TBlockTransfer, DescriptionBlock) == 72 &&
              offsetof(TBlockTransfer, Reserved) == 80);
static_assert(sizeof(TDataBlock<TBlockTransfer>) == 144);
static_assert(offsetof(TDataBlock<TBlockTransfer>, Data) == 48 &&
              offsetof(TDataBlock<TBlockTransfer>, TimeEvent) == 136);

// Compiled once, in instances/TransferChain.cpp.
extern template class TBaseChain<TDataBlock<TBlockTransfer>>;
extern template class TDataChain<TBlockTransfer>;

class TTransferChain : public TDataChain<TBlockTransfer> {
 public:
  using TDataChain::TDataChain;
};

}  // namespace norvex
