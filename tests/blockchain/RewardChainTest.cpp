/*
 * Checks the lookup of the last staking distribution for a token in the reward chain. Records are
 * added with rising times, then FindLastDistribution fills the caller's block with the newest
 * match, whether that record is stored or still cached.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "blockchain/RewardChain.h"
#include "support/TempDir.h"

namespace norvex {
namespace {

class RewardChainTest : public ::testing::Test {
 protected:
  int64_t AddReward(int64_t tokenID, uint8_t dataType, int64_t time) {
    auto block = Chain.NewBlock();
    block.Status = 1;
    block.Data.DataType = dataType;
    block.Data.TokenID = tokenID;
    block.TimeEvent.Data = time;
    return Chain.Add(block);
  }

  test::TempDir Dir;
  TRewardChain Chain{Dir / "reward", false};
};

TEST_F(RewardChainTest, OnlyRecordZeroMeansNoDistribution) {
  auto block = Chain.NewBlock();
  block.Data.SumFee = 77;
  EXPECT_FALSE(Chain.FindLastDistribution(0, block));  // record 0 carries TokenID 0
  EXPECT_FALSE(Chain.FindLastDistribution(5, block));
  // A search that finds nothing leaves the caller's block as it was.
  EXPECT_EQ(block.Data.SumFee, 77u);
}

TEST_F(RewardChainTest, BackwardScanTakesTheNewestStakingDistributionOfTheHolding) {
  AddReward(5, kRewardStaking, 100);  // 1
  AddReward(6, kRewardStaking, 200);  // 2
  AddReward(5, kRewardStaking, 300);  // 3
  AddReward(5, 1, 400);               // 4: another kind of record
  AddReward(6, kRewardStaking, 500);  // 5
  // For token 5 the scan passes record 5 (token 6) and record 4 (another kind) and stops at 3.
  // Where nothing is found, ID and time keep the zeros of a new block.
  struct {
    int64_t TokenID;
    bool Found;
    int64_t ID;
    int64_t Time;
  } const cases[] = {{5, true, 3, 300}, {6, true, 5, 500}, {7, false, 0, 0}, {0, false, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.TokenID);
    auto block = Chain.NewBlock();
    EXPECT_EQ(Chain.FindLastDistribution(c.TokenID, block), c.Found);
    EXPECT_EQ(block.ID, c.ID);
    EXPECT_EQ(block.TimeEvent.Data, c.Time);
  }
}

TEST_F(RewardChainTest, CachedDistributionsAreSeen) {
  AddReward(5, kRewardStaking, 100);
  Chain.SetCachedUpdates(true);
  // This record is only pending, yet it must win over stored record 1.
  AddReward(5, kRewardStaking, 200);
  auto block = Chain.NewBlock();
  ASSERT_TRUE(Chain.FindLastDistribution(5, block));
  EXPECT_EQ(block.ID, 2);
}

}  // namespace
}  // namespace norvex
