// The account contract through signed requests.
#include "contracts/ContractAccount.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ContractLedger.h"
#include "blockchain/Account.h"
#include "contracts/AccountLookup.h"
#include "crypto/AccountCode.h"
#include "lib/Log.h"

namespace norvex {
namespace {

using test::ErrorOf;
using test::TContractLedger;

// Starts each test with a bootstrapped ledger and one account, Alice, registered with referrer 42.
class ContractAccountTest : public ::testing::Test {
 protected:
  void SetUp() override {
    L.Bootstrap();
    Alice = L.Register("alice@example.com", 42);
  }

  // Goes through the account's state record, whose LastAccount is the index of the detail record
  // to read. The account number itself is not an index into the detail chain.
  TDataBlock<TBlockDetailAccount> Detail(int64_t Account) {
    const std::lock_guard chainsLock(L.Ledger.Monitor());
    const auto state = L.Ledger.Chain<TStateAccountChain>().Get(Account);
    return L.Ledger.Chain<TDetailAccountChain>().Get(state.Data.LastAccount);
  }

  // The status of the sign-in written for this attempt.
  int32_t SignIn(int32_t Account, const std::string& Password) {
    const std::lock_guard chainsLock(L.Ledger.Monitor());
    TDataSignInto data;
    data.AccountID = Account;
    data.PasswordHash = HashPassword(Password);
    // Signed in before the client knows its account: sender 0 with a key of its own.
    L.Execute(SignRequest(L.MakeRequest(0, "Accounts", "SignInto", DataSignIntoToParams(data)), 0,
                          test::PoolKey(20)));
    // Reading the last record works because refused attempts are written too. If they were not,
    // this would return the status of an earlier sign-in.
    return L.Ledger.Chain<TSignIntoChain>().GetLastBlock().Data.StatusCode;
  }

  // The ledger must be declared before Hold, which locks its monitor on construction and has to
  // release it before the ledger is destroyed.
  TContractLedger L;
  // The engine runs under its caller's hold of the monitor; the test is that caller.
  std::unique_lock<TLedgerMonitor> Hold{L.Ledger.Monitor()};
  int64_t Alice = 0;
};

TEST_F(ContractAccountTest, RegistrationWritesAccountDetailStateKeyAndHolding) {
  // The fixture already holds this monitor on the same thread, so these tests need a monitor that
  // its owner can lock again.
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const auto detail = Detail(Alice);
  EXPECT_EQ(detail.Data.Email.ToString(), "alice@example.com");
  // The ledger keeps the hash of the password; the two plain text fields that follow must stay
  // empty.
  EXPECT_EQ(detail.Data.PasswordHash, HashPassword("secret-alice@example.com"));
  EXPECT_TRUE(detail.Data.PasswordText.ToString().empty());
  EXPECT_TRUE(detail.Data.PassPhrase.ToString().empty());
  EXPECT_EQ(GetAccountReferrer(L.Ledger, Alice), 42);
  // L.Keys holds the private key, so the public key is derived from it before it is compared with
  // the one the ledger reports.
  EXPECT_EQ(L.Queries->Account().GetPublicKey(static_cast<int32_t>(Alice)),
            TPublicKey::Create(DerivePublicKey(L.Keys.at(Alice))).ToBytes());
  EXPECT_EQ(L.Balance(Alice), TContractLedger::Units(0.2L));
}

TEST_F(ContractAccountTest, EmailIsUniqueIgnoringCaseAndAsStored) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  // The domain with its "@" takes 12 characters, and 28 + 12 = 40. One more "x" makes 41, which is
  // cut back to the same 40, so the comparison has to use the stored form.
  const std::string long40 = std::string(28, 'a') + "@example.com";  // 40 characters
  L.Register(long40);
  struct Case {
    std::string Email;
    std::string Error;
  };
  const Case cases[] = {
      {"ALICE@Example.COM", "duplicate email"},
      {long40 + "x", "duplicate email"},  // stored cut to 40 characters
      {"carol@example.com", ""},
  };
  // An empty expected error means that the registration goes through. It shows that the check
  // refuses duplicates and not every later address.
  for (const auto& c : cases) EXPECT_EQ(ErrorOf([&] { L.Register(c.Email); }), c.Error) << c.Email;
}

TEST_F(ContractAccountTest, SignInOutcomes) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  EXPECT_EQ(SignIn(static_cast<int32_t>(Alice), "secret-alice@example.com"), kSignIntoAccepted);
  EXPECT_EQ(SignIn(static_cast<int32_t>(Alice), "wrong"), kSignIntoRefused);
  EXPECT_EQ(SignIn(999999, "whatever"), kSignIntoNoAccount);
  // An attempt on an unknown account is still recorded, but under account 0 and not under the
  // 999999 that was asked for.
  EXPECT_EQ(L.Ledger.Chain<TSignIntoChain>().GetLastBlock().Data.AccountID, 0);
  // The account's state names its latest sign-in.
  const auto state = L.Ledger.Chain<TStateAccountChain>().Get(Alice);
  EXPECT_NE(state.Data.LastSignInto, 0);
}

TEST_F(ContractAccountTest, SetKeyInstallsOnlyTheKeyItsRequestNames) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const std::vector<uint8_t> newKey = test::PoolKey(30);
  const std::vector<uint8_t> otherKey = test::PoolKey(31);
  TRequest request;
  request.SenderID = static_cast<int32_t>(Alice);
  request.UserRandomKey = "sk1";
  request.TimeEvent = TUnixTime::Get();

  // The envelope carries another key than the one the signed parameters name.
  auto swapped = SignSetKeyRequest(static_cast<int32_t>(Alice), "sk1", TUnixTime::Get(),
                                   L.Keys.at(Alice), newKey);
  // The key is exchanged after signing, so the signed parameters still name newKey while the
  // envelope brings otherKey.
  swapped.PublicKey = DerivePublicKey(otherKey);
  EXPECT_EQ(ErrorOf([&] { L.Execute(swapped); }), "invalid signature");

  // Naming another account than the sender.
  TDataSetKey foreign = TDataSetKey::Create(TContractLedger::kRoot, DerivePublicKey(newKey));
  EXPECT_EQ(ErrorOf([&] { L.Send(Alice, "Accounts", "SetKey", DataSetKeyToParams(foreign)); }),
            "invalid signature");

  L.Execute(SignSetKeyRequest(static_cast<int32_t>(Alice), "sk2", TUnixTime::Get(),
                              L.Keys.at(Alice), newKey));
  EXPECT_EQ(L.Queries->Account().GetPublicKey(static_cast<int32_t>(Alice)),
            TPublicKey::Create(DerivePublicKey(newKey)).ToBytes());
  // From now on only the new key signs for the account.
  EXPECT_EQ(ErrorOf([&] { L.Pay(Alice, TContractLedger::kFees, 0.1L); }), "invalid signature");
  // The helper signs with the key stored here. Until this line it used the old one, which is why
  // the payment above was refused.
  L.Keys[Alice] = newKey;
  // A different error is the proof: the new key passes the signature check, and the payment now
  // stops at the balance.
  EXPECT_EQ(ErrorOf([&] { L.Pay(Alice, TContractLedger::kFees, 0.1L); }), "insufficient funds");
}

TEST_F(ContractAccountTest, SetAddressOfTheSenderOnly) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  TDataSetAddress data;
  data.AccountID = static_cast<int32_t>(Alice);
  data.Address = TAddress::FromString(EncodeCode(static_cast<uint64_t>(Alice)));
  // Root signs for itself but names Alice's account. The same data is accepted below once Alice is
  // the sender.
  EXPECT_EQ(ErrorOf([&] {
              L.Send(TContractLedger::kRoot, "Accounts", "SetAddress",
                     DataSetAddressToParams(data));
            }),
            "invalid signature");
  L.Send(Alice, "Accounts", "SetAddress", DataSetAddressToParams(data));
  EXPECT_EQ(GetAccountAddress(L.Ledger, Alice), data.Address);
}

TEST_F(ContractAccountTest, LogMasksThePasswordFields) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  test::TempDir logs;
  SetLogFolder(logs.Path().string());
  L.Register("dave@example.com");
  // Logging is turned away from the folder before its files are read, so the registration is the
  // one request made while it was set.
  SetLogFolder("");
  std::string text;
  // The test does not depend on the log's file name: it joins the text of whatever files the
  // folder contains and searches that.
  for (const auto& entry : std::filesystem::directory_iterator(logs.Path())) {
    std::ifstream file(entry.path());
    text.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  // The email stays readable, while two fields appear as six stars whatever they contain.
  EXPECT_NE(text.find("DoTransaction(Accounts RegistrationLight dave@example.com ****** 0 ******"),
            std::string::npos)
      << text;
  // The hash must be missing from the whole log, not just from the line checked above, since
  // another message could also print it.
  EXPECT_EQ(text.find(HashPassword("secret-dave@example.com").ToString()), std::string::npos);
}

}  // namespace
}  // namespace norvex
