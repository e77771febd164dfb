/*
 * Uploads the files of a folder one after another, each cut into blocks that go to the storages
 * listed in its ledger record. UploadQueue renames files from identity to ledger number and queues
 * them; StartNext takes one, and StartFile checks it and restores earlier progress. NextLocate,
 * ConnectLocate and Send then handle one locate at a time, and the answer, a close or an error
 * leads back to NextLocate until the locates run out and Finish starts the next file. FActive
 * marks a file in progress and FWaiting a block without its answer; the handlers test them to
 * ignore late events.
 */
#include "storage/UploadClient.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

#include "crypto/HashValues.h"
#include "crypto/PasswordCipher.h"
#include "lib/Folder.h"
#include "lib/Types.h"

namespace norvex {
namespace {

// Names the progress file beside an upload: a row of 8-byte locate indexes, one for each confirmed
// copy, from which StartFile resumes after a restart.
constexpr const char* kUploadedSuffix = "-uploaded";
// Left beside a file added with a password: its bytes are enciphered, so the ledger's hash (of
// the plain file) cannot be compared with them.
constexpr const char* kEncryptedSuffix = "-encrypted";

std::string UploadNum(int64_t value) {
  return std::to_string(value);
}

// The whole name must be a number: "12" gives 12, while "12-uploaded" stops at the dash and gives
// 0, as does a value too large for 64 bits. UploadQueue skips 0, so the side files are never
// queued.
int64_t ParseID(const std::string& name) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
  if (error != std::errc() || end != name.data() + name.size()) return 0;
  return value;
}

bool UploadExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

TStorageUploadClient::TStorageUploadClient(IStorageQueries& queries, IStorageEvents& events,
                                           const TStorageSettings& settings)
    : Queries(queries), Events(events), FSettings(settings) {
  FClient.SetOnConnect(
      [](TTCPSocket& s) { UploadLog("Connected to Server: " + s.RemoteAddress()); });
  FClient.SetOnAfterConnect([this](TTCPSocket&) {
    if (FActive) Send();
  });
  FClient.SetOnReceived([this](TTCPSocket&) { Received(); });
  FClient.SetOnClose([this](TTCPSocket&) { Closed(); });
  FClient.SetOnExcept([this](TTCPSocket& s) {
    UploadLog("Client Exception: " + s.ExceptionText());
    Failed();
  });
}

TStorageUploadClient::~TStorageUploadClient() {
  CloseFiles();
  FClient.Terminate();
}

std::string TStorageUploadClient::PathOf(const std::string& name) const {
  return TFolder::Combine(FUploadDirectory, name);
}

void TStorageUploadClient::AddFile(const std::string& identity, const std::string& localFileName,
                                   const std::string& password) {
  Require(!FUploadDirectory.empty(), "undefined upload directory");
  const std::string target = PathOf(identity);
  if (!password.empty()) {
    EncryptFile(target, localFileName, password);
    // Stays empty; only its existence is tested.
    TFileDescriptor marker(
        ::open(PathOf(identity + kEncryptedSuffix).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
  } else {
    TFolder::CopyFile(localFileName, target);
  }
}

void TStorageUploadClient::SetUploadDirectory(const std::string& uploadDirectory) {
  FUploadDirectory = uploadDirectory;
  FFilesQueue.clear();
  FRejected.clear();
  // Cleared before disconnecting, so that a close reported for the old connection does not make
  // Closed reconnect. The progress file stays in the old folder, and the upload can resume if that
  // folder is set again.
  FActive = false;
  FClient.Disconnect();
  CloseFiles();
}

void TStorageUploadClient::CloseFiles() {
  FileStream.Reset();
  BlocksFile.Reset();
}

void TStorageUploadClient::UploadQueue() {
  Require(!FUploadDirectory.empty(), "undefined upload directory");
  bool changed = false;
  std::error_code error;
  std::vector<std::string> names;
  // Names are collected first because the loop below renames files, and a directory that changes
  // while it is read may show an entry twice or not at all.
  for (const auto& entry : std::filesystem::directory_iterator(FUploadDirectory, error))
    if (entry.is_regular_file(error)) names.push_back(entry.path().filename().string());
  // The order is that of text, not of numbers: "10" is queued before "9".
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    int64_t id = 0;
    if (name.size() == 32) {
      id = Queries.GetFileID(name);
      // Not in the ledger yet: the file keeps its identity as name and is looked up again on the
      // next call.
      if (id == 0) continue;
      const std::string numbered = PathOf(UploadNum(id));
      if (::rename(PathOf(name).c_str(), numbered.c_str()) != 0) continue;
      // The marker has to follow its file to the new name. Without it LocalFileMatches would
      // compare the hash of the enciphered bytes with that of the plain file and reject the
      // upload.
      if (UploadExists(PathOf(name + kEncryptedSuffix)))
        ::rename(PathOf(name + kEncryptedSuffix).c_str(), (numbered + kEncryptedSuffix).c_str());
      Events.DoUploadFileIdentity(name, id);
    } else {
      id = ParseID(name);
    }
    // The file in progress has already left FFilesQueue, so the search below would not find it and
    // would queue it a second time.
    if (FActive && id == FFileID) id = 0;
    if (id != 0 && !FRejected.contains(id) &&
        std::find(FFilesQueue.begin(), FFilesQueue.end(), id) == FFilesQueue.end()) {
      FFilesQueue.push_back(id);
      changed = true;
    }
  }
  if (!changed) return;
  // A running upload reaches the new entries by itself, through Finish and StartNext.
  if (FActive)
    NotifyQueue();
  else
    StartNext();
}

void TStorageUploadClient::NotifyQueue() {
  std::vector<int64_t> queue = FFilesQueue;
  // The active file is listed last, although it is served first.
  if (FActive) queue.push_back(FFileID);
  Events.DoChangeUploadFiles(queue);
}

void TStorageUploadClient::StartNext() {
  // A rejected file leaves FActive false and the loop goes on. StartFile can also run through to
  // Finish, when no locate can be used, and so re-enter this method; that is why the id is copied
  // and erased first and both conditions are tested anew each round.
  while (!FActive && !FFilesQueue.empty()) {
    const int64_t id = FFilesQueue.front();
    FFilesQueue.erase(FFilesQueue.begin());
    StartFile(id);
  }
  NotifyQueue();
}

// Compares with FFile, which must already hold the record of this file. The hash comes last
// because it reads the whole file.
bool TStorageUploadClient::LocalFileMatches(const std::string& fileName, int64_t fileID) {
  if (FFile.FileID != fileID) return false;
  if (FOwnerID != 0 && FFile.OwnerID != FOwnerID) return false;
  struct stat st {};
  if (::stat(fileName.c_str(), &st) != 0 || st.st_size != FFile.FileSize) return false;
  // Only the hash is skipped for an enciphered file; owner and size have been checked above.
  if (UploadExists(PathOf(UploadNum(fileID) + kEncryptedSuffix))) return true;
  return TFileHash::Create(fileName) == TFileHash::FromHex(FFile.FileHash);
}

void TStorageUploadClient::StartFile(int64_t fileID) {
  BadStorages.clear();
  FFileID = fileID;
  Events.DoBeginUploadFile(fileID);
  FActive = true;
  const std::string fileName = PathOf(UploadNum(fileID));
  bool usable = false;
  try {
    FFile = Queries.GetStorageFile(static_cast<int32_t>(fileID));
    usable = LocalFileMatches(fileName, fileID);
    if (!usable)
      UploadLog("Local copy does not match the ledger's record (FileID=" + UploadNum(fileID) + ")");
    else {
      FileStream.Reset(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
      // Opened without truncating, so earlier confirmations survive, and in append mode, so new
      // ones land behind them.
      BlocksFile.Reset(::open((fileName + kUploadedSuffix).c_str(),
                              O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
      usable = FileStream.Valid() && BlocksFile.Valid();
    }
  } catch (const std::exception& e) {
    UploadLog(std::string("Cannot start upload: ") + e.what());
    usable = false;
  }
  if (!usable) {
    // Never blocks the queue: the file is dropped until the folder is set again.
    FRejected.insert(fileID);
    FActive = false;
    CloseFiles();
    Events.DoEndUploadFile(fileID, false);
    return;
  }
  LocateStates.assign(FFile.Locates.size(), false);
  {
    int64_t index = 0;
    struct stat st {};
    ::fstat(BlocksFile.Get(), &st);
    // Reads whole records only: a file of 20 bytes gives those at 0 and 8, and the torn rest is
    // ignored. An index outside the ledger's list is skipped, and a repeated one just sets the
    // same flag again.
    for (int64_t offset = 0; offset + 8 <= st.st_size; offset += 8)
      if (ReadAllAt(BlocksFile.Get(), &index, sizeof(index), offset).Done == sizeof(index) &&
          index >= 0 && index < static_cast<int64_t>(LocateStates.size()))
        LocateStates[static_cast<size_t>(index)] = true;
  }
  // Counted from the flags, not from the records, so a copy recorded twice counts once. If locates
  // 0 and 3 both hold block 0 and both are confirmed, block 0 starts at 2 and is not sent again.
  BlocksUploaded.assign(static_cast<size_t>(std::max<int64_t>(FFile.BlocksCount(), 0)), 0);
  for (size_t i = 0; i < LocateStates.size(); ++i) {
    const int32_t block = FFile.Locates[i].BlockIndex;
    if (LocateStates[i] && block >= 0 && static_cast<size_t>(block) < BlocksUploaded.size())
      ++BlocksUploaded[static_cast<size_t>(block)];
  }
  // NextLocate increments before it looks, so -1 makes it begin at locate 0.
  LocateIndex = -1;
  NextLocate();
}

void TStorageUploadClient::NextLocate() {
  FCloses = 0;
  const auto count = static_cast<int64_t>(FFile.Locates.size());
  for (++LocateIndex; LocateIndex < count; ++LocateIndex) {
    const queries::TLocate& locate = FFile.Locates[static_cast<size_t>(LocateIndex)];
    const bool partValid =
        locate.BlockIndex >= 0 && static_cast<size_t>(locate.BlockIndex) < BlocksUploaded.size();
    // Further locates of a block are spares: once two copies are confirmed, a third is passed
    // over. The range check comes first because the block index is used as a subscript here and in
    // SaveResult.
    if (!partValid || BlocksUploaded[static_cast<size_t>(locate.BlockIndex)] >= kCopies) continue;
    if (std::find(BadStorages.begin(), BadStorages.end(), locate.StorageID) != BadStorages.end())
      continue;
    if (locate.EndPoint.empty()) continue;  // gray storages are not reached by this client
    break;
  }
  ConnectLocate();
}

void TStorageUploadClient::ConnectLocate() {
  if (!FActive) return;
  // NextLocate ran off the end of the list; Send sees the same and finishes the file.
  if (LocateIndex >= static_cast<int64_t>(FFile.Locates.size())) {
    Send();
    return;
  }
  const std::string& endPoint = FFile.Locates[static_cast<size_t>(LocateIndex)].EndPoint;
  UploadLog("Connect to " + endPoint);
  // Already connected there: what the socket would do after resolving the name again.
  if (FClient.Connected() && endPoint == FEndPoint) {
    Send();
    return;
  }
  // Remembered so that the next locate on the same endpoint can reuse the connection.
  FEndPoint = endPoint;
  FClient.Connect(endPoint);
}

void TStorageUploadClient::Send() {
  if (LocateIndex >= static_cast<int64_t>(FFile.Locates.size())) {
    Finish();
    return;
  }
  // Confirmed in an earlier run. NextLocate does not look at this flag, so such a locate is passed
  // over here.
  if (LocateStates[static_cast<size_t>(LocateIndex)]) {
    NextLocate();
    return;
  }
  const queries::TLocate& locate = FFile.Locates[static_cast<size_t>(LocateIndex)];
  const auto blockSize = static_cast<size_t>(FFile.BlockSize);
  // Zero-filled, so a short last block goes out padded to full length. With a FileSize of 2500 and
  // a BlockSize of 1000, block 2 is read at offset 2000, yields 500 bytes and is followed by 500
  // zeros. A short read is therefore normal, and only Error is tested below.
  std::vector<uint8_t> buffer(sizeof(TDataTransfer) + blockSize, 0);
  const TIoResult read = ReadAllAt(FileStream.Get(), buffer.data() + sizeof(TDataTransfer),
                                   blockSize, FFile.BlockSize * locate.BlockIndex);
  if (read.Error != 0) {
    UploadLog("Cannot read the local copy (FileID=" + UploadNum(FFileID) + ")");
    // Leaves the remaining locates untried; Finish then judges the file by the copies confirmed so
    // far.
    LocateIndex = static_cast<int64_t>(FFile.Locates.size());
    Finish();
    return;
  }
  TDataTransfer header;
  header.Whom = locate.StorageID;
  header.FromWhom = 0;
  header.IDFile = static_cast<int32_t>(FFileID);
  header.IDPart = locate.BlockIndex;
  std::memcpy(buffer.data(), &header, sizeof(header));
  FWaiting = true;
  FClient.SendPackage(buffer, kPackageStoreData);
  UploadLog("Upload FileID=" + UploadNum(FFileID) + " PartID=" + UploadNum(locate.BlockIndex) +
            " to Storage " + UploadNum(locate.StorageID));
  Events.DoProcessUploadFile(FFileID, static_cast<int64_t>(FFile.Locates.size()), LocateIndex);
}

void TStorageUploadClient::Finish() {
  // Cleared before disconnecting, so that a close reported for this connection is ignored by
  // Closed.
  FActive = false;
  FWaiting = false;
  FClient.Disconnect();
  CloseFiles();
  const bool success = std::all_of(BlocksUploaded.begin(), BlocksUploaded.end(),
                                   [](int32_t copies) { return copies >= kCopies; });
  const int64_t id = FFileID;
  // Otherwise the local file and its progress file stay, and a later UploadQueue queues the file
  // again and sends only what is still unconfirmed.
  if (success) {
    ::unlink(PathOf(UploadNum(id)).c_str());
    ::unlink(PathOf(UploadNum(id) + kUploadedSuffix).c_str());
    ::unlink(PathOf(UploadNum(id) + kEncryptedSuffix).c_str());
    UploadLog("Delete uploaded files (FileID=" + UploadNum(id) + ")");
  }
  Events.DoEndUploadFile(id, success);
  StartNext();
}

void TStorageUploadClient::Received() {
  const TPackages packages = FClient.DataStream().ReadPackages();
  for (const TPackage& package : packages) {
    UploadLog("Server -" + UploadNum(package.typ) + "-> Client");
    if (package.typ == kPackageStoreResult) SaveResult(package);
  }
}

void TStorageUploadClient::SaveResult(const TPackage& package) {
  const auto response = ReadRecord<TDataResponse>(package.obj);
  if (!response || !FActive || !FWaiting) return;
  if (LocateIndex < 0 || LocateIndex >= static_cast<int64_t>(FFile.Locates.size())) return;
  const queries::TLocate& locate = FFile.Locates[static_cast<size_t>(LocateIndex)];
  if (response->IDFile != static_cast<int32_t>(FFileID) || response->IDPart != locate.BlockIndex)
    return;  // not the answer to the part in flight
  // Cleared at once, so a repeated answer cannot count the same copy twice.
  FWaiting = false;
  // With any other code the copy is not counted and the next locate is tried. The storage is not
  // marked bad and may still receive other blocks of this file.
  if (response->Code == 1) {
    LocateStates[static_cast<size_t>(LocateIndex)] = true;
    ++BlocksUploaded[static_cast<size_t>(locate.BlockIndex)];
    // The index of the locate is stored, not that of the block: confirming locate 3 appends the 8
    // bytes of 3, which StartFile turns back into a flag.
    const int64_t record = LocateIndex;
    WriteAll(BlocksFile.Get(), &record, sizeof(record));
  }
  NextLocate();
}

void TStorageUploadClient::Closed() {
  UploadLog("Client Closed");
  if (!FActive) return;
  // A storage that closes while a part waits for its answer is tried again a bounded number of
  // times, then skipped like an unreachable one: it never holds the client in a reconnect loop.
  if (FWaiting && ++FCloses > FSettings.ClientCloseRetries) {
    FWaiting = false;
    BadStorages.push_back(FFile.Locates[static_cast<size_t>(LocateIndex)].StorageID);
    NextLocate();
    return;
  }
  FWaiting = false;
  ConnectLocate();
}

void TStorageUploadClient::Failed() {
  // While the connection still stands, an exception changes nothing here.
  if (!FActive || FClient.Connected()) return;
  FWaiting = false;
  if (LocateIndex >= 0 && LocateIndex < static_cast<int64_t>(FFile.Locates.size()))
    BadStorages.push_back(FFile.Locates[static_cast<size_t>(LocateIndex)].StorageID);
  NextLocate();
}

}  // namespace norvex
