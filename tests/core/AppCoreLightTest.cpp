// Light mode end to end: the core signs in, reads balances and sends a transfer from the answers
// of a light-node stand-in on loopback.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "CoreTestSupport.h"
#include "app/AccountsCore.h"
#include "app/AppRefs.h"
#include "app/KeyFile.h"
#include "app/LightNodeClient.h"
#include "blockchain/Blockchain.h"
#include "blockchain/Token.h"
#include "core/AppCore.h"
#include "crypto/Rsa.h"
#include "lib/Encodings.h"
#include "lib/Log.h"
#include "net/MainThread.h"
#include "net/NetCore.h"
#include "net/WorkerThread.h"
#include "support/Files.h"
#include "support/HeadlessUI.h"
#include "support/HttpStandIn.h"
#include "support/LoopbackPort.h"
#include "support/TempDir.h"
#include "text/TextLanguage.h"

namespace norvex {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::StandInReply;
using test::StandInRequest;
using test::THeadlessUI;

bool WaitUntil(const std::function<bool()>& Condition, std::chrono::milliseconds Timeout = 10s) {
  return ProcessEventsUntil(Condition, Timeout);
}

const std::vector<uint8_t>& Key(int n) {
  static const std::vector<std::vector<uint8_t>> keys = {GenerateAccountKey(),
                                                         GenerateAccountKey()};
  return keys[static_cast<std::size_t>(n)];
}

std::string PublicText(int n) {
  return BytesToBase64(DerivePublicKey(Key(n)), false);
}

constexpr int64_t kAccount = 7;
const char* const kPassword = "secret1";

class AppCoreLightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::PinEnglishLocale();
    test::EnsureCoreApp();
    ReopenMainCalls();
    Node.Set("/api/v", StandInReply::Of(200, "1"));
    Node.Set("/api/account/7", [](const StandInRequest& Request) {
      if (Request.Target.find("type=balance") != std::string::npos)
        return StandInReply::Of(200,
                                R"({"balances":[{"name":"Norvex","shortname":"KOB",)"
                                R"("token":"KOB","amount":12.5,"availableamount":10,)"
                                R"("address":"WALLET","tokenid":1}]})",
                                "application/json");
      return StandInReply::Of(200, R"({"data":[]})", "application/json");
    });
    Node.Set("/api/lightnode/stakingsdata",
             StandInReply::Of(200,
                              R"({"Amount":3,"DailyProfit":0.1,"TotalProfit":1,"APY":5,)"
                              R"("ProfitLeftDays":2,"items":[]})",
                              "application/json"));
    Node.Set("/api/lightnode/tokendata",
             StandInReply::Of(200, R"({"tokenid":1,"accountid":9})", "application/json"));

    const std::string root = Dir / "networks";
    Settings = test::LoopbackCoreSettings(root, Dir.Path());
    Settings.DEX = {{"devnet", {"127.0.0.1", test::FreeLoopbackPort()}}};
    Settings.LightNode.Hosts = {{"devnet", {"127.0.0.1"}}};
    Settings.LightNode.Port = static_cast<uint16_t>(Node.Port());
    Settings.LightNode.Http.TotalTimeout = 5s;
    // The swap service's login of the sign-in reaches the same stand-in.
    Settings.JOVSwap.TestHost = "127.0.0.1:" + std::to_string(Node.Port());
    Settings.JOVSwap.Scheme = "http";
    Settings.JOVSwap.Http.AllowHttp = true;
    fs::create_directories(root + "/devnet");
    const std::string config = R"({"servers":["127.0.0.1"],"net":{"server-enabled":false},)"
                               R"("cloud":{"host":"127.0.0.1","port":)" +
                               std::to_string(test::FreeLoopbackPort()) + "}}";
    ASSERT_TRUE(test::WriteFileBytes(root + "/devnet/config",
                                     std::vector<uint8_t>(config.begin(), config.end())));
    Ui = std::make_shared<THeadlessUI>();
    UI = Ui;
    StartLightCore();
    if (HasFatalFailure()) return;

    // The account's key on this device, sealed with its password.
    const std::string accounts = Core->AccountsCore()->AccountsPath();
    fs::create_directories(accounts);
    fs::permissions(accounts, fs::perms::owner_all, fs::perm_options::replace);
    const std::vector<uint8_t> sealed = SealKeyFile(Key(0), kPassword);
    ASSERT_TRUE(test::WriteFileBytes(accounts + "/7", sealed));
    fs::permissions(accounts + "/7", fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace);
    Ui->Clear();
  }
  void TearDown() override {
    SetSystemLocaleSource({});
    SetLanguage(0);
    AppCore.reset();
    Core.reset();
    UI.reset();
    EXPECT_TRUE(WaitForWorkers(10s));
    SetLogFolder({});
  }

  // A light core on devnet whose client has found the stand-in as its server.
  void StartLightCore() {
    Core = std::make_shared<TAppCore>(Settings);
    AppCore = Core;
    Core->SetNodeMode(true);
    Core->Init();
    Core->DoSwitchNetwork("devnet");
    ASSERT_TRUE(WaitUntil([&] { return !Core->LightNodeClient()->Probing(); }));
    ASSERT_EQ(Core->LightNodeClient()->Servers(), std::vector<std::string>{"127.0.0.1"});
  }
  // A light core whose update check, asked for at once, keeps the stand-in busy for 1.5 s: its
  // stop waits for the check and serves the events queued meanwhile.
  void StartWithASlowUpdateCheck() {
    AppCore.reset();
    Core.reset();
    StandInReply slowManifest = StandInReply::Of(404);
    slowManifest.Delay = 1500ms;
    Node.Set("/updates.json", slowManifest);
    Settings.Update.ManifestURL = Node.Url("/updates.json");
    Settings.Update.Http.AllowHttp = true;
    StartLightCore();
    if (HasFatalFailure()) return;
    Core->DoGetUpdates(true);
  }
  void AnswerSignIn(int64_t Account, const std::string& PubKey) {
    Node.Set("/api/lightnode/accountdata",
             StandInReply::Of(200,
                              nlohmann::json{{"account", Account},
                                             {"address", ""},
                                             {"passhash", kPassword},
                                             {"key", "-----" + PubKey + "-----"},
                                             {"email", "a@b.c"}}
                                  .dump(),
                              "application/json"));
  }
  std::size_t Queued() const { return Core->NodeLink()->QueuedTransactions(); }

  test::TempDir Dir;
  test::HttpStandIn Node;
  TAppCoreSettings Settings;
  std::shared_ptr<THeadlessUI> Ui;
  std::shared_ptr<TAppCore> Core;
};

// The program's end: the screens go first, then the core. An update check still running serves
// events while the core stops; a light node's answer arriving then finds neither screens nor the
// services it would reach, and is dropped.
TEST_F(AppCoreLightTest, AnAnswerArrivingWhileTheCoreStopsIsDropped) {
  StandInReply balances = StandInReply::Of(
      200,
      R"({"balances":[{"name":"Norvex","shortname":"KOB","token":"KOB","amount":1,)"
      R"("availableamount":1,"address":"W8","tokenid":1}]})",
      "application/json");
  balances.Delay = 300ms;
  Node.Set("/api/account/8", balances);
  StartWithASlowUpdateCheck();
  if (HasFatalFailure()) return;
  Core->RequestLightBalances("8");
  ASSERT_TRUE(WaitUntil([&] { return !Node.Requests("/updates.json").empty(); }));
  Ui->Clear();
  UI.reset();
  AppCore.reset();
  Core.reset();
  EXPECT_EQ(Node.Requests("/api/account/8").size(), 1u);
  EXPECT_FALSE(Ui->Called("SetWalletBalance"));
}

// An upload or download still running as the window closes: the storage's reports served while
// the core stops find neither screens nor the forge they would reach, and are dropped.
TEST_F(AppCoreLightTest, StorageReportsWhileTheCoreStopsAreDropped) {
  StartWithASlowUpdateCheck();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitUntil([&] { return !Node.Requests("/updates.json").empty(); }));
  // Stands for the storage's queued reports, which reach the core as IAppCore calls.
  IAppCore* stopping = Core.get();
  bool reported = false;
  QTimer reports;
  reports.setSingleShot(true);
  QObject::connect(&reports, &QTimer::timeout, [stopping, &reported] {
    stopping->DoBeginUploadFile(1);
    stopping->DoProcessUploadFile(1, 10, 5);
    stopping->DoChangeUploadFiles({1});
    stopping->DoUploadFileIdentity("identity", 1);
    stopping->DoEndUploadFile(1, true);
    stopping->DoBeginDownloadFile(2);
    stopping->DoProcessDownloadFile(2, 10, 5);
    stopping->DoEndDownloadFile(2, "");
    reported = true;
  });
  reports.start(300ms);
  Ui->Clear();
  UI.reset();
  AppCore.reset();
  Core.reset();
  EXPECT_TRUE(reported) << "the stop served no events: the reports were not exercised";
  EXPECT_TRUE(Ui->Calls().empty());
}

TEST_F(AppCoreLightTest, SignInBalanceAndConfirmedTransfer) {
  AnswerSignIn(kAccount, PublicText(0));
  Core->DoSignIntoLight("a@b.c", kPassword);
  ASSERT_TRUE(WaitUntil([&] { return Core->GetAccountID() == kAccount; }));
  EXPECT_TRUE(Ui->Called("ShowAccountAddress"));
  // The rates pull the DEX pairs hourly from here on; the swap service logs the account in.
  EXPECT_TRUE(Core->StockCore()->DEXTimerEnabled());
  ASSERT_TRUE(WaitUntil([&] { return Node.Requests("/v2/auth/login").size() == 1; }));
  // The sign-in asks for the history and the stakes once, and shows the stakes' figures.
  ASSERT_TRUE(WaitUntil([&] { return Ui->Called("DoUpdateStakingProfit"); }));
  ASSERT_TRUE(WaitUntil([&] { return Ui->Called("DoUpdateLastTransactions"); }));
  // The block event pushes the cached stakes at once; the one request may still be on its way.
  ASSERT_TRUE(WaitUntil([&] { return Node.Requests("/api/lightnode/stakingsdata").size() == 1; }));

  Core->RequestLightBalances("7");
  EXPECT_TRUE(Core->GetBalancesLoaded());
  ASSERT_TRUE(WaitUntil([&] { return Ui->Called("SetWalletBalance"); }));
  ASSERT_EQ(Core->GetBalances().size(), 1u);
  EXPECT_EQ(Core->GetBalances()[0].TokenID, 1);
  // The sign-in's block event asked for the balances too: every answer pushes the one balance.
  const auto pushed = Ui->CallsOf("SetWalletBalance");
  EXPECT_LE(pushed.size(), 2u);
  for (const std::string& call : pushed) EXPECT_EQ(call, pushed.front());

  // The recipient the node resolved is shown before anything is signed; Cancel sends nothing.
  const std::size_t before = Queued();
  Ui->OKCancelAnswer = false;
  Core->DoTransferLight("KOB", "RECIPIENT", 2.5L);
  ASSERT_TRUE(WaitUntil([&] { return Ui->Called("ShowMessageOKCancel"); }));
  EXPECT_EQ(Ui->CallsOf("ShowMessageOKCancel")[0],
            "ShowMessageOKCancel(\"Send 2.5 KOB to account 9?\", false)");
  EXPECT_EQ(Queued(), before);
  EXPECT_EQ(Node.Requests("/api/lightnode/tokendata")[0].Target,
            "/api/lightnode/tokendata?symbol=KOB&address=RECIPIENT");

  Ui->OKCancelAnswer = true;
  Core->DoTransferLight("KOB", "RECIPIENT", 2.5L);
  ASSERT_TRUE(WaitUntil([&] { return Ui->CallsOf("ShowMessageOKCancel").size() == 2; }));
  EXPECT_EQ(Queued(), before + 1);

  // A symbol without a cached balance sends nothing and asks nothing.
  Core->DoTransferLight("USDX", "RECIPIENT", 1);
  ASSERT_TRUE(WaitUntil([&] { return Node.Requests("/api/lightnode/tokendata").size() == 3; }));
  WaitUntil([] { return false; }, 200ms);
  EXPECT_EQ(Ui->CallsOf("ShowMessageOKCancel").size(), 2u);
  EXPECT_EQ(Queued(), before + 1);
}

TEST_F(AppCoreLightTest, PublicKeyMismatchStopsTheSignIn) {
  AnswerSignIn(kAccount, PublicText(1));
  Core->DoSignIntoLight("a@b.c", kPassword);
  ASSERT_TRUE(WaitUntil([&] { return Ui->Called("ShowMessage"); }));
  EXPECT_EQ(Ui->CallsOf("ShowMessage"),
            std::vector<std::string>{
                "ShowMessage(\"The private key has been changed for the account.\")"});
  EXPECT_TRUE(Ui->Called("WaitCancel"));
  EXPECT_EQ(Core->GetAccountID(), 0);
}

TEST_F(AppCoreLightTest, SignInWithoutAnAccountShowsWhy) {
  struct Case {
    StandInReply Reply;
    const char* Text;
  };
  const Case cases[] = {
      {StandInReply::Of(200, R"({"account":0,"address":"","passhash":"","key":"","email":"a@b.c"})",
                        "application/json"),
       "Sorry, could not find the data about existing accounts"},
      {StandInReply::Of(502, "bad gateway"), "Remote server error"},
  };
  for (const Case& c : cases) {
    Ui->Clear();
    Node.Set("/api/lightnode/accountdata", c.Reply);
    Core->DoSignIntoLight("a@b.c", kPassword);
    ASSERT_TRUE(WaitUntil([&] { return Ui->Called("ShowMessage"); })) << c.Text;
    EXPECT_EQ(Ui->CallsOf("ShowMessage")[0], std::string("ShowMessage(\"") + c.Text + "\")");
    EXPECT_EQ(Core->GetAccountID(), 0);
  }
}

}  // namespace
}  // namespace norvex

namespace norvex {
namespace {

// The part catch-up writes the ledger on a worker, where the chains call their hooks: the core's
// state changes on the main thread, never on the worker.
TEST_F(AppCoreLightTest, ChainHookFromAWorkerRunsOnTheMainThread) {
  AnswerSignIn(kAccount, PublicText(0));
  Core->DoSignIntoLight("a@b.c", kPassword);
  ASSERT_TRUE(WaitUntil([&] { return Core->GetAccountID() == kAccount; }));
  TBlockchain& chains = *Core->Blockchain();
  TOwnedTokenChain::TUpdateBlockNotifyEvent hook;
  {
    const std::lock_guard lock(chains.Monitor());
    hook = chains.Chain<TOwnedTokenChain>().OnUpdateBlock();
  }
  ASSERT_TRUE(hook);
  TDataBlock<TBlockOwnedToken> owned{};
  owned.Data.OwnerID = static_cast<int32_t>(kAccount);
  Core->SetBalancesLoaded(true);
  std::thread worker([&] {
    const std::lock_guard lock(chains.Monitor());
    hook(chains.Chain<TOwnedTokenChain>(), owned);
  });
  worker.join();
  EXPECT_TRUE(Core->GetBalancesLoaded());
  EXPECT_TRUE(WaitUntil([&] { return !Core->GetBalancesLoaded(); }));
}

}  // namespace
}  // namespace norvex
