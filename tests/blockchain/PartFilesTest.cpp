#include "blockchain/PartFiles.h"

#include <gtest/gtest.h>
#include <filesystem>

#include "support/TempDir.h"

namespace norvex {
namespace {

TEST(PartFilesTest, BoundsOfPartRequests) {
  struct Case {
    int64_t Count, From;
    bool Empty;
    int64_t To;
    bool Cacheable;
  };
  const Case cases[] = {
      {25000, 1, false, 10000, true},
      {25000, 10001, false, 20000, true},
      {25000, 20001, false, 25000, false},
      {25000, 10000, false, 19999, false},
      // The part ending at the current end is not complete yet: record 20000 does not exist.
      {20000, 10001, false, 20000, false},
      {20001, 10001, false, 20000, true},
      {25000, 0, false, 9999, false},
      {1, 0, false, 1, false},
      // A peer's index outside the chain: the master count and nothing else.
      {25000, -1, true, 25000, false},
      {25000, INT64_MIN, true, 25000, false},
      {25000, 25000, true, 25000, false},
      {25000, INT64_MAX, true, 25000, false},
  };
  for (const Case& c : cases) {
    const TPartBounds b = GetPartBounds(c.Count, c.From);
    EXPECT_EQ(b.Empty, c.Empty) << c.Count << " " << c.From;
    EXPECT_EQ(b.To, c.To) << c.Count << " " << c.From;
    EXPECT_EQ(b.Cacheable, c.Cacheable) << c.Count << " " << c.From;
  }
}

TEST(PartFilesTest, StoreIsAtomicAndLoadSkipsEmptyFiles) {
  test::TempDir dir;
  const TPartCache cache(dir / "data-parts");
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(cache.Load(1, 10000, bytes));

  const std::vector<uint8_t> part{1, 2, 3, 4};
  cache.Store(1, 10000, part);
  EXPECT_EQ(cache.PathOf(1, 10000), dir / "data-parts/1-10000");
  ASSERT_TRUE(cache.Load(1, 10000, bytes));
  EXPECT_EQ(bytes, part);
  // Only the finished file is in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "data-parts"),
                          std::filesystem::directory_iterator()),
            1);

  std::filesystem::resize_file(cache.PathOf(1, 10000), 0);
  EXPECT_FALSE(cache.Load(1, 10000, bytes));
}

}  // namespace
}  // namespace norvex
