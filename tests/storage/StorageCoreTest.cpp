/*
 * Drives the storage core through changes of its ledger record, network and port, and checks which
 * of local store, white node, gray node and synchronizer exist afterwards. DoSwitchNetwork comes
 * first, as it gives the core its folders; StorageCreating then makes an identity, the test puts a
 * record with that identity into the ledger, and ChangeStorage brings the core into line with the
 * record. Work that runs on after a call, such as sizing the store file or retrying a busy port,
 * has to be waited for.
 */
#include "storage/StorageCore.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>

#include "StorageFixture.h"
#include "storage/GrayStorage.h"
#include "storage/SyncStorageSystem.h"
#include "support/Raises.h"

namespace norvex::test {
namespace {

class StorageCoreTest : public MainLoopTest {
 protected:
  void SetUp() override {
    MainLoopTest::SetUp();
    settings = LoopbackSettings();
    // Ten minutes, so no synchronization pass starts while a test runs.
    settings.SyncFirstPassMs = 600000;
    core = std::make_unique<TStorageCore>(ledger, events, settings);
    core->DoSwitchNetwork("testnet", dir / "net/data-storage", dir / "net/upload",
                          dir / "net/cache");
  }
  void TearDown() override {
    // The core goes first so that it can start no further allocation; the wait then lets running
    // ones finish while the folder still exists.
    core.reset();
    WaitFileAllocations();
    MainLoopTest::TearDown();
  }

  // Call this once per identity, since a second StorageCreating raises. The returned reference
  // points into the ledger's vector and holds only until the next AddStorage.
  queries::TStorage& Register(const std::string& endPoint) {
    core->StorageCreating();
    queries::TStorage& storage = ledger.AddStorage(11, 64);
    // AddStorage fills in an identity of its own; the ledger looks records up by identity, so the
    // core would not find this one without the replacement.
    storage.Identity = core->StorageIdentity();
    storage.EndPoint = endPoint;
    return storage;
  }
  std::string IdentityFile() { return dir / "net/data-storage/storage-identity"; }

  TempDir dir;
  FakeStorageQueries ledger;
  RecordingEvents events;
  TStorageSettings settings;
  std::unique_ptr<TStorageCore> core;
};

TEST_F(StorageCoreTest, FollowsTheStorageRecordThroughItsFlags) {
  core->ChangeStorage();  // no record yet
  EXPECT_EQ(core->Store(), nullptr);
  ASSERT_EQ(events.Scopes.size(), 1u);
  // The ledger answers an unknown identity with an empty record, and the core passes that on as
  // its scope.
  EXPECT_EQ(events.Scopes[0].StorageID, 0);

  // A non-empty end point makes this a white node. Its port 8888 is not the one listened on here:
  // WhitePort is 0, so the system picks a free one.
  Register("127.0.0.1:8888");
  EXPECT_EQ(ReadFileText(IdentityFile()), core->StorageIdentity());
  core->ChangeStorage();
  ASSERT_NE(core->White(), nullptr);
  TWhiteStorage* white = core->White();
  TSyncStorageSystem* sync = core->Sync();
  EXPECT_EQ(core->Gray(), nullptr);
  core->ChangeStorage();  // once created, kept
  EXPECT_EQ(core->White(), white);
  EXPECT_EQ(core->Sync(), sync);
  // The store file gets its size in the background, so its length means nothing before this wait.
  WaitFileAllocations();
  EXPECT_EQ(std::filesystem::file_size(dir / "net/data-storage/storage"), 64u * 1024u);

  ledger.Find(11).Flags = 1;  // disabled: the node stops, the store stays
  // The size changes together with the flag, to show that a disabled storage still has its store
  // resized, here from 64 to 128 KiB.
  ledger.Find(11).SizeKb = 128;
  core->ChangeStorage();
  EXPECT_EQ(core->White(), nullptr);
  EXPECT_EQ(core->Sync(), nullptr);
  ASSERT_NE(core->Store(), nullptr);
  WaitFileAllocations();
  EXPECT_EQ(std::filesystem::file_size(dir / "net/data-storage/storage"), 128u * 1024u);

  ledger.Find(11).Flags = 0;  // active again, now without an end point: a gray node
  ledger.Find(11).EndPoint.clear();
  core->ChangeStorage();
  EXPECT_NE(core->Gray(), nullptr);

  // Taken before the deletion, which removes the identity file and gives the core a new identity.
  const std::string identity = core->StorageIdentity();
  ledger.Find(11).Flags = 2;  // deleted
  core->ChangeStorage();
  EXPECT_EQ(core->Store(), nullptr);
  EXPECT_EQ(core->Gray(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(IdentityFile()));
  EXPECT_FALSE(std::filesystem::exists(dir / "net/data-storage/storage"));
  EXPECT_NE(core->StorageIdentity(), identity);
  EXPECT_EQ(events.Scopes.back().StorageID, 0);
  core->ChangeStorage();  // the new identity has no record
  EXPECT_EQ(core->Store(), nullptr);
}

TEST_F(StorageCoreTest, CreatingAStorageTwiceRaises) {
  core->StorageCreating();
  // The ledger has no record at this point: the identity made by the first call is enough to
  // refuse the second.
  EXPECT_RAISES(core->StorageCreating(), ERequireException, "storage already exists");
}

TEST_F(StorageCoreTest, ANetworkSwitchReadsTheIdentityOfTheNewNetwork) {
  core->StorageCreating();
  const std::string first = core->StorageIdentity();
  core->DoSwitchNetwork("mainnet", dir / "main/data-storage", dir / "main/upload",
                        dir / "main/cache");
  EXPECT_NE(core->StorageIdentity(), first);
  core->DoSwitchNetwork("testnet", dir / "net/data-storage", dir / "net/upload", dir / "net/cache");
  // The identity belongs to the data folder, not to the core object: StorageCreating wrote it
  // there, and switching back reads it again.
  EXPECT_EQ(core->StorageIdentity(), first);
  EXPECT_EQ(core->GetUploadPath(), dir / "net/upload");
  EXPECT_EQ(core->GetCachePath(), dir / "net/cache");
}

// A port already in use is reported once; the rest of the change goes on and the node listens
// as soon as the port is free.
TEST_F(StorageCoreTest, ABusyPortIsReportedOnceAndRetried) {
  auto blocker = std::make_unique<TTCPSocket>();
  blocker->Start(0, "127.0.0.1");
  const uint16_t port = blocker->Port();
  settings.WhitePort = port;
  // The settings are handed over at construction, so a changed port takes a new core and a new
  // network switch.
  core = std::make_unique<TStorageCore>(ledger, events, settings);
  core->DoSwitchNetwork("testnet", dir / "net/data-storage", dir / "net/upload", dir / "net/cache");
  Register("127.0.0.1:" + std::to_string(port));
  EXPECT_NO_THROW(core->ChangeStorage());
  EXPECT_EQ(core->White(), nullptr);
  EXPECT_NE(core->Sync(), nullptr);
  EXPECT_EQ(events.Scopes.back().StorageID, 11);
  // Listen retries are at most 400 ms apart in these settings, so at least one fails within this
  // wait and must add no message.
  WaitUntil([] { return false; }, std::chrono::milliseconds(500));
  EXPECT_EQ(SinkMessages.size(), 1u);
  blocker.reset();
  // No further ChangeStorage is called: the retry timer alone has to bring the node up.
  ASSERT_TRUE(WaitUntil([&] { return core->White() != nullptr; }));
  EXPECT_EQ(core->White()->Port(), port);
  EXPECT_EQ(SinkMessages.size(), 1u);
}

// A white node listens on the node's configured address, like the node's own listener, not on
// every address of the machine.
TEST_F(StorageCoreTest, AWhiteNodeListensOnTheConfiguredAddress) {
  settings.WhiteBindAddress.clear();  // the application's default: no address of its own
  core = std::make_unique<TStorageCore>(ledger, events, settings);
  core->DoSwitchNetwork("testnet", dir / "net/data-storage", dir / "net/upload", dir / "net/cache",
                        "127.0.0.3");
  Register("127.0.0.3:8888");
  core->ChangeStorage();
  ASSERT_NE(core->White(), nullptr);
  const uint16_t port = core->White()->Port();
  // A blocking connect needs no turn of the main loop, because the kernel completes the handshake
  // for a listening socket before the program accepts it.
  auto reaches = [port](const char* address) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    ::inet_pton(AF_INET, address, &to.sin_addr);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    ::close(fd);
    return ok;
  };
  EXPECT_TRUE(reaches("127.0.0.3"));
  // On Linux the whole 127.x.x.x range is loopback, so a node bound to every address would answer
  // here as well.
  EXPECT_FALSE(reaches("127.0.0.1"));
}

}  // namespace
}  // namespace norvex::test
