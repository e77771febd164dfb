/*
 * Fills a step-grown array and checks that storage grows by whole steps while length and copies
 * cover only added elements.
 */
#include "queries/StaticArray.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace norvex {
namespace {

TEST(StaticArray, GrowsByItsStepAndKeepsOrder) {
  TStaticArray<int> array(100);
  std::vector<int> added(250);
  std::iota(added.begin(), added.end(), 1);
  for (const int v : added) array.Add(v);
  // 250 elements at a step of 100 need three steps, so 50 slots stay unused.
  EXPECT_EQ(array.Data.size(), 300u);
  EXPECT_EQ(array.Length(), 250);
  EXPECT_EQ(array.ToArray(), added);
  EXPECT_EQ(array.ToInverseArray(), std::vector<int>(added.rbegin(), added.rend()));

  // Clear also gives back grown storage: one step remains, not three.
  array.Clear();
  EXPECT_EQ(array.Length(), 0);
  EXPECT_EQ(array.Data.size(), 100u);
  EXPECT_TRUE(array.ToArray().empty());
}

TEST(StaticArray, EmptyArraysAndExactSteps) {
  TStaticArray<int> array(3);
  EXPECT_TRUE(array.ToArray().empty());
  EXPECT_TRUE(array.ToInverseArray().empty());
  for (int v : {1, 2, 3}) array.Add(v);
  EXPECT_EQ(array.Data.size(), 3u);  // full, not grown yet
  array.Add(4);
  EXPECT_EQ(array.Data.size(), 6u);
  EXPECT_EQ(array.ToInverseArray(), (std::vector<int>{4, 3, 2, 1}));
}

}  // namespace
}  // namespace norvex
