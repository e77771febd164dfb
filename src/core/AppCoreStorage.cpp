// The user's storage node, file downloads into the download and cache folders, symbol images and
// the storage's progress reports on their way to the screens.
#include <filesystem>
#include <string>

#include "app/AppRefs.h"
#include "app/TransactionCore.h"
#include "core/AppCore.h"
#include "core/CoreTexts.h"
#include "crypto/HashValues.h"
#include "lib/Folder.h"
#include "lib/Types.h"
#include "net/MainThread.h"
#include "queries/QueriesCore.h"
#include "storage/StorageCore.h"

namespace norvex {

namespace {

// ChangeStorage flags.
constexpr int32_t kStorageEnable = 0;
constexpr int32_t kStorageDisable = 1;
constexpr int32_t kStorageDelete = 2;

// The file's own path when it exists and its content still has the ledger's hash; else empty.
std::string VerifiedPath(const std::string& Path, const std::string& HexHash) {
  std::error_code error;
  if (Path.empty() || !std::filesystem::is_regular_file(Path, error)) return {};
  try {
    return TFileHash::Create(Path) == TFileHash::FromHex(HexHash) ? Path : std::string();
  } catch (const EInOutError&) {
    return {};
  }
}

}  // namespace

void TAppCore::DoEnableStorage(bool Enabled) {
  SendTransaction(FTransactionCore->GetRequestChangeStorage(
      static_cast<int32_t>(GetAccountID()), FStorageCore->StorageIdentity(), 0,
      Enabled ? kStorageEnable : kStorageDisable));
}

void TAppCore::DoDeleteStorage() {
  UI->ShowMessageOKCancel(
      texts::kRemoveStorage,
      [this](bool OK) {
        if (!OK) return;
        PostToMain([this] {
          SendTransaction(FTransactionCore->GetRequestChangeStorage(
              static_cast<int32_t>(GetAccountID()), FStorageCore->StorageIdentity(), 0,
              kStorageDelete));
        });
      },
      false);
}

void TAppCore::DoAddNote(const std::string& Note, const std::string& Hashtags, int32_t Flags) {
  SendTransaction(FTransactionCore->GetRequestAddNote(static_cast<int32_t>(GetAccountID()), Note,
                                                      Hashtags, Flags));
}

void TAppCore::ShowStorageFile(int32_t FileID) {
  queries::TFileItem item = FQueriesCore->Storage().GetFileItem(FileID);
  item.LocalFilePath =
      VerifiedPath(TFolder::Combine(FStorageCore->GetDownloadPath(), item.FileName), item.FileHash);
  UI->ShowStorageFile(item);
}

// Only the owner's own files: the password alone must not open another account's upload.
void TAppCore::DownloadFile(int64_t FileID, const std::string& Password) {
  CheckLoggedIn();
  const queries::TFileItem item = FQueriesCore->Storage().GetFileItem(static_cast<int32_t>(FileID));
  Require(item.OwnerID == GetAccountID(), "forbidden file");
  FStorageCore->Download(FileID, Password);
}

void TAppCore::DownloadCache(int64_t FileID, const std::string& Password) {
  FStorageCore->DownloadCache(FileID, Password);
}

void TAppCore::DownloadSymbolImage(const std::string& Symbol, int64_t ImageID) {
  if (ImageID == 0) ImageID = FQueriesCore->Tokens().GetBySymbol(Symbol).ImageID;
  bool found = false;
  for (std::size_t i = 0; i < MapSymbols.size(); ++i) {
    if (MapSymbols[i] == Symbol) {
      MapFiles[i] = ImageID;
      found = true;
      break;
    }
  }
  if (!found) {
    MapSymbols.push_back(Symbol);
    MapFiles.push_back(ImageID);
  }
  if (ImageID != 0)
    DownloadCache(ImageID, {});
  else
    UI->DoEndDownloadSymbolImage(Symbol, {});
}

std::string TAppCore::GetCacheFileName(int64_t FileID) {
  return TFolder::Combine(FStorageCore->GetCachePath(), std::to_string(FileID));
}

bool TAppCore::IsDownloadingCache(int64_t FileID) {
  return FStorageCore->IsDownloadingCache(FileID);
}

void TAppCore::CancelDownload(int64_t FileID) {
  FStorageCore->CancelDownload(FileID);
}

void TAppCore::DoBeginDownloadFile(int64_t FileID) {
  UI->DoBeginDownloadFile(FileID);
}

void TAppCore::DoProcessDownloadFile(int64_t FileID, int64_t Size, int64_t Position) {
  UI->DoProcessDownloadFile(FileID, Size, Position);
}

// A symbol image whose hash does not match arrives with an empty path.
void TAppCore::DoEndDownloadFile(int64_t FileID, const std::string& LocalFileName) {
  if (FileID == 0) return;
  queries::TFileItem item = FQueriesCore->Storage().GetFileItem(static_cast<int32_t>(FileID));
  const std::string verified = VerifiedPath(LocalFileName, item.FileHash);
  if (!verified.empty()) item.LocalFilePath = verified;
  UI->DoEndDownloadFile(item);
  for (std::size_t i = 0; i < MapFiles.size(); ++i)
    if (MapFiles[i] == FileID) UI->DoEndDownloadSymbolImage(MapSymbols[i], item.LocalFilePath);
}

// The forge's own files are followed once the NFT service is composed.
void TAppCore::DoUploadFileIdentity(const std::string& FileIdentity, int64_t FileID) {
  UI->DoUploadFileIdentity(FileIdentity, FileID);
}

void TAppCore::DoBeginUploadFile(int64_t FileID) {
  UI->DoBeginUploadFile(FileID);
}

void TAppCore::DoProcessUploadFile(int64_t FileID, int64_t Size, int64_t Position) {
  UI->DoProcessUploadFile(FileID, Size, Position);
}

void TAppCore::DoEndUploadFile(int64_t FileID, bool Success) {
  UI->DoEndUploadFile(FileID, Success);
  UI->WaitUnlock();
}

}  // namespace norvex
