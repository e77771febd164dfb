/*
 * Checks bounded draws and buffer filling by sampling, since the output cannot be predicted.
 */
#include "crypto/SecureRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace norvex {
namespace {

TEST(SecureRandomTest, BelowStaysInRangeAndReachesEveryValue) {
  // A bound of 0 gives 0, the one case where the result is not below the bound.
  EXPECT_EQ(SecureRandomBelow(0), 0u);
  EXPECT_EQ(SecureRandomBelow(1), 0u);
  for (const uint64_t bound : {2u, 7u, 15u}) {
    std::set<uint64_t> seen;
    for (int i = 0; i < 2000; ++i) {
      const uint64_t v = SecureRandomBelow(bound);
      ASSERT_LT(v, bound);
      seen.insert(v);
    }
    EXPECT_EQ(seen.size(), bound);
  }
}

TEST(SecureRandomTest, FillsEveryByte) {
  std::array<uint8_t, 4096> bytes{};
  SecureRandomBytes(bytes);
  std::set<uint8_t> distinct(bytes.begin(), bytes.end());
  // The array starts zeroed, so bytes left unfilled would add only the single value 0.
  EXPECT_GT(distinct.size(), 200u);
}

}  // namespace
}  // namespace norvex
