/*
 * Checks how TAccountsCore stores, opens and refuses private key files, and how registration and
 * sign-in use them. The fixture gives each test its own temporary network folder and a ledger to
 * fill with accounts. A typical test puts an account in the ledger, writes a key file named by its
 * id, then signs in and looks at the key, the file or the error. Registration tests start from the
 * key pool instead.
 */
#include "app/AccountsCore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "app/AppTestSupport.h"
#include "app/KeyFile.h"
#include "crypto/HashValues.h"
#include "crypto/Rsa.h"
#include "lib/Encodings.h"
#include "support/FaultFileEnv.h"
#include "support/Files.h"
#include "support/Raises.h"
#include "support/TempDir.h"

namespace norvex::test {
namespace {

namespace fs = std::filesystem;

// The three keys are generated once, on first use, so Key(0) means the same key in all tests of a
// run but may differ between runs. n must be 0 to 2; the index is not checked.
const std::vector<uint8_t>& Key(int n) {
  static const std::vector<std::vector<uint8_t>> keys = [] {
    std::vector<std::vector<uint8_t>> k;
    for (int i = 0; i < 3; ++i) k.push_back(GenerateAccountKey());
    return k;
  }();
  return keys[static_cast<size_t>(n)];
}

// Keeps just the permission bits, so results compare with values such as 0600. A failed stat marks
// the test as failed but does not stop it.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 0777;
}

// Looks for the needle as one unbroken run of bytes. An empty needle would be found in any
// non-empty content, so callers need a real key.
bool Contains(const std::vector<uint8_t>& haystack, const std::vector<uint8_t>& needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
         haystack.end();
}

class AccountsCoreTest : public LedgerTest {
 protected:
  void SetUp() override {
    LedgerTest::SetUp();
    // Hooked up before the network switch, so ListShown already counts the list that the switch
    // loads; tests therefore compare with an earlier count.
    Accounts.OnSetAccounts = [this] { ++ListShown; };
    Accounts.DoSwitchNetwork("testnet", Net.Path().string(), false);
  }
  // Registers the public half of Key(key) under the email. The returned id is the file name under
  // which a test may store the private half.
  int64_t AddAccount(const std::string& email, const std::string& password, int key) {
    const int64_t id = T.AddAccount(email, password, DerivePublicKey(Key(key)), "ADDR-" + email);
    T.Reindex();
    return id;
  }
  void FillPool() {
    Accounts.GeneratePoolPrivateKey();
    // The key arrives asynchronously, so this waits for it. A failed ASSERT leaves just this
    // helper, and the calling test goes on.
    ASSERT_TRUE(WaitUntil([&] { return Accounts.HasPoolPrivateKey(); }));
  }
  // The name is the email while an account awaits confirmation and the numeric id afterwards.
  std::string KeyPath(const std::string& name) const {
    return (fs::path(Accounts.AccountsPath()) / name).string();
  }

  TempDir Net;
  TAccountsCore Accounts{Q};
  int ListShown = 0;
};

TEST_F(AccountsCoreTest, RegistrationCandidateIsSealedPrivateAndMovedOnConfirmation) {
  EXPECT_EQ(Accounts.GetAccountText(), "(none)");
  FillPool();
  Accounts.SetCandidate("new@mail.test", "secret");
  const std::vector<uint8_t> key = Accounts.GetPrivateKey();
  ASSERT_FALSE(key.empty());
  EXPECT_FALSE(Accounts.HasPoolPrivateKey());

  const std::vector<uint8_t> content = ReadFileBytes(KeyPath("new@mail.test"));
  EXPECT_TRUE(IsSealedKeyFile(content));
  EXPECT_FALSE(Contains(content, key)) << "private key stored in the clear";
  EXPECT_EQ(ModeOf(Accounts.AccountsPath()), 0700u);
  EXPECT_EQ(ModeOf(KeyPath("new@mail.test")), 0600u);

  EXPECT_FALSE(Accounts.DoRegistration()) << "not on the chain yet";
  // The ledger spells the email with other letter case than the candidate; they must still match,
  // and the list below keeps the candidate's spelling.
  const int64_t id = T.AddAccount("New@Mail.test", "secret", DerivePublicKey(key), "ADDR-new");
  T.Reindex();
  const int shownBefore = ListShown;
  EXPECT_TRUE(Accounts.DoRegistration());
  EXPECT_GT(ListShown, shownBefore);
  EXPECT_FALSE(fs::exists(KeyPath("new@mail.test")));
  EXPECT_EQ(ModeOf(KeyPath(std::to_string(id))), 0600u);
  EXPECT_EQ(Accounts.AccountsList(), std::vector<std::string>{"new@mail.test"});
  EXPECT_EQ(ModeOf(Accounts.AccountsFile()), 0600u);
  EXPECT_EQ(ReadFileText(Accounts.AccountsFile()), "new@mail.test\n");
  EXPECT_EQ(Accounts.AccountID(), 0) << "confirmation does not sign in";

  Accounts.AuthLocal("new@mail.test", "secret");
  EXPECT_EQ(Accounts.AccountID(), id);
  EXPECT_EQ(Accounts.GetPrivateKey(), key);
  EXPECT_EQ(Accounts.Address(), "ADDR-new");
  EXPECT_EQ(Accounts.GetAccountText(), std::to_string(id));
}

TEST_F(AccountsCoreTest, CandidateBeforeTheKeyIsReadyChangesNothing) {
  // No FillPool here, so the pool is empty and SetCandidate must fail before it touches the
  // candidate, the random key or the disk.
  const std::string randomKey = Accounts.UserRandomKey();
  EXPECT_RAISES(Accounts.SetCandidate("a@mail.test", "pw"), ERequireException,
                "generating private key. try again after 3 seconds...");
  EXPECT_EQ(Accounts.Candidate(), "");
  EXPECT_EQ(Accounts.UserRandomKey(), randomKey);
  EXPECT_FALSE(fs::exists(KeyPath("a@mail.test")));
}

TEST_F(AccountsCoreTest, SecondRegistrationReusesTheCandidateKeyFile) {
  FillPool();
  Accounts.SetCandidate("a@mail.test", "pw");
  const std::vector<uint8_t> first = Accounts.GetPrivateKey();
  // A second pool key is ready, yet the file already stored for this email wins, so the account
  // keeps its first key.
  FillPool();
  Accounts.SetCandidate("a@mail.test", "pw");
  EXPECT_EQ(Accounts.GetPrivateKey(), first);
  EXPECT_TRUE(Accounts.HasPoolPrivateKey()) << "the pool key stays for another account";
}

TEST_F(AccountsCoreTest, NamesThatLeaveTheAccountsFolderAreRefused) {
  FillPool();
  // Covers a parent step, a separator, a bare parent, a domain of dots and an empty name; the
  // check must come before the pool key is used up.
  for (const std::string name : {"../a@mail.test", "a/b@mail.test", "..", "a@..", ""}) {
    SCOPED_TRACE(name);
    EXPECT_RAISES(Accounts.SetCandidate(name, "pw"), ERequireException, "invalid account name");
  }
  EXPECT_TRUE(Accounts.HasPoolPrivateKey());
  // The first name, joined to the accounts folder, would land here.
  EXPECT_FALSE(fs::exists(Net.Path() / "a@mail.test"));
  EXPECT_RAISES(Accounts.ImportPrivateKeyLight(Key(0), 5, "../x@y"), ERequireException,
                "invalid account name");
}

TEST_F(AccountsCoreTest, OldClearKeyFileIsReadAndSealedAtSignIn) {
  const int64_t id = AddAccount("old@mail.test", "pw", 0);
  fs::create_directories(Accounts.AccountsPath());
  WriteFileBytes(KeyPath(std::to_string(id)), Key(0));

  Accounts.AuthLocal("old@mail.test", "pw");
  EXPECT_EQ(Accounts.GetPrivateKey(), Key(0));
  const std::vector<uint8_t> content = ReadFileBytes(KeyPath(std::to_string(id)));
  EXPECT_TRUE(IsSealedKeyFile(content));
  EXPECT_FALSE(Contains(content, Key(0)));
  EXPECT_EQ(OpenKeyFile(content, "pw"), Key(0));
}

TEST_F(AccountsCoreTest, AFailingRewriteOfAKeyFileKeepsTheOldOne) {
  const int64_t id = AddAccount("old@mail.test", "pw", 0);
  fs::create_directories(Accounts.AccountsPath());
  WriteFileBytes(KeyPath(std::to_string(id)), Key(0));
  // Sign-in tries to seal the clear file, and that rewrite is what fails. As the old bytes
  // survive, the next round starts from the same state.
  for (const TFaultOp op : {TFaultOp::Write, TFaultOp::Rename, TFaultOp::Sync}) {
    SCOPED_TRACE(static_cast<int>(op));
    TFaultFileEnv env;
    env.FailAt(op, 1);
    EXPECT_THROW(Accounts.AuthLocal("old@mail.test", "pw"), EInOutError);
    EXPECT_EQ(ReadFileBytes(KeyPath(std::to_string(id))), Key(0));
    EXPECT_EQ(fs::directory_iterator(Accounts.AccountsPath())->path().filename(),
              std::to_string(id))
        << "no temporary left behind";
  }
}

TEST_F(AccountsCoreTest, AFailingCandidateWriteKeepsThePoolKeyAndLeavesNoFile) {
  FillPool();
  for (const TFaultOp op : {TFaultOp::Write, TFaultOp::Rename}) {
    SCOPED_TRACE(static_cast<int>(op));
    TFaultFileEnv env;
    env.FailAt(op, 1);
    EXPECT_THROW(Accounts.SetCandidate("c@mail.test", "pw"), EInOutError);
    EXPECT_TRUE(Accounts.HasPoolPrivateKey());
    EXPECT_EQ(Accounts.Candidate(), "");
    EXPECT_TRUE(fs::is_empty(Accounts.AccountsPath()));
  }
  // With the fault gone, the same call succeeds with the key kept in the pool; no second FillPool
  // is needed.
  Accounts.SetCandidate("c@mail.test", "pw");
  EXPECT_TRUE(fs::exists(KeyPath("c@mail.test")));
}

TEST_F(AccountsCoreTest, DamagedOrForeignKeyFilesAreRefusedOnLoad) {
  const int64_t id = AddAccount("a@mail.test", "pw", 0);
  const std::string path = (fs::path(Net.Path()) / "accounts" / std::to_string(id)).string();
  fs::create_directories(Accounts.AccountsPath());

  std::vector<uint8_t> flippedExponent = Key(0);
  flippedExponent[flippedExponent.size() - 30] ^= 0x10;  // inside the private exponent
  std::vector<uint8_t> sealedDamaged = SealKeyFile(Key(0), "pw");
  // The damaged sealed file is expected to report a wrong password, like one sealed with another
  // password: the two cases give the same message.
  sealedDamaged[sealedDamaged.size() - 40] ^= 0x01;
  std::vector<uint8_t> truncated = Key(0);
  truncated.resize(100);
  const struct {
    const char* Name;
    std::vector<uint8_t> Content;
    const char* Message;
  } cases[] = {
      {"flipped private exponent", flippedExponent, "Private key file is damaged"},
      {"truncated blob", truncated, "Private key file is damaged"},
      {"another account's key", Key(1), "Private key file is damaged"},
      {"sealed and damaged", sealedDamaged, "Wrong password"},
      {"sealed with another password", SealKeyFile(Key(0), "other"), "Wrong password"},
      {"empty file", {}, "Private key file is damaged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteFileBytes(path, c.Content);
    // A new object per case, so no key opened earlier can hide a bad file.
    TAccountsCore fresh(Q);
    fresh.DoSwitchNetwork("testnet", Net.Path().string(), false);
    EXPECT_RAISES(fresh.AuthLocal("a@mail.test", "pw"), ERequireException, c.Message);
  }
  fs::remove(path);
  EXPECT_RAISES(Accounts.AuthLocal("a@mail.test", "pw"), ERequireException,
                "Private key not found");
  EXPECT_RAISES(Accounts.AuthLocal("nobody@mail.test", "pw"), ERequireException, "unknown account");
  // The key file is gone by now, so this message shows that the password is checked before the
  // file is looked for.
  EXPECT_RAISES(Accounts.AuthLocal("a@mail.test", "bad"), ERequireException, "Wrong password");
}

TEST_F(AccountsCoreTest, ARandomlyDamagedOldKeyFileNeverSignsWhatTheChainCannotVerify) {
  const int64_t id = AddAccount("d@mail.test", "pw", 0);
  fs::create_directories(Accounts.AccountsPath());
  const std::string path = KeyPath(std::to_string(id));
  const std::vector<uint8_t> chainKey = DerivePublicKey(Key(0));
  // The fixed seed repeats the same random sequence in each run; the key under it is still newly
  // generated.
  std::mt19937 random(23);
  int refused = 0;
  for (int round = 0; round < 64; ++round) {
    std::vector<uint8_t> damaged = Key(0);
    // Flips exactly one bit: the shift is 0 to 7, so the mask is never zero.
    damaged[random() % damaged.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
    WriteFileBytes(path, damaged);
    TAccountsCore fresh(Q);
    fresh.DoSwitchNetwork("testnet", Net.Path().string(), false);
    try {
      fresh.AuthLocal("d@mail.test", "pw");
    } catch (const ERequireException& e) {
      EXPECT_EQ(std::string(e.what()), "Private key file is damaged");
      ++refused;
      continue;
    }
    // Damage may go unnoticed at sign-in only if the key still signs correctly, so the signature
    // is opened with the public key from the ledger.
    const std::vector<uint8_t> data{1, 2, 3};
    EXPECT_EQ(OpenWithPublicKey(chainKey, fresh.SignedData(data)),
              TBlockHash::Create(data).ToBytes())
        << "round " << round;
  }
  EXPECT_GT(refused, 32) << "most bytes of a key matter";
}

TEST_F(AccountsCoreTest, SealedKeyOfAnotherSignerOpensOnlyOnceSignedIn) {
  const int64_t id = AddAccount("a@mail.test", "pw", 0);
  fs::create_directories(Accounts.AccountsPath());
  WriteFileBytes(KeyPath(std::to_string(id)), SealKeyFile(Key(0), "pw"));
  EXPECT_RAISES(Accounts.GetPrivateKey(id), ERequireException,
                "Private key is locked: sign in to the account first");
  Accounts.AuthLocal("a@mail.test", "pw");
  // Clearing the current account does not lose the key: once opened, it stays available by account
  // id.
  Accounts.SetAccount({});
  EXPECT_EQ(Accounts.GetPrivateKey(id), Key(0));
}

TEST_F(AccountsCoreTest, LightPasswordMatchesThreeWays) {
  // The password has 25 characters, so its first 16, a-password-longe, hash to something other
  // than the whole.
  const std::string password = "a-password-longer-than-16";
  const auto hashHex = [](std::string_view text) {
    std::string hex =
        BytesToHex(TBlockHash::Create(text.data(), static_cast<uint32_t>(text.size())).Data);
    std::transform(hex.begin(), hex.end(), hex.begin(),
                   [](char c) { return static_cast<char>(std::tolower(c)); });
    return hex;
  };
  const struct {
    const char* Name;
    std::string PassHash;
    bool Accepted;
  } cases[] = {
      {"the password itself, other case", "A-PASSWORD-LONGER-THAN-16", true},
      {"hash of the password", hashHex(password), true},
      {"hash of its first 16 characters", hashHex(password.substr(0, 16)), true},
      {"hash of 15 characters", hashHex(password.substr(0, 15)), false},
      {"upper-case hash",
       [&] {
         std::string h = hashHex(password);
         std::transform(h.begin(), h.end(), h.begin(),
                        [](char c) { return static_cast<char>(std::toupper(c)); });
         return h;
       }(),
       false},
      {"something else", "nope", false},
  };
  fs::create_directories(Accounts.AccountsPath());
  WriteFileBytes(KeyPath("7"), SealKeyFile(Key(2), password));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TAccountsCore light(Q);
    light.DoSwitchNetwork("testnet", Net.Path().string(), true);
    EXPECT_EQ(light.AuthLocal_Light(password, 7, "LIGHT-ADDR", c.PassHash), c.Accepted);
    EXPECT_EQ(light.AccountID(), c.Accepted ? 7 : 0);
    EXPECT_EQ(light.Address(), c.Accepted ? "LIGHT-ADDR" : "");
    EXPECT_EQ(light.GetPrivateKey().empty(), !c.Accepted);
  }
}

TEST_F(AccountsCoreTest, ListIsSortedCaseBlindAndWithoutDuplicates) {
  fs::create_directories(Accounts.AccountsPath());
  // Four lines: b@x with a carriage return, A@x, a@X and an empty one. The carriage return and the
  // empty line are dropped, and a@X counts as a repeat of A@x, whose spelling came first and
  // stays.
  WriteFileBytes(Accounts.AccountsFile(),
                 std::vector<uint8_t>{'b', '@', 'x', '\r', '\n', 'A', '@', 'x', '\n', 'a', '@', 'X',
                                      '\n', '\n'});
  const int shown = ListShown;
  // Switching loads the list file and reports it once.
  Accounts.DoSwitchNetwork("testnet", Net.Path().string(), false);
  EXPECT_EQ(Accounts.AccountsList(), (std::vector<std::string>{"A@x", "b@x"}));
  EXPECT_EQ(ListShown, shown + 1);
}

TEST_F(AccountsCoreTest, OldConfigFolderBecomesTheAccountsFolder) {
  TempDir other;
  fs::create_directories(other.Path() / "config");
  WriteFileBytes(other / "config/12", Key(0));
  TAccountsCore accounts(Q);
  accounts.DoSwitchNetwork("testnet", other.Path().string(), false);
  EXPECT_EQ(accounts.AccountsPath(), other / "accounts");
  EXPECT_EQ(ReadFileBytes(other / "accounts/12"), Key(0));
  EXPECT_FALSE(fs::exists(other.Path() / "config"));
  EXPECT_TRUE(fs::is_directory(other.Path() / "users"));
}

TEST_F(AccountsCoreTest, CandidateScanConfirmsFilesLeftFromEarlierRuns) {
  const int64_t id = AddAccount("Scan@Mail.test", "pw", 1);
  fs::create_directories(Accounts.AccountsPath());
  WriteFileBytes(KeyPath("scan@mail.test"), SealKeyFile(Key(1), "pw"));
  WriteFileBytes(KeyPath("waiting@mail.test"), SealKeyFile(Key(2), "pw"));
  // No candidate was set in this run, so the files in the folder are all there is to go on. The
  // result is false although the first file gets confirmed, and the list takes the ledger's
  // spelling.
  EXPECT_FALSE(Accounts.DoRegistration());
  EXPECT_TRUE(fs::exists(KeyPath(std::to_string(id))));
  EXPECT_TRUE(fs::exists(KeyPath("waiting@mail.test")));
  EXPECT_EQ(Accounts.AccountsList(), std::vector<std::string>{"Scan@Mail.test"});
}

TEST_F(AccountsCoreTest, KeyImportChecks) {
  const int64_t id = AddAccount("imp@mail.test", "pw", 0);
  // No key file is stored yet, so the import finds the account; once the file exists the same key
  // is refused.
  EXPECT_EQ(Accounts.ImportPrivateKey(Key(0)).AccountID, id);

  fs::create_directories(Accounts.AccountsPath());
  WriteFileBytes(KeyPath(std::to_string(id)), SealKeyFile(Key(0), "pw"));
  EXPECT_RAISES(Accounts.ImportPrivateKey(Key(0)), ERequireException,
                "Account with this key already exists on your device (imp@mail.test)");
  // The ledger now names another key. The file for Key(0) is still there, but the inactive message
  // takes precedence over the already-exists one.
  T.SetKey(id, DerivePublicKey(Key(1)));
  T.Reindex();
  EXPECT_RAISES(Accounts.ImportPrivateKey(Key(0)), ERequireException,
                "Private key inactive (imp@mail.test)");
  EXPECT_RAISES(Accounts.ImportPrivateKey(Key(2)), ERequireException,
                "Account with this key was not found");
  EXPECT_THROW(Accounts.ImportPrivateKey(std::vector<uint8_t>{1, 2, 3}), Exception);
}

TEST_F(AccountsCoreTest, SignedDataOpensWithTheAccountKey) {
  const int64_t id = AddAccount("s@mail.test", "pw", 0);
  fs::create_directories(Accounts.AccountsPath());
  WriteFileBytes(KeyPath(std::to_string(id)), SealKeyFile(Key(0), "pw"));
  Accounts.AuthLocal("s@mail.test", "pw");
  const std::vector<uint8_t> data{1, 0, 0, 0, 0, 0, 0, 0};
  const std::vector<uint8_t> opened =
      OpenWithPublicKey(DerivePublicKey(Key(0)), Accounts.SignedData(data));
  // The signature covers the hash of the data, so opening it yields the hash and not the data.
  EXPECT_EQ(opened, TBlockHash::Create(data).ToBytes());
}

}  // namespace
}  // namespace norvex::test
