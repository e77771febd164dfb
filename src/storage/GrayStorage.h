// The storage node of a storage without an end point: keeps one outgoing connection to a white
// storage, announces itself with 650 and serves the requests relayed to it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/StreamSocket.h"
#include "net/Timer.h"
#include "storage/StorageQueries.h"
#include "storage/StorageSettings.h"
#include "storage/StorageTypes.h"

namespace norvex {

class TDistributedStorage;

class TGrayStorage {
 public:
  TGrayStorage(const std::string& storageIdentity, IStorageQueries& queries,
               TDistributedStorage& distributedStorage, const TStorageSettings& settings = {});
  ~TGrayStorage();
  TGrayStorage(const TGrayStorage&) = delete;
  TGrayStorage& operator=(const TGrayStorage&) = delete;

  // One connection attempt to the next white storage; also the timer's handler.
  void Connect();

  int32_t StorageID() const { return FStorageID; }
  bool Connected() const { return FClient.Connected(); }
  int32_t StoragesIndex() const { return FStoragesIndex; }
  int ReconnectInterval() const { return ConnectionTimer.Interval(); }

 private:
  // The fuzz harness of the storage packages calls the readers without sockets.
  friend struct TStorageFuzzAccess;
  void Received();
  void Save(const TPackage& package);
  void Read(const TPackage& package);
  void Closed();
  void Failed();
  bool MayStore(const TDataTransfer& header, size_t size);

  TStreamSocket FClient;
  std::string FStorageIdentity;
  int32_t FStorageID = 0;
  IStorageQueries& Queries;
  TDistributedStorage& DistributedStorage;
  TTimer ConnectionTimer;
  std::vector<queries::TStorage> Storages;
  int32_t FStoragesIndex = 0;
  TStorageSettings FSettings;
  // Whether the current connection served anything: a white storage that accepts and closes at
  // once makes the node back off instead of reconnecting every few seconds.
  bool FServed = false;
};

}  // namespace norvex
