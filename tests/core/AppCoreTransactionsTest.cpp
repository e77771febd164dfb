// The core's transaction operations, funds checks, queries and key export on a prepared ledger:
// what each operation queues at the network exchange and what it refuses.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>

#include "CoreTestSupport.h"
#include "app/AccountsCore.h"
#include "app/AppRefs.h"
#include "app/KeyFile.h"
#include "core/AppCore.h"
#include "crypto/HashValues.h"
#include "crypto/Rsa.h"
#include "lib/Encodings.h"
#include "lib/Log.h"
#include "net/MainThread.h"
#include "queries/QueryLedger.h"
#include "requests/Request.h"
#include "requests/RequestSign.h"
#include "storage/StorageCore.h"
#include "support/Files.h"
#include "support/HeadlessUI.h"
#include "support/LoopbackPort.h"
#include "support/Raises.h"
#include "support/TempDir.h"
#include "text/TextLanguage.h"

namespace norvex {
namespace {

namespace fs = std::filesystem;
using test::THeadlessUI;
using Strings = std::vector<std::string>;

using test::KeyOf;

// A loopback port that takes connections, counts them and never answers.
class CountingListener {
 public:
  // The socket is non-blocking so that Accepted can empty the pending queue and return instead of
  // hanging once no client is left.
  explicit CountingListener(uint16_t Port) {
    FSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    const int one = 1;
    ::setsockopt(FSocket, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(Port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The result of bind and listen is kept rather than raised, so a test has to check Listening()
    // before it trusts the count. With a port that is already taken the object exists but counts
    // nothing.
    FListening =
        ::bind(FSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(FSocket, 8) == 0;
  }
  ~CountingListener() {
    for (const int fd : FAccepted) ::close(fd);
    ::close(FSocket);
  }
  // The object owns its descriptors and closes them in the destructor, so a copy would close the
  // same numbers twice.
  CountingListener(const CountingListener&) = delete;
  CountingListener& operator=(const CountingListener&) = delete;

  bool Listening() const { return FListening; }
  // Takes every connection waiting now and returns the running total since construction, not the
  // number of new ones. The accepted descriptors stay open until the destructor, so a client sees
  // a silent peer and not a closed link that it might dial again.
  std::size_t Accepted() {
    for (int fd = ::accept(FSocket, nullptr, nullptr); fd >= 0;
         fd = ::accept(FSocket, nullptr, nullptr))
      FAccepted.push_back(fd);
    return FAccepted.size();
  }

 private:
  int FSocket = -1;
  bool FListening = false;
  std::vector<int> FAccepted;
};

// Params with U+0001 shown as "|".
std::string Shown(std::string params) {
  // The separator is a control character that would be invisible in failure messages and awkward
  // in expected literals, so "5\x01" followed by "2" is compared as "5|2".
  for (char& c : params)
    if (c == '\x01') c = '|';
  return params;
}

// One request decoded from the node link's queue. Signer comes from the signed envelope, while
// Sender and the other fields come from the request packed inside it.
struct TQueued {
  int64_t Signer = 0;
  int64_t Sender = 0;
  std::string Contract, Method, Params;
};

// A devnet whose ledger holds the root account 1, Alice and Bob, the main token KOB and a token
// TOK; everything the core dials is a refused loopback port.
class AppCoreTransactionsTest : public ::testing::Test {
 protected:
  // The order matters: the settings and the ledger files are complete before the core is made, and
  // the screens are set before Init and the network switch, which already call them. The key files
  // come last because their folder is asked from the running core.
  void SetUp() override {
    test::PinEnglishLocale();
    test::EnsureCoreApp();
    ReopenMainCalls();
    Root = Dir / "networks";
    TAppCoreSettings settings = test::LoopbackCoreSettings(Root, Dir.Path());
    DEXPort = test::FreeLoopbackPort();
    // The port is kept in a member so that a test can open a listener on it before signing in.
    // Without one, the connection is refused.
    settings.DEX = {{"devnet", {"127.0.0.1", DEXPort}}};
    // The swap service's login at sign-in goes to a refused loopback port.
    settings.JOVSwap.TestHost = "127.0.0.1:" + std::to_string(test::FreeLoopbackPort());
    settings.JOVSwap.Scheme = "http";
    settings.JOVSwap.Http.AllowHttp = true;
    settings.ExplorerURL = "https://explorer.test";
    // The callback reads FreeKb each time it is called, so a test can change the free space after
    // the core has been built.
    settings.FreeSpaceKb = [this](const std::string&) { return FreeKb; };
    fs::create_directories(Root + "/devnet");
    const std::string config = R"({"servers":["127.0.0.1"],"net":{"server-enabled":false},)"
                               R"("cloud":{"host":"127.0.0.1","port":)" +
                               std::to_string(test::FreeLoopbackPort()) + "}}";
    ASSERT_TRUE(test::WriteFileBytes(Root + "/devnet/config",
                                     std::vector<uint8_t>(config.begin(), config.end())));
    {
      // The ledger builder lives only in this block: it is destroyed before the core below opens
      // the same data folder.
      test::TQueryLedger T("devnet", Root + "/devnet/data");
      Root1 = T.AddAccount("root@mail.test", "pw", DerivePublicKey(KeyOf(0)), "ROOT-ADDR");
      Alice = T.AddAccount("alice@mail.test", "pw", DerivePublicKey(KeyOf(1)), "ALICE-ADDR");
      Bob = T.AddAccount("bob@mail.test", "pw", DerivePublicKey(KeyOf(2)), "");
      // Amounts are whole numbers of the token's smallest unit. KOB has 8 decimals, so 10000000000
      // / 10^8 is 100 KOB. TOK has 2, so 10000 / 10^2 is 100 TOK.
      Kob = T.AddToken(Root1, "KOB", TTokenType::Coin, 8, 0);
      Tok = T.AddToken(Bob, "TOK", TTokenType::Token, 2, 100000);
      AliceKob = T.AddHolding(Alice, Kob, 10000000000);  // 100 KOB
      RootKob = T.AddHolding(Root1, Kob, 10000000000);
      BobKob = T.AddHolding(Bob, Kob, 50000000);  // 0.5 KOB
      T.AddHolding(Bob, Tok, 10000);              // 100 TOK
      T.AddContract(Bob, "Shop", "user://shop");
      // Twenty files put Bob exactly at the upload limit, so his next upload must be refused.
      // Alice stays well below it with her two.
      for (int i = 0; i < 20; ++i) T.AddFile("file-" + std::to_string(i), Bob, "f", 1, 10);
      // The ledger stores the hash of the real bytes, so a file on disk that holds "hello" passes
      // as the downloaded copy and any other content does not.
      const TFileHash hello = TFileHash::Create(std::span<const uint8_t>(kHello));
      AliceFile = T.AddFile("alice-file", Alice, "note.txt", 1, 5, hello.ToBytes());
      // A stored name is the uploader's text and may try to climb out of the download folder.
      ClimbingFile = T.AddFile("alice-climb", Alice, "../outside.txt", 1, 5, hello.ToBytes());
      T.Reindex();
    }
    Ui = std::make_shared<THeadlessUI>();
    UI = Ui;
    Core = std::make_shared<TAppCore>(settings);
    AppCore = Core;
    Core->Init();
    Core->DoSwitchNetwork("devnet");
    const std::string accounts = Core->AccountsCore()->AccountsPath();
    fs::create_directories(accounts);
    // Each key file is named by the account ID and holds the private half of the public key
    // registered above under the same KeyOf index. The sealing password is the one SignIn uses, so
    // changing either alone would break every sign-in.
    const std::pair<int64_t, int> keyFiles[] = {{Root1, 0}, {Alice, 1}, {Bob, 2}};
    for (const auto& [id, key] : keyFiles)
      ASSERT_TRUE(
          test::WriteFileBytes(accounts + "/" + std::to_string(id), SealKeyFile(KeyOf(key), "pw")));
  }
  // AppCore and Core share ownership, so the core is freed only after both are reset. The global
  // screens are released after it because the core may still report to them while it stops.
  void TearDown() override {
    SetSystemLocaleSource({});
    SetLanguage(0);
    AppCore.reset();
    Core.reset();
    UI.reset();
    SetLogFolder({});
  }

  // Reports the first blocks and then serves main-thread events for 20 ms. The condition is never
  // true, so the wait runs its full time and work queued by BlocksReceived, such as the automatic
  // sign-in, gets its turn.
  void FirstBlocks() {
    Core->BlocksReceived();
    ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(20));
  }
  // Blocks come first, because a sign-in requested before them is only kept for later. Afterwards
  // the recorded screen calls are cleared and Sent moves to the end of the queue, so a test sees
  // only what it causes itself. A failed assertion here leaves this helper but does not stop the
  // calling test.
  void SignIn(const std::string& Email) {
    FirstBlocks();
    Core->DoSignInto(Email, "pw");
    ASSERT_NE(Core->GetAccountID(), 0);
    Ui->Clear();
    Sent = Queue().size();
  }
  // Needs a core with an open network, since the node link is dereferenced without a check.
  const TData& Queue() const { return Core->NodeLink()->QueuedTransactionData(); }
  // The requests queued since the last look.
  std::vector<TQueued> Taken() {
    std::vector<TQueued> result;
    // Reading does not empty the queue: Sent is an index that moves past each decoded entry, so a
    // second call straight after returns nothing. This relies on entries staying in the queue,
    // which holds here because the node's port refuses connections.
    for (; Sent < Queue().size(); ++Sent) {
      const TRequestSign envelope = TRequestSign::FromBytes(Queue()[Sent]);
      const TRequest request = TRequest::FromBytes(envelope.Request);
      result.push_back({envelope.AccountID, request.SenderID, request.Contract, request.Method,
                        Shown(request.Params)});
    }
    return result;
  }

  test::TempDir Dir;
  std::string Root;
  static constexpr std::array<uint8_t, 5> kHello{'h', 'e', 'l', 'l', 'o'};
  int64_t AliceFile = 0, ClimbingFile = 0;
  int64_t Root1 = 0, RootKob = 0, Alice = 0, Bob = 0, Kob = 0, Tok = 0, AliceKob = 0, BobKob = 0;
  std::size_t Sent = 0;
  uint16_t DEXPort = 0;
  // In KiB, so the default is 1 GiB, enough for tests that do not care about free space.
  int64_t FreeKb = 1048576;
  std::shared_ptr<THeadlessUI> Ui;
  std::shared_ptr<TAppCore> Core;
};

// Runs every operation in one signed-in session and checks that each adds exactly one request. For
// a transfer the parameters start with the sender's holding, the recipient's holding, the
// recipient's account and the amount.
TEST_F(AppCoreTransactionsTest, EachOperationQueuesItsRequest) {
  // A contract's owner signs with a key opened earlier in this session.
  SignIn("bob@mail.test");
  Core->DoLogout();
  SignIn("alice@mail.test");
  const std::string bob = std::to_string(Bob);
  const std::string aliceKob = std::to_string(AliceKob), bobKob = std::to_string(BobKob);
  const struct {
    const char* Name;
    std::function<void()> Run;
    int64_t Signer;
    const char* Contract;
    const char* Method;
    std::string ParamsPrefix;
  } cases[] = {
      {"transfer to an account number", [&] { Core->DoTransfer("KOB", bob, 2); }, Alice, "Token",
       "Transfer", aliceKob + "|" + bobKob + "|" + bob + "|2|"},
      {"transfer to an address", [&] { Core->DoTransfer("KOB", "ROOT-ADDR", 1); }, Alice, "Token",
       "Transfer", aliceKob + "|" + std::to_string(RootKob) + "|" + std::to_string(Root1) + "|1|"},
      {"stake", [&] { Core->DoStakeToken("KOB", 0, 180, 10); }, Alice, "Token", "Stake",
       aliceKob + "|10|0|180"},
      {"burn", [&] { Core->DoBurnToken("KOB", 1); }, Alice, "Token", "Burn", aliceKob + "|1"},
      {"mine", [&] { Core->DoMineCoin("KOB", 5); }, Alice, "Token", "Mine", std::to_string(Kob)},
      {"add contract", [&] { Core->DoAddContract("N", "user://n", ""); }, Alice, "Contract",
       "AddContract", "N|user://n|"},
      {"contract", [&] { Core->DoContract("id", "user://shop", "Buy", "1"); }, Alice, "#", "Buy",
       "id|1"},
      {"contract as its owner", [&] { Core->DoContractAsOwner("id", "user://shop", "Buy", "1"); },
       Bob, "#", "Buy", "id|1"},
      {"staking reward", [&] { Core->DoStakingReward(); }, Alice, "Staking", "Reward", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Run();
    const std::vector<TQueued> queued = Taken();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].Signer, c.Signer);
    // Contract and parameters are compared as prefixes, so "#" accepts any contract name that
    // begins with it, and the trailing fields of a transfer stay unchecked. The empty prefix of
    // the staking reward matches any parameters; there only the signer, contract and method count.
    EXPECT_EQ(queued[0].Contract.substr(0, std::string(c.Contract).size()), c.Contract);
    EXPECT_EQ(queued[0].Method, c.Method);
    EXPECT_EQ(queued[0].Params.substr(0, c.ParamsPrefix.size()), c.ParamsPrefix)
        << queued[0].Params;
  }
}

// A number too long for an account ID must not wrap round onto another account.
TEST_F(AppCoreTransactionsTest, RecipientNumbersBeyondAnAccountIDAreNotAccounts) {
  SignIn("alice@mail.test");
  const std::string aliceKob = std::to_string(AliceKob);
  // Both numbers have Bob's ID in their low 32 bits. If his ID were 3, they would be 4294967299
  // and -4294967293, and cutting either to 32 bits would give 3 again.
  const std::string wrapped[] = {std::to_string((int64_t{1} << 32) + Bob),
                                 std::to_string(-(int64_t{1} << 32) + Bob)};
  for (const std::string& to : wrapped) {
    SCOPED_TRACE(to);
    Core->DoTransfer("KOB", to, 2);
    const std::vector<TQueued> queued = Taken();
    ASSERT_EQ(queued.size(), 1u);
    // The seven extra characters are "|0|0|2|". The transfer is still queued, but with 0 for both
    // the recipient's holding and account, so Bob is not addressed.
    EXPECT_EQ(queued[0].Params.substr(0, aliceKob.size() + 7), aliceKob + "|0|0|2|")
        << queued[0].Params;
  }
}

// Alice holds 100 KOB, so sending 100 fails because the fee raises the need to 101, while burning
// 101 exceeds the balance by itself. The stake of 9 is one below the minimum of 10.
TEST_F(AppCoreTransactionsTest, ChecksRefuseBeforeAnythingIsQueued) {
  SignIn("alice@mail.test");
  const struct {
    const char* Name;
    std::function<void()> Run;
    const char* Message;
  } cases[] = {
      // The fee of 1 KOB comes on top of a main-token transfer.
      {"whole main-token balance", [&] { Core->DoTransfer("KOB", "ROOT-ADDR", 100); },
       "Insufficient funds"},
      {"negative amount", [&] { Core->CheckBalance("KOB", -1); }, "invalid amount"},
      {"burn above the balance", [&] { Core->DoBurnToken("KOB", 101); }, "Insufficient funds"},
      {"stake under the minimum", [&] { Core->DoStakeToken("KOB", 0, 180, 9); },
       "A minimum balance of 10 KOB is required to stake"},
      {"forging an unknown token", [&] { Core->DoForgingBySymbol(2, "NOPE", 1, 0, 0); },
       "unknown symbol"},
      {"contract that does not exist", [&] { Core->DoContract("id", "user://none", "M", ""); },
       "unknown contract 'user://none'"},
      {"key export with a short PIN", [&] { Core->ExportPrivateKey("123"); },
       "PIN shorter than 4 digits"},
      {"key export with a long PIN", [&] { Core->ExportPrivateKey("123456789"); },
       "PIN shorter than 4 digits"},
  };
  // The queue is checked after every refusal, because an operation that raised only after queueing
  // its request would still have sent it. A PIN that is too long gives the same text as one that
  // is too short.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_RAISES(c.Run(), ERequireException, c.Message);
    EXPECT_TRUE(Taken().empty());
  }
}

// Bob has plenty of TOK for the transfer, but his 0.5 KOB does not cover the fee of 1 KOB. The
// refusal therefore comes from the main token and not from the token being sent.
TEST_F(AppCoreTransactionsTest, FeeIsCheckedInTheMainTokenForOtherTokens) {
  SignIn("bob@mail.test");  // 0.5 KOB, 100 TOK
  EXPECT_RAISES(Core->DoTransfer("TOK", "ROOT-ADDR", 1), ERequireException, "Insufficient funds");
  EXPECT_TRUE(Taken().empty());
  // Other tokens have no minimum stake.
  Core->DoStakeToken("TOK", 0, 90, 9);
  // The amount 9 is the one refused for KOB in the test above, so acceptance here shows that the
  // minimum belongs to the main token.
  EXPECT_EQ(Taken().size(), 1u);
}

TEST_F(AppCoreTransactionsTest, ChargedOperationsAskFirstExceptForTheRootAccount) {
  SignIn("alice@mail.test");
  Ui->OKCancelAnswer = false;
  Core->DoAddPaymentContract("Vendor", "shop_2", "");
  EXPECT_EQ(Ui->CallsOf("ShowMessageOKCancel").size(), 1u);
  EXPECT_NE(Ui->CallsOf("ShowMessageOKCancel")[0].find("You will be charged 1000 KOB"),
            std::string::npos)
      << Ui->CallsOf("ShowMessageOKCancel")[0];
  // Serves events before looking at the queue, so that a request posted for later would have been
  // caught and the empty queue means it was really cancelled.
  ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(20));
  EXPECT_TRUE(Taken().empty()) << "cancelled";

  // Agreed, but 2000 KOB are more than Alice has: refused after the dialog, nothing sent.
  Ui->OKCancelAnswer = true;
  Core->DoCrowdsale("New", "Nw", "NEW", 2, 1000, 0, 45000, 45100, 1, 1, 0);
  ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(20));
  EXPECT_TRUE(Taken().empty());
  // Backward follows a crowdsale that went through, as the root account's case below shows, so its
  // absence confirms that this one stopped.
  EXPECT_FALSE(Ui->Called("Backward"));

  Core->DoLogout();
  SignIn("root@mail.test");
  Core->DoCrowdsale("New", "Nw", "NEW", 2, 1000, 0, 45000, 45100, 1, 1, 0);
  // SignIn cleared the earlier calls, so the single call belongs to the root account. The headless
  // screens record the question even when it needs no dialog; the true argument tells that case
  // apart.
  ASSERT_EQ(Ui->CallsOf("ShowMessageOKCancel").size(), 1u);
  EXPECT_NE(Ui->CallsOf("ShowMessageOKCancel")[0].find("true"), std::string::npos)
      << "no dialog at price 0";
  // The request is sent from the event loop and not inside DoCrowdsale, so the test waits for the
  // screen's signal before it reads the queue.
  EXPECT_TRUE(
      ProcessEventsUntil([&] { return Ui->Called("Backward"); }, std::chrono::milliseconds(2000)));
  const std::vector<TQueued> queued = Taken();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].Method, "CrowdsaleCategory");
}

// An empty password is refused at once, without waiting for blocks. Of two valid requests made
// before the first blocks only the later is kept, so Bob is signed in and Alice is not.
TEST_F(AppCoreTransactionsTest, SignInWaitsForTheFirstBlocksAndTheLastRequestWins) {
  EXPECT_RAISES(Core->DoSignInto("alice@mail.test", ""), ERequireException, "Empty password");
  Core->DoSignInto("alice@mail.test", "pw");
  Core->DoSignInto("bob@mail.test", "pw");
  EXPECT_TRUE(Ui->Called("ShowWaitingBlockchain"));
  EXPECT_EQ(Core->GetAccountID(), 0);
  Core->BlocksReceived();
  // BlocksReceived only queues the sign-in, so events must be served before the account ID changes
  // from 0, its signed-out value.
  ASSERT_TRUE(ProcessEventsUntil([&] { return Core->GetAccountID() != 0; },
                                 std::chrono::milliseconds(2000)));
  EXPECT_EQ(Core->GetAccountID(), Bob);
  EXPECT_TRUE(Ui->Called("ShowAccountAddress")) << "Bob has no address yet";
}

// The sign-in starts the hourly pull of the DEX pairs for the rates at once, which connects the
// DEX client a single time; the sign-out stops the pull.
TEST_F(AppCoreTransactionsTest, SignInAuthorizesTheRatesOnce) {
  // The listener has to be open before the sign-in, because the client dials at once and would
  // otherwise be refused.
  CountingListener dex(DEXPort);
  ASSERT_TRUE(dex.Listening());
  EXPECT_FALSE(Core->StockCore()->DEXTimerEnabled());
  SignIn("alice@mail.test");
  EXPECT_TRUE(Core->StockCore()->DEXTimerEnabled());
  EXPECT_TRUE(Core->StockCore()->DEXConnect());
  // The wait looks for an unwanted second connection, so on success it runs the full 500 ms. The
  // exact count afterwards also fails when no connection came at all.
  ProcessEventsUntil([&] { return dex.Accepted() > 1; }, std::chrono::milliseconds(500));
  EXPECT_EQ(dex.Accepted(), 1u);
  Core->DoLogout();
  EXPECT_FALSE(Core->StockCore()->DEXTimerEnabled());
}

// The first blocks queue the automatic sign-in; a core freed before it runs does not run it.
TEST_F(AppCoreTransactionsTest, QueuedSignInOfAFreedCoreDoesNotRun) {
  Core->BlocksReceived();
  AppCore.reset();
  Core.reset();
  // Clears what was recorded up to the core's end. The screens stay set and keep recording, so a
  // sign-in that still ran would show up in the check below.
  Ui->Clear();
  ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(20));
  EXPECT_FALSE(Ui->Called("WaitUnlock"));
}

// The blocks arrive first, so the refusals come from the missing sign-in and not from a wait for
// blocks. Sent is still 0 here, so the last check covers the whole queue since the network was
// opened.
TEST_F(AppCoreTransactionsTest, SignedOutOperationsRefuse) {
  FirstBlocks();
  EXPECT_RAISES(Core->DoTransfer("KOB", "1", 1), ERequireException, "must logged in");
  EXPECT_RAISES(Core->DoCrowdsale("a", "b", "C", 2, 1, 0, 0, 0, 0, 0, 0), ERequireException,
                "must logged in");
  EXPECT_RAISES(Core->GetFiles(), ERequireException, "must logged in");
  EXPECT_TRUE(Taken().empty());
}

TEST_F(AppCoreTransactionsTest, ReadsOfTheScreens) {
  SignIn("alice@mail.test");
  EXPECT_EQ(Core->GetExplorerURL("/tx/1"), "https://explorer.test/dev/tx/1");
  // The symbol is found regardless of case. A known token that Alice does not hold gives 0 instead
  // of an error.
  EXPECT_EQ(Core->GetBalance("kob", false), 100);
  EXPECT_EQ(Core->GetBalance("TOK", true), 0);
  // An unknown token: ten fraction digits and a trailing blank for its missing symbol.
  EXPECT_EQ(Core->FormatAmount("NOPE", true, 1.5L), "1.5 ");
  fs::create_directories(Root + "/lab");
  fs::create_directories(Root + "/DevNet");
  const Strings networks = Core->GetNetworks();
  // The two public networks are listed even without a folder, and "lab" is found by its folder.
  // The open devnet is left out, and so is the folder "DevNet", since known names ignore case.
  EXPECT_EQ(networks, (Strings{"testnet", "mainnet", "lab"}));
}

TEST_F(AppCoreTransactionsTest, ExportedKeyImportsOnANewDeviceAndSignsTheAccountOver) {
  SignIn("alice@mail.test");
  const std::string exported = Core->ExportPrivateKey("1234");
  EXPECT_TRUE(IsBase64(exported));
  Core->DoLogout();
  // A new device: no key file of Alice, a key ready in the pool.
  const std::string accounts = Core->AccountsCore()->AccountsPath();
  fs::remove(accounts + "/" + std::to_string(Alice));
  // The import needs a fresh key to hand the account over to. It is generated in the background,
  // so the test waits until the pool reports it ready.
  Core->AccountsCore()->GeneratePoolPrivateKey();
  ASSERT_TRUE(ProcessEventsUntil([&] { return Core->AccountsCore()->HasPoolPrivateKey(); },
                                 std::chrono::milliseconds(10000)));

  // A wrong PIN fails before anything is queued. Only the base exception type is required, so the
  // test does not depend on which decoding step notices it.
  EXPECT_THROW(Core->ImportPrivateKey(exported, "9999"), std::exception);
  EXPECT_TRUE(Taken().empty());
  Core->ImportPrivateKey(exported, "1234");
  const std::vector<TQueued> queued = Taken();
  ASSERT_EQ(queued.size(), 1u);
  // The ledger still knows only the old key, so the request that replaces it has to be signed with
  // the imported one. The new key is stored under the e-mail, unlike the files from SetUp, which
  // are named by account ID.
  EXPECT_EQ(queued[0].Signer, Alice) << "signed with the imported key";
  EXPECT_EQ(queued[0].Method, "SetKey");
  EXPECT_TRUE(Core->WaitData().contains(TWaitItem::WaitSetKey));
  EXPECT_TRUE(fs::exists(accounts + "/alice@mail.test")) << "the new device key is kept";
}

TEST_F(AppCoreTransactionsTest, StorageSizeIsBoundByTheFreeSpace) {
  SignIn("alice@mail.test");
  FreeKb = 300000;  // room for 102400 .. 197600 KiB
  // The upper bound leaves 102400 KiB free: 300000 - 102400 = 197600 KiB, shown as 193 Mb (197600
  // / 1024 is about 192.97). The lower bound is 102400 KiB, so both refused sizes miss by a single
  // KiB.
  EXPECT_RAISES(Core->DoAddStorage("S", 102399), ERequireException, "wrong size 100 Mb..193 Mb");
  EXPECT_RAISES(Core->DoAddStorage("S", 197601), ERequireException, "wrong size 100 Mb..193 Mb");
  EXPECT_TRUE(Taken().empty());
  Core->DoAddStorage("S", 197600);
  const std::vector<TQueued> queued = Taken();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].Method, "AddStorage");
  EXPECT_NE(queued[0].Params.find("|S||197600"), std::string::npos) << "no external address";

  // Too little room: no size passes, and the text still names both bounds.
  FreeKb = 150000;
  // Here the upper bound is 150000 - 102400 = 47600 KiB, about 46.5 Mb, which lies below the lower
  // bound. Even the smallest allowed size is refused.
  EXPECT_RAISES(Core->DoAddStorage("S", 102400), ERequireException, "wrong size 100 Mb..46.5 Mb");
}

TEST_F(AppCoreTransactionsTest, UploadsTakeTheStoredNameRuleAndStopAtTwentyFiles) {
  SignIn("alice@mail.test");
  const std::string local = Dir / "photo.jpg";
  ASSERT_TRUE(test::WriteFileBytes(local, std::vector<uint8_t>(3000, 7)));
  const std::pair<const char*, const char*> names[] = {
      {"  holiday ", "holiday.jpg"}, {"", "photo.jpg"}, {"a.png", "a.png"}};
  // A given name is trimmed and, lacking an extension, takes the local file's; an empty name
  // becomes the local file's name; a name with its own extension is kept.
  for (const auto& [given, stored] : names) {
    SCOPED_TRACE(given);
    std::string identity;
    Core->DoAddFile(local, given, "d", "pw", queries::TFileCategory(1), identity);
    EXPECT_EQ(identity.size(), 32u);
    ASSERT_TRUE(
        ProcessEventsUntil([&] { return Queue().size() > Sent; }, std::chrono::milliseconds(2000)));
    const std::vector<TQueued> queued = Taken();
    ASSERT_EQ(queued.size(), 1u);
    // The compared length includes the separator after the stored name, so the name must match to
    // its end and "a.png.jpg" would not pass for "a.png".
    EXPECT_EQ(queued[0].Params.substr(0, identity.size() + 1 + std::string(stored).size() + 1),
              identity + "|" + stored + "|");
  }
  EXPECT_NE(Ui->CallsOf("ShowMessageOKCancel")[0].find("You will be charged 0.01 KOB"),
            std::string::npos);

  const std::string big = Dir / "big.bin";
  ASSERT_TRUE(test::WriteFileBytes(big, {}));
  // This is 51201 KiB, one more than the limit of 50 * 1024 = 51200. The difference vanishes in
  // rounding, which is why the message gives 50 Mb for both the size and the limit.
  fs::resize_file(big, 51201 * 1024);  // sparse
  std::string identity;
  EXPECT_RAISES(Core->DoAddFile(big, "", "", "pw", queries::TFileCategory(1), identity),
                ERequireException, "too big file: 50 Mb (limit 50 Mb)");

  Core->DoLogout();
  SignIn("bob@mail.test");  // twenty files already
  EXPECT_RAISES(Core->DoAddFile(local, "", "", "pw", queries::TFileCategory(1), identity),
                ERequireException, "limit on the number of uploaded files (20)");
  EXPECT_TRUE(Taken().empty());
}

// The file screen offers the downloaded copy only while it is the ledger's file, and only from
// inside the download folder.
TEST_F(AppCoreTransactionsTest, FileScreenOffersOnlyTheUnchangedCopyInTheDownloadFolder) {
  SignIn("alice@mail.test");
  const std::string folder = Dir / "downloads/Norvex";
  Core->StorageCore()->DownloadClient().SetDownloadDirectory(folder);
  const fs::path downloads = Core->StorageCore()->GetDownloadPath();
  ASSERT_EQ(downloads, folder);
  const std::vector<uint8_t> hello(kHello.begin(), kHello.end());
  const std::string copy = downloads / "note.txt";
  ASSERT_TRUE(test::WriteFileBytes(copy, hello));
  // The file outside the folder has the right content and hash, so only its location can be the
  // reason for not offering it.
  ASSERT_TRUE(test::WriteFileBytes(downloads / "../outside.txt", hello));
  // Returns the last recorded call, or an empty string when the screen was not shown. A missing
  // call is thereby distinct from a call with an empty path.
  const auto shown = [&](int64_t FileID) {
    Ui->Clear();
    Core->ShowStorageFile(static_cast<int32_t>(FileID));
    const Strings calls = Ui->CallsOf("ShowStorageFile");
    return calls.empty() ? std::string() : calls.back();
  };
  EXPECT_EQ(shown(AliceFile), "ShowStorageFile({LocalFilePath: \"" + copy + "\"})");
  EXPECT_EQ(shown(ClimbingFile), "ShowStorageFile({LocalFilePath: \"\"})");
  // The new content has the same five-byte length as "hello", so a check of the size alone would
  // miss the change.
  ASSERT_TRUE(test::WriteFileBytes(copy, std::vector<uint8_t>{'h', 'e', 'l', 'p', '!'}));
  EXPECT_EQ(shown(AliceFile), "ShowStorageFile({LocalFilePath: \"\"})") << "changed on disk";
}

// A screen that fails on the tokens news is reported, and the services after it still hear of
// the blocks, in their order.
TEST_F(AppCoreTransactionsTest, OneFailingStepOfTheBlockEventDoesNotStopTheRest) {
  struct TFailingTokensUI : THeadlessUI {
    void DoTokensChange() override {
      // The base method runs first so that the call is recorded before the exception leaves it.
      THeadlessUI::DoTokensChange();
      throw ERequireException("tokens screen broke");
    }
  };
  const auto failing = std::make_shared<TFailingTokensUI>();
  UI = failing;
  Core->BlocksReceived();
  const Strings names = failing->Names();
  // Gives the position of the first call with that name, or the number of calls when there is
  // none. The two ASSERT_LT checks against the size must therefore come first, or an absent call
  // would count as a late one.
  const auto at = [&](const char* Name) {
    return std::find(names.begin(), names.end(), Name) - names.begin();
  };
  ASSERT_LT(at("DoTokensChange"), std::ssize(names));
  ASSERT_LT(at("DoContractsChange"), std::ssize(names)) << "the steps after it were skipped";
  EXPECT_LT(at("HideWaitingBlockchain"), at("DoTokensChange"));
  EXPECT_LT(at("DoTokensChange"), at("ShowException"));
  // The failure is reported at the step where it happened, before the next service is told, and
  // not collected until the end of the event.
  EXPECT_LT(at("ShowException"), at("DoContractsChange"));
  EXPECT_EQ(failing->CallsOf("ShowException"), Strings{"ShowException(\"tokens screen broke\")"});
  // Puts the ordinary screens back, so that TearDown frees the core with screens that do not
  // throw.
  UI = Ui;
}

}  // namespace
}  // namespace norvex
