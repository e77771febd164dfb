// The staking ledger: one block per stake, one per ended stake, and a local state record per
// holding with its staked amount and the heads of its two backward lists.
#pragma once

#include <cstddef>
#include <cstdint>

#include "blockchain/DataChain.h"
#include "blockchain/DynamicChain.h"
#include "lib/Amount.h"

namespace norvex {

// Term readers assume for a stake whose StakeDays is 0.
inline constexpr uint32_t kDefaultStakeDays = 90;

struct TBlockStaking {
  int64_t TokenID;  // the staker's holding of the main token = its "staking-state" record
  TAmount Amount;
  uint32_t StakeDays;  // 0 reads as kDefaultStakeDays
  uint8_t Gap[4];
  int64_t DelegateAccountID;  // the miner the stake is delegated to
  int64_t FromBlock;          // the holding's previous stake; 0 for its first
  int64_t Reserved;
};
static_assert(offsetof(TBlockStaking, Amount) == 8);
static_assert(offsetof(TBlockStaking, StakeDays) == 16);
static_assert(offsetof(TBlockStaking, Gap) == 20);
static_assert(offsetof(TBlockStaking, DelegateAccountID) == 24);
static_assert(offsetof(TBlockStaking, FromBlock) == 32);
static_assert(offsetof(TBlockStaking, Reserved) == 40);
static_assert(sizeof(TBlockStaking) == 48);

struct TBlockUnstaking {
  int64_t StakingBlock;  // the stake that ends
  int64_t FromBlock;     // the holding's previous unstake; 0 for its first
};
static_assert(offsetof(TBlockUnstaking, FromBlock) == 8);
static_assert(sizeof(TBlockUnstaking) == 16);

struct TBlockStateStaking {
  int64_t LastStakingBlock;    // newest stake counted into Amount
  int64_t LastUnstakingBlock;  // newest unstake counted out of Amount
  TAmount Amount;              // staked at present
  int64_t Reserved;
};
static_assert(offsetof(TBlockStateStaking, LastUnstakingBlock) == 8);
static_assert(offsetof(TBlockStateStaking, Amount) == 16);
static_assert(offsetof(TBlockStateStaking, Reserved) == 24);
static_assert(sizeof(TBlockStateStaking) == 32);

static_assert(offsetof(TDataBlock<TBlockStaking>, Data) == 48);
static_assert(offsetof(TDataBlock<TBlockStaking>, TimeEvent) == 96);
static_assert(sizeof(TDataBlock<TBlockStaking>) == 104);
static_assert(offsetof(TDataBlock<TBlockUnstaking>, Data) == 48);
static_assert(offsetof(TDataBlock<TBlockUnstaking>, TimeEvent) == 64);
static_assert(sizeof(TDataBlock<TBlockUnstaking>) == 72);
static_assert(offsetof(TDynamicBlock<TBlockStateStaking>, Data) == 16);
static_assert(sizeof(TDynamicBlock<TBlockStateStaking>) == 48);

// Compiled once, each in its file of instances/ (named after the chain).
extern template class TBaseChain<TDataBlock<TBlockStaking>>;
extern template class TDataChain<TBlockStaking>;
extern template class TBaseChain<TDataBlock<TBlockUnstaking>>;
extern template class TDataChain<TBlockUnstaking>;
extern template class TBaseChain<TDynamicBlock<TBlockStateStaking>>;
extern template class TDynamicChain<TBlockStateStaking>;

// "staking", chain ID 21.
class TStakingChain : public TDataChain<TBlockStaking> {
 public:
  using TDataChain<TBlockStaking>::TDataChain;
};

// "unstaking", chain ID 22.
class TUnstakingChain : public TDataChain<TBlockUnstaking> {
 public:
  using TDataChain<TBlockUnstaking>::TDataChain;
};

// "staking-state", local; record n belongs to the holding whose "tokens-owned" record is n.
class TStateStakingChain : public TDynamicChain<TBlockStateStaking> {
 public:
  static constexpr bool kResident = true;  // read by every transfer
  using TDynamicChain<TBlockStateStaking>::TDynamicChain;

  // Count one stake into the holding's state and write it back. Idempotent: record 0, and a
  // stake at or below the one last counted, change nothing (the reindex replays blocks the
  // contract engine has already counted). A sum past 2^64 - 1 fails with "amount overflow"
  // before anything changes.
  void UpdateStaking(TDynamicBlock<TBlockStateStaking>& block, TAmount amount,
                     int64_t lastStakingBlock);
  // Count one ended stake out; releasing more than is staked fails with "amount overflow".
  void UpdateUnstaking(TDynamicBlock<TBlockStateStaking>& block, TAmount amount,
                       int64_t lastUnstakingBlock);
};

}  // namespace norvex
