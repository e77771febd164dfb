// The node's local store under a failing disk: whatever write, rename or sync fails during a
// store, the store reopened afterwards serves every part it had and the failed part
// either whole or not at all, and takes it again.
#include <gtest/gtest.h>

#include <memory>

#include "blockchain/DistributedStorage.h"
#include "lib/Folder.h"
#include "support/FaultFileEnv.h"
#include "support/TempDir.h"

namespace norvex::test {
namespace {

std::vector<uint8_t> Part(uint8_t seed) {
  std::vector<uint8_t> bytes(1024);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(seed * 31 + i);
  return bytes;
}

TEST(StoreFaultTest, AFailedStoreLeavesTheReopenedStoreConsistent) {
  for (const TFaultOp op : {TFaultOp::Write, TFaultOp::Rename, TFaultOp::Sync}) {
    for (int n = 1; n <= 4; ++n) {
      SCOPED_TRACE(testing::Message() << "op " << static_cast<int>(op) << " call " << n);
      TempDir dir;
      const std::string path = dir / "data-storage";
      {
        TDistributedStorage store(path);
        FileAllocate(TFolder::Combine(path, "storage"), 64);
        for (uint8_t part = 0; part < 3; ++part) store.Put(5, part, Part(part));
        TFaultFileEnv faults;
        faults.FailAt(op, n);
        try {
          store.Put(6, 0, Part(9));
        } catch (const std::exception&) {
        }
      }
      TDistributedStorage reopened(path);
      for (uint8_t part = 0; part < 3; ++part) EXPECT_EQ(reopened.Get(5, part), Part(part));
      const std::vector<uint8_t> failed = reopened.Get(6, 0);
      EXPECT_TRUE(failed.empty() || failed == Part(9));
      reopened.Put(6, 0, Part(9));
      reopened.Put(6, 1, Part(10));
      EXPECT_EQ(reopened.Get(6, 0), Part(9));
      EXPECT_EQ(reopened.Get(6, 1), Part(10));
      for (uint8_t part = 0; part < 3; ++part) EXPECT_EQ(reopened.Get(5, part), Part(part));
    }
  }
}

}  // namespace
}  // namespace norvex::test
