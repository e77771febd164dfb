// The accounts of the current network that live on this device: key files, the list of names
// shown at sign-in, the key generated ahead for the next new account, and the signed-in account.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/LightNodeTypes.h"
#include "crypto/BinaryValues.h"
#include "crypto/TextValues.h"
#include "queries/AccountTypes.h"

namespace norvex {

class TQueriesCore;
struct TBlockDetailAccount;

class TAccountsCore {
 public:
  explicit TAccountsCore(TQueriesCore& QueriesCore);
  ~TAccountsCore();
  TAccountsCore(const TAccountsCore&) = delete;
  TAccountsCore& operator=(const TAccountsCore&) = delete;

  // Called whenever the list of names changes (the core passes it on to the screens).
  std::function<void()> OnSetAccounts;

  void DoSwitchNetwork(const std::string& NetworkName, const std::string& DataPath,
                       bool ALightMode);
  void DoSwitchNetworkWeb(const std::string& NetworkName, const std::string& DataPath);
  // Sign-out: no account, a new user random key.
  void SetAccount(const std::string& AccountName);

  // Generates the next account key on a worker; the key reaches the pool on the main thread.
  void GeneratePoolPrivateKey();
  bool HasPoolPrivateKey() const { return !FPoolPrivateKey.empty(); }
  // Password enciphers the candidate's key file; it is the password of the new account.
  void SetCandidate(const std::string& AccountName, std::string_view Password);

  // The candidate of a key import: a new device key for the account that the imported key signs
  // over to it.
  void SetImportCandidate(const std::string& AccountName);
  bool DoRegistration();
  bool DoRegistrationLight(const TBlockDetailAccount& DetailAccount);

  void AuthLocal(const std::string& Email, std::string_view Password);
  // PassHash and the account's number and address as the remote node gave them.
  bool AuthLocal_Light(std::string_view Password, int64_t Account, const std::string& Address,
                       std::string_view PassHash);
  bool AuthLocal_Light(std::string_view Password, const TAccountData& AccountData) {
    return AuthLocal_Light(Password, AccountData.Account, AccountData.Address,
                           AccountData.PassHash);
  }
  void AuthLocalWeb(const std::string& Email, std::string_view Password, int32_t AAccountID);

  queries::TAccount ImportPrivateKey(std::span<const uint8_t> PrivateKey);
  void ImportPrivateKeyLight(std::span<const uint8_t> PrivateKey, int64_t Account,
                             const std::string& Email);

  void ImportPrivateKeyLight(std::span<const uint8_t> PrivateKey, const TAccountData& AccountData) {
    ImportPrivateKeyLight(PrivateKey, AccountData.Account, AccountData.Email);
  }

  bool DoKeyAccountUpdate(const TPublicKey& APublicKey);
  void DoAddressAccountUpdate(const std::string& AAddress);
  bool DoSetAddress();

  std::vector<uint8_t> GetPrivateKey() const;
  // The key of a confirmed account of this device. A key file enciphered with a password opens
  // only with it, or from memory once the account has signed in during this session.
  std::vector<uint8_t> GetPrivateKey(int64_t AccountID, std::string_view Password = {});
  std::string GetAccountText() const;
  bool GetAccountEntering() const { return FAccountID != 0; }
  std::vector<uint8_t> SignedData(std::span<const uint8_t> Bytes) const;

  const std::vector<std::string>& AccountsList() const { return FAccountsList; }
  const std::string& UserRandomKey() const { return FUserRandomKey; }
  int32_t AccountID() const { return FAccountID; }
  const std::string& AccountName() const { return FAccountName; }
  const std::string& Candidate() const { return FCandidate; }
  int32_t CandidateID() const { return FCandidateID; }
  std::string Address() const { return FAddress.ToString(); }
  const std::string& AccountsPath() const { return FAccountsPath; }
  const std::string& AccountsFile() const { return FAccountsFile; }
  const std::string& UserPath() const { return FUserPath; }
  const std::string& RecoveryFile() const { return FRecoveryFile; }

 private:
  std::string KeyFilePath(const std::string& Name) const;
  void AddToList(const std::string& Name);
  void LoadList();
  void SaveList() const;
  void WriteKeyFile(const std::string& Name, std::span<const uint8_t> Content) const;
  // Moves Name's key file to the account's number; an existing file of that name goes first.
  void MoveKeyFile(const std::string& Name, int64_t AccountID) const;
  // Makes AccountName the registration candidate with its key file, new or kept.
  void BeginCandidate(const std::string& AccountName, std::string_view Password, bool SealNewKey);
  void CandidateScan();
  void NotifyAccounts() const;
  // Reads, opens and checks the key file of a confirmed account.
  std::vector<uint8_t> LoadKey(int64_t AccountID, std::string_view Password,
                               std::span<const uint8_t> ExpectedPublic);

  TQueriesCore& QueriesCore;
  std::vector<std::string> FAccountsList;
  std::string FAccountsPath;
  std::string FRecoveryPath;
  std::string FUserPath;
  std::string FRecoveryFile;
  std::string FAccountsFile;
  bool FDoRegistrationCandidates = false;
  std::string FCandidate;
  std::vector<uint8_t> FPoolPrivateKey;
  std::vector<uint8_t> FCandidatePrivateKey;
  std::string FUserRandomKey;
  int32_t FAccountID = 0;
  std::string FAccountName;
  std::vector<uint8_t> FPrivateKey;
  TAddress FAddress{};
  bool FLightMode = false;
  int32_t FCandidateID = 0;
  // Keys opened during this session, by account number: other signers need no password again.
  std::vector<std::pair<int64_t, std::vector<uint8_t>>> FOpenedKeys;
  // Lets a key generated by a worker find out whether this object still exists.
  std::shared_ptr<TAccountsCore*> FSelf;
};

// Refuses a name that would leave the accounts folder or hide in it ("/", "..", NUL, empty).
void CheckAccountFileName(std::string_view Name);

}  // namespace norvex
