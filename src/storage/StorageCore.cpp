/*
 * Keeps the running storage node in step with the node's record in the ledger. DoSwitchNetwork
 * sets the folders, loads the identity and drops the old node, but starts none; ChangeStorage then
 * fetches the record for that identity, and Apply starts, resizes, stops or deletes accordingly. A
 * set SyncStorage marks a running node, and StartNode adds either a white or a gray storage to it.
 * These parts borrow DistributedStorage by reference, so they are freed before it everywhere.
 * Uploads and downloads are passed on to their clients and need no node.
 */
#include "storage/StorageCore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "blockchain/DistributedStorage.h"
#include "crypto/RandomString.h"
#include "lib/Folder.h"
#include "lib/Types.h"
#include "net/MainThread.h"
#include "storage/GrayStorage.h"
#include "storage/SyncStorageSystem.h"
#include "storage/WhiteStorage.h"

namespace norvex {
namespace {

// The values of a record's Flags that Apply acts on; with others it leaves the node as it is.
constexpr int32_t kFlagActive = 0;
constexpr int32_t kFlagDisabled = 1;
constexpr int32_t kFlagDeleted = 2;

// The result comes from is_directory because create_directories also returns false for a folder
// that already exists. The error_code overloads keep file system errors from throwing.
bool MakeFolder(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  return std::filesystem::is_directory(path, error);
}

}  // namespace

TStorageCore::TStorageCore(IStorageQueries& queries, IStorageEvents& events,
                           const TStorageSettings& settings)
    : Queries(queries),
      Events(events),
      FSettings(settings),
      FSettingsBindAddress(settings.WhiteBindAddress),
      FUploadClient(std::make_unique<TStorageUploadClient>(queries, events, settings)),
      FDownloadClient(std::make_unique<TStorageDownloadClient>(queries, events, false, settings)),
      ListenRetryTimer(settings.ListenRetryMs) {
  ListenRetryTimer.SetOnTimer([this] {
    ListenRetryTimer.SetEnabled(false);
    StartWhite();
  });
}

// The timer stops first so that it can't start a white storage during teardown, and
// DistributedStorage goes after the three node parts that refer to it.
TStorageCore::~TStorageCore() {
  *FAlive = false;
  ListenRetryTimer.SetEnabled(false);
  WhiteStorage.reset();
  FUploadClient.reset();
  FDownloadClient.reset();
  GrayStorage.reset();
  SyncStorage.reset();
  DistributedStorage.reset();
  DownloadCacheClient.reset();
}

std::string TStorageCore::IdentityFile() const {
  return TFolder::Combine(FDataDirectory, "storage-identity");
}

// Without an identity file a random identity is made and held in memory only; StorageCreating is
// what writes it to disk. Until then, each load draws a new one.
void TStorageCore::LoadIdentity() {
  std::ifstream file(IdentityFile(), std::ios::binary);
  if (file) {
    std::stringstream text;
    text << file.rdbuf();
    FStorageIdentity = text.str();
  } else {
    FStorageIdentity = RandomString(32);
  }
}

// Stops the node but keeps DistributedStorage and its data. Clearing SyncStorage is what lets
// StartNode build a node again later.
void TStorageCore::FreeNode() {
  ListenRetryTimer.SetEnabled(false);
  WhiteStorage.reset();
  GrayStorage.reset();
  SyncStorage.reset();
}

void TStorageCore::DoSwitchNetwork(const std::string&, const std::string& dataDirectory,
                                   const std::string& uploadDirectory,
                                   const std::string& cacheDirectory,
                                   const std::string& nodeAddress) {
  // Falls back to the address given at construction, so that the previous network's address
  // doesn't carry over to a network without one.
  FSettings.WhiteBindAddress = nodeAddress.empty() ? FSettingsBindAddress : nodeAddress;
  FDataDirectory = dataDirectory;
  PanicIfCode(!MakeFolder(FDataDirectory), "can't create storage directory " + FDataDirectory, 0);
  // Needs FDataDirectory set above, since the identity file lies in that folder.
  LoadIdentity();
  FreeNode();
  DistributedStorage.reset();
  DownloadCacheClient.reset();
  FUploadDirectory = uploadDirectory;
  PanicIfCode(!MakeFolder(uploadDirectory), "can't create upload directory " + uploadDirectory, 0);
  FUploadClient->SetUploadDirectory(uploadDirectory);
  // The cache client is built anew for each network, while the upload and download clients live on
  // and are only adjusted.
  DownloadCacheClient = std::make_unique<TStorageDownloadClient>(Queries, Events, true, FSettings);
  DownloadCacheClient->SetDownloadDirectory(cacheDirectory);
  FDownloadClient->Reset();
}

// Writes to a temporary file and renames it, so a failed write never leaves a partial identity
// under the final name. An existing identity is refused, not overwritten.
void TStorageCore::StorageCreating() {
  struct stat st {};
  Require(::stat(IdentityFile().c_str(), &st) != 0, "storage already exists");
  const std::string temp = IdentityFile() + ".tmp";
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file << FStorageIdentity;
    // Closed before the test, because buffered bytes may fail to be written only at this point.
    file.close();
    if (!file) throw EInOutError("Cannot write file \"" + temp + "\"", temp, errno);
  }
  if (::rename(temp.c_str(), IdentityFile().c_str()) != 0)
    throw EInOutError("Cannot write file \"" + IdentityFile() + "\"", IdentityFile(), errno);
}

void TStorageCore::ChangeStorage() {
  queries::TStorage storage = Queries.GetStorage(FStorageIdentity);
  // Must come before Apply, which may free the store. The local count replaces the record's;
  // before a store exists, the record's own value is passed on.
  if (DistributedStorage) storage.EngagedKb = DistributedStorage->EngagedKb();
  Apply(storage);
  // After a deletion the listeners get a default record instead of the deleted one.
  if (storage.Flags == kFlagDeleted) storage = queries::TStorage{};
  Events.SetStorageScope(storage);
}

// Called by StartNode and by the retry timer, hence the test that a node is running and not yet
// listening.
void TStorageCore::StartWhite() {
  if (!SyncStorage || WhiteStorage || !DistributedStorage) return;
  try {
    WhiteStorage =
        std::make_unique<TWhiteStorage>(FStorageIdentity, Queries, *DistributedStorage, FSettings);
    FListenReported = false;
    ListenRetryTimer.SetInterval(FSettings.ListenRetryMs);
  } catch (const ESocketError& e) {
    StorageLog(std::string("Cannot listen: ") + e.what());
    // The first failure is reported and waits the base interval; later ones double it silently.
    // With a base of 1000 ms and a maximum of 5000 the waits are 1000, 2000, 4000, 5000. A
    // successful start restores the base.
    if (!FListenReported) {
      FListenReported = true;
      HandleUIException(std::current_exception());
    } else {
      ListenRetryTimer.SetInterval(
          std::min(ListenRetryTimer.Interval() * 2, std::max(FSettings.ListenRetryMaxMs, 1)));
    }
    ListenRetryTimer.SetEnabled(true);
  }
}

void TStorageCore::StartNode(const queries::TStorage& storage) {
  if (SyncStorage) return;
  // Set before StartWhite, which does nothing while SyncStorage is null.
  SyncStorage =
      std::make_unique<TSyncStorageSystem>(storage, Queries, *DistributedStorage, FSettings);
  // Posted: the synchroniser raises the event from its own handlers, and the change may free it.
  SyncStorage->SetOnEndSynchronization([this, alive = std::weak_ptr<bool>(FAlive)] {
    PostToMain([this, alive] {
      if (alive.lock()) ChangeStorage();
    });
  });
  if (!storage.EndPoint.empty())
    StartWhite();
  else
    GrayStorage =
        std::make_unique<TGrayStorage>(FStorageIdentity, Queries, *DistributedStorage, FSettings);
}

// A StorageID of 0 means there is no record to follow, so no store is created. Repeated calls with
// an active record only resize, because StartNode returns early when a node runs.
void TStorageCore::Apply(const queries::TStorage& storage) {
  if (storage.StorageID == 0) return;
  if (!DistributedStorage)
    DistributedStorage = std::make_unique<TDistributedStorage>(FDataDirectory);
  switch (storage.Flags) {
    case kFlagActive:
      StartNode(storage);
      DistributedStorage->Allocate(storage.SizeKb);
      break;
    case kFlagDisabled:
      DistributedStorage->Allocate(storage.SizeKb);
      FreeNode();
      break;
    case kFlagDeleted:
      FreeNode();
      WaitFileAllocations();  // no allocation may recreate the raw file after the delete
      DistributedStorage->Delete();
      ::unlink(IdentityFile().c_str());
      // Runs after the unlink, so it finds no file and draws a fresh identity for a later
      // registration.
      LoadIdentity();
      DistributedStorage.reset();
      break;
    default:
      break;
  }
}

void TStorageCore::AddFile(const std::string& identity, const std::string& localFileName,
                           const std::string& password) {
  FUploadClient->AddFile(identity, localFileName, password);
}

void TStorageCore::Upload() {
  FUploadClient->UploadQueue();
}

void TStorageCore::Download(int64_t fileID, const std::string& password) {
  RequestPermissionsExternalStorage([&](bool granted) {
    if (granted) FDownloadClient->Download(fileID, password);
  });
}

// Needs a network selected by DoSwitchNetwork, which creates the cache client. Cancelling and
// querying accept its absence and do nothing or return false.
void TStorageCore::DownloadCache(int64_t fileID, const std::string& password) {
  Require(DownloadCacheClient != nullptr, "no network selected");
  DownloadCacheClient->Download(fileID, password);
}

void TStorageCore::CancelDownload(int64_t fileID) {
  FDownloadClient->Cancel(fileID);
}

void TStorageCore::CancelDownloadCache(int64_t fileID) {
  if (DownloadCacheClient) DownloadCacheClient->Cancel(fileID);
}

bool TStorageCore::IsDownloadingCache(int64_t fileID) const {
  return DownloadCacheClient && DownloadCacheClient->IsDownloading(fileID);
}

std::string TStorageCore::GetUploadPath() const {
  return FUploadDirectory;
}
std::string TStorageCore::GetDownloadPath() const {
  return FDownloadClient->GetDownloadPath();
}
// Empty until the first network is selected.
std::string TStorageCore::GetCachePath() const {
  return DownloadCacheClient ? DownloadCacheClient->GetDownloadPath() : std::string();
}

}  // namespace norvex
