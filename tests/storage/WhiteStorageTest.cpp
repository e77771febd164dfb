#include "storage/WhiteStorage.h"

#include <gtest/gtest.h>

#include <set>

#include "StorageFixture.h"

namespace norvex::test {
namespace {

class WhiteStorageTest : public MainLoopTest {
 protected:
  void SetUp() override {
    MainLoopTest::SetUp();
    ledger.AddStorage(11, 4);  // 4 KiB
    ledger.AddFile(5, MarkedContent(2500, 1), 1024, {11});
    white = std::make_unique<WhiteNode>(ledger, 11, dir / "white");
  }
  void TearDown() override {
    white.reset();
    MainLoopTest::TearDown();
  }

  static std::vector<uint8_t> Request(int32_t whom, int32_t file, int32_t part,
                                      const std::vector<uint8_t>& data = {}) {
    TDataTransfer header{whom, 0, file, part};
    std::vector<uint8_t> bytes = RecordBytes(header);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
  }

  std::string EndPoint() { return ledger.Find(11).EndPoint; }

  TempDir dir;
  FakeStorageQueries ledger;
  std::unique_ptr<WhiteNode> white;
};

TEST_F(WhiteStorageTest, StoresAnAssignedPartAndServesItBack) {
  PackageClient client(EndPoint());
  ASSERT_TRUE(client.WaitConnected());
  const std::vector<uint8_t> part = MarkedContent(1024, 9);
  client.Socket.SendPackage(Request(11, 5, 1, part), kPackageStoreData);
  ASSERT_TRUE(client.WaitPackages(1));
  ASSERT_EQ(client.Received[0].typ, kPackageStoreResult);
  const TDataResponse stored = *ReadRecord<TDataResponse>(client.Received[0].obj);
  EXPECT_EQ(stored.Whom, 0);
  EXPECT_EQ(stored.FromWhom, 11);
  EXPECT_EQ(stored.IDFile, 5);
  EXPECT_EQ(stored.IDPart, 1);
  EXPECT_EQ(stored.Code, 1);

  client.Socket.SendPackage(Request(11, 5, 1), kPackageRequestData);
  client.Socket.SendPackage(Request(11, 5, 2), kPackageRequestData);
  ASSERT_TRUE(client.WaitPackages(3));
  ASSERT_EQ(client.Received[1].typ, kPackagePartData);
  const TDataTransfer header = *ReadRecord<TDataTransfer>(client.Received[1].obj);
  EXPECT_EQ(header.Whom, 0);
  EXPECT_EQ(header.FromWhom, 11);
  EXPECT_EQ(std::vector<uint8_t>(client.Received[1].obj.begin() + 16, client.Received[1].obj.end()),
            part);
  ASSERT_EQ(client.Received[2].typ, kPackagePartNotFound);
  const TDataResponse missing = *ReadRecord<TDataResponse>(client.Received[2].obj);
  EXPECT_EQ(missing.IDFile, 5);
  EXPECT_EQ(missing.IDPart, 2);
  EXPECT_EQ(missing.Code, 0);
}

// A storage keeps only what the ledger placed on it: the right file and part, one block long,
// within the storage's size.
TEST_F(WhiteStorageTest, RefusesPartsTheLedgerDoesNotPlaceHere) {
  ledger.AddFile(6, MarkedContent(8192, 2), 4096, {11});  // two blocks: 8 KiB > 4 KiB size
  ledger.AddFile(7, MarkedContent(100, 3), 1024, {12});   // placed elsewhere
  struct Case {
    const char* name;
    int32_t file, part;
    size_t size;
  };
  const Case cases[] = {
      {"unknown file", 99, 0, 1024},        {"part not placed", 5, 3, 1024},
      {"other storage's file", 7, 0, 1024}, {"shorter than a block", 5, 0, 1000},
      {"longer than a block", 5, 0, 1025},
  };
  PackageClient client(EndPoint());
  ASSERT_TRUE(client.WaitConnected());
  size_t expected = 0;
  for (const Case& c : cases) {
    client.Socket.SendPackage(Request(11, c.file, c.part, MarkedContent(c.size, 1)),
                              kPackageStoreData);
    ASSERT_TRUE(client.WaitPackages(++expected)) << c.name;
    EXPECT_EQ(ReadRecord<TDataResponse>(client.Received.back().obj)->Code, 0) << c.name;
  }
  // The first 4 KiB block fits, the second would pass the storage's size.
  client.Socket.SendPackage(Request(11, 6, 0, MarkedContent(4096, 4)), kPackageStoreData);
  client.Socket.SendPackage(Request(11, 6, 1, MarkedContent(4096, 5)), kPackageStoreData);
  ASSERT_TRUE(client.WaitPackages(expected + 2));
  EXPECT_EQ(ReadRecord<TDataResponse>(client.Received[expected].obj)->Code, 1);
  EXPECT_EQ(ReadRecord<TDataResponse>(client.Received[expected + 1].obj)->Code, 0);
  ASSERT_EQ(white->Store.GetBlockDescriptors().size(), 1u);
}

// The node keeps the record of the file it last stored to; a part the ledger placed after that
// record was read must still be taken.
TEST_F(WhiteStorageTest, APartPlacedAfterTheFileWasLastReadIsTaken) {
  ledger.AddFile(8, MarkedContent(2048, 6), 1024, {12});
  PackageClient client(EndPoint());
  ASSERT_TRUE(client.WaitConnected());
  client.Socket.SendPackage(Request(11, 5, 0, MarkedContent(1024, 1)), kPackageStoreData);
  client.Socket.SendPackage(Request(11, 8, 1, MarkedContent(1024, 2)), kPackageStoreData);
  ASSERT_TRUE(client.WaitPackages(2));
  ledger.Files[8].Locates.push_back({1, 11, {}});
  client.Socket.SendPackage(Request(11, 8, 1, MarkedContent(1024, 2)), kPackageStoreData);
  client.Socket.SendPackage(Request(11, 5, 1, MarkedContent(1024, 3)), kPackageStoreData);
  ASSERT_TRUE(client.WaitPackages(4));
  const uint8_t codes[] = {1, 0, 1, 1};
  for (size_t i = 0; i < 4; ++i)
    EXPECT_EQ(ReadRecord<TDataResponse>(client.Received[i].obj)->Code, codes[i]) << i;
  EXPECT_EQ(white->Store.GetBlockDescriptors().size(), 3u);
}

TEST_F(WhiteStorageTest, RequestsForAGrayStorageThatIsNotConnectedAreAnsweredAtOnce) {
  PackageClient client(EndPoint());
  ASSERT_TRUE(client.WaitConnected());
  const int32_t gray = 40;
  client.Socket.SendPackage(&gray, 4, kPackageFindGray);
  client.Socket.SendPackage(Request(40, 5, 0, MarkedContent(1024, 1)), kPackageStoreData);
  client.Socket.SendPackage(Request(40, 5, 0), kPackageRequestData);
  ASSERT_TRUE(client.WaitPackages(3));
  EXPECT_EQ(client.Received[0].typ, kPackageGrayFound);
  EXPECT_EQ(*ReadRecord<int32_t>(client.Received[0].obj), 0);
  EXPECT_EQ(client.Received[1].typ, kPackageStoreResult);
  EXPECT_EQ(ReadRecord<TDataResponse>(client.Received[1].obj)->Code, 0);
  EXPECT_EQ(client.Received[2].typ, kPackagePartNotFound);
}

// Relayed requests get numbers 1, 2...; each answer goes back to its own requester, whatever
// order the answers come in, and only when it comes from the gray connection asked.
TEST_F(WhiteStorageTest, RelaysToAGrayStorageAndRoutesAnswersBackOnlyFromIt) {
  PackageClient gray(EndPoint());
  ASSERT_TRUE(gray.WaitConnected());
  const int32_t grayID = 40;
  gray.Socket.SendPackage(&grayID, 4, kPackageGrayHello);
  ASSERT_TRUE(WaitUntil([&] { return white->Node->GrayCount() == 1; }));

  PackageClient first(EndPoint()), second(EndPoint()), intruder(EndPoint());
  ASSERT_TRUE(first.WaitConnected() && second.WaitConnected() && intruder.WaitConnected());
  first.Socket.SendPackage(&grayID, 4, kPackageFindGray);
  ASSERT_TRUE(first.WaitPackages(1));
  EXPECT_EQ(*ReadRecord<int32_t>(first.Received[0].obj), 1);

  first.Socket.SendPackage(Request(40, 5, 0, MarkedContent(1024, 1)), kPackageStoreData);
  ASSERT_TRUE(gray.WaitPackages(1));
  second.Socket.SendPackage(Request(40, 5, 1), kPackageRequestData);
  ASSERT_TRUE(gray.WaitPackages(2));
  const TDataTransfer store = *ReadRecord<TDataTransfer>(gray.Received[0].obj);
  const TDataTransfer read = *ReadRecord<TDataTransfer>(gray.Received[1].obj);
  EXPECT_EQ(store.FromWhom, 1);
  EXPECT_EQ(read.FromWhom, 2);
  EXPECT_EQ(gray.Received[0].obj.size(), 16u + 1024u);
  EXPECT_EQ(gray.Received[1].obj.size(), 16u);

  // A forged answer for relay 1 from another connection is dropped.
  TDataResponse forged = ResponseTo(store, 1);
  intruder.Socket.SendPackage(&forged, sizeof(forged), kPackageStoreResult);
  // The gray storage answers the second request first.
  gray.Socket.SendPackage(PartDataPayload(read, MarkedContent(1024, 7)), kPackagePartData);
  const TDataResponse stored = ResponseTo(store, 1);
  gray.Socket.SendPackage(&stored, sizeof(stored), kPackageStoreResult);
  ASSERT_TRUE(first.WaitPackages(2) && second.WaitPackages(1));
  EXPECT_EQ(first.Received.size(), 2u);
  EXPECT_EQ(first.Received[1].typ, kPackageStoreResult);
  EXPECT_EQ(second.Received[0].typ, kPackagePartData);
  EXPECT_EQ(second.Received[0].obj.size(), 16u + 1024u);
  // A second answer for a finished relay goes nowhere.
  gray.Socket.SendPackage(&stored, sizeof(stored), kPackageStoreResult);
  const int32_t probe = 40;
  first.Socket.SendPackage(&probe, 4, kPackageFindGray);
  ASSERT_TRUE(first.WaitPackages(3));
  EXPECT_EQ(first.Received[2].typ, kPackageGrayFound);
}

TEST_F(WhiteStorageTest, AGrayStorageThatLeavesTakesDownOnlyTheClientsWaitingOnIt) {
  auto gray = std::make_unique<PackageClient>(EndPoint());
  ASSERT_TRUE(gray->WaitConnected());
  const int32_t grayID = 40;
  gray->Socket.SendPackage(&grayID, 4, kPackageGrayHello);
  ASSERT_TRUE(WaitUntil([&] { return white->Node->GrayCount() == 1; }));
  PackageClient waiting(EndPoint()), other(EndPoint());
  ASSERT_TRUE(waiting.WaitConnected() && other.WaitConnected());
  waiting.Socket.SendPackage(Request(40, 5, 0), kPackageRequestData);
  ASSERT_TRUE(gray->WaitPackages(1));
  gray.reset();
  ASSERT_TRUE(WaitUntil([&] { return waiting.Closes == 1; }));
  EXPECT_EQ(white->Node->GrayCount(), 0u);
  other.Socket.SendPackage(Request(11, 5, 0), kPackageRequestData);
  ASSERT_TRUE(other.WaitPackages(1));
  EXPECT_EQ(other.Closes, 0);
}

// A connection may announce several numbers, or 0: when it leaves, a request for any of them is
// answered "not found" instead of being relayed to the freed connection.
TEST_F(WhiteStorageTest, AConnectionThatLeavesTakesEveryNumberItAnnounced) {
  const std::vector<std::vector<int32_t>> cases = {{40, 41}, {0}, {42, 42, 0}};
  for (const auto& numbers : cases) {
    auto gray = std::make_unique<PackageClient>(EndPoint());
    ASSERT_TRUE(gray->WaitConnected());
    for (const int32_t id : numbers) gray->Socket.SendPackage(&id, 4, kPackageGrayHello);
    // The hellos come on another connection than the question: wait until all are read.
    const size_t distinct = std::set<int32_t>(numbers.begin(), numbers.end()).size();
    ASSERT_TRUE(WaitUntil([&] { return white->Node->GrayCount() == distinct; }));
    PackageClient client(EndPoint());
    ASSERT_TRUE(client.WaitConnected());
    const int32_t last = numbers.back();
    client.Socket.SendPackage(&last, 4, kPackageFindGray);
    ASSERT_TRUE(client.WaitPackages(1));
    ASSERT_EQ(*ReadRecord<int32_t>(client.Received[0].obj), 1);
    gray.reset();
    ASSERT_TRUE(WaitUntil([&] { return white->Node->GrayCount() == 0; }));
    for (const int32_t id : numbers)
      client.Socket.SendPackage(Request(id, 5, 0), kPackageRequestData);
    ASSERT_TRUE(client.WaitPackages(1 + numbers.size()));
    for (size_t i = 1; i <= numbers.size(); ++i)
      EXPECT_EQ(client.Received[i].typ, kPackagePartNotFound) << numbers[0] << " " << i;
  }
}

// A number announced again by a second connection belongs to it: when the first leaves, the
// number stays, and requests for it are relayed to the second.
TEST_F(WhiteStorageTest, ANumberTakenOverStaysWithItsNewConnection) {
  auto first = std::make_unique<PackageClient>(EndPoint());
  PackageClient second(EndPoint());
  ASSERT_TRUE(first->WaitConnected() && second.WaitConnected());
  const int32_t grayID = 40;
  first->Socket.SendPackage(&grayID, 4, kPackageGrayHello);
  ASSERT_TRUE(WaitUntil([&] { return white->Node->GrayCount() == 1; }));
  second.Socket.SendPackage(&grayID, 4, kPackageGrayHello);
  // The second hello is read once an echo sent after it on the same connection comes back.
  second.Socket.SendPackage(&grayID, 4, kPackageFindGray);
  ASSERT_TRUE(second.WaitPackages(1));
  first.reset();
  ASSERT_TRUE(WaitUntil([&] { return white->Node->ConnectionCount() == 1; }));
  PackageClient client(EndPoint());
  ASSERT_TRUE(client.WaitConnected());
  client.Socket.SendPackage(Request(40, 5, 0), kPackageRequestData);
  ASSERT_TRUE(second.WaitPackages(2));
  EXPECT_EQ(second.Received[1].typ, kPackageRequestData);
  EXPECT_EQ(white->Node->GrayCount(), 1u);
  EXPECT_TRUE(client.Received.empty());
}

// A client dropped because the gray storage it waited on left may be a gray storage itself:
// its number goes too, and the clients waiting on it are dropped in turn.
TEST_F(WhiteStorageTest, AGrayStorageDroppedWithItsGrayTakesItsOwnWaitersAlong) {
  auto first = std::make_unique<PackageClient>(EndPoint());
  PackageClient second(EndPoint()), waiting(EndPoint()), later(EndPoint());
  ASSERT_TRUE(first->WaitConnected() && second.WaitConnected() && waiting.WaitConnected() &&
              later.WaitConnected());
  const int32_t firstID = 40, secondID = 41;
  first->Socket.SendPackage(&firstID, 4, kPackageGrayHello);
  second.Socket.SendPackage(&secondID, 4, kPackageGrayHello);
  ASSERT_TRUE(WaitUntil([&] { return white->Node->GrayCount() == 2; }));
  second.Socket.SendPackage(Request(firstID, 5, 0), kPackageRequestData);
  ASSERT_TRUE(first->WaitPackages(1));
  waiting.Socket.SendPackage(Request(secondID, 5, 1), kPackageRequestData);
  ASSERT_TRUE(second.WaitPackages(1));
  first.reset();
  ASSERT_TRUE(WaitUntil([&] { return second.Closes == 1 && waiting.Closes == 1; }));
  EXPECT_EQ(white->Node->GrayCount(), 0u);
  later.Socket.SendPackage(Request(secondID, 5, 1), kPackageRequestData);
  ASSERT_TRUE(later.WaitPackages(1));
  EXPECT_EQ(later.Received[0].typ, kPackagePartNotFound);
}

}  // namespace
}  // namespace norvex::test
