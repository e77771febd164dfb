/*
 * Checks the queries on storages, files and the copies of file parts, and the conversion of Unix
 * time to local time. The fixture places generated records first and then three storages and four
 * files with known copies. Every copy record links back to an earlier copy of the same file and to
 * an earlier one on the same storage; the queries follow these links, and one test plants broken
 * links to see them refused.
 */
#include "queries/QueriesStorage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "queries/ChainReads.h"
#include "queries/QueryLedger.h"

namespace norvex {
namespace {

using test::TQueryLedger;

class QueriesStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Unrelated records come first, so the records under test do not sit at the start of their
    // chains.
    T.Generate(3, 2000);
    StorageTime = T.NextTime();
    White = T.AddStorage("white-1", 10, "White", "127.0.0.1:8888");
    T.SetStorage(White, 1000, kStorageActive);
    // A second settings record for the same storage: the query must report its 4096 and not the
    // earlier 1000.
    T.SetStorage(White, 4096, kStorageActive);
    Gray = T.AddStorage("gray-1", 11, "Gray", "");
    T.SetStorage(Gray, 2048, kStorageDeleted);
    Idle = T.AddStorage("idle-1", 12, "Idle", "127.0.0.1:9999");
    T.SetStorage(Idle, 512, kStorageActive);

    Doc = T.AddFile("doc-1", 20, "doc.txt", FILE_CATEGORY_DOC, 12000);          // 2 parts of 10240
    Photo = T.AddFile("photo-1", 20, "photo.jpg", FILE_CATEGORY_IMAGE, 25000);  // 3 parts
    Nft = T.AddFile("nft-1", 20, "nft.bin", FILE_CATEGORY_NFT_COVER, 100);
    Bare = T.AddFile("bare-1", 21, "bare.bin", FILE_CATEGORY_NONE, 100);
    // Three parts of Photo placed twice each, interleaved with Doc's.
    int64_t used = 0;
    // used grows by 10 with each copy on White, six copies in all, so White's last copy records
    // 60. Gray's three copies record 10, 20 and 30.
    for (int part = 0; part < 3; ++part) {
      T.Locate(Photo, part, White, used += 10);
      // part % 2 runs 0, 1, 0, so part 0 of Doc lies on White twice.
      T.Locate(Doc, part % 2, White, used += 10);
      LastOnGray = T.Locate(Photo, part, Gray, 10 * (part + 1));
    }
    T.Reindex();
  }

  TQueryLedger T;
  TQueriesStorage Q{T.L};
  int64_t StorageTime = 0, White = 0, Gray = 0, Idle = 0, Doc = 0, Photo = 0, Nft = 0, Bare = 0;
  int64_t LastOnGray = 0;
};

TEST_F(QueriesStorageTest, StorageDescriptionFromItsLatestSettingsAndCopy) {
  const std::lock_guard chainsLock(T.L.Monitor());
  const auto s = Q.GetStorage("white-1");
  EXPECT_EQ(s.StorageID, White);
  EXPECT_EQ(s.StorageName, "White");
  EXPECT_EQ(s.EndPoint, "127.0.0.1:8888");
  EXPECT_EQ(s.SizeKb, 4096);
  // The used size comes from the latest copy on the storage, 60, and is not a sum over the copies.
  EXPECT_EQ(s.UsedKb, 60);
  EXPECT_EQ(s.OwnerID, 10);
  EXPECT_EQ(s.EngagedKb, 0);
  EXPECT_EQ(s.CreationTime, queries::UnixToLocalDateTime(TUnixTime{StorageTime}));

  const auto deleted = Q.GetStorage("gray-1");  // still listed, with its flags
  EXPECT_EQ(deleted.Flags, kStorageDeleted);
  EXPECT_EQ(deleted.EndPoint, "");
  EXPECT_EQ(Q.GetStorage("idle-1").UsedKb, 0);
  EXPECT_EQ(Q.GetStorage("nobody").StorageID, 0);

  const auto all = Q.GetStorages();
  // Record zero of the chain is not a storage, hence one less than the count.
  ASSERT_EQ(all.size(), static_cast<size_t>(T.L.Chain<TStoragesChain>().Count() - 1));
  EXPECT_EQ(all[all.size() - 3].StorageID, White);
  EXPECT_EQ(all[all.size() - 2].Flags, kStorageDeleted);
  EXPECT_EQ(all.back().StorageID, Idle);
}

// Following the links from the newest copy meets the copies in reverse, so the expected order is
// that of placement: part 0 on White, part 0 on Gray, part 1 on White and so on.
TEST_F(QueriesStorageTest, FileCopiesAreListedOldestFirst) {
  const auto f = Q.GetStorageFile(static_cast<int32_t>(Photo));
  EXPECT_EQ(f.Identity, "photo-1");
  EXPECT_EQ(f.FileSize, 25000);
  EXPECT_EQ(f.BlockSize, 10240);
  EXPECT_EQ(f.BlocksCount(), 3);
  // AddFile fills the hash with the owner's number when none is given; owner 20 is 14 in hex.
  std::string hash;
  for (int k = 0; k < 32; ++k) hash += "14";  // the owner's number in every byte
  EXPECT_EQ(f.FileHash, hash);
  ASSERT_EQ(f.Locates.size(), 6u);
  const int32_t order[][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
  for (size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(f.Locates[k].BlockIndex, order[k][0]) << k;
    EXPECT_EQ(f.Locates[k].StorageID, order[k][1] == 0 ? White : Gray) << k;
    EXPECT_EQ(f.Locates[k].EndPoint, order[k][1] == 0 ? "127.0.0.1:8888" : "") << k;
  }
  EXPECT_TRUE(Q.GetStorageFile(static_cast<int32_t>(Bare)).Locates.empty());
  EXPECT_EQ(Q.GetFileID("photo-1"), Photo);
  EXPECT_EQ(Q.GetFileID("nothing"), 0);
}

TEST(StorageFile, BlocksCountRoundsUp) {
  // A started block counts as a whole one: 5121 bytes in blocks of 5120 make 2. A block size of 0
  // gives 0 instead of a division by zero.
  const struct {
    int64_t Size, Block, Count;
  } cases[] = {{5121, 5120, 2}, {5120, 5120, 1}, {1, 1024, 1}, {0, 1024, 0}, {100, 0, 0}};
  for (const auto& c : cases) {
    queries::TStorageFile f;
    f.FileSize = c.Size;
    f.BlockSize = c.Block;
    EXPECT_EQ(f.BlocksCount(), c.Count) << c.Size << "/" << c.Block;
  }
}

TEST_F(QueriesStorageTest, StorageBlocksNewestFirst) {
  const auto blocks = Q.GetStorageBlocks(static_cast<int32_t>(Gray));
  ASSERT_EQ(blocks.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(blocks[static_cast<size_t>(k)].FileId, Photo);
    // The parts went to Gray in the order 0, 1, 2, so newest first they read 2, 1, 0.
    EXPECT_EQ(blocks[static_cast<size_t>(k)].BlockIndex, 2 - k);
  }
  EXPECT_EQ(Q.GetStorageBlocks(static_cast<int32_t>(White)).size(), 6u);
  EXPECT_EQ(Q.GetStorageBlocks(static_cast<int32_t>(White)).front().FileId, Doc);
  EXPECT_TRUE(Q.GetStorageBlocks(static_cast<int32_t>(Idle)).empty());
}

TEST_F(QueriesStorageTest, FileListsLeaveOutNftFiles) {
  const std::lock_guard chainsLock(T.L.Monitor());
  // Account 20 owns Doc, Photo and Nft. Generated files get random owners, so the count of two
  // also needs a seed that gives this account none.
  const auto mine = Q.GetFiles(20);
  ASSERT_EQ(mine.size(), 2u);
  EXPECT_EQ(mine[0].FileName, "doc.txt");
  EXPECT_EQ(mine[0].Description, "about doc.txt");
  EXPECT_EQ(mine[0].FileCategory, FILE_CATEGORY_DOC);
  EXPECT_EQ(mine[0].LocalFilePath, "");
  EXPECT_EQ(mine[1].FileID, Photo);
  EXPECT_TRUE(Q.GetFiles(999999).empty());

  const auto all = Q.GetFiles(0);
  const auto total = static_cast<size_t>(T.L.Chain<TFilesChain>().Count() - 1);
  // total already leaves out record zero; the further one is the NFT cover.
  EXPECT_EQ(all.size(), total - 1);  // every file but the NFT cover
  for (const auto& f : all) EXPECT_NE(f.FileID, Nft);
  // The NFT file is kept out of lists only; asked for by number, it is still returned.
  EXPECT_EQ(Q.GetFileItem(static_cast<int32_t>(Nft)).FileCategory, FILE_CATEGORY_NFT_COVER);
}

TEST_F(QueriesStorageTest, BrokenCopyListsAreRefused) {
  const std::lock_guard chainsLock(T.L.Monitor());
  // A copy of Doc placed at the head of Bare's list.
  const int64_t foreign = T.LocateRaw(Doc, 0, Idle, 0, 0);
  // Bare's copy links back to a record whose FileID is Doc, so the walk along Bare's copies meets
  // another file's record.
  T.LocateRaw(Bare, 0, Idle, foreign, foreign);
  T.Reindex();
  try {
    Q.GetStorageFile(static_cast<int32_t>(Bare));
    ADD_FAILURE() << "no exception";
  } catch (const ERequireException& e) {
    EXPECT_STREQ(e.what(), "storage: wrong FileID bare-1");
  }

  // A link to itself would never end.
  const int64_t self = T.L.Chain<TFilesLocateChain>().Count();
  T.LocateRaw(Bare, 1, Idle, self, self);
  T.Reindex();
  EXPECT_THROW(Q.GetStorageFile(static_cast<int32_t>(Bare)), EPanicException);
  // The same record is also the latest on Idle and links to itself there, so the walk by storage
  // meets the loop as well.
  EXPECT_THROW(Q.GetStorageBlocks(static_cast<int32_t>(Idle)), EPanicException);
}

TEST(QueriesTime, LocalTimeAppliesTheZoneOffset) {
  const char* old = std::getenv("TZ");
  // Copied before setenv, which may invalidate the text getenv returned.
  const std::string saved = old != nullptr ? old : "";
  ::setenv("TZ", "UTC-3", 1);
  ::tzset();
  const TDateTime epoch = 25569.0;  // 1970-01-01 as a date-time value
  // The sign in a POSIX zone is reversed: UTC-3 lies three hours ahead of UTC, so the epoch reads
  // as 03:00.
  EXPECT_DOUBLE_EQ(queries::UnixToLocalDateTime(TUnixTime{0}), epoch + 3.0 / 24);
  EXPECT_DOUBLE_EQ(queries::UnixToLocalDateTime(TUnixTime{86400}), epoch + 1 + 3.0 / 24);
  // The zone belongs to the whole process, so it is put back for the tests that follow. A variable
  // that was not set is removed again, since an empty one is not the same as none.
  if (old != nullptr)
    ::setenv("TZ", saved.c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

}  // namespace
}  // namespace norvex
