/*
 * Draws many values from the RSA random helpers and checks their range and spread, with limits
 * loose enough that chance failures are negligible.
 */
#include "crypto/RsaRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace norvex {
namespace {

TEST(RsaRandomTest, UniformStaysBelowBoundAndReachesEveryValue) {
  EXPECT_EQ(RandomUniform(0u), 0u);
  EXPECT_EQ(RandomUniform(1u), 0u);
  for (const uint32_t n : {7u, 15u}) {
    std::set<uint32_t> seen;
    for (int i = 0; i < 1000; ++i) {
      const uint32_t v = RandomUniform(n);
      ASSERT_LT(v, n);
      seen.insert(v);
    }
    EXPECT_EQ(seen.size(), n);
  }
}

TEST(RsaRandomTest, NonZeroBytesAreNeverZero) {
  for (int i = 0; i < 2000; ++i) ASSERT_NE(RandomByteNonZero(), 0);
  std::array<uint8_t, 4096> bytes{};
  RandomBytesNonZero(bytes);
  for (const uint8_t b : bytes) ASSERT_NE(b, 0);
  // A non-zero byte has 255 possible values, and at least 251 must appear.
  EXPECT_GT(std::set<uint8_t>(bytes.begin(), bytes.end()).size(), 250u);
}

TEST(RsaRandomTest, BooleanTakesBothValues) {
  int ones = 0;
  for (int i = 0; i < 400; ++i) ones += RandomBoolean() ? 1 : 0;
  // 400 fair draws average 200 with a standard deviation of 10, so both limits lie ten deviations
  // away.
  EXPECT_GT(ones, 100);
  EXPECT_LT(ones, 300);
}

}  // namespace
}  // namespace norvex
