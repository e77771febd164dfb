// Rebuilds a stored file from its parts: asks white storages for each part, writes the answers
// into a private file, deciphers it when a password is given, checks its hash against the
// ledger and only then gives it its name in the download folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/StreamSocket.h"
#include "storage/StorageEvents.h"
#include "storage/StorageQueries.h"
#include "storage/StorageSettings.h"
#include "storage/StorageTypes.h"

namespace norvex {

class TStorageDownloadClient {
 public:
  struct TFileQueue {
    int64_t ID = 0;
    std::string Password;
  };

  TStorageDownloadClient(IStorageQueries& queries, IStorageEvents& events, bool cached,
                         const TStorageSettings& settings = {});
  ~TStorageDownloadClient();
  TStorageDownloadClient(const TStorageDownloadClient&) = delete;
  TStorageDownloadClient& operator=(const TStorageDownloadClient&) = delete;

  void Download(int64_t fileID, const std::string& password);
  // Forgets the end points that failed.
  void Reset() { BadEndPoints.clear(); }
  void Cancel(int64_t fileID);
  std::string GetDownloadPath() const;
  void SetDownloadDirectory(const std::string& downloadDirectory);
  bool IsDownloading(int64_t fileID) const;

  bool Active() const { return FActive; }
  const std::vector<std::string>& FailedEndPoints() const { return BadEndPoints; }

 private:
  void NextLocate();
  void ConnectLocate();
  void Request();
  void Finish();
  void Complete();
  void ReceivePart(const TPackage& package);
  void Received();
  void Closed();
  void Failed();
  void MarkBad();
  void StartNext();
  void Abandon();
  std::string LocalName(const queries::TStorageFile& file) const;
  bool CurrentLocateValid() const;

  TStreamSocket FClient;
  std::string FEndPoint;  // of the last connect
  IStorageQueries& Queries;
  IStorageEvents& Events;
  TStorageSettings FSettings;
  std::vector<queries::TStorage> Storages;
  int64_t LocateIndex = -1;
  std::vector<bool> BlocksDownloaded;
  std::vector<int64_t> BadStorages;
  std::vector<std::string> BadEndPoints;
  // The parts are written here, a private file that nobody else names; the private folder
  // holds it while the bytes are still enciphered.
  std::string DestinationFile;
  std::string PrivateFolder;
  std::string TargetName;
  bool FActive = false;
  bool FCached = false;
  std::string FDownloadPath;
  bool FConnecting = false;
  bool FWaiting = false;
  int FCloses = 0;
  queries::TStorageFile FFile;
  std::string FPassword;
  std::vector<TFileQueue> FilesQueue;
};

}  // namespace norvex
