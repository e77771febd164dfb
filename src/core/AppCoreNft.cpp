// The NFT operations: the forge with its three files, minting, burning, sending and the market
// states, each a signed request of the signed-in account.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AppRefs.h"
#include "app/TransactionCore.h"
#include "contracts/ContractNftPayments.h"
#include "contracts/ServicePrices.h"
#include "core/AccountIDText.h"
#include "core/AppCore.h"
#include "core/CoreTexts.h"
#include "crypto/HashValues.h"
#include "crypto/RandomString.h"
#include "lib/Folder.h"
#include "lib/TextChecks.h"
#include "lib/Types.h"
#include "nft/NftCore.h"
#include "queries/QueriesAccount.h"
#include "queries/QueriesContracts.h"
#include "queries/QueriesCore.h"
#include "queries/QueriesStorage.h"
#include "storage/StorageCore.h"
#include "text/SizeText.h"
#include "text/TextTable.h"

namespace norvex {

namespace {

namespace fs = std::filesystem;

// The forge's whole charge is priced, checked against the balance and shown in this one token.
constexpr const char* kForgeSymbol = "KOB";
constexpr int32_t kActionNftGetAsset = 97;
// The storage price row the storage contract charges uploads at.
constexpr uint8_t kUploadPayCategory = 1;
// Category bytes of the forge's files, kept out of the storage screens' lists.
constexpr uint8_t kCategoryNftData = 10;
constexpr uint8_t kCategoryNftPromo = 11;
constexpr uint8_t kCategoryNftCover = 12;

// The creator's own share, as the forging screen states it ("max 10%"), and all shares together.
constexpr long double kMaxAuthorRoyalty = 10;
constexpr long double kMaxRoyalty = 50;
// These two limits are compared with std::string::size(), so they count bytes: a character stored
// as several bytes uses up several of them.
constexpr std::size_t kMaxPairsKeys = 100;
constexpr std::size_t kMaxKeyPairs = 150;
// The file limits are in KB of 1024 bytes: 102400 is 100 MB, 20480 is 20 MB and 5120 is 5 MB.
constexpr int64_t kMaxDataKb = 102400;
constexpr int64_t kMaxPromoKb = 20480;
constexpr int64_t kMaxCoverKb = 5120;

// Entries must be lower case and start with the dot, because DoNftForge compares them for equality
// with the lowered extension of the promo's name.
const char* const kPromoExtensions[] = {
    ".mp3",    ".wav",  ".mp4", ".webm", ".jpg", ".jpeg", ".png", ".webp", ".gif",
    ".doc",    ".docx", ".xls", ".xlsx", ".pdf", ".txt",  ".rar", ".zip",  ".tar",
    ".sketch", ".svg",  ".ai",  ".eps",  ".cdr", ".stl",  ".obj", ".stp",  ".step"};

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char can hold for bytes above 127.
std::string Lower(std::string Text) {
  for (char& c : Text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return Text;
}

std::string Upper(std::string Text) {
  for (char& c : Text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return Text;
}

// Gives the last extension with its dot, so "a.tar.gz" yields ".gz". A name without an extension
// yields empty text, which is not among the allowed promo types.
std::string Extension(const std::string& FileName) {
  return fs::path(FileName).extension().string();
}

// Byte size of a local file the forge uploads; Kind names it in the refusal.
int64_t LocalFileSize(const std::string& FileName, const char* Kind) {
  // The overloads that take an error code do not throw, so a missing file or a folder ends in the
  // readable refusal below and not in a filesystem exception.
  std::error_code error;
  const bool exists = fs::is_regular_file(FileName, error);
  Require(exists, GetText(texts::kFileNotFound) + "\r" + Kind + ": " + FileName);
  // The size can still fail after the check above, for example when the file is removed in
  // between, so the error is tested again before the value is used.
  const auto size = fs::file_size(FileName, error);
  if (error) throw EInOutError(error.message(), FileName, error.value());
  return static_cast<int64_t>(size);
}

// Compares whole KB, rounded down, but counts a non-empty file as at least 1 KB. With the cover
// limit of 5120, a file of 5243903 bytes gives 5120 and passes, while one byte more gives 5121 and
// is refused. Size 0 passes, which is what an omitted promo or cover has.
void RequireSizeKb(int64_t Size, int64_t LimitKb) {
  const int64_t sizeKb = Size > 0 ? std::max<int64_t>(Size / 1024, 1) : 0;
  Require(sizeKb <= LimitKb, Format("too big file: %s (limit %s)", FormatSizeKB(sizeKb).c_str(),
                                    FormatSizeKB(LimitKb).c_str()));
}

// What the procedures of one forge keep from its checks.
struct TNftForgeData {
  std::string Name, Description, ExtraURI, UnlockContent;
  bool UseUnlockContent = false, AvailableMarket = false, PromoIsFixed = false;
  long double AuthorRoyalty = 0;
  // Parallel lists: the royalty at an index belongs to the account at the same index, so they must
  // be filled together and in the same order.
  std::vector<int64_t> CoauthorsAccounts;
  std::vector<long double> CoauthorsRoyalty;
  uint64_t Supply = 0;
  std::string PairsKeys;
  // An ID of 0 means that the file is not stored yet, or, for the promo and the cover, that none
  // was chosen; the file name then tells which.
  int64_t DataFileID = 0, PromoFileID = 0, CoverFileID = 0;
  std::string DataFileName, PromoFileName, CoverFileName;
  int64_t DataSize = 0, PromoSize = 0, CoverSize = 0;
  // Worked out once in DoNftForge and compared with the balance each time the forge is confirmed,
  // so the user is held to the amount that was shown.
  long double Total = 0;
};

}  // namespace

// A queue change that comes before the start or during the stop is dropped without an error.
void TAppCore::DoChangeUploadFiles(const std::vector<int64_t>& Queue) {
  if (!Started()) return;
  if (Stopping()) return;
  FNftCore->DoChangeUploadFiles(Queue);
}

TNftCreated TAppCore::GetNftCreated(int64_t NftID) {
  RequireStarted();
  return FNftCore->GetNftCreated(NftID);
}

TNftItem TAppCore::GetNftItem(int64_t ItemID) {
  RequireStarted();
  return FNftCore->GetNftItem(ItemID);
}

// Only marketplaces have NFT changes to receive.
void TAppCore::SetNftWebhook(const std::string& Url) {
  RequireStarted();
  CheckLoggedIn();
  // The result is not used: the call stands here for its check, so it has to stay ahead of
  // SetWebhook.
  FQueriesCore->Contracts().GetMarketContract(GetAccountID(), true);
  FNftCore->SetWebhook(Url);
}

// Runs in three stages. This call checks the input, prices it and shows the confirmation, but
// sends nothing. FNftForgeConfirmationProc then checks the funds and starts the uploads.
// FNftForgeAfterUploadedProc finally sends the forge request, which needs the file IDs. The first
// stage throws on bad input before any procedure is replaced, so a refused forge leaves the
// previous state as it was.
void TAppCore::DoNftForge(const std::string& Name, const std::string& Description,
                          const std::string& ExtraURI, const std::string& UnlockContent,
                          bool UseUnlockContent, bool AvailableMarket, bool PromoIsFixed,
                          long double AuthorRoyalty, const TCoautors& Coauthors, uint64_t Supply,
                          const std::string& PairsKeys, int64_t DataFileID,
                          const std::string& DataFileName, int64_t PromoFileID,
                          const std::string& PromoFileName, int64_t CoverFileID,
                          const std::string& CoverFileName) {
  RequireStarted();
  CheckLoggedIn();
  Require(DataFileID != 0 || !DataFileName.empty(), GetText(texts::kTokenFileMustBeDefined));
  Require(!Name.empty(), GetText(texts::kTitleMustBeNotEmpty));
  // Both ends are allowed, and a NaN fails the comparisons and is refused as well.
  Require(AuthorRoyalty >= 0 && AuthorRoyalty <= kMaxAuthorRoyalty, GetText(texts::kWrongRoyalty));
  Require(Supply != 0, GetText(texts::kWrongSupply));
  Require(PairsKeys.size() <= kMaxPairsKeys, "too long parameters names");
  Require(ExtraURI.empty() || IsValidURI(ExtraURI), GetText(texts::kInvalidURI));

  // Shared by the two procedures below, which outlive this call and its reference parameters.
  auto forge = std::make_shared<TNftForgeData>();
  long double royalties = 0;
  for (const TCoautor& coauthor : Coauthors) {
    int64_t account = 0;
    // The address may be an account ID in text form or a name for the ledger to look up; 0
    // afterwards means that neither way found an account.
    if (!ParseAccountID(coauthor.Address, account))
      account = FQueriesCore->Account().GetByAddress(coauthor.Address);
    Require(account != 0, "wrong coauthor account");
    // A zero share is refused too, so a coauthor on the list has a real part in the royalties.
    Require(coauthor.Royalty > 0, "wrong coauthor royalty");
    forge->CoauthorsAccounts.push_back(account);
    forge->CoauthorsRoyalty.push_back(coauthor.Royalty);
    royalties += coauthor.Royalty;
  }
  // Coauthors have no limit of their own, just this common one. An author's 10 with shares of 25
  // and 15 makes exactly 50 and passes; a share of 15.5 in place of 15 is refused.
  Require(AuthorRoyalty + royalties >= 0 && AuthorRoyalty + royalties <= kMaxRoyalty,
          GetText(texts::kWrongRoyalty));

  if (DataFileID != 0) {
    // For a stored file the size and the owner come from the ledger's record, not from the caller.
    const queries::TFileItem item =
        FQueriesCore->Storage().GetFileItem(static_cast<int32_t>(DataFileID));
    Require(item.OwnerID == GetAccountID(), "file not owned");
    // Asked before pricing, so a data file that cannot be used again is refused before the user is
    // shown a confirmation.
    const TBoolean unused = FQueriesCore->Nft().CheckAlreadyUsedDataFile(DataFileID);
    Require(unused.Valid, unused.ErrorMessage, unused.ErrorCode);
    forge->DataSize = item.FileSize;
  } else {
    forge->DataSize = LocalFileSize(DataFileName, "data");
  }
  RequireSizeKb(forge->DataSize, kMaxDataKb);

  if (!PromoFileName.empty()) {
    // Lowering the extension lets "Clip.MP4" pass as ".mp4".
    const std::string extension = Lower(Extension(PromoFileName));
    Require(std::any_of(std::begin(kPromoExtensions), std::end(kPromoExtensions),
                        [&](const char* allowed) { return extension == allowed; }),
            "forbidden promofile type");
  }
  // The size is measured when the promo needs an upload of its own. When it is the same file that
  // is being uploaded as data, the size stays 0 and the file is not charged a second time; the
  // cover below follows the same rule.
  if (PromoFileID == 0 && !PromoFileName.empty() && PromoFileName != DataFileName)
    forge->PromoSize = LocalFileSize(PromoFileName, "promo");
  RequireSizeKb(forge->PromoSize, kMaxPromoKb);
  if (CoverFileID == 0 && !CoverFileName.empty() && CoverFileName != DataFileName)
    forge->CoverSize = LocalFileSize(CoverFileName, "cover");
  RequireSizeKb(forge->CoverSize, kMaxCoverKb);

  const long double dataPrice = GetStoragePrice(forge->DataSize, kUploadPayCategory);
  const long double promoPrice = GetStoragePrice(forge->PromoSize, kUploadPayCategory);
  const long double coverPrice = GetStoragePrice(forge->CoverSize, kUploadPayCategory);
  const long double forgeFee = GetNftForgeFee(Supply);
  // A second charge for the data file, by its size in MB, on top of its storage price. The promo
  // and the cover pay the storage price alone.
  const long double dataCharge = BytesToMB(forge->DataSize);
  forge->Total = dataCharge + promoPrice + dataPrice + coverPrice + forgeFee;

  forge->Name = Name;
  forge->Description = Description;
  forge->ExtraURI = ExtraURI;
  forge->UnlockContent = UnlockContent;
  forge->UseUnlockContent = UseUnlockContent;
  forge->AvailableMarket = AvailableMarket;
  forge->PromoIsFixed = PromoIsFixed;
  forge->AuthorRoyalty = AuthorRoyalty;
  forge->Supply = Supply;
  forge->PairsKeys = PairsKeys;
  forge->DataFileID = DataFileID;
  forge->PromoFileID = PromoFileID;
  forge->CoverFileID = CoverFileID;
  forge->DataFileName = DataFileName;
  forge->PromoFileName = PromoFileName;
  forge->CoverFileName = CoverFileName;

  FNftForgeConfirmationProc = [this, forge] {
    // The balance is read at confirmation, since it can change while the screen is open. If it is
    // short, the procedure stays set and the user is offered to get the asset, so the same forge
    // can be confirmed again without new input.
    if (GetBalance(kForgeSymbol, true) < forge->Total) {
      FNftFeeSymbol = kForgeSymbol;
      FNftCommissionTotal = forge->Total;
      UI->ShowNftGetAssetConfirmation(kForgeSymbol, forge->Total, kActionNftGetAsset);
      return;
    }
    UI->ShowNftForging();
    // Cleared after the funds check and before the first transaction, so a repeated confirmation
    // finds nothing to run and cannot upload or forge twice.
    FNftForgeConfirmationProc = nullptr;  // the caller holds its own copy while this runs
    // The forge request reads these members, not the copies in forge, so an ID filled in after an
    // upload is the one that gets sent.
    FNftDataFileID = forge->DataFileID;
    FNftPromoFileID = forge->PromoFileID;
    FNftCoverFileID = forge->CoverFileID;
    // An empty identity means that no upload is awaited for that file. One left from an earlier
    // forge would make the test at the end wait for an upload that this forge did not start.
    FNftDataIdentity.clear();
    FNftPromoIdentity.clear();
    FNftCoverIdentity.clear();
    // Dropped before the new uploads begin, so the follow-up of an earlier forge cannot run with
    // the IDs just reset.
    FNftForgeAfterUploadedProc = nullptr;
    const int32_t account = SignedInID();

    const auto upload = [&](const std::string& LocalFileName, const std::string& StoredName,
                            int64_t Size, uint8_t Category) {
      // The same random identity goes to the local storage and into the signed request, which ties
      // the local file to its ledger entry. The file is registered locally before the request goes
      // out.
      const std::string identity = RandomString(32);
      FStorageCore->AddFile(identity, LocalFileName, {});
      SendTransaction(FTransactionCore->GetRequestAddFile(
          account, identity, StoredName, {}, Size, TFileHash::Create(LocalFileName).ToString(),
          Category));
      return identity;
    };
    // The promo and the cover may be the data file itself: one upload serves them all.
    const auto companion = [&](int64_t FileID, const std::string& FileName, const char* Stored,
                               int64_t Size, uint8_t Category, std::string& Identity) {
      if (FileID != 0 || FileName.empty()) return;
      // Depends on the data file having been handled first, since its identity is what gets reused
      // here.
      if (FileName == forge->DataFileName && !FNftDataIdentity.empty()) {
        Identity = FNftDataIdentity;
        return;
      }
      // Stored under a fixed name with the local extension, so a cover "Photo.PNG" becomes
      // "nft-cover.PNG" and the user's own file name is not published.
      Identity = upload(FileName, Stored + Extension(FileName), Size, Category);
    };

    // Must come before the companion calls, which look at FNftDataIdentity to reuse this upload.
    if (forge->DataFileID == 0)
      FNftDataIdentity = upload(forge->DataFileName, fs::path(forge->DataFileName).filename(),
                                forge->DataSize, kCategoryNftData);
    companion(forge->PromoFileID, forge->PromoFileName, "nft-promo", forge->PromoSize,
              kCategoryNftPromo, FNftPromoIdentity);
    companion(forge->CoverFileID, forge->CoverFileName, "nft-cover", forge->CoverSize,
              kCategoryNftCover, FNftCoverIdentity);

    FNftForgeAfterUploadedProc = [this, forge] {
      // The signer is read when the request is sent, which may be long after the confirmation if
      // files had to be uploaded.
      const int32_t signer = SignedInID();
      SendTransaction(FTransactionCore->GetRequestNftForge(
          signer, forge->Name, forge->Description, forge->ExtraURI, forge->UnlockContent,
          forge->UseUnlockContent, forge->AvailableMarket, forge->PromoIsFixed,
          forge->AuthorRoyalty, forge->CoauthorsAccounts, forge->CoauthorsRoyalty, forge->Supply,
          forge->PairsKeys, FNftDataFileID, FNftPromoFileID, FNftCoverFileID));
      // The wait is keyed by the data file, because the NFT has no ID of its own at this point.
      FNftCore->SetWaitCreated(FNftDataFileID);
    };
    // Nothing was uploaded, so no finished upload will trigger the follow-up and it has to run
    // here. It is moved to a local and the member is set to null first, because a moved-from
    // std::function has an unspecified state and the member must not run a second time.
    if (FNftDataIdentity.empty() && FNftPromoIdentity.empty() && FNftCoverIdentity.empty()) {
      auto proc = std::move(FNftForgeAfterUploadedProc);
      FNftForgeAfterUploadedProc = nullptr;
      proc();
    }
  };
  // The screen shows the whole charge: the cover's storage is paid like the other files.
  UI->ShowNftForgeConfirmation(kForgeSymbol, forgeFee,
                               dataPrice + dataCharge + promoPrice + coverPrice, kActionNftForge);
}

// Sent at once, without a confirmation screen, unlike the forge itself.
void TAppCore::DoNftForgeItem(int64_t NftID, uint64_t Amount, const std::string& KeyPairs) {
  RequireStarted();
  CheckLoggedIn();
  Require(KeyPairs.size() <= kMaxKeyPairs, "too long parameters values");
  SendTransaction(FTransactionCore->GetRequestNftForgeItem(SignedInID(), NftID, Amount, KeyPairs));
  FNftCore->SetWaitCreatedItem(NftID);
}

void TAppCore::DoNftBurn(int64_t ItemID) {
  RequireStarted();
  CheckLoggedIn();
  // Burning waits for the user's confirmation. The sign-in is checked again inside, because the
  // account can be signed out between the question and the answer.
  FNftBurnConfirmationProc = [this, ItemID] {
    CheckLoggedIn();
    SendTransaction(
        FTransactionCore->GetRequestNftBurn(SignedInID(), static_cast<int32_t>(ItemID)));
  };
  UI->ShowNftBurnConfirmation(std::to_string(ItemID), kActionNftBurn);
}

void TAppCore::DoNftTransfer(int64_t ItemID, const std::string& Recipient) {
  RequireStarted();
  CheckLoggedIn();
  int64_t recipient = 0;
  if (!ParseAccountID(Recipient, recipient))
    recipient = FQueriesCore->Account().GetByAddress(Recipient);
  // An item sent to an account that does not exist is lost for good.
  const int64_t accounts = FQueriesCore->Ledger().GetAccountCount();
  // Account IDs run below the count and 0 is not a recipient: with 1000 accounts, 1 to 999 pass. A
  // failed lookup gives 0 and is refused here too.
  Require(recipient > 0 && recipient < accounts, "unknown account");
  SendTransaction(FTransactionCore->GetRequestNftTransfer(
      SignedInID(), static_cast<int32_t>(ItemID), static_cast<int32_t>(recipient)));
}

void TAppCore::DoNftAddBid(int64_t ItemID, int64_t Number, const std::string& Currency,
                           long double PriceMin, long double Bonus,
                           const std::string& AuctionPeriod, const std::string& Ref) {
  RequireStarted();
  CheckLoggedIn();
  const int64_t items = FQueriesCore->Ledger().GetNftItemCount();
  // Item IDs start at 0, unlike recipients: with 10 items, 0 to 9 pass.
  Require(ItemID >= 0 && ItemID < items, "nft not found");
  const std::string currency = Upper(Currency);
  Require(currency == "USDH" || currency == "PWZ", "invalid value 'currency'");
  SendTransaction(FTransactionCore->GetRequestNftAddBid(SignedInID(), ItemID, Number, Currency,
                                                        PriceMin, Bonus, AuctionPeriod, Ref));
}

// The common end of the five market state operations below. It checks the sign-in but not that the
// core is started, so a caller must do that first. Whether the item's present state allows the
// change is not tested here.
void TAppCore::SendNftState(int64_t ItemID, uint8_t StateCode) {
  CheckLoggedIn();
  SendTransaction(FTransactionCore->GetRequestNftSetState(SignedInID(), ItemID, StateCode));
}

void TAppCore::DoNftSetAvailable(int64_t ItemID, bool Available) {
  RequireStarted();
  // Withdrawing an item is a signed request as well, carrying the NONE state.
  SendNftState(ItemID,
               Available ? queries::CONDITION_CODE_AVAILABLE : queries::CONDITION_CODE_NONE);
}

void TAppCore::DoNftApprove(int64_t ItemID) {
  RequireStarted();
  SendNftState(ItemID, queries::CONDITION_CODE_APPROVED);
}

void TAppCore::DoNftReject(int64_t ItemID) {
  RequireStarted();
  SendNftState(ItemID, queries::CONDITION_CODE_REJECTED);
}

void TAppCore::DoNftSetSale(int64_t ItemID) {
  RequireStarted();
  SendNftState(ItemID, queries::CONDITION_CODE_SALE);
}

void TAppCore::DoNftCancel(int64_t ItemID) {
  RequireStarted();
  SendNftState(ItemID, queries::CONDITION_CODE_CANCELLED);
}

void TAppCore::DoNftBuy(int32_t Invoice, int64_t ItemID, const std::string& AddressTo,
                        int64_t AccountTo, const std::string& AddressOwner, int64_t AccountOwner,
                        const std::string& Currency, long double Amount) {
  RequireStarted();
  CheckLoggedIn();
  // The receiver and the owner are both passed as an address and an account ID, exactly as given
  // by the caller.
  SendTransaction(FTransactionCore->GetRequestNftBuy(SignedInID(), Invoice, ItemID, AddressTo,
                                                     AccountTo, AddressOwner, AccountOwner,
                                                     Currency, Amount));
}

void TAppCore::DoNftAddPayment(int32_t Invoice, int64_t ItemID, const std::string& AddressTo,
                               int64_t AccountTo, const std::string& Currency, long double Amount) {
  RequireStarted();
  CheckLoggedIn();
  SendTransaction(FTransactionCore->GetRequestNftAddPayment(
      SignedInID(), Invoice, ItemID, AddressTo, AccountTo, Currency, Amount));
}

// Named by the file ID only, so nothing from the ledger becomes part of the path; never
// overwrites.
void TAppCore::CopyUploadToCache(int64_t FileID) {
  const std::string name = std::to_string(FileID);
  const std::string source = TFolder::Combine(FStorageCore->GetUploadPath(), name);
  const std::string cache = FStorageCore->GetCachePath();
  const std::string target = TFolder::Combine(cache, name);
  std::error_code error;
  // A failed query counts as false through the error code, so a missing upload or cache folder
  // ends the copy quietly. The cache folder is not created here.
  if (!fs::exists(source, error) || !fs::is_directory(cache, error) || fs::exists(target, error))
    return;
  // With the option none an existing target is an error and not replaced, which holds even if it
  // appeared after the check above. The error is ignored, so the caller does not learn whether a
  // copy was made.
  fs::copy_file(source, target, fs::copy_options::none, error);
}

}  // namespace norvex
