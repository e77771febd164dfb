/*
 * Checks how a file gets from the local upload folder to the storages the ledger names, and what
 * the folder holds between attempts. A file waits there under its identity until the ledger gives
 * it a number, then under that number, with an "-uploaded" file beside it that records the
 * confirmed copies. Tests place a file through AddFile or directly, fill the ledger, call
 * UploadQueue and wait for the end event, whose flag tells success from failure. On success the
 * folder is left empty; after a failure the file stays for another try.
 */
#include "storage/UploadClient.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "StorageFixture.h"

namespace norvex::test {
namespace {

constexpr const char* kIdentity = "ABCDEFGHJKLMNPRSTUVWXYabcdefghij";  // 32 characters

class UploadClientTest : public MainLoopTest {
 protected:
  void SetUp() override {
    MainLoopTest::SetUp();
    ledger.AddStorage(11);
    ledger.AddStorage(12);
    // 2500 bytes in blocks of 1024 make three parts; on two storages that is six copies, numbered
    // 0 to 5.
    content = MarkedContent(2500, 5);
    WriteFileBytes(dir / "local.bin", content);
    std::filesystem::create_directories(dir / "upload");
    client = std::make_unique<TStorageUploadClient>(ledger, events, LoopbackSettings());
    client->SetUploadDirectory(dir / "upload");
  }
  void TearDown() override {
    // The client is destroyed while the main loop of the base fixture is still set up.
    client.reset();
    MainLoopTest::TearDown();
  }

  // Stands for the file's registration in the ledger: the identity now leads to a number, and the
  // number to a record with its placements.
  void Register(int32_t fileID) {
    ledger.AddFile(fileID, content, 1024, {11, 12});
    ledger.FileIDs[kIdentity] = fileID;
  }
  // The count covers all end events so far, so a second upload in the same test waits for 2.
  bool WaitEnd(size_t count = 1) {
    return WaitUntil([&] { return events.UploadEnds.size() >= count; });
  }
  std::string Upload(const std::string& name) { return dir / ("upload/" + name); }

  TempDir dir;
  FakeStorageQueries ledger;
  RecordingEvents events;
  std::vector<uint8_t> content;
  std::unique_ptr<TStorageUploadClient> client;
};

TEST_F(UploadClientTest, SendsEveryPartToTwoStoragesAndDeletesTheLocalCopy) {
  WhiteNode a(ledger, 11, dir / "a"), b(ledger, 12, dir / "b");
  client->AddFile(kIdentity, dir / "local.bin", "");
  client->UploadQueue();  // not registered yet: stays under its identity
  EXPECT_TRUE(std::filesystem::exists(Upload(kIdentity)));
  EXPECT_TRUE(events.UploadBegins.empty());

  Register(7);
  // The same call as before now finds number 7 for the waiting file and reports the pair before
  // sending.
  client->UploadQueue();
  ASSERT_TRUE(WaitEnd());
  EXPECT_EQ(events.Identities, (std::vector<std::pair<std::string, int64_t>>{{kIdentity, 7}}));
  EXPECT_EQ(events.UploadEnds[0], (std::pair<int64_t, bool>{7, true}));
  EXPECT_TRUE(std::filesystem::is_empty(dir / "upload"));
  for (TDistributedStorage* store : {&a.Store, &b.Store}) {
    EXPECT_EQ(store->GetBlockDescriptors().size(), 3u);
    EXPECT_EQ(store->Get(7, 0), std::vector<uint8_t>(content.begin(), content.begin() + 1024));
    // The last part travels as a whole block, its tail zero.
    std::vector<uint8_t> last(content.begin() + 2048, content.end());
    // Only 2500 - 2048 = 452 bytes are left for part 2, so 572 zero bytes fill the block.
    last.resize(1024, 0);
    EXPECT_EQ(store->Get(7, 2), last);
  }
}

TEST_F(UploadClientTest, ARetrySendsOnlyTheCopiesStillMissing) {
  WhiteNode a(ledger, 11, dir / "a");
  ledger.Find(12).EndPoint = "127.0.0.1:1";  // refuses
  client->AddFile(kIdentity, dir / "local.bin", "");
  Register(7);
  client->UploadQueue();
  ASSERT_TRUE(WaitEnd());
  EXPECT_FALSE(events.UploadEnds[0].second);
  EXPECT_TRUE(std::filesystem::exists(Upload("7")));
  // Each confirmed copy is recorded as one 8-byte number, here for the three copies on storage 11.
  EXPECT_EQ(std::filesystem::file_size(Upload("7-uploaded")), 3u * 8u);
  // A copy's number is part * 2 + the storage's place in {11, 12}: storage 11 has the even ones.
  EXPECT_EQ(events.UploadPositions, (std::vector<int64_t>{0, 2, 4}));

  // Building the node replaces the refusing end point in the ledger with a live one.
  WhiteNode b(ledger, 12, dir / "b");
  events.UploadPositions.clear();
  client->UploadQueue();
  ASSERT_TRUE(WaitEnd(2));
  EXPECT_TRUE(events.UploadEnds[1].second);
  // Storage 12 has the odd numbers; 0, 2 and 4 were confirmed in the first attempt and are not
  // sent again.
  EXPECT_EQ(events.UploadPositions, (std::vector<int64_t>{1, 3, 5}));
  EXPECT_EQ(b.Store.GetBlockDescriptors().size(), 3u);
  EXPECT_TRUE(std::filesystem::is_empty(dir / "upload"));
}

// The ledger's record must describe the file that waits in the folder: its owner, size and hash.
TEST_F(UploadClientTest, ALocalCopyThatDoesNotMatchTheLedgerIsNeverSent) {
  WhiteNode a(ledger, 11, dir / "a"), b(ledger, 12, dir / "b");
  struct Case {
    const char* name;
    int64_t size;
    bool sameHash;
    int32_t owner;
  };
  // Each case falsifies one property and keeps the other two right, so a refusal can only come
  // from that one. A size of 2400 still makes three parts, which leaves the placements consistent.
  const Case cases[] = {
      {"size", 2400, true, 1}, {"hash", 2500, false, 1}, {"owner", 2500, true, 2}};
  int32_t fileID = 20;
  for (const Case& c : cases) {
    // A rejected file stays in the folder, so each case takes a number of its own.
    ++fileID;
    client->SetOwnerID(1);
    queries::TStorageFile& file = ledger.AddFile(fileID, content, 1024, {11, 12}, c.owner);
    file.FileSize = c.size;
    if (!c.sameHash) file.FileHash = TFileHash::Create(MarkedContent(2500, 6)).ToString();
    WriteFileBytes(Upload(std::to_string(fileID)), content);
    const size_t ended = events.UploadEnds.size();
    client->UploadQueue();
    ASSERT_TRUE(WaitEnd(ended + 1)) << c.name;
    EXPECT_FALSE(events.UploadEnds.back().second) << c.name;
    EXPECT_TRUE(std::filesystem::exists(Upload(std::to_string(fileID)))) << c.name;
  }
  // No step was reported in any case: the mismatch is found before the first part goes out, not by
  // a storage refusing it.
  EXPECT_TRUE(events.UploadPositions.empty());
  EXPECT_TRUE(a.Store.GetBlockDescriptors().empty());
}

TEST_F(UploadClientTest, AFileWhoseCopiesAreAllConfirmedFinishesWithoutAConnection) {
  Register(7);
  WriteFileBytes(Upload("7"), content);
  std::vector<uint8_t> marker;
  // The six numbers cover both copies of all three parts, which gives a marker file of 48 bytes.
  for (int64_t index = 0; index < 6; ++index) {
    const auto bytes = RecordBytes(index);
    marker.insert(marker.end(), bytes.begin(), bytes.end());
  }
  WriteFileBytes(Upload("7-uploaded"), marker);
  // No node is running and neither storage has an end point, so success is possible only without
  // sending anything.
  client->UploadQueue();
  ASSERT_TRUE(WaitEnd());
  EXPECT_TRUE(events.UploadEnds[0].second);
  EXPECT_TRUE(events.UploadPositions.empty());
  EXPECT_TRUE(std::filesystem::is_empty(dir / "upload"));
}

TEST_F(UploadClientTest, UploadQueueWithoutAFolderRaises) {
  // The client can be built without an upload folder; the error comes only when the queue is to be
  // read.
  TStorageUploadClient bare(ledger, events);
  EXPECT_THROW(bare.UploadQueue(), ERequireException);
}

}  // namespace
}  // namespace norvex::test
