// The storage service of the application core: the node's storage identity, its local store,
// its white or gray node and synchroniser, and the upload and download clients. It follows the
// node's storage record in the ledger.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "net/Timer.h"
#include "storage/DownloadClient.h"
#include "storage/StorageEvents.h"
#include "storage/StorageQueries.h"
#include "storage/StorageSettings.h"
#include "storage/UploadClient.h"

namespace norvex {

class TDistributedStorage;
class TWhiteStorage;
class TGrayStorage;
class TSyncStorageSystem;

class TStorageCore {
 public:
  TStorageCore(IStorageQueries& queries, IStorageEvents& events,
               const TStorageSettings& settings = {});
  ~TStorageCore();
  TStorageCore(const TStorageCore&) = delete;
  TStorageCore& operator=(const TStorageCore&) = delete;

  // nodeAddress: the network's configured address of this node; a white node listens there
  // (empty: the settings' own address).
  void DoSwitchNetwork(const std::string& networkName, const std::string& dataDirectory,
                       const std::string& uploadDirectory, const std::string& cacheDirectory,
                       const std::string& nodeAddress = {});
  // Keeps the identity once the user asked to register a storage with it.
  void StorageCreating();
  // Follows the node's storage record: starts, resizes, stops or deletes the node.
  void ChangeStorage();
  void AddFile(const std::string& identity, const std::string& localFileName,
               const std::string& password);
  void Upload();
  void Download(int64_t fileID, const std::string& password);
  void DownloadCache(int64_t fileID, const std::string& password);
  void CancelDownload(int64_t fileID);
  void CancelDownloadCache(int64_t fileID);
  bool IsDownloadingCache(int64_t fileID) const;
  std::string GetUploadPath() const;
  std::string GetDownloadPath() const;
  std::string GetCachePath() const;

  const std::string& StorageIdentity() const { return FStorageIdentity; }
  TStorageUploadClient& UploadClient() { return *FUploadClient; }
  TStorageDownloadClient& DownloadClient() { return *FDownloadClient; }
  TDistributedStorage* Store() const { return DistributedStorage.get(); }
  TWhiteStorage* White() const { return WhiteStorage.get(); }
  TGrayStorage* Gray() const { return GrayStorage.get(); }
  TSyncStorageSystem* Sync() const { return SyncStorage.get(); }

 private:
  void LoadIdentity();
  std::string IdentityFile() const;
  void Apply(const queries::TStorage& storage);
  void StartNode(const queries::TStorage& storage);
  void StartWhite();
  void FreeNode();

  IStorageQueries& Queries;
  IStorageEvents& Events;
  TStorageSettings FSettings;
  std::string FSettingsBindAddress;  // the construction's, for networks that configure none
  std::string FDataDirectory;
  std::string FUploadDirectory;
  std::string FStorageIdentity;
  std::unique_ptr<TWhiteStorage> WhiteStorage;
  std::unique_ptr<TStorageUploadClient> FUploadClient;
  std::unique_ptr<TStorageDownloadClient> FDownloadClient;
  std::unique_ptr<TGrayStorage> GrayStorage;
  std::unique_ptr<TSyncStorageSystem> SyncStorage;
  std::unique_ptr<TDistributedStorage> DistributedStorage;
  std::unique_ptr<TStorageDownloadClient> DownloadCacheClient;
  // A white storage whose port is busy is tried again with a growing delay, reported once.
  TTimer ListenRetryTimer;
  bool FListenReported = false;
  // Tells posted calls whether the core still exists.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

}  // namespace norvex
