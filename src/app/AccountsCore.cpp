/*
 * Keeps the user's private keys as files in one accounts folder and follows each key from a new
 * candidate to a signed-in account. A key waits in a file named by the email until the ledger
 * shows an account for it; the file is then renamed to the account ID, and sign-in opens it by
 * that ID. Signing uses the signed-in account's key, or the candidate's while the account ID is 0.
 * A key must have been generated into the pool before a candidate can begin, and a network must be
 * chosen before any file is touched, since that sets the paths.
 */
#include "app/AccountsCore.h"

#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>

#include "app/KeyFile.h"
#include "blockchain/Account.h"
#include "crypto/HashValues.h"
#include "crypto/RandomString.h"
#include "crypto/Rsa.h"
#include "lib/AtomicFile.h"
#include "lib/Encodings.h"
#include "lib/FileEnv.h"
#include "lib/Folder.h"
#include "lib/Lookup.h"
#include "lib/PosixFile.h"
#include "lib/Types.h"
#include "net/MainThread.h"
#include "net/WorkerThread.h"
#include "queries/QueriesAccount.h"
#include "queries/QueriesCore.h"

namespace norvex {
namespace fs = std::filesystem;

namespace {

constexpr const char* kTextKeyNotFound = "Private key not found";
constexpr const char* kTextWrongPassword = "Wrong password";
constexpr const char* kTextKeyDecryption = "Key decryption error";
constexpr const char* kTextKeyNotOnChain = "Account with this key was not found";
constexpr const char* kTextKeyInactive = "Private key inactive";
constexpr const char* kTextKeyOnDevice = "Account with this key already exists on your device";

// Order of the accounts list, blind to ASCII case: 'B' (66) compares as 98, so "Bob" comes after
// "alice". Bytes are compared unsigned, which puts UTF-8 letters after ASCII ones. AddToList
// relies on this order agreeing with SameTextAscii.
bool LessTextAscii(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lx = static_cast<unsigned char>(x >= 'A' && x <= 'Z' ? x + 32 : x);
    const auto ly = static_cast<unsigned char>(y >= 'A' && y <= 'Z' ? y + 32 : y);
    return lx < ly;
  });
}

// A path that cannot be examined counts as no folder, without an exception.
bool IsFolder(const std::string& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

bool FileExists(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// The accounts folder is private to the user whoever created it first.
void EnsurePrivateFolder(const std::string& path) {
  // Makes only the last level, so the folder above must exist. A folder already there is accepted
  // and keeps its mode.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) ThrowInOutError("mkdir " + path, path);
}

void RenameFile(const std::string& from, const std::string& to) {
  if (FileEnv().Rename(from, to) != 0) ThrowInOutError("rename " + from, to);
}

// The first n code points of a UTF-8 text.
std::string_view FirstCodePoints(std::string_view text, size_t n) {
  size_t at = 0;
  for (size_t count = 0; at < text.size() && count < n; ++count) {
    // Steps over a lead byte, then over its continuation bytes (10xxxxxx), so a letter is never
    // cut in half. For "aéb" and n = 2 the position goes 0, 1, 3 and the result is the three bytes
    // of "aé".
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return text.substr(0, at);
}

std::string LowerHexHash(std::string_view text) {
  const TBlockHash hash = TBlockHash::Create(text.data(), static_cast<uint32_t>(text.size()));
  std::string hex = BytesToHex(hash.Data);
  // AuthLocal_Light compares with ==, so the digits must be in one case.
  for (char& c : hex)
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c + 32);
  return hex;
}

// Gives both ways of failing, an exception and an empty result, the same leading text.
std::vector<uint8_t> DerivePublicOrFail(std::span<const uint8_t> privateKey) {
  std::vector<uint8_t> publicKey;
  try {
    publicKey = DerivePublicKey(privateKey);
  } catch (const Exception& e) {
    throw Exception(std::string(kTextKeyDecryption) + "\n\n" + e.what());
  }
  if (publicKey.empty()) throw Exception(kTextKeyDecryption);
  return publicKey;
}

}  // namespace

void CheckAccountFileName(std::string_view Name) {
  Require(!Name.empty() && Name.find('/') == std::string_view::npos &&
              Name.find('\0') == std::string_view::npos &&
              Name.find("..") == std::string_view::npos,
          "invalid account name");
}

// FSelf expires together with the object, which lets a late completion find out that its owner is
// gone.
TAccountsCore::TAccountsCore(TQueriesCore& QueriesCore)
    : QueriesCore(QueriesCore), FSelf(std::make_shared<TAccountsCore*>(this)) {}

TAccountsCore::~TAccountsCore() {
  for (auto& [id, key] : FOpenedKeys) std::fill(key.begin(), key.end(), uint8_t{0});
}

std::string TAccountsCore::KeyFilePath(const std::string& Name) const {
  CheckAccountFileName(Name);
  return TFolder::Combine(FAccountsPath, Name);
}

void TAccountsCore::NotifyAccounts() const {
  if (OnSetAccounts) OnSetAccounts();
}

void TAccountsCore::DoSwitchNetwork(const std::string& NetworkName, const std::string& DataPath,
                                    bool ALightMode) {
  FLightMode = ALightMode;
  FDoRegistrationCandidates = true;
  // The opened keys are found by account ID alone, and the same ID on another network is another
  // account.
  FOpenedKeys.clear();
  FAccountsPath = TFolder::Combine(DataPath, "accounts");
  FUserPath = TFolder::Combine(DataPath, "users");
  std::error_code error;
  // Also creates DataPath when it is absent, which EnsurePrivateFolder needs later because it
  // makes one level only.
  fs::create_directories(FUserPath, error);
  if (error) ThrowInOutError("mkdir " + FUserPath, FUserPath, error.value());

  // Earlier versions kept the keys in a folder named "config".
  const std::string oldPath = TFolder::Combine(DataPath, "config");
  // When the move fails, the old folder itself stays in use so that its keys can still be reached.
  // The list's path is therefore built only after this step.
  if (IsFolder(oldPath) && FileEnv().Rename(oldPath, FAccountsPath) != 0) FAccountsPath = oldPath;

  // A folder of earlier versions was readable by others while it held clear keys.
  if (IsFolder(FAccountsPath)) ::chmod(FAccountsPath.c_str(), 0700);

  FAccountsFile = TFolder::Combine(FAccountsPath, "accounts");
  FRecoveryPath = TFolder::GetShareDataPath();
  FRecoveryFile = TFolder::Combine(FRecoveryPath, "." + NetworkName + ".recovery");
  SetAccount({});
  LoadList();
  if (FileExists(FRecoveryFile)) TFolder::DeleteFile(FRecoveryFile);
  NotifyAccounts();
}

void TAccountsCore::DoSwitchNetworkWeb(const std::string& /*NetworkName*/,
                                       const std::string& DataPath) {
  FDoRegistrationCandidates = true;
  FOpenedKeys.clear();
  FAccountsPath = TFolder::Combine(DataPath, "webaccounts");
  SetAccount({});
}

// Selects a name without signing in: the ID stays 0 until one of the AuthLocal methods sets it.
void TAccountsCore::SetAccount(const std::string& AccountName) {
  FUserRandomKey = RandomString(32);
  FAccountID = 0;
  FAccountName = AccountName;
}

// Fills the pool from which BeginCandidate takes its key. The worker writes only to the shared
// vector and never touches this object; the completion moves the key in if the owner still lives.
// After a failure the pool is left as it was.
void TAccountsCore::GeneratePoolPrivateKey() {
  auto key = std::make_shared<std::vector<uint8_t>>();
  std::weak_ptr<TAccountsCore*> self = FSelf;
  TWorkerThread::Start([key] { *key = GenerateAccountKey(); },
                       [self, key](std::exception_ptr error) {
                         if (error) {
                           HandleUIException(error);
                           return;
                         }
                         if (auto owner = self.lock()) (*owner)->FPoolPrivateKey = std::move(*key);
                       });
}

void TAccountsCore::AddToList(const std::string& Name) {
  const auto at = std::lower_bound(FAccountsList.begin(), FAccountsList.end(), Name, LessTextAscii);
  if (at != FAccountsList.end() && SameTextAscii(*at, Name)) return;
  FAccountsList.insert(at, Name);
}

void TAccountsCore::LoadList() {
  FAccountsList.clear();
  std::vector<uint8_t> bytes;
  // A list that cannot be read is an empty list, as on a first start.
  if (!ReadWholeFile(FAccountsFile, bytes)) return;
  std::string line;
  for (const uint8_t b : bytes) {
    if (b == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Going through AddToList sorts the names and drops duplicates, whatever order the file has.
      if (!line.empty()) AddToList(line);
      line.clear();
    } else {
      line.push_back(static_cast<char>(b));
    }
  }
  // The last line may lack its newline.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (!line.empty()) AddToList(line);
}

void TAccountsCore::SaveList() const {
  EnsurePrivateFolder(FAccountsPath);
  std::string text;
  for (const std::string& name : FAccountsList) text += name + "\n";
  WriteFileAtomic(FAccountsFile,
                  std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), 0600);
}

void TAccountsCore::WriteKeyFile(const std::string& Name, std::span<const uint8_t> Content) const {
  // Checks the name first, so a refused one throws before the folder is made.
  const std::string path = KeyFilePath(Name);
  EnsurePrivateFolder(FAccountsPath);
  WriteFileAtomic(path, Content, 0600);
}

void TAccountsCore::MoveKeyFile(const std::string& Name, int64_t AccountID) const {
  const std::string from = KeyFilePath(Name);
  const std::string to = KeyFilePath(std::to_string(AccountID));
  // rename replaces an existing target in one step, so a failure keeps both files.
  RenameFile(from, to);
  // Syncing the folder makes the new name itself last through a power loss.
  FileEnv().SyncFolder(FAccountsPath);
}

void TAccountsCore::SetCandidate(const std::string& AccountName, std::string_view Password) {
  BeginCandidate(AccountName, Password, /*SealNewKey=*/true);
}

void TAccountsCore::SetImportCandidate(const std::string& AccountName) {
  // The import knows only the export PIN, not the account's password, so a new key is written as
  // a key file of earlier versions: the first sign-in seals it.
  BeginCandidate(AccountName, {}, /*SealNewKey=*/false);
}

// Makes a key ready for an account that is not on the ledger yet. The candidate fields change only
// at the end, so a failed read, check or write leaves the previous candidate in place. The pool
// must hold a key even when an existing file is then used instead.
void TAccountsCore::BeginCandidate(const std::string& AccountName, std::string_view Password,
                                   bool SealNewKey) {
  Require(!FPoolPrivateKey.empty(), "generating private key. try again after 3 seconds...");
  std::vector<uint8_t> content;
  std::vector<uint8_t> key;
  if (ReadWholeFile(KeyFilePath(AccountName), content)) {
    // A registration or import started earlier on this device keeps its key; its file is not
    // replaced.
    key = OpenKeyFile(content, Password);
    // There is no account to compare with yet, hence no expected public key.
    CheckLoadedKey(key, {});
  } else {
    key = FPoolPrivateKey;
    if (SealNewKey)
      WriteKeyFile(AccountName, SealKeyFile(key, Password));
    else
      WriteKeyFile(AccountName, key);
    // Cleared only after the file is written: a failed write keeps the key for another try, and a
    // used key is never given to a second candidate. The pool must be filled again before the next
    // new one.
    FPoolPrivateKey.clear();
  }
  FUserRandomKey = RandomString(32);
  // With ID 0 GetPrivateKey() returns the candidate's key, even if another account was signed in
  // before.
  FAccountID = 0;
  FDoRegistrationCandidates = true;
  FCandidate = AccountName;
  FCandidatePrivateKey = std::move(key);
}

bool TAccountsCore::DoRegistration() {
  bool result = false;
  if (!FCandidate.empty()) {
    const queries::TAccount account = QueriesCore.Account().GetByEmail(FCandidate);
    // The email alone is not enough: the account on the ledger must carry this candidate's public
    // key, or the file would be tied to an account it cannot sign for.
    if (account.AccountID != 0 &&
        account.PublicKey == TPublicKey::Create(DerivePublicKey(FCandidatePrivateKey))) {
      FAccountName = FCandidate;
      MoveKeyFile(FCandidate, account.AccountID);
      AddToList(FCandidate);
      SaveList();
      NotifyAccounts();
      // Cleared last, so if the move or the save throws, the candidate is still set for the next
      // call.
      FCandidate.clear();
      result = true;
    }
  }
  if (FDoRegistrationCandidates) CandidateScan();
  return result;
}

// Light mode only notes the name and the ID here. The key file is moved by the CandidateScan
// below, which looks for exactly these two values.
bool TAccountsCore::DoRegistrationLight(const TBlockDetailAccount& DetailAccount) {
  bool result = false;
  if (!FCandidate.empty() && DetailAccount.AccountID != 0) {
    FAccountName = FCandidate;
    FCandidateID = static_cast<int32_t>(DetailAccount.AccountID);
    FCandidate.clear();
    result = true;
  }
  if (FDoRegistrationCandidates) CandidateScan();
  return result;
}

// Finds key files still named by email and moves those whose account has appeared, including ones
// left from earlier runs. The flag is dropped first and raised again for each file still without
// its account, so DoRegistration scans again only while something is waiting.
void TAccountsCore::CandidateScan() {
  FDoRegistrationCandidates = false;
  if (!IsFolder(FAccountsPath)) return;
  std::vector<std::string> names;
  if (FileEnv().List(FAccountsPath, names) != 0)
    ThrowInOutError("list " + FAccountsPath, FAccountsPath);
  std::sort(names.begin(), names.end());
  bool moved = false;
  for (const std::string& name : names) {
    if (name.find('@') == std::string::npos || name.find("..") != std::string::npos ||
        !FileExists(TFolder::Combine(FAccountsPath, name)))
      continue;
    if (FLightMode) {
      // Light mode does not ask the ledger queries, so only the file of the account just
      // registered can be matched to an ID.
      if (name != FAccountName || FCandidateID == 0) continue;
      MoveKeyFile(name, FCandidateID);
      AddToList(name);
      SaveList();
      moved = true;
      continue;
    }
    const queries::TAccount account = QueriesCore.Account().GetByEmail(name);
    std::vector<uint8_t> content;
    ReadWholeFile(TFolder::Combine(FAccountsPath, name), content);
    // Needs no password, so waiting files can be matched before anyone signs in.
    const std::vector<uint8_t> publicKey = KeyFilePublicKey(content);
    if (account.AccountID != 0 && !publicKey.empty() &&
        account.PublicKey == TPublicKey::Create(publicKey)) {
      MoveKeyFile(name, account.AccountID);
      // The list takes the ledger's spelling of the email, not the file's.
      AddToList(account.Email);
      SaveList();
      moved = true;
    } else {
      FDoRegistrationCandidates = true;
    }
  }
  if (moved) NotifyAccounts();
}

// Opens the key file of one account. A sealed file with an empty password is answered from the
// keys opened earlier, or refused; otherwise the file is opened, checked and remembered for such
// later calls.
std::vector<uint8_t> TAccountsCore::LoadKey(int64_t AccountID, std::string_view Password,
                                            std::span<const uint8_t> ExpectedPublic) {
  const std::string name = std::to_string(AccountID);
  std::vector<uint8_t> content;
  Require(ReadWholeFile(KeyFilePath(name), content), kTextKeyNotFound);
  const bool sealed = IsSealedKeyFile(content);
  if (sealed && Password.empty()) {
    for (const auto& [id, key] : FOpenedKeys)
      if (id == AccountID) return key;
    ThrowRequire("Private key is locked: sign in to the account first", 0);
  }
  std::vector<uint8_t> key = OpenKeyFile(content, Password);
  // Comes before the file is rewritten and the key remembered, so a refused key changes neither.
  CheckLoadedKey(key, ExpectedPublic);
  // A key file of earlier versions is sealed as soon as its password is known.
  if (!sealed && !Password.empty()) WriteKeyFile(name, SealKeyFile(key, Password));
  // One entry per account: opening it again replaces the key in place.
  auto known = std::find_if(FOpenedKeys.begin(), FOpenedKeys.end(),
                            [&](const auto& item) { return item.first == AccountID; });
  if (known == FOpenedKeys.end())
    FOpenedKeys.emplace_back(AccountID, key);
  else
    known->second = key;
  return key;
}

std::vector<uint8_t> TAccountsCore::GetPrivateKey(int64_t AccountID, std::string_view Password) {
  std::vector<uint8_t> expected;
  // In light mode the expected key stays empty, as the ledger queries are not consulted.
  if (!FLightMode) expected = QueriesCore.Account().GetPublicKey(static_cast<int32_t>(AccountID));
  return LoadKey(AccountID, Password, expected);
}

// The key for signing now: the candidate's until a sign-in sets the account ID, so a registration
// can be signed before its account exists.
std::vector<uint8_t> TAccountsCore::GetPrivateKey() const {
  return FAccountID != 0 ? FPrivateKey : FCandidatePrivateKey;
}

void TAccountsCore::AuthLocal(const std::string& Email, std::string_view Password) {
  const queries::TAccount account = QueriesCore.Account().GetByEmail(Email);
  Require(account.AccountID != 0, "unknown account");
  // Must precede GetPrivateKey: LoadKey seals a file of earlier versions with the password it is
  // given, and a mistyped one would then lock the key.
  Require(QueriesCore.Account().IsValidPassword(account.AccountID, Password), kTextWrongPassword);
  FAccountID = account.AccountID;
  FPrivateKey = GetPrivateKey(account.AccountID, Password);
  FAddress = QueriesCore.Account().GetAddress(account.AccountID);
}

bool TAccountsCore::AuthLocal_Light(std::string_view Password, int64_t Account,
                                    const std::string& Address, std::string_view PassHash) {
  // The hash may also cover just the first 16 code points, so a 20-letter password matches a hash
  // made from its letters 1 to 16.
  const bool matches = SameTextAscii(PassHash, Password) || PassHash == LowerHexHash(Password) ||
                       PassHash == LowerHexHash(FirstCodePoints(Password, 16));
  if (!matches) return false;
  // Loaded before any field is set, so a missing or refused key file throws and leaves the current
  // sign-in as it was. Only a password mismatch returns false.
  std::vector<uint8_t> key = GetPrivateKey(Account, Password);
  FAccountID = static_cast<int32_t>(Account);
  FAddress = TAddress::FromString(Address);
  FPrivateKey = std::move(key);
  return true;
}

void TAccountsCore::AuthLocalWeb(const std::string& Email, std::string_view Password,
                                 int32_t AAccountID) {
  int32_t id = AAccountID;
  // An ID of 0 means the caller knows only the email.
  if (id == 0) id = QueriesCore.Account().GetByEmail(Email).AccountID;
  // GetPrivateKey looks for the file under the ID, so one still named by the email is moved first.
  if (id != 0 && FileExists(KeyFilePath(Email))) MoveKeyFile(Email, id);
  Require(id != 0, "unknown account");
  Require(QueriesCore.Account().IsValidPassword(id, Password), kTextWrongPassword);
  FAccountID = id;
  FPrivateKey = GetPrivateKey(id, Password);
  FAddress = QueriesCore.Account().GetAddress(id);
}

// Only checks the key and returns its account; nothing is stored and no field changes.
queries::TAccount TAccountsCore::ImportPrivateKey(std::span<const uint8_t> PrivateKey) {
  const std::vector<uint8_t> publicKey = DerivePublicOrFail(PrivateKey);
  const queries::TAccount account = QueriesCore.Account().GetByPublicKey(publicKey);
  Require(account.AccountID != 0, kTextKeyNotOnChain);
  // The ledger can find an account by a key that is no longer its current one; such a key is
  // refused as inactive.
  Require(account.PublicKey == TPublicKey::Create(publicKey),
          std::string(kTextKeyInactive) + " (" + account.Email + ")");
  std::vector<uint8_t> content;
  if (ReadWholeFile(KeyFilePath(std::to_string(account.AccountID)), content)) {
    const std::vector<uint8_t> stored = KeyFilePublicKey(content);
    // Only a file holding the account's current key blocks the import. One with another key, or
    // whose public key cannot be read, does not.
    Require(stored.empty() || TPublicKey::Create(stored) != account.PublicKey,
            std::string(kTextKeyOnDevice) + " (" + account.Email + ")");
  }
  return account;
}

void TAccountsCore::ImportPrivateKeyLight(std::span<const uint8_t> PrivateKey, int64_t Account,
                                          const std::string& Email) {
  // Called for its exception alone: it proves the key usable before any state changes. The key is
  // not written here; a file already stored under the email is moved to the ID.
  DerivePublicOrFail(PrivateKey);
  CheckAccountFileName(Email);
  FCandidateID = static_cast<int32_t>(Account);
  FCandidate = Email;
  FAccountName = Email;
  if (FileExists(KeyFilePath(Email))) MoveKeyFile(Email, Account);
  AddToList(Email);
  SaveList();
  FCandidate.clear();
  NotifyAccounts();
}

bool TAccountsCore::DoKeyAccountUpdate(const TPublicKey& APublicKey) {
  // The empty test comes first, so no public key is derived from nothing.
  if (FCandidatePrivateKey.empty() ||
      APublicKey != TPublicKey::Create(DerivePublicKey(FCandidatePrivateKey)))
    return false;
  NotifyAccounts();
  return true;
}

void TAccountsCore::DoAddressAccountUpdate(const std::string& AAddress) {
  FAddress = TAddress::FromString(AAddress);
}

// Takes the address over even when it is empty; false tells the caller that the ledger has none
// yet.
bool TAccountsCore::DoSetAddress() {
  FAddress = QueriesCore.Account().GetAddress(FAccountID);
  return !FAddress.ToString().empty();
}

std::string TAccountsCore::GetAccountText() const {
  return FAccountID != 0 ? std::to_string(FAccountID) : "(none)";
}

// Signs the hash of the bytes, not the bytes themselves.
std::vector<uint8_t> TAccountsCore::SignedData(std::span<const uint8_t> Bytes) const {
  const TBlockHash hash = TBlockHash::Create(Bytes);
  return SignWithPrivateKey(GetPrivateKey(), hash.Data);
}

}  // namespace norvex
