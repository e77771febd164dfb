/*
 * Runs the download client against two loopback storage nodes and a fake ledger. A test registers
 * a file in the ledger, puts its parts on chosen nodes, calls Download and runs the main loop
 * until an end event or a message arrives. The checks cover the rebuilt bytes, the files left in
 * the download folder and the order of queued downloads.
 */
#include "storage/DownloadClient.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "StorageFixture.h"
#include "crypto/PasswordCipher.h"
#include "storage/UploadClient.h"

namespace norvex::test {
namespace {

class DownloadClientTest : public MainLoopTest {
 protected:
  void SetUp() override {
    MainLoopTest::SetUp();
    ledger.AddStorage(11);
    ledger.AddStorage(12);
    // 2500 bytes make three parts: two full ones of 1024 and a last one of 452.
    content = MarkedContent(2500, 5);
    a = std::make_unique<WhiteNode>(ledger, 11, dir / "a");
    b = std::make_unique<WhiteNode>(ledger, 12, dir / "b");
    client = std::make_unique<TStorageDownloadClient>(ledger, events, false, LoopbackSettings());
    client->SetDownloadDirectory(dir / "downloads");
  }
  void TearDown() override {
    // The client goes before the nodes it talks to, and all three go before the base class ends
    // its own setup.
    client.reset();
    a.reset();
    b.reset();
    MainLoopTest::TearDown();
  }

  // Stores the file's parts (as the upload client sends them) on the storages given.
  void Place(int32_t fileID, const std::vector<uint8_t>& bytes,
             const std::vector<WhiteNode*>& nodes) {
    for (size_t offset = 0, part = 0; offset < bytes.size(); offset += 1024, ++part) {
      std::vector<uint8_t> block(
          bytes.begin() + static_cast<ptrdiff_t>(offset),
          bytes.begin() + static_cast<ptrdiff_t>(std::min(offset + 1024, bytes.size())));
      // Stored parts have a fixed size, so the last 452 bytes are filled up with 572 zeros. The
      // download must cut these off again, or the comparison with the original content would fail.
      block.resize(1024, 0);
      for (WhiteNode* node : nodes) node->Store.Put(fileID, static_cast<int32_t>(part), block);
    }
  }
  std::vector<std::string> Downloads() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "downloads"))
      names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir;
  FakeStorageQueries ledger;
  RecordingEvents events;
  std::vector<uint8_t> content;
  std::unique_ptr<WhiteNode> a, b;
  std::unique_ptr<TStorageDownloadClient> client;
};

TEST_F(DownloadClientTest, RebuildsThePlainFileFromItsParts) {
  ledger.AddFile(7, content, 1024, {11, 12});
  Place(7, content, {b.get()});  // storage 11 has nothing: every part comes after a 701
  client->Download(7, "");
  ASSERT_TRUE(WaitUntil([&] { return !events.DownloadEnds.empty(); }));
  const std::string target = dir / "downloads/file-7.bin";
  EXPECT_EQ(events.DownloadEnds[0], (std::pair<int64_t, std::string>{7, target}));
  EXPECT_EQ(ReadFileBytes(target), content);
  EXPECT_EQ(Downloads(), std::vector<std::string>{"file-7.bin"});

  // Present with the right hash: reported at once.
  client->Download(7, "");
  // There is no wait here: the second end event must be present as soon as Download returns.
  ASSERT_EQ(events.DownloadEnds.size(), 2u);
  EXPECT_FALSE(client->Active());
}

TEST_F(DownloadClientTest, DecipheresWithThePasswordAndRefusesAWrongOne) {
  WriteFileBytes(dir / "plain.bin", content);
  EncryptFile(dir / "sealed.bin", dir / "plain.bin", "secret");
  const std::vector<uint8_t> sealed = ReadFileBytes(dir / "sealed.bin");
  ASSERT_EQ(sealed.size(), content.size());
  // The parts and their sizes are those of the sealed bytes, but the file hash is replaced by that
  // of the plain content. A wrong password therefore shows only after deciphering, when the hash
  // does not match.
  ledger.AddFile(7, sealed, 1024, {11, 12}).FileHash = TFileHash::Create(content).ToString();
  Place(7, sealed, {a.get(), b.get()});

  client->Download(7, "wrong");
  ASSERT_TRUE(WaitUntil([&] { return !SinkMessages.empty(); }));
  EXPECT_EQ(SinkMessages, std::vector<std::string>{"wrong file hash"});
  EXPECT_TRUE(Downloads().empty());
  EXPECT_TRUE(events.DownloadEnds.empty());

  // The refused attempt must not block a new one or leave a file behind, otherwise the name would
  // not be plain file-7.bin.
  client->Download(7, "secret");
  ASSERT_TRUE(WaitUntil([&] { return !events.DownloadEnds.empty(); }));
  EXPECT_EQ(TFileHash::Create(events.DownloadEnds[0].second), TFileHash::Create(content));
  EXPECT_EQ(Downloads(), std::vector<std::string>{"file-7.bin"});
}

TEST_F(DownloadClientTest, AnotherFileUnderTheNameIsNeverOverwritten) {
  ledger.AddFile(7, content, 1024, {11});
  Place(7, content, {a.get()});
  // The three bytes do not have the hash in the ledger, so the file counts as a different one and
  // the download takes the next free name, "file-7 (1).bin".
  WriteFileBytes(dir / "downloads/file-7.bin", {1, 2, 3});
  client->Download(7, "");
  ASSERT_TRUE(WaitUntil([&] { return !events.DownloadEnds.empty(); }));
  EXPECT_EQ(events.DownloadEnds[0].second, dir / "downloads/file-7 (1).bin");
  EXPECT_EQ(ReadFileBytes(dir / "downloads/file-7.bin"), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(ReadFileBytes(events.DownloadEnds[0].second), content);
}

TEST_F(DownloadClientTest, ALedgerFileNameCannotLeaveTheDownloadFolder) {
  // Only the last component of the ledger's name is used, so "../../escape.bin" ends up as
  // escape.bin inside the folder.
  ledger.AddFile(7, content, 1024, {11}).FileName = "../../escape.bin";
  Place(7, content, {a.get()});
  client->Download(7, "");
  ASSERT_TRUE(WaitUntil([&] { return !events.DownloadEnds.empty(); }));
  EXPECT_EQ(events.DownloadEnds[0].second, dir / "downloads/escape.bin");
}

TEST_F(DownloadClientTest, MissingPartsEndTheDownloadLeavingNothing) {
  ledger.AddFile(7, content, 1024, {11, 12});
  // Only part 0 exists; parts 1 and 2 are on neither storage, so the download fails after it has
  // already received data.
  a->Store.Put(7, 0, std::vector<uint8_t>(content.begin(), content.begin() + 1024));
  client->Download(7, "");
  ASSERT_TRUE(WaitUntil([&] { return !SinkMessages.empty(); }));
  EXPECT_EQ(SinkMessages, std::vector<std::string>{"part download (some blocks not available)"});
  EXPECT_TRUE(Downloads().empty());
  EXPECT_FALSE(client->Active());
}

// A storage that answers with another part than asked, or with more than a block, is not
// believed: the part comes from the next storage.
TEST_F(DownloadClientTest, AnAnswerForAnotherPartOrTooLongIsNotWritten) {
  struct Case {
    const char* name;
    int32_t part;
    size_t size;
  };
  // The file has 1000 bytes and thus only part 0. The first case answers as part 1, the second
  // sends 2048 bytes where a block holds 1024.
  for (const Case c : {Case{"other part", 1, 1024}, Case{"too long", 0, 2048}}) {
    SCOPED_TRACE(c.name);
    TTCPSocket listener;
    std::unique_ptr<TStreamSocket> liar;
    listener.SetOnAccept([&](TTCPSocket& server) {
      const int fd = server.Accept();
      if (fd < 0) return;
      liar = std::make_unique<TStreamSocket>(fd);
      liar->SetOnReceived([&, c](TTCPSocket&) {
        for (const TPackage& p : liar->DataStream().ReadPackages()) {
          TDataTransfer asked = *ReadRecord<TDataTransfer>(p.obj);
          // The rest of the request is echoed unchanged, so the part number or the length is the
          // only thing wrong with the answer.
          asked.IDPart = c.part;
          liar->SendPackage(PartDataPayload(asked, MarkedContent(c.size, 99)), kPackagePartData);
        }
      });
      liar->Connect();
    });
    listener.Start(0, "127.0.0.1");
    ledger.AddStorage(30).EndPoint = "127.0.0.1:" + std::to_string(listener.Port());
    ledger.AddFile(8, std::vector<uint8_t>(content.begin(), content.begin() + 1000), 1024,
                   {30, 11});
    Place(8, std::vector<uint8_t>(content.begin(), content.begin() + 1000), {a.get()});
    events.DownloadEnds.clear();
    // Without this the second round would find the finished file with the right hash and report it
    // at once, never asking the lying storage.
    std::filesystem::remove_all(dir / "downloads");
    client->SetDownloadDirectory(dir / "downloads");
    client->Reset();
    client->Download(8, "");
    ASSERT_TRUE(WaitUntil([&] { return !events.DownloadEnds.empty(); }));
    EXPECT_EQ(ReadFileBytes(events.DownloadEnds[0].second),
              std::vector<uint8_t>(content.begin(), content.begin() + 1000));
    // Storage 30 was added last, so this removes it, and the next round can register the ID with
    // its new port.
    ledger.Storages.pop_back();
    EXPECT_TRUE(SinkMessages.empty());
  }
}

TEST_F(DownloadClientTest, ASecondFileIsQueuedOnceAndCancelledAlone) {
  ledger.AddFile(7, content, 1024, {11});
  ledger.AddFile(8, content, 1024, {11});
  ledger.AddFile(9, content, 1024, {11});
  // File 8 is placed on no storage, so it could not finish if it were started.
  Place(7, content, {a.get()});
  Place(9, content, {a.get()});
  client->Download(7, "");
  client->Download(8, "");
  client->Download(8, "");
  client->Download(9, "");
  EXPECT_TRUE(client->IsDownloading(7));
  EXPECT_TRUE(client->IsDownloading(8));
  client->Cancel(8);
  EXPECT_FALSE(client->IsDownloading(8));
  ASSERT_TRUE(WaitUntil([&] { return events.DownloadEnds.size() == 2; }));
  // The absence of 8 proves two things: cancelling took it out of the queue before it began, and
  // the repeated Download had not left a second entry.
  EXPECT_EQ(events.DownloadBegins, (std::vector<int64_t>{7, 9}));
}

}  // namespace
}  // namespace norvex::test
