/*
 * Tests a store that packs parts of many files into one raw file and finds them again through two
 * chains. One chain has a record for each file, naming its last part; the other has a record for
 * each part, with its position and a link to the previous part of the same file. Get returns an
 * empty result for a part it cannot deliver whole. The tests put and read parts, then cut, remove
 * or reopen the files underneath.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "blockchain/DistributedStorage.h"
#include "blockchain/FileChains.h"
#include "lib/Folder.h"
#include "lib/PosixFile.h"
#include "support/Raises.h"
#include "support/TempDir.h"

namespace norvex {
namespace {

using TBytes = std::vector<uint8_t>;

TBytes Part(size_t size, uint8_t fill) {
  return TBytes(size, fill);
}

class DistributedStorageTest : public ::testing::Test {
 protected:
  DistributedStorageTest() {
    Store = std::make_unique<TDistributedStorage>(Path);
    FileAllocate(TFolder::Combine(Path, "storage"), 1024);  // what Allocate does in the background
  }

  std::string BlocksFile() const { return TFolder::Combine(Path, "storage-blocks"); }
  std::string RawFile() const { return TFolder::Combine(Path, "storage"); }

  // The order of these members matters: Path is built from Dir, the constructor builds Store from
  // Path, and destruction runs the other way, Store first.
  test::TempDir Dir;
  std::string Path = Dir / "store";
  std::unique_ptr<TDistributedStorage> Store;
};

TEST_F(DistributedStorageTest, FreshStoreIsEmpty) {
  // Both sizes are those of a single record, the blank record 0; real entries start at index 1.
  EXPECT_EQ(std::filesystem::file_size(TFolder::Combine(Path, "storage-files")), 32u);
  EXPECT_EQ(std::filesystem::file_size(BlocksFile()), 96u);
  EXPECT_EQ(Store->EngagedKb(), 0);
  EXPECT_TRUE(Store->GetBlockDescriptors().empty());
  EXPECT_TRUE(Store->Get(1, 0).empty());
}

TEST_F(DistributedStorageTest, PartsLieBackToBackAndAreFoundByFileAndNumber) {
  Store->Put(7, 0, Part(1000, 0xA1));
  Store->Put(8, 0, Part(500, 0xB2));
  Store->Put(7, 1, Part(300, 0xC3));
  EXPECT_EQ(Store->Get(7, 0), Part(1000, 0xA1));
  EXPECT_EQ(Store->Get(8, 0), Part(500, 0xB2));
  EXPECT_EQ(Store->Get(7, 1), Part(300, 0xC3));
  EXPECT_TRUE(Store->Get(7, 2).empty());
  EXPECT_TRUE(Store->Get(9, 0).empty());
  EXPECT_EQ(Store->GetBlockDescriptors(), (std::vector<TStorageBlock>{{7, 0}, {8, 0}, {7, 1}}));

  // Opens the store's own chain files a second time to look at the records themselves.
  TDataChain<TBlockFileBlocks> blocks(BlocksFile(), false);
  const auto third = blocks.Get(3);
  EXPECT_EQ(blocks.Get(1).Data.BinIndex, 0);
  // The parts before it take 1000 + 500 bytes.
  EXPECT_EQ(third.Data.BinIndex, 1500);
  EXPECT_EQ(third.Data.FromBlock, 1);  // the walk of file 7 skips file 8's part
  TDynamicChain<TBlockFileData> files(TFolder::Combine(Path, "storage-files"), false);
  // File 7 got file record 1 and file 8 got record 2. A search for a part of file 7 starts at part
  // record 3 and follows FromBlock to 1.
  EXPECT_EQ(files.Get(1).Data.LastBlock, 3);
  EXPECT_EQ(files.Get(2).Data.LastBlock, 2);
}

TEST_F(DistributedStorageTest, StoringAPartTwiceChangesNothing) {
  Store->Put(7, 0, Part(100, 1));
  const auto blocksSize = std::filesystem::file_size(BlocksFile());
  // The second part differs in size and content, so the reads below show that the first one was
  // kept.
  Store->Put(7, 0, Part(200, 2));
  EXPECT_EQ(std::filesystem::file_size(BlocksFile()), blocksSize);
  EXPECT_EQ(Store->Get(7, 0), Part(100, 1));
}

TEST_F(DistributedStorageTest, EngagedKbCountsWholeKiB) {
  Store->Put(1, 0, Part(1023, 1));
  EXPECT_EQ(Store->EngagedKb(), 0);
  // The bytes are summed before rounding down: 1023 + 1 make one KiB, while rounding each part
  // would give 0.
  Store->Put(1, 1, Part(1, 1));
  EXPECT_EQ(Store->EngagedKb(), 1);
}

TEST_F(DistributedStorageTest, PartLargerThanTheLargestPartSizeIsRefused) {
  Store->Put(1, 0, Part(kMaxFileBlockSize, 1));
  EXPECT_THROW(Store->Put(1, 1, Part(kMaxFileBlockSize + 1, 1)), ERequireException);
  EXPECT_TRUE(Store->Get(1, 1).empty());
  // The refused part left no record; only the one of exactly the largest size is listed.
  EXPECT_EQ(Store->GetBlockDescriptors().size(), 1u);
}

TEST_F(DistributedStorageTest, ShortReadIsNotFoundNeverZeros) {
  Store->Put(1, 0, Part(600, 9));
  // The part needs 600 bytes and the file now ends at 500, so a read gets only some of them.
  std::filesystem::resize_file(RawFile(), 500);
  EXPECT_TRUE(Store->Get(1, 0).empty());
  std::filesystem::remove(RawFile());
  EXPECT_TRUE(Store->Get(1, 0).empty());
}

TEST_F(DistributedStorageTest, ReopenedStoreFindsWhatWasStored) {
  for (int32_t part = 0; part < 50; ++part)
    Store->Put(3, part, Part(10, static_cast<uint8_t>(part)));
  // The new store is built before the assignment destroys the old one, so for a moment both have
  // the files open.
  Store = std::make_unique<TDistributedStorage>(Path);
  EXPECT_EQ(Store->Get(3, 17), Part(10, 17));
  Store->Put(3, 17, Part(10, 99));  // still known as stored
  EXPECT_EQ(Store->Get(3, 17), Part(10, 17));
  Store->Put(3, 50, Part(10, 50));
  EXPECT_EQ(Store->Get(3, 50), Part(10, 50));
  EXPECT_EQ(Store->GetBlockDescriptors().size(), 51u);
}

TEST_F(DistributedStorageTest, PutWithoutAllocatedFileFailsAfterRecordingTheFile) {
  std::filesystem::remove(RawFile());
  EXPECT_RAISES_IO(Store->Put(5, 0, Part(10, 1)),
                   "Cannot open file \"" + RawFile() + "\": " + ErrnoText(ENOENT), RawFile(),
                   ENOENT);
  EXPECT_TRUE(Store->Get(5, 0).empty());
  // The failed Put must not count as stored: once the file exists, the same call has to write the
  // part.
  FileAllocate(RawFile(), 1);
  Store->Put(5, 0, Part(10, 1));
  EXPECT_EQ(Store->Get(5, 0), Part(10, 1));
}

TEST_F(DistributedStorageTest, DeleteRemovesTheThreeFiles) {
  Store->Put(1, 0, Part(10, 1));
  Store->Delete();
  EXPECT_FALSE(std::filesystem::exists(BlocksFile()));
  EXPECT_FALSE(std::filesystem::exists(TFolder::Combine(Path, "storage-files")));
  EXPECT_FALSE(std::filesystem::exists(RawFile()));
}

}  // namespace
}  // namespace norvex
