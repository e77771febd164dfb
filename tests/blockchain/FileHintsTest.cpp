// The record scan reads a file in chunks of at most 4 MB, sized to the file: every whole record
// comes exactly once, in order, and an incomplete last one never.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "blockchain/FileHints.h"
#include "lib/Types.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace norvex {
namespace {

TEST(ForEachRecordTest, VisitsEveryWholeRecordOnce) {
  struct Case {
    const char* Name;
    size_t BlockSize;
    size_t Records;
    size_t Tail;  // bytes of an incomplete record at the end
  };
  // 4 MB / 1000 = 4194 records a chunk: the large cases end on, just past and inside a chunk.
  const Case cases[] = {
      {"empty", 16, 0, 0},
      {"only an incomplete record", 16, 0, 7},
      {"one record", 24, 1, 0},
      {"a few, incomplete tail", 24, 5, 23},
      {"exactly one chunk", 1000, 4194, 0},
      {"one past a chunk", 1000, 4195, 0},
      {"two chunks and a tail", 1000, 8600, 999},
      {"record larger than a chunk", (size_t{4} << 20) + 8, 2, 3},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = dir / "records";
    std::vector<uint8_t> bytes(c.BlockSize * c.Records + c.Tail, 0xee);
    for (size_t k = 0; k < c.Records; ++k) {
      const uint64_t id = k;
      std::memcpy(bytes.data() + k * c.BlockSize, &id, sizeof id);
    }
    ASSERT_TRUE(test::WriteFileBytes(path, bytes));
    std::vector<uint64_t> seen;
    ForEachRecord(path, c.BlockSize, [&](const uint8_t* record) {
      uint64_t id = 0;
      std::memcpy(&id, record, sizeof id);
      seen.push_back(id);
    });
    ASSERT_EQ(seen.size(), c.Records);
    for (size_t k = 0; k < seen.size(); ++k) ASSERT_EQ(seen[k], k);
  }
}

TEST(ForEachRecordTest, MissingFileIsAnInOutError) {
  test::TempDir dir;
  EXPECT_THROW(ForEachRecord(dir / "none", 16, [](const uint8_t*) {}), EInOutError);
}

}  // namespace
}  // namespace norvex
