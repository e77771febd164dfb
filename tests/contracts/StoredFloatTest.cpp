/*
 * Checks that ToStoredFloat acts as a plain cast within float range and gives an infinity of the
 * same sign beyond it.
 */
#include "contracts/StoredFloat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace norvex {
namespace {

TEST(StoredFloatTest, OutOfRangeSaturatesAndInRangeConvertsAsACast) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr long double kMax = std::numeric_limits<float>::max();
  // The largest float, about 3.4e38, must stay finite, while 1e39 already becomes infinity.
  const struct {
    long double In;
    float Out;
  } cases[] = {
      {0.0L, 0.0f},  {0.1L, 0.1f},    {-2.5L, -2.5f},  {kMax, std::numeric_limits<float>::max()},
      {1e39L, kInf}, {-1e39L, -kInf}, {1e4000L, kInf},
  };
  for (const auto& c : cases) EXPECT_EQ(ToStoredFloat(c.In), c.Out) << static_cast<double>(c.In);
}

}  // namespace
}  // namespace norvex
