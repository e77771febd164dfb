// A ledger of storages and files kept in memory, white nodes on loopback and a recording of what
// the storage tells the application core: the pieces the storage tests share.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "blockchain/DistributedStorage.h"
#include "crypto/HashValues.h"
#include "lib/Folder.h"
#include "lib/Types.h"
#include "net/NetTestSupport.h"
#include "storage/StorageEvents.h"
#include "storage/StorageQueries.h"
#include "storage/WhiteStorage.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace norvex::test {

// Tests fill and edit the public containers directly. Queries return copies, so a change made here
// reaches the storage code only when it asks again.
class FakeStorageQueries : public IStorageQueries {
 public:
  queries::TStorage GetStorage(const std::string& identity) override {
    for (const auto& storage : Storages)
      if (storage.Identity == identity) return storage;
    // An unknown identity gives an empty record instead of an exception.
    return {};
  }
  std::vector<queries::TStorage> GetStorages() override { return Storages; }
  int64_t GetFileID(const std::string& identity) override {
    auto found = FileIDs.find(identity);
    // 0 means that no file is registered under this identity yet.
    return found == FileIDs.end() ? 0 : found->second;
  }
  queries::TStorageFile GetStorageFile(int32_t fileID) override {
    auto found = Files.find(fileID);
    if (found == Files.end())
      throw ERequireException("storage: wrong FileID " + std::to_string(fileID));
    queries::TStorageFile file = found->second;
    // End points are looked up at each query and written into the copy, so a file added before its
    // storage was listening still gets the current address. A storage the ledger does not know
    // leaves the end point empty.
    for (auto& locate : file.Locates) locate.EndPoint = Find(locate.StorageID).EndPoint;
    return file;
  }
  std::vector<queries::TStorageBlock> GetStorageBlocks(int32_t storageID) override {
    std::vector<queries::TStorageBlock> blocks;
    // The map yields files by ascending ID, and each part placed on the storage adds one entry: a
    // file of three parts and one of a single part give four.
    for (const auto& [id, file] : Files)
      for (const auto& locate : file.Locates)
        if (locate.StorageID == storageID) blocks.push_back({id, locate.BlockIndex});
    return blocks;
  }

  // The end point stays empty, as for a gray storage, until the caller sets it. A later AddStorage
  // may move the vector's elements and invalidate the returned reference.
  queries::TStorage& AddStorage(int32_t id, int64_t sizeKb = 1024) {
    queries::TStorage storage;
    storage.StorageID = id;
    storage.Identity = "storage-identity-" + std::to_string(id);
    storage.SizeKb = sizeKb;
    Storages.push_back(storage);
    return Storages.back();
  }
  queries::TStorage& Find(int32_t id) {
    for (auto& storage : Storages)
      if (storage.StorageID == id) return storage;
    static queries::TStorage none;
    // The shared record is emptied on each miss, so a value written through an earlier miss does
    // not show up in the next one.
    none = {};
    return none;
  }
  // A file whose every part is placed on each of the storages, in that order part by part.
  queries::TStorageFile& AddFile(int32_t id, const std::vector<uint8_t>& content, int64_t blockSize,
                                 const std::vector<int32_t>& storages, int32_t owner = 1) {
    queries::TStorageFile file;
    file.FileID = id;
    file.FileName = "file-" + std::to_string(id) + ".bin";
    file.FileSize = static_cast<int64_t>(content.size());
    file.BlockSize = blockSize;
    file.FileHash = TFileHash::Create(content).ToString();
    file.OwnerID = owner;
    // The position of a copy in Locates is part * number of storages + place in the list. With
    // storages {11, 12}, part 1 is at 2 for storage 11 and at 3 for storage 12; the upload tests
    // check these positions.
    for (int32_t part = 0; part < file.BlocksCount(); ++part)
      for (int32_t storage : storages) file.Locates.push_back({part, storage, {}});
    Files[id] = file;
    // The reference is to the stored record, so a test can falsify single fields afterwards. It
    // stays valid when other files are added, since map elements do not move.
    return Files[id];
  }

  std::vector<queries::TStorage> Storages;
  std::map<int32_t, queries::TStorageFile> Files;
  std::map<std::string, int64_t> FileIDs;
};

// Keeps each kind of event in its own list, in order of arrival. The order between different kinds
// is not recorded.
class RecordingEvents : public IStorageEvents {
 public:
  void DoUploadFileIdentity(const std::string& identity, int64_t fileID) override {
    Identities.emplace_back(identity, fileID);
  }
  void DoChangeUploadFiles(const std::vector<int64_t>& queue) override { Queues.push_back(queue); }
  void DoBeginUploadFile(int64_t fileID) override { UploadBegins.push_back(fileID); }
  void DoProcessUploadFile(int64_t, int64_t, int64_t position) override {
    // Only the position is kept, so the list does not tell which file a step belonged to.
    UploadPositions.push_back(position);
  }
  void DoEndUploadFile(int64_t fileID, bool success) override {
    UploadEnds.emplace_back(fileID, success);
  }
  void DoBeginDownloadFile(int64_t fileID) override { DownloadBegins.push_back(fileID); }
  void DoProcessDownloadFile(int64_t, int64_t, int64_t) override { ++DownloadSteps; }
  void DoEndDownloadFile(int64_t fileID, const std::string& name) override {
    DownloadEnds.emplace_back(fileID, name);
  }
  void SetStorageScope(const queries::TStorage& storage) override { Scopes.push_back(storage); }

  std::vector<std::pair<std::string, int64_t>> Identities;
  std::vector<std::vector<int64_t>> Queues;
  std::vector<int64_t> UploadBegins;
  std::vector<int64_t> UploadPositions;
  std::vector<std::pair<int64_t, bool>> UploadEnds;
  std::vector<int64_t> DownloadBegins;
  int DownloadSteps = 0;
  std::vector<std::pair<int64_t, std::string>> DownloadEnds;
  std::vector<queries::TStorage> Scopes;
};

// Short delays keep the tests quick, and their low ceilings let a test reach the longest delay
// soon. The first synchronization pass comes after 50 ms and the next ten minutes later, so a test
// sees just one.
inline TStorageSettings LoopbackSettings() {
  TStorageSettings settings;
  settings.WhitePort = 0;
  settings.WhiteBindAddress = "127.0.0.1";
  settings.GrayReconnectMs = 50;
  settings.GrayReconnectMaxMs = 400;
  settings.SyncFirstPassMs = 50;
  settings.SyncPassMs = 600000;
  settings.ListenRetryMs = 50;
  settings.ListenRetryMaxMs = 400;
  return settings;
}

// A white storage node on loopback with its own store; its end point goes into the ledger.
class WhiteNode {
 public:
  WhiteNode(FakeStorageQueries& ledger, int32_t id, const std::string& folder) : Store(folder) {
    Store.Allocate(ledger.Find(id).SizeKb);
    WaitFileAllocations();
    Node = std::make_unique<TWhiteStorage>(ledger.Find(id).Identity, ledger, Store,
                                           LoopbackSettings());
    // The system chose the port, so the end point is known only once the node listens. The ledger
    // must already hold storage id, whose size and identity are read above.
    ledger.Find(id).EndPoint = "127.0.0.1:" + std::to_string(Node->Port());
  }
  // Declared before Node, which was given a reference to it: members are destroyed in reverse
  // order, so the node goes first.
  TDistributedStorage Store;
  std::unique_ptr<TWhiteStorage> Node;
};

inline std::vector<uint8_t> MarkedContent(size_t size, uint8_t seed) {
  std::vector<uint8_t> bytes(size);
  // The i / 251 term keeps the bytes from repeating every 256, so blocks of one content differ.
  // With seed 1, byte 0 is 1, byte 1024 is 5 and byte 2048 is 9, and a mixed-up part shows.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7 + i / 251);
  return bytes;
}

// A raw client of a storage node that records every package it is sent.
class PackageClient {
 public:
  explicit PackageClient(const std::string& endPoint) {
    // The handlers are set before Connect so that no early event is missed. They capture this, so
    // the object must stay where it was built.
    Socket.SetOnReceived([this](TTCPSocket&) {
      for (auto& package : Socket.DataStream().ReadPackages()) Received.push_back(package);
    });
    Socket.SetOnClose([this](TTCPSocket&) { ++Closes; });
    Socket.Connect(endPoint);
  }
  bool WaitConnected() {
    return WaitUntil([&] { return Socket.Connected(); });
  }
  // The count is the total since the client was made, not the number of new packages, so
  // successive waits ask for 1, 2, 3.
  bool WaitPackages(size_t count) {
    return WaitUntil([&] { return Received.size() >= count; });
  }

  TStreamSocket Socket;
  TPackages Received;
  int Closes = 0;
};

}  // namespace norvex::test
