/*
 * Runs the synchronizer of storage 12 and checks that a pass fetches the parts the ledger places
 * there but the store lacks, ignores answers for other parts, and leaves the timer set for the
 * next pass. The ledger places four parts on both storages 11 and 12. Tests that wait for a pass
 * prepare peers and store first, then build the synchronizer and hook its end callback before the
 * main loop runs, since the first pass is only 50 ms away.
 */
#include "storage/SyncStorageSystem.h"

#include <gtest/gtest.h>

#include "StorageFixture.h"
#include "lib/Log.h"

namespace norvex::test {
namespace {

class SyncStorageSystemTest : public MainLoopTest {
 protected:
  void SetUp() override {
    MainLoopTest::SetUp();
    // Two tests read the log to learn how a pass went, so each test gets a log of its own.
    SetLogFolder(dir / "logs");
    ledger.AddStorage(11);
    ledger.AddStorage(12);
    content = MarkedContent(2500, 5);
    ledger.AddFile(5, content, 1024, {11, 12});
    // Exactly one block. The storages are in the opposite order to file 5, so storage 12 is not at
    // the same position for both files.
    ledger.AddFile(6, MarkedContent(1024, 6), 1024, {12, 11});
  }
  void TearDown() override {
    // Logging leaves the temporary folder before that folder is removed with the fixture.
    SetLogFolder({});
    MainLoopTest::TearDown();
  }

  std::string SyncLogText() { return ReadFileText(dir / "logs/sync.log"); }

  TempDir dir;
  FakeStorageQueries ledger;
  std::vector<uint8_t> content;
};

TEST_F(SyncStorageSystemTest, FetchesTheMissingPartsFromAnotherWhiteStorage) {
  WhiteNode a(ledger, 11, dir / "a"), b(ledger, 12, dir / "b");
  for (int32_t part = 0; part < 3; ++part) {
    // Each part has its own seed, so a block stored under the wrong number would not compare
    // equal.
    std::vector<uint8_t> block = MarkedContent(1024, static_cast<uint8_t>(part));
    a.Store.Put(5, part, block);
  }
  a.Store.Put(6, 0, MarkedContent(1024, 6));
  b.Store.Put(5, 1, MarkedContent(1024, 1));  // already held
  // B asks itself first at random for some draws: only A holds what it misses.
  TSyncStorageSystem sync(ledger.Find(12), ledger, b.Store, LoopbackSettings());
  int ends = 0;
  sync.SetOnEndSynchronization([&] { ++ends; });
  ASSERT_TRUE(WaitUntil([&] { return ends == 1; }));
  // Three parts of file 5 and one of file 6: the part already held is not added twice.
  EXPECT_EQ(b.Store.GetBlockDescriptors().size(), 4u);
  for (int32_t part = 0; part < 3; ++part)
    EXPECT_EQ(b.Store.Get(5, part), MarkedContent(1024, static_cast<uint8_t>(part)));
  EXPECT_EQ(b.Store.Get(6, 0), MarkedContent(1024, 6));
  EXPECT_NE(SyncLogText().find("ALL BLOCKS LOADED"), std::string::npos);
  EXPECT_NE(SyncLogText().find("Timer started 600000 ms"), std::string::npos);
  EXPECT_EQ(sync.TimerInterval(), 600000);
  EXPECT_TRUE(sync.TimerEnabled());
}

TEST_F(SyncStorageSystemTest, ANodeHoldingEverythingEndsNoPass) {
  WhiteNode b(ledger, 12, dir / "b");
  for (int32_t part = 0; part < 3; ++part) b.Store.Put(5, part, MarkedContent(1024, 1));
  // These bytes are not the ones the ledger's hash describes; a part counts as held by its file
  // and part number.
  b.Store.Put(6, 0, MarkedContent(1024, 1));
  TSyncStorageSystem sync(ledger.Find(12), ledger, b.Store, LoopbackSettings());
  int ends = 0;
  sync.SetOnEndSynchronization([&] { ++ends; });
  ASSERT_TRUE(
      WaitUntil([&] { return SyncLogText().find("No missing blocks") != std::string::npos; }));
  // A pass with nothing to fetch does not call the end callback, which is why the wait above
  // watches the log.
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(sync.TimerInterval(), 600000);
}

// A pass whose storages all fail still ends with the timer running, so later passes happen.
TEST_F(SyncStorageSystemTest, APassWhoseStoragesFailRestartsItsTimer) {
  TDistributedStorage store(dir / "b");
  ledger.Find(11).EndPoint = "127.0.0.1:1";
  // The node's own end point is made to fail too, so no storage in the list can answer.
  ledger.Find(12).EndPoint = "127.0.0.1:1";
  TSyncStorageSystem sync(ledger.Find(12), ledger, store, LoopbackSettings());
  int ends = 0;
  sync.SetOnEndSynchronization([&] { ++ends; });
  ASSERT_TRUE(WaitUntil([&] { return ends == 1; }));
  EXPECT_TRUE(sync.TimerEnabled());
  EXPECT_EQ(sync.TimerInterval(), 600000);
}

TEST_F(SyncStorageSystemTest, AnswersForAnotherPartAreNotStored) {
  TTCPSocket listener;
  std::unique_ptr<TStreamSocket> liar;
  listener.SetOnAccept([&](TTCPSocket& server) {
    const int fd = server.Accept();
    if (fd < 0) return;
    liar = std::make_unique<TStreamSocket>(fd);
    liar->SetOnReceived([&](TTCPSocket&) {
      for (const TPackage& p : liar->DataStream().ReadPackages()) {
        TDataTransfer asked = *ReadRecord<TDataTransfer>(p.obj);
        // The answer is well formed and one block long; only the file number differs from the
        // request.
        asked.IDFile = 77;
        liar->SendPackage(PartDataPayload(asked, MarkedContent(1024, 1)), kPackagePartData);
      }
    });
    liar->Connect();
  });
  listener.Start(0, "127.0.0.1");
  ledger.Find(11).EndPoint = "127.0.0.1:" + std::to_string(listener.Port());
  TDistributedStorage store(dir / "b");
  // With room allocated, an empty store at the end means that the answers were turned down, not
  // that space was lacking.
  store.Allocate(1024);
  WaitFileAllocations();
  TSyncStorageSystem sync(ledger.Find(12), ledger, store, LoopbackSettings());
  int ends = 0;
  sync.SetOnEndSynchronization([&] { ++ends; });
  ASSERT_TRUE(WaitUntil([&] { return ends == 1; }));
  EXPECT_TRUE(store.GetBlockDescriptors().empty());
}

TEST_F(SyncStorageSystemTest, RandomStorageIndexDrawsOnlyGoodPositions) {
  TDistributedStorage store(dir / "b");
  TStorageSettings settings = LoopbackSettings();
  settings.SyncFirstPassMs = 600000;
  TSyncStorageSystem sync(ledger.Find(12), ledger, store, settings);
  // The first argument is the number of storages, the second the positions already ruled out. With
  // none left to draw from, the result is -1.
  EXPECT_EQ(sync.RandomStorageIndex(3, {0, 1, 2}), -1);
  EXPECT_EQ(sync.RandomStorageIndex(0, {}), -1);
  std::set<int32_t> drawn;
  // With three positions allowed, the chance that 200 draws miss one of them is negligible.
  for (int i = 0; i < 200; ++i) drawn.insert(sync.RandomStorageIndex(4, {1}));
  EXPECT_EQ(drawn, (std::set<int32_t>{0, 2, 3}));
}

}  // namespace
}  // namespace norvex::test
