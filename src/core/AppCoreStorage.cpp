// The user's storage node, file downloads into the download and cache folders, symbol images and
// the storage's progress reports on their way to the screens.
#include <algorithm>
#include <filesystem>
#include <string>

#include "app/AppRefs.h"
#include "app/TransactionCore.h"
#include "contracts/ServicePrices.h"
#include "core/AppCore.h"
#include "core/CoreTexts.h"
#include "crypto/HashValues.h"
#include "crypto/RandomString.h"
#include "lib/Folder.h"
#include "lib/Types.h"
#include "net/MainThread.h"
#include "queries/QueriesCore.h"
#include "storage/StorageCore.h"
#include "text/SizeText.h"
#include "text/TextTable.h"

namespace norvex {

namespace {

// ChangeStorage flags.
constexpr int32_t kStorageResize = -1;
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

constexpr int64_t kMinStorageKb = 102400;
// What the data volume keeps free beside a storage.
constexpr int64_t kReserveKb = 102400;
constexpr int64_t kMaxUploadKb = 51200;
constexpr std::size_t kMaxFilesPerAccount = 20;
// The upload's price row of the storage price table.
constexpr uint8_t kUploadPayCategory = 1;

void RequireSize(int64_t SizeKb, int64_t Lower, int64_t Upper) {
  Require(Lower <= SizeKb && SizeKb <= Upper,
          "wrong size " + FormatSizeKB(Lower) + ".." + FormatSizeKB(Upper));
}

// Blanks and control characters off both ends.
std::string Trim(const std::string& Text) {
  std::size_t begin = 0, end = Text.size();
  while (begin < end && static_cast<unsigned char>(Text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(Text[end - 1]) <= ' ') --end;
  return Text.substr(begin, end - begin);
}

// The name a file is stored under: the one given, else the local one; a name without an
// extension takes the local file's.
std::string StoredFileName(const std::string& FileName, const std::string& LocalFileName) {
  const std::string trimmed = Trim(FileName);
  const std::filesystem::path local(LocalFileName);
  if (trimmed.empty()) return local.filename().string();
  if (std::filesystem::path(trimmed).has_extension()) return trimmed;
  return trimmed + local.extension().string();
}

}  // namespace

void TAppCore::DoAddStorage(const std::string& Name, int64_t SizeKb) {
  RequireStarted();
  RequireSize(SizeKb, kMinStorageKb, GetFreeSpace() - kReserveKb);
  std::string endpoint = FNetExchange ? FNetExchange->GetExternalAddress() : std::string();
  // Without an address others can reach, the storage works as a gray one. Others reach it on the
  // port its white node listens on.
  if (!endpoint.empty()) endpoint += ":" + std::to_string(FSettings.Storage.WhitePort);
  SendTransaction(FTransactionCore->GetRequestAddStorage(
      SignedInID(), FStorageCore->StorageIdentity(), Name, endpoint, SizeKb));
  FStorageCore->StorageCreating();
}

void TAppCore::DoChangeStorage(int64_t SizeKb) {
  RequireStarted();
  const queries::TStorage storage =
      FQueriesCore->Storage().GetStorage(FStorageCore->StorageIdentity());
  RequireSize(SizeKb, std::max(storage.UsedKb, kMinStorageKb),
              storage.SizeKb + GetFreeSpace() - kReserveKb);
  SendTransaction(FTransactionCore->GetRequestChangeStorage(
      SignedInID(), FStorageCore->StorageIdentity(), SizeKb, kStorageResize));
}

void TAppCore::DoAddFile(const std::string& LocalFileName, const std::string& FileName,
                         const std::string& Description, const std::string& Password,
                         queries::TFileCategory Category, std::string& Identity) {
  RequireStarted();
  Require(
      FQueriesCore->Storage().GetFiles(SignedInID()).size() < kMaxFilesPerAccount,
      Format("limit on the number of uploaded files (%d)", static_cast<int>(kMaxFilesPerAccount)));
  std::error_code error;
  const auto size = static_cast<int64_t>(std::filesystem::file_size(LocalFileName, error));
  if (error) throw EInOutError(error.message(), LocalFileName, error.value());
  const int64_t sizeKb = size > 0 ? std::max<int64_t>(size / 1024, 1) : 0;
  Identity = RandomString(32);
  Require(sizeKb <= kMaxUploadKb,
          Format("too big file: %s (limit %s)", FormatSizeKB(sizeKb).c_str(),
                 FormatSizeKB(kMaxUploadKb).c_str()));
  const long double price = GetStoragePrice(size, kUploadPayCategory);
  const std::string currency = GetStoragePriceCurrency(kUploadPayCategory);
  const std::string text =
      GetText(texts::kYouWillBeCharged) + " " + FormatAmount(currency, true, price);
  UI->ShowMessageOKCancel(
      text,
      [this, LocalFileName, FileName, Description, Password, Category, size, Identity, price,
       currency](bool OK) {
        if (!OK) return;
        UI->WaitLock();
        PostToCore([=, this] {
          CheckBalance(currency, price);
          const std::string stored = StoredFileName(FileName, LocalFileName);
          FStorageCore->AddFile(Identity, LocalFileName, Password);
          SendTransaction(FTransactionCore->GetRequestAddFile(
              SignedInID(), Identity, stored, Description, size,
              TFileHash::Create(LocalFileName).ToString(), static_cast<uint8_t>(Category)));
          UI->DoAddUploadFile(Identity);
        });
      },
      price == 0);
}

void TAppCore::DoEnableStorage(bool Enabled) {
  RequireStarted();
  SendTransaction(FTransactionCore->GetRequestChangeStorage(
      static_cast<int32_t>(GetAccountID()), FStorageCore->StorageIdentity(), 0,
      Enabled ? kStorageEnable : kStorageDisable));
}

void TAppCore::DoDeleteStorage() {
  RequireStarted();
  UI->ShowMessageOKCancel(
      GetText(texts::kRemoveStorage),
      [this](bool OK) {
        if (!OK) return;
        PostToCore([this] {
          SendTransaction(FTransactionCore->GetRequestChangeStorage(
              static_cast<int32_t>(GetAccountID()), FStorageCore->StorageIdentity(), 0,
              kStorageDelete));
        });
      },
      false);
}

void TAppCore::DoAddNote(const std::string& Note, const std::string& Hashtags, int32_t Flags) {
  RequireStarted();
  SendTransaction(FTransactionCore->GetRequestAddNote(static_cast<int32_t>(GetAccountID()), Note,
                                                      Hashtags, Flags));
}

void TAppCore::ShowStorageFile(int32_t FileID) {
  RequireStarted();
  queries::TFileItem item = FQueriesCore->Storage().GetFileItem(FileID);
  // The stored name is the uploader's text: only its last component may name a local file.
  item.LocalFilePath = VerifiedPath(
      TFolder::Combine(FStorageCore->GetDownloadPath(), TFolder::GetValidFileName(item.FileName)),
      item.FileHash);
  UI->ShowStorageFile(item);
}

// Only the owner's own files: the password alone must not open another account's upload.
void TAppCore::DownloadFile(int64_t FileID, const std::string& Password) {
  RequireStarted();
  CheckLoggedIn();
  const queries::TFileItem item = FQueriesCore->Storage().GetFileItem(static_cast<int32_t>(FileID));
  Require(item.OwnerID == GetAccountID(), "forbidden file");
  FStorageCore->Download(FileID, Password);
}

void TAppCore::DownloadCache(int64_t FileID, const std::string& Password) {
  RequireStarted();
  FStorageCore->DownloadCache(FileID, Password);
}

void TAppCore::DownloadSymbolImage(const std::string& Symbol, int64_t ImageID) {
  RequireStarted();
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
  RequireStarted();
  return TFolder::Combine(FStorageCore->GetCachePath(), std::to_string(FileID));
}

bool TAppCore::IsDownloadingCache(int64_t FileID) {
  RequireStarted();
  return FStorageCore->IsDownloadingCache(FileID);
}

void TAppCore::CancelDownload(int64_t FileID) {
  if (!Started()) return;
  FStorageCore->CancelDownload(FileID);
}

// The storage's reports below may still be served while the core stops (a wait of a stopping
// service runs queued calls): by then the screens and the forge they would reach are gone.
void TAppCore::DoBeginDownloadFile(int64_t FileID) {
  if (!Started()) return;
  if (Stopping()) return;
  UI->DoBeginDownloadFile(FileID);
}

void TAppCore::DoProcessDownloadFile(int64_t FileID, int64_t Size, int64_t Position) {
  if (!Started()) return;
  if (Stopping()) return;
  UI->DoProcessDownloadFile(FileID, Size, Position);
}

// A symbol image whose hash does not match arrives with an empty path.
void TAppCore::DoEndDownloadFile(int64_t FileID, const std::string& LocalFileName) {
  if (!Started()) return;
  if (FileID == 0 || Stopping()) return;
  queries::TFileItem item = FQueriesCore->Storage().GetFileItem(static_cast<int32_t>(FileID));
  const std::string verified = VerifiedPath(LocalFileName, item.FileHash);
  if (!verified.empty()) item.LocalFilePath = verified;
  UI->DoEndDownloadFile(item);
  for (std::size_t i = 0; i < MapFiles.size(); ++i)
    if (MapFiles[i] == FileID) UI->DoEndDownloadSymbolImage(MapSymbols[i], item.LocalFilePath);
}

// An NFT forge waits until each of its files has a file ID; one upload may serve several.
void TAppCore::DoUploadFileIdentity(const std::string& FileIdentity, int64_t FileID) {
  if (!Started()) return;
  if (Stopping()) return;
  UI->DoUploadFileIdentity(FileIdentity, FileID);
  if (FNftDataIdentity.empty() && FNftPromoIdentity.empty() && FNftCoverIdentity.empty()) return;
  const std::pair<std::string*, int64_t*> files[] = {{&FNftDataIdentity, &FNftDataFileID},
                                                     {&FNftPromoIdentity, &FNftPromoFileID},
                                                     {&FNftCoverIdentity, &FNftCoverFileID}};
  for (const auto& [identity, fileID] : files) {
    if (identity->empty() || *identity != FileIdentity) continue;
    *fileID = FileID;
    CopyUploadToCache(FileID);
    identity->clear();
  }
  if (FNftDataIdentity.empty() && FNftPromoIdentity.empty() && FNftCoverIdentity.empty() &&
      FNftForgeAfterUploadedProc) {
    auto proc = std::move(FNftForgeAfterUploadedProc);
    FNftForgeAfterUploadedProc = nullptr;
    proc();
  }
}

void TAppCore::DoBeginUploadFile(int64_t FileID) {
  if (!Started()) return;
  if (Stopping()) return;
  UI->DoBeginUploadFile(FileID);
}

void TAppCore::DoProcessUploadFile(int64_t FileID, int64_t Size, int64_t Position) {
  if (!Started()) return;
  if (Stopping()) return;
  UI->DoProcessUploadFile(FileID, Size, Position);
}

void TAppCore::DoEndUploadFile(int64_t FileID, bool Success) {
  if (!Started()) return;
  if (Stopping()) return;
  UI->DoEndUploadFile(FileID, Success);
  UI->WaitUnlock();
}

}  // namespace norvex
