// What the screens read from the core, the two funds checks every paying operation makes, and the
// account key's export, import and signatures.
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/AccountsCore.h"
#include "app/AppRefs.h"
#include "app/BalancesCore.h"
#include "app/ImportTokenCore.h"
#include "app/StakingCore.h"
#include "app/TransactionCore.h"
#include "core/AccountIDText.h"
#include "core/AppCore.h"
#include "core/CoreTexts.h"
#include "crypto/HashValues.h"
#include "crypto/PasswordCipher.h"
#include "crypto/Rsa.h"
#include "lib/Encodings.h"
#include "lib/Folder.h"
#include "lib/Lookup.h"
#include "lib/NumberFormat.h"
#include "lib/Types.h"
#include "queries/QueriesAccount.h"
#include "queries/QueriesCore.h"
#include "queries/QueriesStorage.h"
#include "queries/QueriesTokens.h"
#include "storage/StorageCore.h"
#include "text/TextTable.h"

namespace norvex {

namespace {

// A key file is a few kilobytes; anything far larger is not one and is not read whole.
constexpr std::uintmax_t kMaxKeyFileSize = 1 << 20;

// Uses the token's own decimals if the record is really the one asked for. A lookup that returns a
// record with another symbol falls back to 10 decimals, while the text still ends in that record's
// display symbol.
std::string AmountText(const queries::TIco& Ico, const std::string& Symbol, bool WithSymbol,
                       long double Amount) {
  const uint8_t decimals = Ico.Symbol == Symbol ? Ico.Decimals : 10;
  std::string text = FloatToStrDigitsLocal(Amount, decimals);
  if (WithSymbol) text += " " + Ico.DisplaySymbol;
  return text;
}

// A short name equal to the symbol tells the user nothing new, so the full name is taken then.
std::string DisplayName(const queries::TIco& Ico) {
  return Ico.ShortName != Ico.Symbol ? Ico.ShortName : Ico.Name;
}

}  // namespace

// The user's own program folder: a program there runs without anyone's rights but the user's.
std::string TAppCore::GetInstallPath() {
  return TFolder::GetProgramsPath();
}

// Joins the base address, the network's part and Path without adding a slash, so Path must bring
// its own: on testnet "/tx/5" becomes the base followed by "/stage/tx/5". A network outside the
// table gives empty text, which callers must expect.
std::string TAppCore::GetExplorerURL(const std::string& Path) {
  static constexpr std::array<std::pair<const char*, const char*>, 3> kPaths{{
      {"devnet", "/dev"},
      {"testnet", "/stage"},
      {"mainnet", "/main"},
  }};
  for (const auto& [network, path] : kPaths)
    if (FNetwork == network) return FSettings.ExplorerURL + path + Path;
  return {};
}

int64_t TAppCore::GetFreeSpace() {
  RequireStarted();
  return FSettings.FreeSpaceKb(FDataPath);
}

// Lists the two fixed networks first, then the other folders found in the data path, by name.
TStringArray TAppCore::GetNetworks() {
  TStringArray networks{"testnet", "mainnet"};
  std::vector<std::string> others;
  std::error_code error;
  // With the error code a data folder that cannot be opened gives an empty listing, and the two
  // fixed networks are still returned.
  for (const auto& entry : std::filesystem::directory_iterator(FDataPath, error)) {
    if (!entry.is_directory(error)) continue;
    const std::string name = entry.path().filename().string();
    // The case is ignored, so a folder "MainNet" does not list that network twice. A devnet folder
    // is left out altogether.
    if (SameTextAscii(name, "testnet") || SameTextAscii(name, "mainnet") ||
        SameTextAscii(name, "devnet"))
      continue;
    others.push_back(name);
  }
  // The folder listing has no order of its own here; sorted, the list is the same every time.
  std::sort(others.begin(), others.end());
  networks.insert(networks.end(), others.begin(), others.end());
  return networks;
}

// Reads the balances reported to the light node or those kept by the full node's balances core. A
// symbol that is in neither list counts as 0, so callers cannot tell a missing token from an empty
// one.
long double TAppCore::GetBalance(const std::string& Symbol, bool Available) {
  RequireStarted();
  const TBalances& balances = FNodeMode ? FBalances : FBalancesCore->Balances;
  for (const TBalance& balance : balances)
    if (SameTextAscii(balance.Symbol, Symbol))
      return Available ? balance.AvailableAmount : balance.Amount;
  return 0;
}

void TAppCore::CheckBalance(const std::string& Symbol, long double Amount) {
  RequireStarted();
  // Without this a negative amount would pass the comparison with the balance; a NaN is refused
  // here too.
  Require(Amount >= 0, "invalid amount");
  if (FNodeMode) {
    // What the light node has not reported is left to the network to refuse.
    for (const TBalance& balance : FBalances)
      if (balance.Symbol == Symbol)
        Require(Amount <= balance.AvailableAmount, GetText(texts::kInsufficientFunds));
    return;
  }
  // A token without a balance entry counts as 0 here, so a positive amount is refused and 0
  // passes.
  Require(Amount <= GetBalance(Symbol, true), GetText(texts::kInsufficientFunds));
}

// The fee of 1 is paid in KOB whatever is sent. Sending 100 KOB needs 101 available, checked as
// one sum, since separate checks of 100 and 1 would both pass with just 100. Sending 100 of
// another token needs 1 KOB and 100 of that token.
void TAppCore::CheckTransferBalance(const std::string& Symbol, long double Amount) {
  RequireStarted();
  constexpr long double kTransferFee = 1;
  if (Symbol == "KOB") {
    CheckBalance("KOB", Amount + kTransferFee);
    return;
  }
  CheckBalance("KOB", kTransferFee);
  CheckBalance(Symbol, Amount);
}

std::string TAppCore::GetTokenName(const std::string& Symbol) {
  RequireStarted();
  if (!FNodeMode) return DisplayName(FQueriesCore->Tokens().GetBySymbol(Symbol));
  // A light node looks no further than its reported balances, and a symbol that is not among them
  // gives empty text.
  for (const TBalance& balance : FBalances)
    if (balance.Symbol == Symbol)
      return balance.Name != balance.Symbol ? balance.ShortName : balance.Name;
  return {};
}

std::string TAppCore::GetCloudTokenName(const std::string& Symbol) {
  RequireStarted();
  return DisplayName(FQueriesCore->Tokens().GetCloudBySymbol(Symbol));
}

std::string TAppCore::FormatAmount(const std::string& Symbol, bool WithSymbol, long double Amount) {
  RequireStarted();
  return AmountText(FQueriesCore->Tokens().GetBySymbol(Symbol), Symbol, WithSymbol, Amount);
}

// Has three answers: true or false when the ledger could be asked, and no value when a light node
// or an empty recipient leaves the question open. Callers must not read the missing value as "no
// such account".
std::optional<bool> TAppCore::NamesAccount(const std::string& Recipient) {
  if (FNodeMode || Recipient.empty()) return std::nullopt;
  int64_t id = 0;
  // Text that parses as an ID is not proof of an account, so the record is fetched and must have a
  // non-zero ID. An ID of 0 is rejected before the query.
  if (ParseAccountID(Recipient, id))
    return id > 0 && FQueriesCore->Account().Get(id).AccountID != 0;
  return FQueriesCore->Account().GetByAddress(Recipient) != 0;
}

std::string TAppCore::FormatCloudAmount(const std::string& Symbol, bool WithSymbol,
                                        long double Amount) {
  RequireStarted();
  return AmountText(FQueriesCore->Tokens().GetCloudBySymbol(Symbol), Symbol, WithSymbol, Amount);
}

std::string TAppCore::GetCloudDisplaySymbol(const std::string& Symbol) {
  RequireStarted();
  return FQueriesCore->Tokens().GetCloudBySymbol(Symbol).DisplaySymbol;
}

std::string TAppCore::GetStakingSymbol() {
  RequireStarted();
  return FStakingCore->StakingSymbol();
}

TStringArray TAppCore::GetCoins() {
  RequireStarted();
  TStringArray coins;
  for (const queries::TIco& coin : FQueriesCore->Tokens().GetCoins()) coins.push_back(coin.Symbol);
  return coins;
}

// Keeps the order of GetCoins, not that of the table, and leaves out a table entry that the
// network does not list as a coin.
TStringArray TAppCore::GetExchangeCoins() {
  RequireStarted();
  static constexpr std::array<const char*, 4> kExchanged{"HVN", "HBTC", "HLTC", "HETH"};
  TStringArray coins;
  for (const std::string& coin : GetCoins())
    if (std::any_of(kExchanged.begin(), kExchanged.end(),
                    [&](const char* symbol) { return SameTextAscii(coin, symbol); }))
      coins.push_back(coin);
  return coins;
}

std::vector<queries::TFileItem> TAppCore::GetFiles() {
  RequireStarted();
  CheckLoggedIn();
  std::vector<queries::TFileItem> files =
      FQueriesCore->Storage().GetFiles(static_cast<int32_t>(GetAccountID()));
  const std::string folder = FStorageCore->GetDownloadPath();
  // A stored name is the owner's text: only its last component may name a local file.
  for (queries::TFileItem& file : files)
    file.LocalFilePath = TFolder::Combine(folder, TFolder::GetValidFileName(file.FileName));
  return files;
}

queries::TIcos TAppCore::GetOwnedIco() {
  RequireStarted();
  return FQueriesCore->Tokens().GetOwnedIco(static_cast<int32_t>(GetAccountID()));
}

queries::TIco TAppCore::GetIco(int32_t IcoID) {
  RequireStarted();
  return FQueriesCore->Tokens().GetIco(IcoID);
}

// The PIN must be 4 to 8 bytes long and becomes the password of the encrypted key. The result is
// Base64 text, which ImportPrivateKey reads back with the same PIN.
std::string TAppCore::ExportPrivateKey(const std::string& PIN) {
  RequireStarted();
  Require(PIN.size() >= 4 && PIN.size() <= 8, GetText(texts::kShortPIN));
  const std::vector<uint8_t> key = FAccountsCore->GetPrivateKey();
  // Stops here because an empty key would otherwise be encrypted into text that looks like a
  // usable export.
  Require(!key.empty(), "indefinite private key");
  return BytesToBase64(EncryptBytes(key, PIN), true);
}

void TAppCore::ImportPrivateKey(const std::string& KeyData, const std::string& Password) {
  RequireStarted();
  // Finding the account by its key needs the ledger's data, so the work is handed over until the
  // blocks are received. The arguments are captured by copy because the caller's strings may be
  // gone by then.
  RunAfterBlocksReceived([this, KeyData, Password] {
    Require(IsBase64(KeyData), GetText(texts::kUnknownDataFormat));
    // Undoes the export in reverse order: first the text encoding, then the encryption.
    const std::vector<uint8_t> key = DecryptBytes(HexOrBase64ToBytes(KeyData), Password);
    const queries::TAccount account = FAccountsCore->ImportPrivateKey(key);
    FAccountsCore->SetImportCandidate(account.Email);
    // The imported key signs the account over to the new device key.
    FTransactionCore->SetPrivateKey(account.AccountID, key);
    // The order matters: the imported key is set as the signing key before this request, which
    // carries the device's key as the account's new one.
    SendTransaction(FTransactionCore->GetRequestSetAccountKey(
        static_cast<int32_t>(account.AccountID), FAccountsCore->GetPrivateKey()));
    FWaitData.insert(TWaitItem::WaitSetKey);
    // The imported key was needed for that one signature, so it is taken out again and does not
    // sign later requests.
    FTransactionCore->SetPrivateKey(0, {});
    UI->WaitLock();
  });
}

TBytes TAppCore::GetPrivateKeyFileData(const std::string& Text) {
  RequireStarted();
  return TBytes(Text.begin(), Text.end());
}

// Returns the file's text still encoded and encrypted; the password comes into play in
// ImportPrivateKey.
std::string TAppCore::LoadPrivateKeyFile(const std::string& FileName) {
  RequireStarted();
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(FileName, error);
  if (error) throw EInOutError("cannot read the key file", FileName, error.value());
  // Tested before the buffer is allocated, so a huge file picked by mistake does not fill the
  // memory. Exactly 1 MB still passes.
  Require(size <= kMaxKeyFileSize, GetText(texts::kUnknownFileFormat));
  // Binary mode keeps the bytes read equal to the size measured above; translated line ends would
  // make the read come up short.
  std::ifstream in(FileName, std::ios::binary);
  std::string text(static_cast<std::size_t>(size), '\0');
  // Also fails if the file became shorter after it was measured, so a partly filled buffer is not
  // returned.
  if (!in.read(text.data(), static_cast<std::streamsize>(size)))
    throw EInOutError("cannot read the key file", FileName, EIO);
  Require(IsBase64(text), GetText(texts::kUnknownFileFormat));
  return text;
}

// Returns quietly before the start, when there is no list to show yet.
void TAppCore::SetAccounts() {
  if (!Started()) return;
  UI->SetAccounts(FAccountsCore->AccountsList());
}

void TAppCore::ImportTokenAuth(const std::string& Email, const std::string& Pass,
                               const std::string& TwoFactorCode) {
  RequireStarted();
  FImportTokenCore->Auth(Email, Pass, TwoFactorCode);
}

void TAppCore::ImportTokenAuth2fa(const std::string& Code) {
  RequireStarted();
  FImportTokenCore->Auth2fa(Code);
}

TImportTokenBalance TAppCore::ImportTokenGetBalance() {
  RequireStarted();
  return FImportTokenCore->GetBalance();
}

void TAppCore::ImportTokenStart() {
  RequireStarted();
  FImportTokenCore->StartImport();
}

TBytes TAppCore::SignedData(const TBytes& Bytes) {
  RequireStarted();
  return FAccountsCore->SignedData(Bytes);
}

// The signature covers the hash of the data, not the data itself: it is opened with the account's
// public key from the ledger and the bytes found must equal the block hash of Data. A changed byte
// in Data or another account's key makes them differ, and the call throws; returning normally is
// the sole sign of success.
void TAppCore::CheckAccountSign(int32_t AccountID, const TBytes& Data, const TBytes& Sign) {
  RequireStarted();
  const std::vector<uint8_t> opened =
      OpenWithPublicKey(FQueriesCore->Account().GetPublicKey(AccountID), Sign);
  Require(TBlockHash::Create(Data) == std::span<const uint8_t>(opened), "invalid account sign");
}

}  // namespace norvex
