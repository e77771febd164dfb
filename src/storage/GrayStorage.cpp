/*
 * Runs a loop of connect, serve and reconnect on one outgoing client socket. The timer fires
 * Connect, which picks a storage that has an end point; once connected, the node sends its ID, and
 * Received hands store requests to Save and data requests to Read, which answer on the same
 * socket. Closed and Failed switch the timer back on. FStoragesIndex keeps the place in the list
 * between attempts, and FServed links Received to Closed, which waits longer after a connection
 * that served nothing.
 */
#include "storage/GrayStorage.h"

#include <algorithm>

#include "blockchain/DistributedStorage.h"

namespace norvex {
namespace {

std::string GrayNum(int64_t value) {
  return std::to_string(value);
}

}  // namespace

TGrayStorage::TGrayStorage(const std::string& storageIdentity, IStorageQueries& queries,
                           TDistributedStorage& distributedStorage,
                           const TStorageSettings& settings)
    : FStorageIdentity(storageIdentity),
      Queries(queries),
      DistributedStorage(distributedStorage),
      ConnectionTimer(settings.GrayReconnectMs),
      FSettings(settings) {
  FStorageID = Queries.GetStorage(FStorageIdentity).StorageID;
  StorageLog("Create GrayStorage: " + GrayNum(FStorageID) + " (" + FStorageIdentity + ")");
  Storages = Queries.GetStorages();
  FStoragesIndex = 0;
  FClient.SetOnConnect([this](TTCPSocket& s) {
    StorageLog("Connected to Server: " + s.RemoteAddress());
    FServed = false;
    FClient.SendPackage(&FStorageID, sizeof(FStorageID), kPackageGrayHello);
  });
  FClient.SetOnReceived([this](TTCPSocket&) { Received(); });
  FClient.SetOnClose([this](TTCPSocket&) { Closed(); });
  FClient.SetOnExcept([this](TTCPSocket& s) {
    StorageLog("Client Exception: " + s.ExceptionText());
    Failed();
  });
  ConnectionTimer.SetOnTimer([this] { Connect(); });
  ConnectionTimer.SetEnabled(true);
}

TGrayStorage::~TGrayStorage() {
  ConnectionTimer.SetEnabled(false);
  FClient.Terminate();
}

void TGrayStorage::Connect() {
  ConnectionTimer.SetEnabled(false);
  const auto count = static_cast<int32_t>(Storages.size());
  // Two passes let the search wrap around once. With three storages and index 2 lacking an end
  // point, the first pass runs off the end at 3, and the second restarts at 0. The range test also
  // covers a list that became shorter when Closed reloaded it.
  for (int pass = 0; pass < 2; ++pass) {
    if (FStoragesIndex < 0 || FStoragesIndex >= count) FStoragesIndex = 0;
    for (; FStoragesIndex < count; ++FStoragesIndex) {
      if (Storages[static_cast<size_t>(FStoragesIndex)].EndPoint.empty()) continue;
      FClient.Connect(Storages[static_cast<size_t>(FStoragesIndex)].EndPoint);
      return;
    }
  }
}

void TGrayStorage::Received() {
  StorageLog("OnRead");
  const TPackages packages = FClient.DataStream().ReadPackages();
  for (const TPackage& package : packages) {
    StorageLog("Server -" + GrayNum(package.typ) + "-> GrayClient");
    if (package.typ == kPackageStoreData) {
      Save(package);
    } else if (package.typ == kPackageRequestData) {
      Read(package);
    } else {
      continue;
    }
    // The first request handled ends the back-off. A refused store counts too, while packages of
    // other types skip this step.
    if (!FServed) {
      FServed = true;
      ConnectionTimer.SetInterval(FSettings.GrayReconnectMs);
    }
  }
}

// The record is read again for each part, so a changed size applies at once. Sizes in KB are
// compared as bytes: with SizeKb 10 and 9 KB engaged, a part of 1024 bytes just fits and one of
// 1025 is refused.
bool TGrayStorage::MayStore(const TDataTransfer& header, size_t size) {
  if (!PartAssignedTo(Queries, FStorageID, header.IDFile, header.IDPart, size)) return false;
  const queries::TStorage storage = Queries.GetStorage(FStorageIdentity);
  return DistributedStorage.EngagedKb() * 1024 + static_cast<int64_t>(size) <=
         storage.SizeKb * 1024;
}

// The response starts with code 0 and gets 1 only after Put has returned, so a refusal or an
// exception still sends the requester an answer. Without a readable header there is nothing to
// answer to.
void TGrayStorage::Save(const TPackage& package) {
  const auto header = ReadRecord<TDataTransfer>(package.obj);
  if (!header) return;
  TDataResponse response = ResponseTo(*header, 0);
  StorageLog("Save data: FileID=" + GrayNum(header->IDFile) + " PartID=" + GrayNum(header->IDPart));
  const auto data = std::span<const uint8_t>(package.obj).subspan(sizeof(TDataTransfer));
  try {
    if (!MayStore(*header, data.size())) {
      StorageLog("Refused: part not assigned to this storage");
    } else {
      DistributedStorage.Put(header->IDFile, header->IDPart, data);
      response.Code = 1;
    }
  } catch (const std::exception& e) {
    StorageLog(std::string("Exception: ") + e.what());
  }
  StorageLog("Send response (900) Code=" + GrayNum(response.Code));
  FClient.SendPackage(&response, sizeof(response), kPackageStoreResult);
}

void TGrayStorage::Read(const TPackage& package) {
  const auto header = ReadRecord<TDataTransfer>(package.obj);
  if (!header) return;
  StorageLog("Read data: FileID=" + GrayNum(header->IDFile) + " PartID=" + GrayNum(header->IDPart));
  const std::vector<uint8_t> data = DistributedStorage.Get(header->IDFile, header->IDPart);
  // Empty data stands for a part that is not held, and is answered with the not-found package.
  if (!data.empty()) {
    StorageLog("Send response (700) [Data]");
    FClient.SendPackage(PartDataPayload(*header, data), kPackagePartData);
    return;
  }
  const TDataResponse response = ResponseTo(*header, 0);
  StorageLog("Send response (701) Code=0");
  FClient.SendPackage(&response, sizeof(response), kPackagePartNotFound);
}

void TGrayStorage::Closed() {
  StorageLog("Client Closed");
  Storages = Queries.GetStorages();
  // Doubles the wait up to the maximum: from 1000 ms with a limit of 5000 it goes 2000, 4000,
  // 5000. The index stays, so the same position is tried again.
  if (!FServed)
    ConnectionTimer.SetInterval(
        std::min(ConnectionTimer.Interval() * 2, std::max(FSettings.GrayReconnectMaxMs, 1)));
  ConnectionTimer.SetEnabled(true);
}

void TGrayStorage::Failed() {
  // Only an attempt that never connected moves on to the next storage; an error on a live
  // connection keeps the index.
  if (!FClient.Connected()) ++FStoragesIndex;
  ConnectionTimer.SetEnabled(true);
}

}  // namespace norvex
