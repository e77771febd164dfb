/*
 * Checks how stakes and unstakes change the amount in a holding's state record. UpdateStaking and
 * UpdateUnstaking take a copy read with Get, compare the block number with the last one counted in
 * that direction, and change both the copy and the stored record when the block is newer. The
 * fixture brings record 1 to a known state, and the tests go on to repeated blocks, overflow,
 * record 0 and cached writes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "blockchain/StakingChains.h"
#include "support/TempDir.h"

namespace norvex {
namespace {

using TState = TDynamicBlock<TBlockStateStaking>;

class StakingStateTest : public ::testing::Test {
 protected:
  // Holding 1 has counted stake 5 (amount 100) and unstake 3.
  void SetUp() override {
    TState state = Chain.NewBlock();
    state.Status = 1;
    Chain.Add(state);
    Reset();
  }

  void Reset() {
    TState state = Chain.Get(1);
    state.Data.LastStakingBlock = 5;
    state.Data.LastUnstakingBlock = 3;
    state.Data.Amount = 100;
    Chain.Update(1, state);
  }

  // Compares raw bytes, so the caller's copy must match the stored record in every field and in
  // any padding. The record is found through block.ID, which must therefore be set.
  bool SameAsStored(const TState& block) {
    const TState stored = Chain.Get(block.ID);
    return std::memcmp(&stored, &block, sizeof block) == 0;
  }

  // Dir has to stand before Chain: the chain's path is built from it, and members are destroyed in
  // reverse order, so the chain goes first.
  test::TempDir Dir;
  TStateStakingChain Chain{Dir / "staking-state", false};
};

// The two directions keep separate marks. Block 4 is too old for a stake, because 5 is already
// counted, but new for an unstake, where the mark is 3: 100 - 60 leaves 40.
TEST_F(StakingStateTest, CountsOnlyNewerBlocks) {
  struct {
    const char* Name;
    bool Unstake;
    TAmount Amount;
    int64_t BlockID;
    TAmount ExpectedAmount;
    int64_t ExpectedLastStaking;
    int64_t ExpectedLastUnstaking;
  } const cases[] = {
      {"newer stake adds", false, 40, 6, 140, 6, 3},
      {"same stake again is ignored", false, 40, 5, 100, 5, 3},
      {"older stake is ignored", false, 40, 4, 100, 5, 3},
      {"newer unstake subtracts", true, 60, 4, 40, 5, 4},
      {"same unstake again is ignored", true, 60, 3, 100, 5, 3},
      {"older unstake is ignored", true, 60, 1, 100, 5, 3},
      {"whole stake released", true, 100, 9, 0, 5, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Reset();
    TState state = Chain.Get(1);
    if (c.Unstake)
      Chain.UpdateUnstaking(state, c.Amount, c.BlockID);
    else
      Chain.UpdateStaking(state, c.Amount, c.BlockID);
    EXPECT_EQ(state.Data.Amount, c.ExpectedAmount);
    EXPECT_EQ(state.Data.LastStakingBlock, c.ExpectedLastStaking);
    EXPECT_EQ(state.Data.LastUnstakingBlock, c.ExpectedLastUnstaking);
    EXPECT_EQ(state.Status, 1);
    EXPECT_TRUE(SameAsStored(state));
  }
}

TEST_F(StakingStateTest, ReplayOfTheSameBlocksChangesNothing) {
  TState state = Chain.Get(1);
  Chain.UpdateStaking(state, 40, 6);
  Chain.UpdateUnstaking(state, 40, 7);
  const TState once = Chain.Get(1);
  // The first pass went 100 + 40 = 140 at block 6, then 140 - 40 = 100 at block 7. Both marks now
  // equal the replayed blocks, so neither call may count again.
  for (int replay = 0; replay < 2; ++replay) {
    state = Chain.Get(1);
    Chain.UpdateStaking(state, 40, 6);
    Chain.UpdateUnstaking(state, 40, 7);
  }
  const TState twice = Chain.Get(1);
  EXPECT_EQ(std::memcmp(&once, &twice, sizeof once), 0);
  EXPECT_EQ(twice.Data.Amount, 100u);
}

TEST_F(StakingStateTest, OverflowFailsBeforeAnythingChanges) {
  struct {
    const char* Name;
    bool Unstake;
    TAmount Amount;
  } const cases[] = {
      {"stake past 2^64 - 1", false, std::numeric_limits<TAmount>::max() - 99},
      {"unstake more than staked", true, 101},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TState state = Chain.Get(1);
    const TState before = state;
    try {
      if (c.Unstake)
        Chain.UpdateUnstaking(state, c.Amount, 10);
      else
        Chain.UpdateStaking(state, c.Amount, 10);
      ADD_FAILURE() << "no exception";
    } catch (const ERequireException& e) {
      EXPECT_STREQ(e.what(), "amount overflow");
    }
    // Both the caller's copy and the stored record must be untouched, so the range check has to
    // come before the first assignment.
    EXPECT_EQ(std::memcmp(&state, &before, sizeof state), 0);
    EXPECT_TRUE(SameAsStored(before));
  }
  // The largest amount that fits is fine.
  TState state = Chain.Get(1);
  Chain.UpdateStaking(state, std::numeric_limits<TAmount>::max() - 100, 10);
  EXPECT_EQ(Chain.Get(1).Data.Amount, std::numeric_limits<TAmount>::max());
}

TEST_F(StakingStateTest, RecordZeroIsNobodysAndNeverWritten) {
  TState zero = Chain.Get(0);
  Chain.UpdateStaking(zero, 50, 1);
  Chain.UpdateUnstaking(zero, 0, 1);
  EXPECT_EQ(zero.Data.Amount, 0u);
  EXPECT_EQ(zero.Data.LastStakingBlock, 0);
  // Record 0 must still equal a fresh block byte for byte; a counted stake would have left 50 in
  // it.
  EXPECT_TRUE(SameAsStored(Chain.NewBlock()));
}

TEST_F(StakingStateTest, UpdatesUnderCachedUpdatesReachTheFileOnApply) {
  Chain.SetCachedUpdates(true);
  TState state = Chain.Get(1);
  Chain.UpdateStaking(state, 1, 6);
  state = Chain.Get(1);  // the cache answers
  // This call starts from the cached 101, not from the 100 in the file, so the sum is 103. Pending
  // updates must be applied before caching is switched off, or the file would keep the old record.
  Chain.UpdateStaking(state, 2, 7);
  EXPECT_EQ(Chain.Get(1).Data.Amount, 103u);
  Chain.ApplyUpdates();
  Chain.SetCachedUpdates(false);
  EXPECT_EQ(Chain.Get(1).Data.Amount, 103u);
  EXPECT_EQ(Chain.Get(1).Data.LastStakingBlock, 7);
}

}  // namespace
}  // namespace norvex
