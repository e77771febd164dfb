// Moves the user's own files from the upload folder into the distributed storage: every part to
// the storages the ledger names, until two copies of each are confirmed.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "lib/PosixFile.h"
#include "net/StreamSocket.h"
#include "storage/StorageEvents.h"
#include "storage/StorageQueries.h"
#include "storage/StorageSettings.h"
#include "storage/StorageTypes.h"

namespace norvex {

class TStorageUploadClient {
 public:
  // Confirmed copies a part needs before the local copy is deleted.
  static constexpr int32_t kCopies = 2;

  TStorageUploadClient(IStorageQueries& queries, IStorageEvents& events,
                       const TStorageSettings& settings = {});
  ~TStorageUploadClient();
  TStorageUploadClient(const TStorageUploadClient&) = delete;
  TStorageUploadClient& operator=(const TStorageUploadClient&) = delete;

  // Puts a file into the upload folder under its identity, enciphered when a password is given.
  void AddFile(const std::string& identity, const std::string& localFileName,
               const std::string& password);
  // Registers the files the ledger now knows and starts or extends the queue.
  void UploadQueue();
  void SetUploadDirectory(const std::string& uploadDirectory);
  // The account whose files these are; the ledger's record of a file must name it (0: unchecked).
  void SetOwnerID(int64_t ownerID) { FOwnerID = ownerID; }

  const std::string& UploadDirectory() const { return FUploadDirectory; }
  bool Active() const { return FActive; }
  const std::vector<int64_t>& FilesQueue() const { return FFilesQueue; }

 private:
  void NotifyQueue();
  void StartNext();
  void StartFile(int64_t fileID);
  bool LocalFileMatches(const std::string& fileName, int64_t fileID);
  void NextLocate();
  void ConnectLocate();
  void Send();
  void Finish();
  void SaveResult(const TPackage& package);
  void Received();
  void Closed();
  void Failed();
  void CloseFiles();
  std::string PathOf(const std::string& name) const;

  std::string FUploadDirectory;
  TStreamSocket FClient;
  std::string FEndPoint;  // of the last connect
  IStorageQueries& Queries;
  IStorageEvents& Events;
  TStorageSettings FSettings;
  int64_t LocateIndex = -1;
  std::vector<bool> LocateStates;
  std::vector<int32_t> BlocksUploaded;
  bool FActive = false;
  queries::TStorageFile FFile;
  int64_t FFileID = 0;
  TFileDescriptor FileStream;
  std::vector<int64_t> BadStorages;
  std::vector<int64_t> FFilesQueue;
  TFileDescriptor BlocksFile;
  int64_t FOwnerID = 0;
  // A part sent and not yet answered; closes while one waits count against the storage.
  bool FWaiting = false;
  int FCloses = 0;
  // Files whose local copy does not match the ledger: never sent, not queued again.
  std::set<int64_t> FRejected;
};

}  // namespace norvex
