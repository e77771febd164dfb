// The download, upload and synchronisation clients against storages that answer each of their
// requests with the input's messages (a stand-in on loopback): whatever comes back, a client
// ends; the download writes nothing past the file and names a file in the download folder only
// when its bytes are the ledger's; the upload deletes its local copy only when it ends in
// success; the synchronisation stores only the parts the ledger assigns, at most a block long.
//
// Input: byte 0 picks the client (% 3: download, upload, synchronisation), then messages of
// [length, 2 bytes LE][body], sent one per request; once they are used up the storage closes
// the connection.
//
// With NORVEX_FUZZ_SEEDS set to a folder, the start writes the seed corpus there.
#include <QCoreApplication>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "blockchain/DistributedStorage.h"
#include "crypto/HashValues.h"
#include "lib/Folder.h"
#include "lib/Log.h"
#include "lib/Types.h"
#include "net/MainThread.h"
#include "net/StreamSocket.h"
#include "net/WorkerThread.h"
#include "storage/DownloadClient.h"
#include "storage/StorageEvents.h"
#include "storage/StorageQueries.h"
#include "storage/StorageTypes.h"
#include "storage/SyncStorageSystem.h"
#include "storage/UploadClient.h"

namespace {

using namespace norvex;
namespace fs = std::filesystem;

constexpr int32_t kStorage = 11;
constexpr int32_t kSecond = 12;  // the second copy's storage, on the same stand-in
constexpr int32_t kSynced = 13;  // a storage without an end point that synchronises its parts
constexpr int32_t kFile = 7;
constexpr int64_t kBlock = 16;

std::vector<uint8_t> Content() {
  std::vector<uint8_t> bytes(40);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(5 + i * 7);
  return bytes;
}

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "%s\n", why.c_str());
  std::abort();
}

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A storage on loopback that answers every message with the next of the input's.
class TStandIn {
 public:
  TStandIn() {
    FServer.SetOnAccept([this](TTCPSocket&) {
      const int fd = FServer.Accept();
      if (fd < 0) return;
      auto socket = std::make_unique<TStreamSocket>(fd);
      TStreamSocket* raw = socket.get();
      raw->SetOnLog([](const std::string&) {});
      raw->SetOnReceived([this, raw](TTCPSocket&) { Answer(*raw); });
      FConnections.push_back(std::move(socket));
      raw->Connect();
    });
    FServer.SetOnLog([](const std::string&) {});
    FServer.Start(0, "127.0.0.1");
    if (!FServer.Connected()) std::abort();
  }
  uint16_t Port() const { return FServer.Port(); }
  // A storage that has said all it will: it answers no more and drops its connections. Called
  // when the client sent nothing for a while (it waits for an answer that is not coming).
  void HangUp() {
    FNext = FAnswers.size();
    for (auto& connection : FConnections) connection->Disconnect();
  }
  int64_t LastRequestMs() const { return FLastRequestMs; }
  void Reset(std::vector<std::vector<uint8_t>> answers) {
    FAnswers = std::move(answers);
    FNext = 0;
    FLastRequestMs = NowMs();
    for (auto& connection : FConnections) connection->Terminate();
    FConnections.clear();
  }

 private:
  void Answer(TStreamSocket& socket) {
    FLastRequestMs = NowMs();
    if (FNext >= FAnswers.size()) {
      socket.Disconnect();
      return;
    }
    socket.SendStream(TNetStream(FAnswers[FNext++]));
  }
  TStreamSocket FServer;
  std::vector<std::unique_ptr<TStreamSocket>> FConnections;
  std::vector<std::vector<uint8_t>> FAnswers;
  size_t FNext = 0;
  int64_t FLastRequestMs = 0;
};

class TLedger : public IStorageQueries {
 public:
  explicit TLedger(uint16_t port) {
    for (const int32_t id : {kStorage, kSecond}) {
      queries::TStorage storage;
      storage.StorageID = id;
      storage.Identity = "storage-" + std::to_string(id);
      storage.SizeKb = 64;
      storage.EndPoint = "127.0.0.1:" + std::to_string(port);
      FStorages.push_back(storage);
    }
    const std::vector<uint8_t> content = Content();
    FFile.FileID = kFile;
    FFile.FileName = "file-7.bin";
    FFile.FileSize = static_cast<int64_t>(content.size());
    FFile.BlockSize = kBlock;
    FFile.FileHash = TFileHash::Create(content).ToString();
    FFile.OwnerID = 1;
    for (int32_t part = 0; part < FFile.BlocksCount(); ++part)
      for (const auto& storage : FStorages)
        FFile.Locates.push_back({part, storage.StorageID, storage.EndPoint});
  }
  queries::TStorage GetStorage(const std::string& identity) override {
    for (const auto& storage : FStorages)
      if (storage.Identity == identity) return storage;
    return {};
  }
  std::vector<queries::TStorage> GetStorages() override { return FStorages; }
  int64_t GetFileID(const std::string&) override { return 0; }
  queries::TStorageFile GetStorageFile(int32_t fileID) override {
    if (fileID != kFile) throw ERequireException("storage: wrong FileID");
    return FFile;
  }
  // Every part of the file is assigned to the synchronising storage too.
  std::vector<queries::TStorageBlock> GetStorageBlocks(int32_t storageID) override {
    std::vector<queries::TStorageBlock> blocks;
    if (storageID == kSynced)
      for (int32_t part = 0; part < FFile.BlocksCount(); ++part) blocks.push_back({kFile, part});
    return blocks;
  }
  queries::TStorage Synced() const {
    queries::TStorage storage;
    storage.StorageID = kSynced;
    storage.Identity = "storage-13";
    storage.SizeKb = 64;
    return storage;
  }

 private:
  std::vector<queries::TStorage> FStorages;
  queries::TStorageFile FFile;
};

struct TEnds : IStorageEvents {
  void DoUploadFileIdentity(const std::string&, int64_t) override {}
  void DoChangeUploadFiles(const std::vector<int64_t>&) override {}
  void DoBeginUploadFile(int64_t) override {}
  void DoProcessUploadFile(int64_t, int64_t, int64_t) override {}
  void DoEndUploadFile(int64_t, bool success) override {
    Ended = true;
    Uploaded = success;
  }
  void DoBeginDownloadFile(int64_t) override {}
  void DoProcessDownloadFile(int64_t, int64_t, int64_t) override {}
  void DoEndDownloadFile(int64_t, const std::string& name) override {
    Ended = true;
    Name = name;
  }
  void SetStorageScope(const queries::TStorage&) override {}
  bool Ended = false;
  bool Uploaded = false;
  std::string Name;
};

struct TWorld {
  fs::path Folder;
  TStandIn Storage;
  TLedger Ledger{Storage.Port()};
};

TWorld& World() {
  static TWorld* world = [] {
    std::string folder = (fs::temp_directory_path() / "fuzz-download-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) std::abort();
    SetLogFolder(folder + "/log");
    auto* w = new TWorld;
    w->Folder = folder;
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(World().Folder, ignored);
    });
    return w;
  }();
  return *world;
}

std::vector<std::vector<uint8_t>> Answers(const uint8_t* data, size_t size) {
  std::vector<std::vector<uint8_t>> answers;
  size_t at = 1;
  while (at + 2 <= size && answers.size() < 16) {
    const size_t length = data[at] | (size_t{data[at + 1]} << 8);
    at += 2;
    const size_t taken = std::min(length, size - at);
    answers.emplace_back(data + at, data + at + taken);
    at += taken;
  }
  return answers;
}

std::vector<uint8_t> Message(int32_t typ, const std::vector<uint8_t>& payload) {
  TNetStream stream;
  stream.WriteHeader(1);
  stream.WritePackage(typ, payload);
  return stream.Bytes();
}

std::vector<uint8_t> Part(int32_t file, int32_t part, size_t size) {
  std::vector<uint8_t> bytes = RecordBytes(TDataTransfer{0, kStorage, file, part});
  const std::vector<uint8_t> content = Content();
  for (size_t i = 0; i < size; ++i) {
    const size_t at = static_cast<size_t>(part) * kBlock + i;
    bytes.push_back(at < content.size() ? content[at] : 0);
  }
  return bytes;
}

void WriteSeeds(const std::string& folder) {
  const std::vector<uint8_t> missing =
      RecordBytes(TDataResponse{0, kStorage, kFile, 0, 0, {0, 0, 0}});
  const auto stored = [](int32_t whom, int32_t part, uint8_t code) {
    return Message(kPackageStoreResult,
                   RecordBytes(TDataResponse{0, whom, kFile, part, code, {0, 0, 0}}));
  };
  std::vector<std::vector<uint8_t>> everyCopy;
  for (int32_t part = 0; part < 3; ++part)
    for (const int32_t whom : {kStorage, kSecond}) everyCopy.push_back(stored(whom, part, 1));
  const std::vector<std::pair<const char*, std::vector<std::vector<uint8_t>>>> uploads = {
      {"upload-every-copy", everyCopy},
      {"upload-refused", {stored(kStorage, 0, 0), stored(kSecond, 0, 0)}},
      {"upload-wrong-part", {stored(kStorage, 2, 1)}},
      {"upload-short", {Message(kPackageStoreResult, {1, 2, 3})}},
  };
  const std::vector<std::pair<const char*, std::vector<std::vector<uint8_t>>>> seeds = {
      {"whole-file",
       {Message(kPackagePartData, Part(kFile, 0, 16)),
        Message(kPackagePartData, Part(kFile, 1, 16)),
        Message(kPackagePartData, Part(kFile, 2, 16))}},
      {"short-last-part",
       {Message(kPackagePartData, Part(kFile, 0, 16)),
        Message(kPackagePartData, Part(kFile, 1, 16)),
        Message(kPackagePartData, Part(kFile, 2, 8))}},
      {"not-found", {Message(kPackagePartNotFound, missing)}},
      {"wrong-part", {Message(kPackagePartData, Part(kFile, 2, 16))}},
      {"oversized-part", {Message(kPackagePartData, Part(kFile, 0, 17))}},
      {"other-file", {Message(kPackagePartData, Part(8, 0, 16))}},
      {"short-header", {Message(kPackagePartData, {1, 2, 3})}},
  };
  const auto write = [&](const std::string& name, uint8_t client,
                         const std::vector<std::vector<uint8_t>>& answers) {
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.put(static_cast<char>(client));
    for (const auto& answer : answers) {
      out.put(static_cast<char>(answer.size() & 0xFF)).put(static_cast<char>(answer.size() >> 8));
      out.write(reinterpret_cast<const char*>(answer.data()),
                static_cast<std::streamsize>(answer.size()));
    }
  };
  for (const auto& [name, answers] : seeds) write(std::string("download-") + name, 0, answers);
  for (const auto& [name, answers] : uploads) write(name, 1, answers);
  write(
      "sync-every-part", 2,
      {Message(kPackagePartData, Part(kFile, 0, 16)), Message(kPackagePartData, Part(kFile, 1, 16)),
       Message(kPackagePartData, Part(kFile, 2, 8))});
  write("sync-not-found", 2,
        {Message(kPackagePartNotFound,
                 RecordBytes(TDataResponse{0, kStorage, kFile, 0, 0, {0, 0, 0}}))});
  write("sync-wrong-part", 2, {Message(kPackagePartData, Part(kFile, 1, 16))});
  write("sync-empty-part", 2, {Message(kPackagePartData, Part(kFile, 0, 0))});
}

// Runs the main loop until the client ended; a client waiting on a silent storage sees it hang
// up. Every client must end.
void WaitEnd(TWorld& world, const std::function<bool()>& ended) {
  const bool done = ProcessEventsUntil(
      [&] {
        if (NowMs() - world.Storage.LastRequestMs() > 20) world.Storage.HangUp();
        return ended();
      },
      std::chrono::seconds(20));
  if (!done) Fail("the client did not end");
}

void Download(TWorld& world) {
  const fs::path downloads = world.Folder / "downloads";
  fs::remove_all(downloads);
  fs::create_directories(downloads);
  TEnds ends;
  {
    TStorageDownloadClient client(world.Ledger, ends, false, TStorageSettings{});
    client.SetDownloadDirectory(downloads.string());
    client.Download(kFile, "");
    // A download that fails ends by raising its error instead of reporting its end.
    WaitEnd(world, [&] { return !client.Active(); });
  }
  // Only the ledger's file is ever named, only with the ledger's bytes, and nothing else (no
  // part-written file) is left in the folder.
  for (const auto& entry : fs::directory_iterator(downloads)) {
    if (entry.path().string() != ends.Name)
      Fail("left in the download folder: " + entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    if (bytes != Content()) Fail("downloaded file differs from the ledger's");
  }
  if (!ends.Name.empty() && !fs::exists(ends.Name)) Fail("named file missing: " + ends.Name);
}

void Upload(TWorld& world) {
  const fs::path uploads = world.Folder / "uploads";
  fs::remove_all(uploads);
  fs::create_directories(uploads);
  const std::vector<uint8_t> content = Content();
  std::ofstream(uploads / std::to_string(kFile), std::ios::binary)
      .write(reinterpret_cast<const char*>(content.data()),
             static_cast<std::streamsize>(content.size()));
  TEnds ends;
  {
    TStorageUploadClient client(world.Ledger, ends, TStorageSettings{});
    client.SetUploadDirectory(uploads.string());
    client.UploadQueue();
    WaitEnd(world, [&] { return ends.Ended && !client.Active(); });
  }
  // The local copy goes only with a success.
  if (ends.Uploaded == fs::exists(uploads / std::to_string(kFile)))
    Fail(ends.Uploaded ? "uploaded, local copy kept" : "not uploaded, local copy deleted");
}

void Synchronise(TWorld& world) {
  const fs::path folder = world.Folder / "synced";
  fs::remove_all(folder);
  fs::create_directories(folder);
  TDistributedStorage store(folder.string());
  store.Allocate(64);
  WaitFileAllocations();
  TStorageSettings settings;
  settings.SyncFirstPassMs = 3600000;
  settings.SyncPassMs = 7200000;
  {
    TSyncStorageSystem sync(world.Ledger.Synced(), world.Ledger, store, settings);
    sync.Pass();
    // The pass ends by arming the timer for the next one.
    WaitEnd(world,
            [&] { return sync.TimerEnabled() && sync.TimerInterval() == settings.SyncPassMs; });
  }
  for (const TStorageBlock& block : store.GetBlockDescriptors()) {
    if (block.FileId != kFile || block.BlockIndex < 0 || block.BlockIndex >= 3)
      Fail("synchronised a part the ledger does not assign");
    const std::vector<uint8_t> bytes = store.Get(block.FileId, block.BlockIndex);
    if (bytes.empty() || static_cast<int64_t>(bytes.size()) > kBlock)
      Fail("synchronised part of " + std::to_string(bytes.size()) + " bytes");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication* app = new QCoreApplication(*argc, *argv);
  (void)app;
  // A failed download reaches the user as the system's own error; any other exception reaching
  // the main loop is a fault.
  SetExceptionSink([](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const Exception&) {
    } catch (...) {
      Fail("exception: " + ExceptionMessage(e));
    }
  });
  World();
  if (const char* seeds = std::getenv("NORVEX_FUZZ_SEEDS")) WriteSeeds(seeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  TWorld& world = World();
  world.Storage.Reset(Answers(data, size));
  switch (data[0] % 3) {
    case 0:
      Download(world);
      break;
    case 1:
      Upload(world);
      break;
    default:
      Synchronise(world);
      break;
  }
  return 0;
}
