/*
 * Runs a gray storage node against loopback peers, checking that it registers with a white storage
 * which relays requests to it, and that its reconnect delay grows when a peer drops it at once.
 * The fixture's ledger is the shared state: storage 11 gets its end point from the test, storage
 * 40 never has one. The peer and its end point are set up before the gray node, which learns from
 * the ledger whom to connect to.
 */
#include "storage/GrayStorage.h"

#include <gtest/gtest.h>

#include "StorageFixture.h"

namespace norvex::test {
namespace {

class GrayStorageTest : public MainLoopTest {
 protected:
  void SetUp() override {
    MainLoopTest::SetUp();
    ledger.AddStorage(11);
    ledger.AddStorage(40);  // gray: no end point
    ledger.AddFile(5, MarkedContent(2500, 1), 1024, {40});
  }

  TempDir dir;
  FakeStorageQueries ledger;
};

TEST_F(GrayStorageTest, RegistersWithAWhiteStorageAndServesRelayedStoresAndReads) {
  WhiteNode white(ledger, 11, dir / "white");
  TDistributedStorage store(dir / "gray");
  store.Allocate(1024);
  WaitFileAllocations();
  TGrayStorage gray(ledger.Find(40).Identity, ledger, store, LoopbackSettings());
  // The hello arrives asynchronously. Without this wait the question below could be answered 0,
  // not connected.
  ASSERT_TRUE(WaitUntil([&] { return white.Node->GrayCount() == 1; }));

  PackageClient client(ledger.Find(11).EndPoint);
  ASSERT_TRUE(client.WaitConnected());
  const int32_t grayID = 40;
  client.Socket.SendPackage(&grayID, 4, kPackageFindGray);
  ASSERT_TRUE(client.WaitPackages(1));
  EXPECT_EQ(client.Received[0].typ, kPackageGrayFound);
  EXPECT_EQ(*ReadRecord<int32_t>(client.Received[0].obj), 1);

  const std::vector<uint8_t> part = MarkedContent(1024, 3);
  // The connection goes to storage 11 but the header names 40, which is what makes the white node
  // relay it. The package is a 16-byte header plus a whole block of 1024 bytes.
  std::vector<uint8_t> store600 = RecordBytes(TDataTransfer{40, 0, 5, 2});
  store600.insert(store600.end(), part.begin(), part.end());
  client.Socket.SendPackage(store600, kPackageStoreData);
  ASSERT_TRUE(client.WaitPackages(2));
  ASSERT_EQ(client.Received[1].typ, kPackageStoreResult);
  EXPECT_EQ(ReadRecord<TDataResponse>(client.Received[1].obj)->Code, 1);
  EXPECT_EQ(store.Get(5, 2), part);

  const TDataTransfer read{40, 0, 5, 2};
  // The ledger places part 1 on storage 40 too, but nothing has stored it there.
  const TDataTransfer missing{40, 0, 5, 1};
  client.Socket.SendPackage(&read, sizeof(read), kPackageRequestData);
  // Waiting for the first answer before asking again fixes the order of Received[2] and
  // Received[3].
  ASSERT_TRUE(client.WaitPackages(3));
  client.Socket.SendPackage(&missing, sizeof(missing), kPackageRequestData);
  ASSERT_TRUE(client.WaitPackages(4));
  ASSERT_EQ(client.Received[2].typ, kPackagePartData);
  EXPECT_EQ(std::vector<uint8_t>(client.Received[2].obj.begin() + 16, client.Received[2].obj.end()),
            part);
  ASSERT_EQ(client.Received[3].typ, kPackagePartNotFound);
  EXPECT_EQ(ReadRecord<TDataResponse>(client.Received[3].obj)->IDPart, 1);
}

// A white storage that accepts and closes at once makes the node wait longer each time instead
// of reconnecting every interval.
TEST_F(GrayStorageTest, BacksOffFromAPeerThatAcceptsAndCloses) {
  TTCPSocket listener;
  int accepted = 0;
  std::vector<std::unique_ptr<TTCPSocket>> peers;
  listener.SetOnAccept([&](TTCPSocket& server) {
    const int fd = server.Accept();
    if (fd < 0) return;
    ++accepted;
    auto peer = std::make_unique<TTCPSocket>(fd);
    peer->Connect();
    peer->Terminate();  // closes at once
    peers.push_back(std::move(peer));
  });
  listener.Start(0, "127.0.0.1");
  // Port 0 lets the system choose, so the end point can be written only after Start.
  ledger.Find(11).EndPoint = "127.0.0.1:" + std::to_string(listener.Port());
  TDistributedStorage store(dir / "gray");
  TGrayStorage gray(ledger.Find(40).Identity, ledger, store, LoopbackSettings());
  ASSERT_TRUE(WaitUntil([&] { return gray.ReconnectInterval() >= 400; }));
  const int soFar = accepted;
  // The delay must climb from 50 ms to 400 ms in steps, not jump there after the first drop.
  EXPECT_GE(soFar, 3);
  // At the ceiling of 400 ms, a second brings at most a few more attempts, not twenty.
  WaitUntil([] { return false; }, std::chrono::milliseconds(1000));
  EXPECT_LE(accepted - soFar, 4);
}

}  // namespace
}  // namespace norvex::test
