/*
 * Downloads files block by block from storage servers, one file at a time, with the others waiting
 * in a queue. Download prepares a temporary file and the list of locates; NextLocate,
 * ConnectLocate and Request then walk that list, driven by the socket's callbacks, and ReceivePart
 * writes each answered block and moves on. When the locates run out, Finish resets the state and
 * Complete checks the blocks, deciphers if needed, compares the hash and gives the file its final
 * name. LocateIndex, FActive, FWaiting and FConnecting are shared by all these steps and decide
 * what a callback may do.
 */
#include "storage/DownloadClient.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "crypto/HashValues.h"
#include "crypto/PasswordCipher.h"
#include "lib/Folder.h"
#include "lib/PosixFile.h"
#include "lib/Types.h"

namespace norvex {
namespace {

std::string Num(int64_t value) {
  return std::to_string(value);
}

// Uses lstat, so a symbolic link counts as existing even when its target is gone. Any failure, not
// only a missing file, reads as "does not exist".
bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// A new empty file in the folder that no other name points to.
std::string MakeTempFile(const std::string& folder, const std::string& base) {
  // mkstemp creates the file exclusively and writes the chosen name into this string, which is why
  // the string is mutable and is what gets returned.
  std::string pattern = TFolder::Combine(folder, "." + base + ".part-XXXXXX");
  TFileDescriptor fd(::mkstemp(pattern.data()));
  if (!fd.Valid()) throw EInOutError("Cannot create file \"" + pattern + "\"", pattern, errno);
  return pattern;
}

// "name.ext", then "name (1).ext", "name (2).ext"... : the first that no file holds.
std::string FreeName(const std::string& folder, const std::string& name, int n) {
  // Only builds the n-th candidate; whether it is taken is found out by the caller. The number
  // goes before the last extension: "a.tar.gz" with 2 gives "a.tar (2).gz".
  if (n == 0) return TFolder::Combine(folder, name);
  const std::filesystem::path path(name);
  const std::string stem = path.stem().string();
  const std::string ext = path.extension().string();
  return TFolder::Combine(folder, stem + " (" + std::to_string(n) + ")" + ext);
}

// Gives the file a name in the folder without ever replacing another file.
std::string LinkUnderFreeName(const std::string& source, const std::string& folder,
                              const std::string& name) {
  // link() fails with EEXIST when the name is taken, where rename() would replace the file.
  // Testing and claiming the name are thus one step, with no gap for another program. Both paths
  // must lie on the same file system, as hard links cannot cross it.
  for (int n = 0; n < 10000; ++n) {
    const std::string candidate = FreeName(folder, name, n);
    if (::link(source.c_str(), candidate.c_str()) == 0) {
      ::unlink(source.c_str());
      return candidate;
    }
    // Only a taken name is worth another try; errors such as a missing permission would recur with
    // each number.
    if (errno != EEXIST)
      throw EInOutError("Cannot create file \"" + candidate + "\"", candidate, errno);
  }
  throw EInOutError("No free file name for \"" + name + "\"", folder, EEXIST);
}

}  // namespace

TStorageDownloadClient::TStorageDownloadClient(IStorageQueries& queries, IStorageEvents& events,
                                               bool cached, const TStorageSettings& settings)
    : Queries(queries), Events(events), FSettings(settings), FCached(cached) {
  FClient.SetOnConnect(
      [](TTCPSocket& s) { DownloadLog("Connected to Server: " + s.RemoteAddress()); });
  FClient.SetOnAfterConnect([this](TTCPSocket&) {
    FConnecting = false;
    if (!FActive) return;
    // An index of -1 here means that Download was called while an earlier connect was still
    // pending and left the start to this callback. Otherwise the connection was opened for the
    // current locate and its block can be requested.
    if (LocateIndex == -1)
      NextLocate();
    else
      Request();
  });
  FClient.SetOnReceived([this](TTCPSocket&) { Received(); });
  FClient.SetOnClose([this](TTCPSocket&) { Closed(); });
  FClient.SetOnExcept([this](TTCPSocket& s) {
    DownloadLog("Client Exception: " + s.ExceptionText());
    Failed();
  });
}

TStorageDownloadClient::~TStorageDownloadClient() {
  FClient.Terminate();
  // Removes the temporary files of a download that was cut off; finished files already have their
  // final name and are not touched.
  if (FActive) Abandon();
}

std::string TStorageDownloadClient::GetDownloadPath() const {
  // An explicitly set folder wins, then a subfolder of the shared downloads if storage permission
  // is given, then the default folder. A failure to create the folder is ignored here and shows up
  // when a file is created in it.
  if (!FDownloadPath.empty()) return FDownloadPath;
  if (HasPermissionsExternalStorage()) {
    const std::string path = TFolder::Combine(TFolder::GetSharedDownloadsPath(), "Norvex");
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return path;
  }
  return TFolder::GetDownloadsPath();
}

void TStorageDownloadClient::SetDownloadDirectory(const std::string& downloadDirectory) {
  FDownloadPath = downloadDirectory;
  std::error_code error;
  std::filesystem::create_directories(FDownloadPath, error);
}

bool TStorageDownloadClient::IsDownloading(int64_t fileID) const {
  // Without an active download the queue is not consulted and the answer is false.
  if (!FActive) return false;
  if (FFile.FileID == fileID) return true;
  return std::any_of(FilesQueue.begin(), FilesQueue.end(),
                     [&](const TFileQueue& entry) { return entry.ID == fileID; });
}

std::string TStorageDownloadClient::LocalName(const queries::TStorageFile& file) const {
  // In cached mode the file id is the name, so a cached file can be found again by its id alone.
  if (FCached) return Num(file.FileID);
  // The ledger's name is outside input: only its last component, without separators, is used.
  std::string name =
      TFolder::GetValidFileName(std::filesystem::path(file.FileName).filename().string());
  if (name.empty() || name == "." || name == "..") name = Num(file.FileID);
  return name;
}

// Ends in one of three ways: the file is already there and is reported at once, another download
// is running and this one is queued, or it becomes the active download. It can throw when a
// temporary file cannot be created.
void TStorageDownloadClient::Download(int64_t fileID, const std::string& password) {
  // Id 0 is answered with a begin and an end event with an empty path, so a listener still sees a
  // complete cycle.
  if (fileID == 0) {
    Events.DoBeginDownloadFile(0);
    Events.DoEndDownloadFile(0, {});
    return;
  }
  const queries::TStorageFile file = Queries.GetStorageFile(static_cast<int32_t>(fileID));
  const std::string name = LocalName(file);
  const std::string target = TFolder::Combine(GetDownloadPath(), name);
  if (Exists(target)) {
    // A file of that name is reused only if its hash matches. A hash that cannot be computed or
    // parsed counts as different, and the new copy then gets a free name beside the old file.
    bool same = false;
    try {
      same = TFileHash::Create(target) == TFileHash::FromHex(file.FileHash);
    } catch (const std::exception&) {
    }
    if (same) {
      Events.DoBeginDownloadFile(file.FileID);
      Events.DoEndDownloadFile(file.FileID, target);
      if (!FActive) StartNext();
      return;
    }
  }
  // The running file and ids already in the queue are not added again. The password is stored with
  // the entry because it is needed only when its turn comes.
  if (FActive) {
    if (file.FileID != FFile.FileID &&
        std::none_of(FilesQueue.begin(), FilesQueue.end(),
                     [&](const TFileQueue& entry) { return entry.ID == fileID; }))
      FilesQueue.push_back({fileID, password});
    return;
  }
  FFile = file;
  // Storages get a new chance with each file, while BadEndPoints is not cleared here, so endpoints
  // marked bad earlier are still passed over.
  BadStorages.clear();
  FPassword = password;
  TargetName = name;
  if (password.empty()) {
    // Created in the target folder itself, so that the final link() stays within one file system.
    DestinationFile = MakeTempFile(GetDownloadPath(), name);
  } else {
    // Enciphered bytes go to a folder only this user can enter.
    std::string pattern = TFolder::Combine(TFolder::GetTempPath(), "norvex-download-XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr)
      throw EInOutError("Cannot create folder \"" + pattern + "\"", pattern, errno);
    PrivateFolder = pattern;
    DestinationFile = MakeTempFile(PrivateFolder, "data");
  }
  FActive = true;
  FWaiting = false;
  Events.DoBeginDownloadFile(FFile.FileID);
  // One flag per block, all unset. The lower bound of 0 keeps a negative block count from becoming
  // a huge size.
  BlocksDownloaded.assign(static_cast<size_t>(std::max<int64_t>(FFile.BlocksCount(), 0)), false);
  Storages = Queries.GetStorages();
  LocateIndex = -1;
  // While a connect is pending, nothing is started here; the connect or failure callback sees
  // index -1 and calls NextLocate itself.
  if (!FConnecting) NextLocate();
}

// For the active file this drops the connection, deletes the partial data and starts the next in
// the queue; a waiting file is just taken out of the queue, and an unknown id does nothing.
void TStorageDownloadClient::Cancel(int64_t fileID) {
  if (FActive && FFile.FileID == fileID) {
    FClient.Disconnect();
    LocateIndex = -1;
    FActive = false;
    Abandon();
    StartNext();
    return;
  }
  auto entry = std::find_if(FilesQueue.begin(), FilesQueue.end(),
                            [&](const TFileQueue& e) { return e.ID == fileID; });
  if (entry != FilesQueue.end()) FilesQueue.erase(entry);
}

void TStorageDownloadClient::Abandon() {
  // The file must go first, as rmdir removes only an empty folder. Clearing both paths makes a
  // second call do nothing.
  if (!DestinationFile.empty()) ::unlink(DestinationFile.c_str());
  if (!PrivateFolder.empty()) ::rmdir(PrivateFolder.c_str());
  DestinationFile.clear();
  PrivateFolder.clear();
}

void TStorageDownloadClient::StartNext() {
  while (!FActive && !FilesQueue.empty()) {
    // Copied and removed before the call, because Download may itself change the queue. The loop
    // goes on when Download returns without an active download, as it does for a file already
    // present.
    const TFileQueue next = FilesQueue.front();
    FilesQueue.erase(FilesQueue.begin());
    Download(next.ID, next.Password);
  }
}

bool TStorageDownloadClient::CurrentLocateValid() const {
  // False both before the first locate (-1) and after the last one (index equal to the size), so
  // callers treat the two alike unless they test for -1 first.
  return LocateIndex >= 0 && LocateIndex < static_cast<int64_t>(FFile.Locates.size());
}

void TStorageDownloadClient::NextLocate() {
  FCloses = 0;
  const auto count = static_cast<int64_t>(FFile.Locates.size());
  // Advances to the next locate whose storage and endpoint are not marked bad and whose storage is
  // listed with Flags 0. If none is left, the index ends at count and ConnectLocate leads on to
  // Finish.
  for (++LocateIndex; LocateIndex < count; ++LocateIndex) {
    const queries::TLocate& locate = FFile.Locates[static_cast<size_t>(LocateIndex)];
    if (std::find(BadStorages.begin(), BadStorages.end(), locate.StorageID) != BadStorages.end())
      continue;
    if (std::find(BadEndPoints.begin(), BadEndPoints.end(), locate.EndPoint) != BadEndPoints.end())
      continue;
    const bool active = std::any_of(Storages.begin(), Storages.end(), [&](const auto& s) {
      return s.StorageID == locate.StorageID && s.Flags == 0;
    });
    if (active) break;
  }
  ConnectLocate();
}

void TStorageDownloadClient::ConnectLocate() {
  if (!FActive) return;
  if (!CurrentLocateValid()) {
    Request();
    return;
  }
  const queries::TLocate& locate = FFile.Locates[static_cast<size_t>(LocateIndex)];
  // Several locates may offer the same block; once one has delivered it, the others are passed
  // over. So are locates without an endpoint.
  const bool written = locate.BlockIndex >= 0 &&
                       static_cast<size_t>(locate.BlockIndex) < BlocksDownloaded.size() &&
                       BlocksDownloaded[static_cast<size_t>(locate.BlockIndex)];
  if (!written && !locate.EndPoint.empty()) {
    DownloadLog("Connect to " + locate.EndPoint);
    // Already connected there: what the socket would do after resolving the name again.
    if (FClient.Connected() && locate.EndPoint == FEndPoint) {
      Request();
      return;
    }
    FEndPoint = locate.EndPoint;
    FConnecting = true;
    FClient.Connect(locate.EndPoint);
    return;
  }
  // NextLocate and ConnectLocate call each other, but the index grows each time, so this ends at
  // the latest after the last locate.
  NextLocate();
}

void TStorageDownloadClient::Request() {
  if (!FActive) return;
  if (!CurrentLocateValid()) {
    Finish();
    return;
  }
  const queries::TLocate& locate = FFile.Locates[static_cast<size_t>(LocateIndex)];
  // Checked again because the connect callback comes straight here. ReceivePart relies on this
  // range check when it uses the block index for the file offset and the flag.
  if (locate.BlockIndex < 0 || static_cast<size_t>(locate.BlockIndex) >= BlocksDownloaded.size() ||
      BlocksDownloaded[static_cast<size_t>(locate.BlockIndex)]) {
    NextLocate();
    return;
  }
  DownloadLog("Request File Data (FileID=" + Num(FFile.FileID) +
              " PartID=" + Num(locate.BlockIndex) + ") Storage=" + Num(locate.StorageID));
  TDataTransfer header;
  header.Whom = locate.StorageID;
  header.IDFile = FFile.FileID;
  header.IDPart = locate.BlockIndex;
  // Set before sending; ReceivePart ignores data while no request is waiting.
  FWaiting = true;
  // The record is sent as its raw bytes, so a change to the layout of TDataTransfer changes the
  // protocol.
  FClient.SendPackage(&header, sizeof(header), kPackageRequestData);
}

void TStorageDownloadClient::Finish() {
  FClient.Disconnect();
  LocateIndex = -1;
  FActive = false;
  FWaiting = false;
  // An error from Complete is held back until the temporary files are gone and the queue has moved
  // on, then passed to the caller. Throwing at once would leave the files behind and the queue
  // stuck.
  std::exception_ptr error;
  try {
    Complete();
  } catch (...) {
    error = std::current_exception();
  }
  Abandon();  // whatever is left of the private files
  StartNext();
  if (error) std::rethrow_exception(error);
}

// Reports success through the end event. On missing blocks or a wrong hash a cached download only
// logs, without an end event, while an ordinary one throws.
void TStorageDownloadClient::Complete() {
  // With no blocks at all this is true, so an empty file goes on to the hash check like any other.
  const bool complete = std::all_of(BlocksDownloaded.begin(), BlocksDownloaded.end(),
                                    [](bool written) { return written; });
  if (!complete) {
    if (FCached) {
      DownloadLog("part download (some blocks not available) (FileID=" + Num(FFile.FileID) + ")");
      return;
    }
    throw ERequireException("part download (some blocks not available)");
  }
  std::string result = DestinationFile;
  if (!FPassword.empty()) {
    // The plain text goes into a new file in the target folder, ready for linking; the enciphered
    // file stays in the private folder until Abandon deletes it.
    result = MakeTempFile(GetDownloadPath(), TargetName);
    try {
      DecryptFile(DestinationFile, result, FPassword);
    } catch (...) {
      ::unlink(result.c_str());
      throw;
    }
  }
  // The hash is taken after deciphering, so it covers the content the user gets. An error while
  // hashing counts as a mismatch.
  bool sameHash = false;
  try {
    sameHash = TFileHash::Create(result) == TFileHash::FromHex(FFile.FileHash);
  } catch (const std::exception&) {
  }
  if (!sameHash) {
    ::unlink(result.c_str());
    if (FCached) {
      DownloadLog("wrong file hash (FileID=" + Num(FFile.FileID) + ")");
      return;
    }
    throw ERequireException("wrong file hash");
  }
  ::chmod(result.c_str(), 0644);
  // The file gets its visible name only now, after the check, so a partial or wrong file does not
  // appear under it.
  const std::string final = LinkUnderFreeName(result, GetDownloadPath(), TargetName);
  // The temporary name no longer exists after linking, so Abandon must not be left with it.
  if (result == DestinationFile) DestinationFile.clear();
  Events.DoEndDownloadFile(FFile.FileID, final);
}

void TStorageDownloadClient::Received() {
  // One receive event may bring several packages. The state is tested anew for each, since an
  // earlier one may have moved to another locate or ended the download.
  const TPackages packages = FClient.DataStream().ReadPackages();
  for (const TPackage& package : packages) {
    DownloadLog("Server -" + Num(package.typ) + "-> Client");
    if (package.typ == kPackagePartData) {
      ReceivePart(package);
    } else if (package.typ == kPackagePartNotFound) {
      // A missing part is no reason to mark the storage bad; another of its locates may still
      // deliver, so only this locate is given up.
      if (!FActive || !FWaiting) continue;
      FWaiting = false;
      NextLocate();
    }
  }
}

void TStorageDownloadClient::ReceivePart(const TPackage& package) {
  if (!FActive || !FWaiting || !CurrentLocateValid()) return;
  const auto header = ReadRecord<TDataTransfer>(package.obj);
  if (!header) return;
  const auto data = std::span<const uint8_t>(package.obj).subspan(sizeof(TDataTransfer));
  DownloadLog("Receive File Data (FileID=" + Num(header->IDFile) +
              " PartID=" + Num(header->IDPart) + ")");
  FWaiting = false;
  const queries::TLocate& locate = FFile.Locates[static_cast<size_t>(LocateIndex)];
  // Only the part asked for, at most one block long, may be written: anything else from this
  // storage counts as a failure of the storage.
  if (header->IDFile != FFile.FileID || header->IDPart != locate.BlockIndex ||
      static_cast<int64_t>(data.size()) > FFile.BlockSize) {
    DownloadLog("Wrong answer from Storage=" + Num(locate.StorageID));
    MarkBad();
    NextLocate();
    return;
  }
  try {
    DownloadLog("Write File Data");
    TFileDescriptor fd(::open(DestinationFile.c_str(), O_WRONLY | O_CLOEXEC));
    if (!fd.Valid()) throw EInOutError("Cannot open file", DestinationFile, errno);
    // With a block size of 1024, part 3 starts at byte 3072. Blocks may arrive in any order, as
    // each is written at its own offset.
    const int64_t offset = FFile.BlockSize * header->IDPart;
    const TIoResult written = WriteAllAt(fd.Get(), data.data(), data.size(), offset);
    // A short write without an error code is reported as a full disk.
    if (written.Done < data.size())
      throw EInOutError("Cannot write file", DestinationFile,
                        written.Error != 0 ? written.Error : ENOSPC);
    // A last block sent at full length would make the file too long. With 2500 bytes and blocks of
    // 1024, part 2 may reach 3072 and is cut back to 2500, as the hash would not match otherwise.
    struct stat st {};
    if (::fstat(fd.Get(), &st) == 0 && st.st_size > FFile.FileSize)
      if (::ftruncate(fd.Get(), FFile.FileSize) != 0)
        throw EInOutError("Cannot write file", DestinationFile, errno);
    DownloadLog("Writed Data");
  } catch (...) {
    // A local write error would come back with any storage, so the download is given up instead of
    // trying the next locate.
    FClient.Disconnect();
    FActive = false;
    Abandon();
    throw;
  }
  // Set only after the write succeeded, so a flagged block is known to have been written.
  BlocksDownloaded[static_cast<size_t>(header->IDPart)] = true;
  const auto written = std::count(BlocksDownloaded.begin(), BlocksDownloaded.end(), true);
  Events.DoProcessDownloadFile(FFile.FileID, static_cast<int64_t>(BlocksDownloaded.size()),
                               static_cast<int64_t>(written));
  NextLocate();
}

// Marks the endpoint along with the storage, so other storages reached at the same address are
// skipped too.
void TStorageDownloadClient::MarkBad() {
  if (!CurrentLocateValid()) return;
  const queries::TLocate& locate = FFile.Locates[static_cast<size_t>(LocateIndex)];
  BadStorages.push_back(locate.StorageID);
  DownloadLog("Add to BadStorages: " + Num(locate.StorageID));
  if (!locate.EndPoint.empty()) {
    BadEndPoints.push_back(locate.EndPoint);
    DownloadLog("Add to BadEndPoint: " + locate.EndPoint);
  }
}

void TStorageDownloadClient::Closed() {
  DownloadLog("Client Closed");
  FConnecting = false;
  if (!FActive) return;
  // A storage that keeps closing while a request waits is dropped instead of reconnected to
  // without end.
  if (FWaiting && ++FCloses > FSettings.ClientCloseRetries) {
    FWaiting = false;
    MarkBad();
    NextLocate();
    return;
  }
  FWaiting = false;
  // Keeps the index, so the same block is asked for again over a new connection.
  ConnectLocate();
}

void TStorageDownloadClient::Failed() {
  FConnecting = false;
  if (!FActive) return;
  // The failure belongs to a connection from before this download, so no locate is blamed and the
  // search simply starts.
  if (LocateIndex == -1) {
    NextLocate();
    return;
  }
  // The connection survived the error, so the storage is kept and a waiting request stays open.
  if (FClient.Connected()) return;
  FWaiting = false;
  MarkBad();
  NextLocate();
}

}  // namespace norvex
