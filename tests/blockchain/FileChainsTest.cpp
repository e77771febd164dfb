/*
 * Checks which part size, and how many parts, a file size leads to, on both sides of each change.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "blockchain/FileChains.h"

namespace norvex {
namespace {

TEST(FileChainsTest, PartSizeFollowsFileSizeAtEveryBoundary) {
  // Five parts of 1024 hold 5120 bytes; one byte more switches to parts of 5120 and needs two.
  struct {
    int64_t FileSize;
    int64_t BlockSize;
    int64_t Parts;
  } const cases[] = {
      {0, 1024, 0},      {1, 1024, 1},      {1024, 1024, 1},    {1025, 1024, 2},
      {5120, 1024, 5},   {5121, 5120, 2},   {10240, 5120, 2},   {10241, 10240, 2},
      {51200, 10240, 5}, {51201, 51200, 2}, {102400, 51200, 2}, {102401, 51200, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.FileSize);
    EXPECT_EQ(GetFileBlockSize(c.FileSize), c.BlockSize);
    EXPECT_EQ(GetFileBlockCount(c.FileSize), c.Parts);
  }
}

}  // namespace
}  // namespace norvex
