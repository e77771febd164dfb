// The storage nodes' readers of a peer's packages: a white storage serving three connections
// (clients and gray storages, which may close between messages) and a gray storage serving its
// white storage. Every record is read with ReadRecord; a short or hostile package is refused,
// nothing is stored that the ledger does not place here, and no relay outlives its connections.
//
// Input: byte 0 picks the node (even: white, odd: gray), then steps of [op][length, 2 bytes LE]
// [message body]. For the white node op % 3 is the connection and op / 3 % 4 == 3 closes it
// instead (a closed connection comes back as a new one).
//
// With NORVEX_FUZZ_SEEDS set to a folder, the start writes the seed corpus there.
#include <QCoreApplication>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "blockchain/DistributedStorage.h"
#include "lib/Folder.h"
#include "lib/Log.h"
#include "lib/Types.h"
#include "net/NetStream.h"
#include "storage/GrayStorage.h"
#include "storage/StorageQueries.h"
#include "storage/StorageTypes.h"
#include "storage/WhiteStorage.h"

namespace norvex {

struct TStorageFuzzAccess {
  static TStreamSocket* AddConnection(TWhiteStorage& node) {
    node.Connections.push_back({std::make_unique<TStreamSocket>(), 0, nullptr});
    return node.Connections.back().Socket.get();
  }
  static bool Open(TWhiteStorage& node, TStreamSocket* socket) {
    return socket != nullptr && node.Find(*socket) != nullptr;
  }
  // As the socket's receive event does.
  static void Receive(TWhiteStorage& node, TStreamSocket& client, const TPackages& packages) {
    for (const TPackage& package : packages) {
      if (!node.Find(client)) return;
      node.Process(client, package);
    }
  }
  static void Close(TWhiteStorage& node, TStreamSocket& client) { node.Closed(client); }
  static void CloseAll(TWhiteStorage& node) {
    while (!node.Connections.empty()) node.Closed(*node.Connections.back().Socket);
    if (!node.ActiveConnections.empty() || !node.GrayConnections.empty()) std::abort();
  }
  static void Receive(TGrayStorage& node, const TPackages& packages) {
    for (const TPackage& package : packages) {
      if (package.typ == kPackageStoreData)
        node.Save(package);
      else if (package.typ == kPackageRequestData)
        node.Read(package);
    }
  }
  // Every relay and every registered gray storage names a connection still held.
  static void CheckRelays(TWhiteStorage& node) {
    const auto held = [&](const TStreamSocket* socket) {
      return socket != nullptr && node.Find(*socket) != nullptr;
    };
    for (const auto& [id, relay] : node.ActiveConnections)
      if (!held(relay.Client) || !held(relay.Gray)) std::abort();
    for (const auto& [id, gray] : node.GrayConnections)
      if (!held(gray)) std::abort();
    for (const auto& connection : node.Connections)
      if (connection.WaitsOn != nullptr && !held(connection.WaitsOn)) std::abort();
  }
};

}  // namespace norvex

namespace {

using namespace norvex;
namespace fs = std::filesystem;

constexpr int32_t kWhite = 1;
constexpr int32_t kGray = 2;

// The ledger: the white and the gray storage, a file of three 16-byte parts and one of a
// single 1024-byte part, each part placed on both storages.
class TLedger : public IStorageQueries {
 public:
  TLedger() {
    for (const int32_t id : {kWhite, kGray}) {
      queries::TStorage storage;
      storage.StorageID = id;
      storage.Identity = "storage-" + std::to_string(id);
      storage.SizeKb = 64;
      FStorages.push_back(storage);
    }
    AddFile(1, 40, 16);
    AddFile(2, 1024, 1024);
  }
  queries::TStorage GetStorage(const std::string& identity) override {
    for (const auto& storage : FStorages)
      if (storage.Identity == identity) return storage;
    return {};
  }
  std::vector<queries::TStorage> GetStorages() override { return FStorages; }
  int64_t GetFileID(const std::string&) override { return 0; }
  queries::TStorageFile GetStorageFile(int32_t fileID) override {
    const auto found = FFiles.find(fileID);
    if (found == FFiles.end()) throw ERequireException("storage: wrong FileID");
    return found->second;
  }
  std::vector<queries::TStorageBlock> GetStorageBlocks(int32_t) override { return {}; }

 private:
  void AddFile(int32_t id, int64_t size, int64_t blockSize) {
    queries::TStorageFile file;
    file.FileID = id;
    file.FileSize = size;
    file.BlockSize = blockSize;
    for (int32_t part = 0; part < file.BlocksCount(); ++part)
      for (const int32_t storage : {kWhite, kGray}) file.Locates.push_back({part, storage, {}});
    FFiles[id] = file;
  }
  std::vector<queries::TStorage> FStorages;
  std::map<int32_t, queries::TStorageFile> FFiles;
};

struct TWorld {
  fs::path Folder;
  TLedger Ledger;
  std::unique_ptr<TDistributedStorage> WhiteStore;
  std::unique_ptr<TDistributedStorage> GrayStore;
  TStorageSettings Settings;
};

TWorld& World() {
  static TWorld* world = [] {
    auto* w = new TWorld;
    std::string folder = (fs::temp_directory_path() / "fuzz-storage-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) std::abort();
    w->Folder = folder;
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(World().Folder, ignored);
    });
    SetLogFolder((w->Folder / "log").string());
    fs::create_directories(w->Folder / "white");
    fs::create_directories(w->Folder / "gray");
    w->WhiteStore = std::make_unique<TDistributedStorage>((w->Folder / "white").string());
    w->GrayStore = std::make_unique<TDistributedStorage>((w->Folder / "gray").string());
    w->WhiteStore->Allocate(64);
    w->GrayStore->Allocate(64);
    WaitFileAllocations();
    w->Settings.WhitePort = 0;
    w->Settings.WhiteBindAddress = "127.0.0.1";
    return w;
  }();
  return *world;
}

struct TStep {
  uint8_t Op;
  std::vector<uint8_t> Body;
};

std::vector<TStep> Steps(const uint8_t* data, size_t size) {
  std::vector<TStep> steps;
  size_t at = 1;
  while (at + 3 <= size) {
    const uint8_t op = data[at];
    const size_t length = data[at + 1] | (size_t{data[at + 2]} << 8);
    at += 3;
    const size_t taken = std::min(length, size - at);
    steps.push_back({op, std::vector<uint8_t>(data + at, data + at + taken)});
    at += taken;
  }
  return steps;
}

void RunWhite(const std::vector<TStep>& steps) {
  TWorld& world = World();
  // One node for every input (listening per input would cost most of the time); each input
  // starts without connections, as after they all closed.
  static TWhiteStorage& node =
      *new TWhiteStorage("storage-1", world.Ledger, *world.WhiteStore, world.Settings);
  TStorageFuzzAccess::CloseAll(node);
  TStreamSocket* connections[3] = {};
  for (const TStep& step : steps) {
    const int slot = step.Op % 3;
    if (!TStorageFuzzAccess::Open(node, connections[slot]))
      connections[slot] = TStorageFuzzAccess::AddConnection(node);
    TStreamSocket& connection = *connections[slot];
    if (step.Op / 3 % 4 == 3)
      TStorageFuzzAccess::Close(node, connection);
    else
      TStorageFuzzAccess::Receive(node, connection, TNetStream(step.Body).ReadPackages());
    TStorageFuzzAccess::CheckRelays(node);
  }
}

void RunGray(const std::vector<TStep>& steps) {
  TWorld& world = World();
  TGrayStorage node("storage-2", world.Ledger, *world.GrayStore, world.Settings);
  for (const TStep& step : steps)
    TStorageFuzzAccess::Receive(node, TNetStream(step.Body).ReadPackages());
}

// Seeds: the messages of the storage tests, as steps.
std::vector<uint8_t> Message(int32_t typ, const std::vector<uint8_t>& payload) {
  TNetStream stream;
  stream.WriteHeader(1);
  stream.WritePackage(typ, payload);
  return stream.Bytes();
}

std::vector<uint8_t> Transfer(int32_t whom, int32_t from, int32_t file, int32_t part,
                              size_t dataSize = 0) {
  std::vector<uint8_t> bytes = RecordBytes(TDataTransfer{whom, from, file, part});
  for (size_t i = 0; i < dataSize; ++i) bytes.push_back(static_cast<uint8_t>(i * 7));
  return bytes;
}

void WriteSeeds(const std::string& folder) {
  const auto id = [](int32_t value) { return RecordBytes(value); };
  const auto response = [](int32_t whom, int32_t from, int32_t file, int32_t part, uint8_t code) {
    return RecordBytes(TDataResponse{whom, from, file, part, code, {0, 0, 0}});
  };
  struct TSeed {
    const char* Name;
    uint8_t Node;
    std::vector<std::pair<uint8_t, std::vector<uint8_t>>> Steps;
  };
  const TSeed seeds[] = {
      {"white-store-and-read",
       0,
       {{0, Message(kPackageStoreData, Transfer(kWhite, 0, 1, 0, 16))},
        {0, Message(kPackageRequestData, Transfer(kWhite, 0, 1, 0))},
        {0, Message(kPackageRequestData, Transfer(kWhite, 0, 1, 2))}}},
      {"white-refused", 0, {{0, Message(kPackageStoreData, Transfer(kWhite, 0, 9, 0, 16))}}},
      {"white-find-gray",
       0,
       {{0, Message(kPackageFindGray, id(kGray))},
        {1, Message(kPackageGrayHello, id(kGray))},
        {0, Message(kPackageFindGray, id(kGray))}}},
      {"white-relay",
       0,
       {{1, Message(kPackageGrayHello, id(kGray))},
        {0, Message(kPackageStoreData, Transfer(kGray, 0, 2, 0, 1024))},
        {1, Message(kPackageStoreResult, response(1, kGray, 2, 0, 1))},
        {0, Message(kPackageRequestData, Transfer(kGray, 0, 2, 0))},
        {1, Message(kPackagePartData, Transfer(2, kGray, 2, 0, 1024))}}},
      {"white-gray-closes",
       0,
       {{1, Message(kPackageGrayHello, id(kGray))},
        {0, Message(kPackageRequestData, Transfer(kGray, 0, 1, 1))},
        {10, {}},
        {0, Message(kPackageRequestData, Transfer(kGray, 0, 1, 1))}}},
      {"white-not-found", 0, {{2, Message(kPackagePartNotFound, response(1, kGray, 1, 0, 0))}}},
      {"gray-store-and-read",
       1,
       {{0, Message(kPackageStoreData, Transfer(kGray, 3, 1, 1, 16))},
        {0, Message(kPackageRequestData, Transfer(kGray, 3, 1, 1))},
        {0, Message(kPackageRequestData, Transfer(kGray, 3, 2, 0))}}},
      {"gray-refused", 1, {{0, Message(kPackageStoreData, Transfer(kGray, 3, 1, 0, 17))}}},
      {"gray-short", 1, {{0, Message(kPackageStoreData, {1, 2, 3})}}},
  };
  for (const TSeed& seed : seeds) {
    std::ofstream out(folder + "/" + seed.Name, std::ios::binary);
    out.put(static_cast<char>(seed.Node));
    for (const auto& [op, body] : seed.Steps) {
      out.put(static_cast<char>(op));
      out.put(static_cast<char>(body.size() & 0xFF)).put(static_cast<char>(body.size() >> 8));
      out.write(reinterpret_cast<const char*>(body.data()),
                static_cast<std::streamsize>(body.size()));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The gray storage's reconnection timer lives on the main thread.
  static QCoreApplication* app = new QCoreApplication(*argc, *argv);
  (void)app;
  World();
  if (const char* seeds = std::getenv("NORVEX_FUZZ_SEEDS")) WriteSeeds(seeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::vector<TStep> steps = Steps(data, size);
  if (data[0] % 2 == 0)
    RunWhite(steps);
  else
    RunGray(steps);
  return 0;
}
