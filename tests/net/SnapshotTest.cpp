#include <gtest/gtest.h>

#include <zip.h>
#include <cstring>

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "NetTestSupport.h"
#include "net/NetDataDownload.h"
#include "net/NetDataUnzip.h"
#include "support/FaultFileEnv.h"
#include "support/Files.h"
#include "support/HttpStandIn.h"
#include "support/TempDir.h"

namespace norvex::test {
namespace {

namespace fs = std::filesystem;

struct ZipEntry {
  std::string Name;
  std::string Content;
  // Defaults to Deflate, so most entries can be written as a name and a content.
  bool Stored = false;
};

// An archive built with libzip; Deflate unless the entry asks to be stored.
std::string MakeZip(const TempDir& dir, const std::string& name,
                    const std::vector<ZipEntry>& entries) {
  const std::string path = dir / name;
  int error = 0;
  // ZIP_TRUNCATE discards an archive already at the path; the bad archive cases reuse one file
  // name and must not inherit entries from the case before.
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  EXPECT_NE(archive, nullptr);
  for (const ZipEntry& entry : entries) {
    // The final 0 leaves the buffer with the caller. libzip reads it when the archive is closed,
    // so the entries have to live until then.
    zip_source_t* source =
        zip_source_buffer(archive, entry.Content.data(), entry.Content.size(), 0);
    const zip_int64_t index = zip_file_add(archive, entry.Name.c_str(), source, ZIP_FL_ENC_UTF_8);
    EXPECT_GE(index, 0) << entry.Name;
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                             entry.Stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
  }
  // The file is written here, not while entries are added, so a failure to compress or write shows
  // up at this call.
  EXPECT_EQ(zip_close(archive), 0);
  return path;
}

// Binary mode keeps the bytes as they are; a file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The CRC of the first entry in its local header and in the central directory, both damaged.
void DamageCrc(const std::string& path) {
  std::string bytes = ReadAll(path);
  // The signatures of a local file header and a central directory record; the first hit of each
  // belongs to the first entry.
  const size_t local = bytes.find(std::string("PK\x03\x04", 4));
  const size_t central = bytes.find(std::string("PK\x01\x02", 4));
  // An ASSERT returns from this helper only, which is why the helper returns void; the calling
  // test goes on with the failure recorded.
  ASSERT_NE(local, std::string::npos);
  ASSERT_NE(central, std::string::npos);
  // In the ZIP format the CRC sits 14 bytes into the local header and 16 into the central record.
  // XOR with a nonzero value is sure to change the byte. Both copies get the same change, so they
  // still agree with each other and differ only from the data.
  bytes[local + 14] = static_cast<char>(bytes[local + 14] ^ 0x5a);
  bytes[central + 16] = static_cast<char>(bytes[central + 16] ^ 0x5a);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The uncompressed size of the first entry, in its local header and the central directory.
void DeclareSize(const std::string& path, uint32_t size) {
  std::string bytes = ReadAll(path);
  const size_t local = bytes.find(std::string("PK\x03\x04", 4));
  const size_t central = bytes.find(std::string("PK\x01\x02", 4));
  ASSERT_NE(local, std::string::npos);
  ASSERT_NE(central, std::string::npos);
  // The size field is at offset 22 of the local header and 24 of the central record. memcpy writes
  // it in the machine's byte order, which matches the little-endian ZIP fields on a little-endian
  // machine.
  std::memcpy(&bytes[local + 22], &size, sizeof size);
  std::memcpy(&bytes[central + 24], &size, sizeof size);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Maps each regular file's path relative to the folder to its bytes, so two states of a folder
// compare with one equality. A missing folder gives an empty map, and empty subfolders do not
// show.
std::map<std::string, std::string> FolderContent(const fs::path& folder) {
  std::map<std::string, std::string> content;
  if (!fs::exists(folder)) return content;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      content[fs::relative(entry.path(), folder).string()] = ReadAll(entry.path());
  return content;
}

class SnapshotTest : public MainLoopTest {
 protected:
  void SetUp() override {
    MainLoopTest::SetUp();
    fs::create_directories(Data);
    // The archives bring their own master, which shows whether it was replaced. None of them holds
    // keep, so it has to survive an install.
    std::ofstream(Data / "master") << "old master";
    std::ofstream(Data / "keep") << "untouched";
  }

  TempDir Dir;
  // Built from Dir, so it has to be declared after it.
  fs::path Data = Dir.Path() / "data";
};

TEST_F(SnapshotTest, GoodArchiveIsStagedThenInstalled) {
  const std::string big(200000, 'x');
  const std::string zip =
      MakeZip(Dir, "chain.zip", {{"master", "new master"}, {"sub/part", big}, {"token", "t"}});
  TNetDataUnzip unzip;
  bool done = false;
  int64_t lastPosition = 0, total = 0;
  unzip.FOnUnziped = [&] { done = true; };
  unzip.FOnException = [&](std::exception_ptr e) { FAIL() << ExceptionMessage(e); };
  unzip.FOnUnzip = [&](int64_t totalSize, int64_t position, const std::string&, int64_t, int64_t) {
    total = totalSize;
    lastPosition = position;
  };
  unzip.Unzip(zip, Data.string());
  ASSERT_TRUE(WaitUntil([&] { return done; }));
  // Nothing of the data folder changed before the install.
  EXPECT_EQ(ReadAll(Data / "master"), "old master");
  // Takes only the data folder, from which it finds the staging folder; it may run only after a
  // successful unpacking.
  TNetDataUnzip::InstallStaged(Data.string());
  EXPECT_EQ(
      FolderContent(Data),
      (std::map<std::string, std::string>{
          {"keep", "untouched"}, {"master", "new master"}, {"sub/part", big}, {"token", "t"}}));
  EXPECT_FALSE(fs::exists(TNetDataUnzip::StagingPath(Data.string())));
  // The last progress report may arrive after the completion, hence a wait. Without any report
  // both values are still 0, the wait ends at once and the check on total fails.
  WaitUntil([&] { return lastPosition == total; });
  // 200000 bytes of sub/part, 10 of "new master" and 1 of "t": progress counts uncompressed bytes.
  EXPECT_EQ(total, static_cast<int64_t>(big.size() + 11));
}

// Each bad archive fails, reports the failure, and leaves the data folder and no staging behind.
TEST_F(SnapshotTest, BadArchivesLeaveTheDataFolderUnchanged) {
  struct Case {
    const char* Label;
    std::vector<ZipEntry> Entries;
    bool DamageCrc;
    std::string Message;    // empty: any
    uint32_t Declared = 0;  // a forged uncompressed size of the first entry; 0 keeps the true one
  };
  // Where a good master comes first, the failure strikes after an entry that could already have
  // been staged. The path a/../../x enters a, steps back and then leaves the folder, so looking at
  // the first component alone would not catch it.
  const std::vector<Case> cases = {
      {"stored entry",
       {{"master", "new"}, {"token", "stored", true}},
       false,
       "Support for compression method not registered: Stored"},
      {"parent step",
       {{"master", "new"}, {"../x", "escape"}},
       false,
       "Archive entry outside the folder: ../x"},
      {"inner parent step",
       {{"a/../../x", "escape"}},
       false,
       "Archive entry outside the folder: a/../../x"},
      {"absolute path", {{"/tmp/x", "escape"}}, false, "Archive entry outside the folder: /tmp/x"},
      {"damaged CRC", {{"master", std::string(5000, 'n')}}, true, ""},
      {"holds more than it declares", {{"master", std::string(5000, 'n')}}, false, "", 10},
  };
  // Taken once for all cases, so a change left by any of them shows up.
  const auto before = FolderContent(Data);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    const std::string zip = MakeZip(Dir, "bad.zip", c.Entries);
    if (c.DamageCrc) DamageCrc(zip);
    // The entry really unpacks to 5000 bytes but declares 10.
    if (c.Declared != 0) DeclareSize(zip, c.Declared);
    TNetDataUnzip unzip;
    std::string failure;
    bool ended = false;
    unzip.FOnUnziped = [&] { ended = true; };
    unzip.FOnException = [&](std::exception_ptr e) {
      failure = ExceptionMessage(e);
      // Both callbacks end the wait, so an archive that is wrongly accepted fails on the empty
      // failure text and not on a timeout.
      ended = true;
    };
    unzip.Unzip(zip, Data.string());
    ASSERT_TRUE(WaitUntil([&] { return ended; }));
    EXPECT_FALSE(failure.empty());
    // For the damaged CRC and the forged size any failure text will do.
    if (!c.Message.empty()) {
      EXPECT_EQ(failure, c.Message);
    }
    EXPECT_EQ(FolderContent(Data), before);
    EXPECT_FALSE(fs::exists(TNetDataUnzip::StagingPath(Data.string())));
    // Where ../x would land when resolved against the data folder.
    EXPECT_FALSE(fs::exists(Dir.Path() / "x"));
  }
}

// The staged files replace the chain files by rename, so their bytes must be on disk first: a
// failing sync fails the extraction, and a power loss after the install keeps the new files.
TEST_F(SnapshotTest, StagedFilesAreDurableBeforeTheyReplaceTheChainFiles) {
  const std::string big(100000, 'y');
  const std::string zip = MakeZip(Dir, "chain.zip", {{"master", "new master"}, {"sub/part", big}});
  const auto before = FolderContent(Data);
  {
    // Declared before the unzip object, so it is destroyed after it and covers its whole life.
    TFaultFileEnv env;
    // With the sync failing, the extraction has to report an error, even though the contents could
    // be written.
    env.FailAt(TFaultOp::Sync, 1, true);
    TNetDataUnzip unzip;
    std::string failure;
    bool ended = false;
    unzip.FOnUnziped = [&] { ended = true; };
    unzip.FOnException = [&](std::exception_ptr e) {
      failure = ExceptionMessage(e);
      ended = true;
    };
    unzip.Unzip(zip, Data.string());
    ASSERT_TRUE(WaitUntil([&] { return ended; }));
    EXPECT_NE(failure.find("Cannot write file"), std::string::npos) << failure;
    EXPECT_EQ(FolderContent(Data), before);
    EXPECT_FALSE(fs::exists(TNetDataUnzip::StagingPath(Data.string())));
  }
  {
    TFaultFileEnv env;
    TNetDataUnzip unzip;
    bool done = false;
    unzip.FOnUnziped = [&] { done = true; };
    unzip.FOnException = [&](std::exception_ptr e) { FAIL() << ExceptionMessage(e); };
    unzip.Unzip(zip, Data.string());
    ASSERT_TRUE(WaitUntil([&] { return done; }));
    TNetDataUnzip::InstallStaged(Data.string());
    // Stands for a power loss right after the install: whatever was not synced is lost. The new
    // files have to come through whole, which holds only if they were synced before the rename.
    env.DropUnsynced();
    EXPECT_EQ(FolderContent(Data),
              (std::map<std::string, std::string>{
                  {"keep", "untouched"}, {"master", "new master"}, {"sub/part", big}}));
  }
}

TEST_F(SnapshotTest, ManifestTable) {
  HttpStandIn server;
  // The first network has both archives and a count too large for 32 bits, the second has no
  // sparse archive, and the third has no count.
  const std::string manifest = R"({
    "localnet": {"path": "http://h/full.zip", "path-sparse": "http://h/sparse.zip",
                 "master-count": 123456789012},
    "onlyfull": {"path": "http://h/f.zip", "master-count": 5},
    "other": {"path": "x"}
  })";
  server.Set("/data.json", StandInReply::Of(200, manifest, "application/json"));
  server.Set("/broken.json", StandInReply::Of(200, "{not json"));
  server.Set("/gone.json", StandInReply::Of(500, "no"));
  struct Case {
    const char* Path;
    const char* Network;
    bool Sparse;
    std::string DataURL;
    int64_t MasterCount;
    std::string Failure;
  };
  // A missing sparse path or an unknown network still counts as received and leaves the URL empty.
  // The count is 0 when the answer held no usable number, but -1 when the server refused and
  // nothing was parsed. "any" accepts whatever text the parser gives.
  const Case cases[] = {
      {"/data.json", "localnet", false, "http://h/full.zip", 123456789012, ""},
      {"/data.json", "localnet", true, "http://h/sparse.zip", 123456789012, ""},
      {"/data.json", "onlyfull", true, "", 5, ""},
      {"/data.json", "missing", false, "", 0, ""},
      {"/broken.json", "localnet", false, "", 0, "any"},
      {"/gone.json", "localnet", false, "", -1, "500 Internal Server Error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Path) + " " + c.Network);
    THttpOptions options;
    options.AllowHttp = true;
    TNetSourceDownload source(server.Url(c.Path), options);
    // The network selects the manifest entry, so it is set before the read starts.
    source.DoSwitchNetwork(c.Network, false);
    bool received = false;
    std::string failure;
    source.FOnReceived = [&] { received = true; };
    source.FOnException = [&](std::exception_ptr e) { failure = ExceptionMessage(e); };
    source.GetSource(c.Sparse);
    source.GetSource(c.Sparse);  // ignored while the first read runs
    ASSERT_TRUE(WaitUntil([&] { return received || !failure.empty(); }));
    // Success and failure exclude each other: a case that expects a failure must not report a
    // reception as well.
    EXPECT_EQ(received, c.Failure.empty());
    if (!c.Failure.empty() && c.Failure != "any") {
      EXPECT_EQ(failure, c.Failure);
    }
    EXPECT_EQ(source.DataURL(), c.DataURL);
    EXPECT_EQ(source.MasterCount(), c.MasterCount);
    EXPECT_FALSE(source.Active());
  }
  // Four cases read this path and call GetSource twice; eight requests would mean that the second
  // call was not ignored.
  EXPECT_EQ(server.Requests("/data.json").size(), 4u);
}

TEST_F(SnapshotTest, DownloadStreamsToTheFileAndAbortLeavesNothing) {
  HttpStandIn server;
  std::string archive(100000, '\0');
  // A pattern that repeats every 251 bytes, starting 0, 31, 62, so swapped or shifted pieces of
  // the usual buffer sizes would not compare equal.
  for (size_t i = 0; i < archive.size(); ++i) archive[i] = static_cast<char>(i * 31 % 251);
  server.Set("/chain.zip", StandInReply::Of(200, archive));
  StandInReply slow = StandInReply::Of(200, archive);
  // 100000 bytes in pieces of 1000 with 10 ms between them take about a second, which leaves time
  // to abort in the middle.
  slow.ChunkSize = 1000;
  slow.ChunkDelay = 10ms;
  server.Set("/slow.zip", slow);
  server.Set("/missing.zip", StandInReply::Of(404, "no"));
  THttpOptions options;
  options.AllowHttp = true;
  TNetDataDownload download(options);
  // The test does not create this folder; the download has to. The file takes its name from the
  // end of the URL.
  download.SetDownloadPath((Dir.Path() / "temp").string());
  bool received = false;
  std::string failure;
  int reports = 0;
  download.FOnReceived = [&] { received = true; };
  download.FOnException = [&](std::exception_ptr e) { failure = ExceptionMessage(e); };
  download.FOnReceiveData = [&](int64_t, int64_t) { ++reports; };

  download.GetData(server.Url("/chain.zip"));
  ASSERT_TRUE(WaitUntil([&] { return received || !failure.empty(); }));
  EXPECT_TRUE(failure.empty()) << failure;
  EXPECT_EQ(ReadAll(Dir.Path() / "temp" / "chain.zip"), archive);
  // Lets reports still on their way arrive before they are counted.
  WaitUntil([] { return false; }, 50ms);
  EXPECT_GT(reports, 0);
  // Reports are limited in number, so a large file does not flood the main thread with one per
  // small read.
  EXPECT_LE(reports, 102);

  // The same object is used again after a success, then after a failure.
  received = false;
  download.GetData(server.Url("/missing.zip"));
  ASSERT_TRUE(WaitUntil([&] { return received || !failure.empty(); }));
  EXPECT_EQ(failure, "404 Not Found");

  failure.clear();
  reports = 0;
  download.GetData(server.Url("/slow.zip"));
  // Data is arriving by now, so the abort hits a running transfer.
  ASSERT_TRUE(WaitUntil([&] { return reports > 2; }));
  download.Abort();
  WaitUntil([] { return false; }, 100ms);
  // An abort is neither a success nor a failure: no callback comes, and the partial file is
  // removed.
  EXPECT_FALSE(received);
  EXPECT_TRUE(failure.empty());
  EXPECT_FALSE(fs::exists(Dir.Path() / "temp" / "slow.zip"));
  EXPECT_FALSE(download.Active());
}

}  // namespace
}  // namespace norvex::test
