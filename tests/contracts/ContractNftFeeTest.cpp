/*
 * Checks the forging fee by item count, the size surcharge in mebibytes and the fee account of
 * each network.
 */
#include <gtest/gtest.h>

#include "contracts/ContractNftPayments.h"

namespace norvex {
namespace {

TEST(NftForgeFee, GrowsByTenPerItemBeyondTheFirst) {
  const struct {
    uint64_t Count;
    long double Fee;
  } cases[] = {{0, 100}, {1, 100}, {2, 110}, {5, 140}, {1000, 10090}};
  // The fee is 100 plus 10 for each further item: 5 items cost 100 + 4 * 10 = 140, and 0 items
  // cost as much as one.
  for (const auto& c : cases) EXPECT_EQ(GetNftForgeFee(c.Count), c.Fee) << c.Count;
}

TEST(NftForgeFee, DataSizeCountsInUnroundedMebibytes) {
  EXPECT_EQ(BytesToMB(3 * 1024 * 1024), 3.0L);
  EXPECT_EQ(BytesToMB(512 * 1024), 0.5L);
  EXPECT_EQ(BytesToMB(1), 1.0L / 1024.0L / 1024.0L);
  EXPECT_EQ(GetNftForgeFee(1) + BytesToMB(3 * 1024 * 1024), 103.0L);
}

TEST(NftForgeFee, FeeAccountPerNetwork) {
  EXPECT_EQ(NftFeeAccount("devnet"), 316);
  EXPECT_EQ(NftFeeAccount("testnet"), 3799);
  EXPECT_EQ(NftFeeAccount("mainnet"), 89079);
  // An unlisted network has no fee account, shown as 0.
  EXPECT_EQ(NftFeeAccount("localnet"), 0);
  EXPECT_EQ(NftFeeAccount(""), 0);
}

}  // namespace
}  // namespace norvex
