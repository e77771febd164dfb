// The log of staking reward distributions: one block per "Reward" request of a miner.
#pragma once

#include <cstddef>
#include <cstdint>

#include "blockchain/DataChain.h"
#include "lib/Amount.h"

namespace norvex {

// The only kind of reward record the system writes; scans consider no other.
inline constexpr uint8_t kRewardStaking = 0;

// Window of a miner's first distribution: it starts this long before the request.
inline constexpr int64_t kFirstRewardWindowSeconds = 604800;

struct TBlockReward {
  uint8_t DataType;  // kRewardStaking
  uint8_t Gap[7];
  int64_t TokenID;            // the miner's holding of the main token
  int64_t TransferLastBlock;  // its newest transfer before the payouts
  TAmount SumFee;             // commission collected since the previous distribution
  TAmount SumTransfered;      // actually paid to stakers
  int64_t Reserved;
};
static_assert(offsetof(TBlockReward, Gap) == 1);
static_assert(offsetof(TBlockReward, TokenID) == 8);
static_assert(offsetof(TBlockReward, TransferLastBlock) == 16);
static_assert(offsetof(TBlockReward, SumFee) == 24);
static_assert(offsetof(TBlockReward, SumTransfered) == 32);
static_assert(offsetof(TBlockReward, Reserved) == 40);
static_assert(sizeof(TBlockReward) == 48);

static_assert(offsetof(TDataBlock<TBlockReward>, Data) == 48);
static_assert(offsetof(TDataBlock<TBlockReward>, TimeEvent) == 96);
static_assert(sizeof(TDataBlock<TBlockReward>) == 104);

// Compiled once, in instances/RewardChain.cpp.
extern template class TBaseChain<TDataBlock<TBlockReward>>;
extern template class TDataChain<TBlockReward>;

// "reward", chain ID 24.
class TRewardChain : public TDataChain<TBlockReward> {
 public:
  using TDataChain<TBlockReward>::TDataChain;

  // The holding's newest staking distribution: scans back from the last block and stops at the
  // first with this TokenID and DataType kRewardStaking. Record 0 is never taken. False (and
  // the block untouched) when there is none.
  bool FindLastDistribution(int64_t tokenID, TDataBlock<TBlockReward>& block);
};

}  // namespace norvex
