// The server side of a storage node with an end point: stores and serves its own parts, keeps
// the register of the gray storages connected to it and relays requests to them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/StreamSocket.h"
#include "storage/StorageQueries.h"
#include "storage/StorageSettings.h"
#include "storage/StorageTypes.h"

namespace norvex {

class TDistributedStorage;

class TWhiteStorage {
 public:
  // Raises ESocketError when the port cannot be listened on.
  TWhiteStorage(const std::string& storageIdentity, IStorageQueries& queries,
                TDistributedStorage& distributedStorage, const TStorageSettings& settings = {});
  ~TWhiteStorage();
  TWhiteStorage(const TWhiteStorage&) = delete;
  TWhiteStorage& operator=(const TWhiteStorage&) = delete;

  int32_t StorageID() const { return FStorageID; }
  // The port actually listened on (the setting, or the system's choice for 0).
  uint16_t Port() const { return FServer.Port(); }
  size_t ConnectionCount() const { return Connections.size(); }
  size_t GrayCount() const { return GrayConnections.size(); }

 private:
  // The fuzz harness of the storage packages calls the readers without sockets.
  friend struct TStorageFuzzAccess;
  struct TConnection {
    std::unique_ptr<TStreamSocket> Socket;
    int32_t GrayID = 0;                // set by its 650
    TStreamSocket* WaitsOn = nullptr;  // the gray connection a relayed request waits on
  };
  struct TRelay {
    TStreamSocket* Client = nullptr;
    TStreamSocket* Gray = nullptr;
  };

  void Accepted();
  void Received(TStreamSocket& client);
  void Closed(TStreamSocket& client);
  void Process(TStreamSocket& client, const TPackage& package);
  void Upload(TStreamSocket& client, const TPackage& package);
  void Download(TStreamSocket& client, const TPackage& package);
  void RouteBack(TStreamSocket& from, const TPackage& package);
  int32_t NextRelay(TStreamSocket& client, TStreamSocket& gray);
  bool MayStore(const TDataTransfer& header, size_t size);
  TConnection* Find(const TTCPSocket& socket);

  TStreamSocket FServer;
  std::string FStorageIdentity;
  int32_t FStorageID = 0;
  IStorageQueries& Queries;
  TDistributedStorage& DistributedStorage;
  std::map<int32_t, TStreamSocket*> GrayConnections;
  std::map<int32_t, TRelay> ActiveConnections;
  std::vector<TConnection> Connections;
  int32_t RelayCounter = 0;
  // The ledger's record of the file last stored to: a file's parts arrive one after another and
  // reading the record walks all of its assignments. Read again whenever it does not place a part.
  queries::TStorageFile FLastFile;
};

}  // namespace norvex
