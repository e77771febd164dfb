// The services the core composes: created at start, switched with the network, reached by their
// operations and freed at stop. Every connection goes to loopback stand-ins.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>

#include "CoreTestSupport.h"
#include "app/AppRefs.h"
#include "app/StakingCore.h"
#include "app/StakingRewardTask.h"
#include "core/AppCore.h"
#include "lib/Log.h"
#include "net/MainThread.h"
#include "services/DEXNode.h"
#include "storage/CloudStandIn.h"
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
using namespace std::chrono_literals;
using test::THeadlessUI;
using Strings = std::vector<std::string>;

class AppCoreServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::PinEnglishLocale();
    test::EnsureCoreApp();
    ReopenMainCalls();
    Root = Dir / "networks";
    TAppCoreSettings settings = test::LoopbackCoreSettings(Root, Dir.Path());
    settings.NetCore.SeedHosts["localnet"] = {"127.0.0.1"};
    DEXPort = test::FreeLoopbackPort();
    settings.DEX = {{"devnet", {"127.0.0.1", DEXPort}}, {"localnet", {"127.0.0.1", 1}}};
    Ui = std::make_shared<THeadlessUI>();
    UI = Ui;
    Core = std::make_shared<TAppCore>(settings);
    AppCore = Core;
  }
  void TearDown() override {
    SetSystemLocaleSource({});
    SetLanguage(0);
    AppCore.reset();
    Core.reset();
    UI.reset();
    SetLogFolder({});
  }

  void WriteNetwork(const std::string& Name, const std::string& Config) {
    fs::create_directories(Root + "/" + Name);
    const std::string path = Root + "/" + Name + "/config";
    ASSERT_TRUE(test::WriteFileBytes(path, std::vector<uint8_t>(Config.begin(), Config.end())));
  }
  // A network whose cloud service is the stand-in; nothing else listens.
  void OpenDevnet(uint16_t CloudPort) {
    WriteNetwork("devnet", R"({"servers":["127.0.0.1"],"net":{"server-enabled":false},)"
                           R"("cloud":{"host":"127.0.0.1","port":)" +
                               std::to_string(CloudPort) + "}}");
    Core->Init();
    Core->DoSwitchNetwork("devnet");
    Ui->Clear();
  }

  test::TempDir Dir;
  std::string Root;
  uint16_t DEXPort = 0;
  std::shared_ptr<THeadlessUI> Ui;
  std::shared_ptr<TAppCore> Core;
};

TEST_F(AppCoreServicesTest, StartComposesEveryServiceAndStopFreesThem) {
  OpenDevnet(test::FreeLoopbackPort());
  EXPECT_EQ(Core->Network(), "devnet");
  EXPECT_NE(Core->NetExchange(), nullptr);
  EXPECT_NE(Core->ContractsResultCore(), nullptr);
  EXPECT_NE(Core->ImportTokenCore(), nullptr);
  EXPECT_NE(Core->StorageCore(), nullptr);
  EXPECT_NE(Core->CloudCore(), nullptr);
  EXPECT_NE(Core->DEXClient(), nullptr);
  EXPECT_NE(Core->DEXNode(), nullptr);
  EXPECT_NE(Core->StakingCore(), nullptr);
  EXPECT_NE(Core->StakingRewardTask(), nullptr);
  EXPECT_NE(Core->NftCore(), nullptr);
  EXPECT_NE(Core->JOVSwap(), nullptr);
  // The sanitizers report what the stop leaves behind.
  Core.reset();
  AppCore->Shutdown();
  EXPECT_EQ(AppCore, nullptr);
}

// Each service takes the new network's settings on every switch, and again on the next one.
TEST_F(AppCoreServicesTest, SwitchReachesEveryService) {
  struct Case {
    std::string Network;
    uint16_t CloudPort;
    uint16_t DexNodePort;
    bool Staking;
    int32_t Period;
    std::string DexServer;
    uint16_t DexClientPort;
  };
  const Case cases[] = {
      {"devnet", 7001, 7002, true, 7200, "127.0.0.1", DEXPort},
      {"localnet", 7101, 7102, false, 0, "127.0.0.1", 1},
  };
  Core->Init();
  for (const Case& c : cases) {
    WriteNetwork(c.Network,
                 R"({"servers":["127.0.0.1"],"net":{"server-enabled":false},"cloud":{"host":)"
                 R"("127.0.0.1","port":)" +
                     std::to_string(c.CloudPort) + R"(},"dex":{"server":"127.0.0.1","port":)" +
                     std::to_string(c.DexNodePort) + R"(},"miner":{"use_staking":)" +
                     (c.Staking ? "true" : "false") + R"(,"staking_reward_period":7200}})");
    Core->DoSwitchNetwork(c.Network);
    SCOPED_TRACE(c.Network);
    const std::string folder = Root + "/" + c.Network;
    EXPECT_EQ(Core->CloudCore()->CloudPort(), c.CloudPort);
    EXPECT_EQ(Core->StorageCore()->GetUploadPath(), folder + "/upload");
    EXPECT_EQ(Core->StorageCore()->GetCachePath(), folder + "/cache");
    EXPECT_EQ(Core->StakingRewardTask()->TaskEnable(), c.Staking);
    if (c.Staking) {
      EXPECT_EQ(Core->StakingRewardTask()->Period(), c.Period);
    }
    EXPECT_EQ(Core->DEXNode()->DexPort(), c.DexNodePort);
    EXPECT_EQ(Core->DEXClient()->Server(), c.DexServer);
    EXPECT_EQ(Core->DEXClient()->Port(), c.DexClientPort);
    EXPECT_EQ(Core->GetCacheFileName(42), folder + "/cache/42");
    EXPECT_EQ(Core->JOVSwap()->NetworkName(), c.Network);
    // The swap service serves "devnet" and the two known networks only.
    EXPECT_EQ(Core->JOVSwap()->Endpoints().Auth.empty(), c.Network != "devnet");
  }
}

// The swap screens' requests reach the client; without an account no token is kept or given.
TEST_F(AppCoreServicesTest, SwapRequestsReachTheSwapClient) {
  OpenDevnet(test::FreeLoopbackPort());
  Core->JOVSwapSetTransactionsListParams(4, 20);
  EXPECT_EQ(Core->JOVSwap()->Page(), 4);
  EXPECT_EQ(Core->JOVSwap()->Count(), 20);
  Core->JOVSwapSetStatusWaiting(false);
  EXPECT_FALSE(Core->JOVSwap()->StatusWaiting());
  Core->JOVSwapSetActive(true);
  EXPECT_TRUE(Core->JOVSwap()->Active());
  Core->JOVSwapSetActive(false);
  Core->SetJOVSwapAPIToken("secret-token");
  EXPECT_EQ(Core->GetJOVSwapAPIToken(), "");
  EXPECT_FALSE(fs::exists(Root + "/devnet/values/JOVSwapAPIToken.0"));
}

TEST_F(AppCoreServicesTest, CloudReportsReachTheScreens) {
  OpenDevnet(test::FreeLoopbackPort());
  Core->SetCloudBalance("addr-A", "HBTC", 1);
  EXPECT_EQ(Ui->CallsOf("SetCloudBalance"), Strings{"SetCloudBalance(\"HBTC\", \"addr-A\", 1)"});

  // A lost connection without a request of the user shows no toast.
  Core->SetCloudConnected(false);
  EXPECT_FALSE(Ui->Called("ShowToastMessage"));

  struct Case {
    bool ExchangeWaits;
    const char* Code;
    const char* Call;
  };
  const Case cases[] = {
      {false, "782", "ShowException(\"Insufficient funds\")"},
      {false, "12", "ShowException(\"service text\")"},
      {false, "782x", "ShowException(\"service text\")"},  // not a number: code 0
      {true, "782", "ShowCloudExchangeResult(\"service text\")"},
  };
  for (const Case& c : cases) {
    Ui->Clear();
    if (c.ExchangeWaits) {
      Core->DoCloudExchange("HBTC", true, 1, 0);
      Core->DoConfirmation(true, kActionCloudExchange);
      Core->CloudCore()->Cancel();
      Ui->Clear();
    }
    Core->SetCloudError(c.Code, "service text");
    EXPECT_EQ(Ui->Names().size(), 1u) << c.Code;
    EXPECT_EQ(Ui->Calls().back().Name + "(" + Ui->Calls().back().Args + ")", c.Call) << c.Code;
  }
}

// The exchange goes to the cloud service only after the user confirms it.
TEST_F(AppCoreServicesTest, ConfirmedReverseExchangeReachesTheCloudService) {
  test::TCloudStandIn service;
  OpenDevnet(service.Port());
  EXPECT_RAISES(Core->DoCloudExchange("HBTC", false, 0, 0), ERequireException, "Wrong amount");
  EXPECT_FALSE(Ui->Called("ShowCloudExchangeConfirmation"));

  Core->DoCloudExchange("HBTC", true, 2, 0);
  EXPECT_EQ(Ui->CallsOf("ShowCloudExchangeConfirmation"),
            Strings{"ShowCloudExchangeConfirmation(\"HBTC\", true, 2, 145)"});
  EXPECT_EQ(Core->CloudCore()->QueueLength(), 0u);

  Core->DoConfirmation(false, kActionCloudExchange);
  EXPECT_EQ(Core->CloudCore()->QueueLength(), 0u);
  Core->DoConfirmation(true, kActionCloudExchange);  // the cancelled one is gone
  EXPECT_EQ(Core->CloudCore()->QueueLength(), 0u);

  Core->DoCloudExchange("HBTC", true, 2, 0);
  Core->DoConfirmation(true, kActionCloudExchange);
  EXPECT_EQ(Core->CloudCore()->QueueLength(), 1u);
  EXPECT_TRUE(ProcessEventsUntil([&] { return service.HasPeer(); }, 5s));
}

TEST_F(AppCoreServicesTest, RequestsOfASignedOutUserSendNothing) {
  test::TCloudStandIn service;
  OpenDevnet(service.Port());
  EXPECT_RAISES(Core->CloudRequestBalance("HBTC"), ERequireException, "must logged in");
  EXPECT_RAISES(Core->CloudRequestTransfer("HBTC", "a", 1, 0, 0), ERequireException,
                "wrong amount");
  EXPECT_RAISES(Core->CloudRequestTransfer("HBTC", "a", 1, 1, -1), ERequireException,
                "wrong commission");
  EXPECT_EQ(Core->CloudCore()->QueueLength(), 0u);
  EXPECT_RAISES(Core->DownloadFile(1, "pw"), ERequireException, "must logged in");
  // An order is paid for first: a payment that fails stops it.
  TDexOrder order;
  order.Pair = "T/KOB";
  EXPECT_THROW(Core->DEXRequestOrder(order, "T", "KOB", 100, 2), ERequireException);
  EXPECT_FALSE(Core->IsDEXReady());
  EXPECT_FALSE(ProcessEventsUntil([&] { return service.HasPeer(); }, 200ms));
}

TEST_F(AppCoreServicesTest, StorageReportsReachTheScreens) {
  OpenDevnet(test::FreeLoopbackPort());
  // A token without an image ends its image download at once, with no file.
  Core->DownloadSymbolImage("NOIMG", 0);
  EXPECT_EQ(Ui->CallsOf("DoEndDownloadSymbolImage"),
            Strings{"DoEndDownloadSymbolImage(\"NOIMG\", \"\")"});
  Ui->Clear();
  Core->DoEndDownloadFile(0, "x");
  EXPECT_TRUE(Ui->Calls().empty());
  Core->DoEndUploadFile(5, true);
  EXPECT_EQ(Ui->Names(), (Strings{"DoEndUploadFile", "WaitUnlock"}));
  EXPECT_FALSE(Core->IsDownloadingCache(5));
}

// The first block event of a network ends the wait and runs the kept sign-in, queued; later ones
// only fan out.
TEST_F(AppCoreServicesTest, FirstBlocksEndTheWaitOnce) {
  OpenDevnet(test::FreeLoopbackPort());
  ASSERT_TRUE(Core->HasAfterBlocksReceived());
  Core->BlocksReceived();
  ASSERT_FALSE(Ui->Names().empty());
  EXPECT_EQ(Ui->Names().front(), "HideWaitingBlockchain");
  EXPECT_FALSE(Ui->Called("WaitUnlock"));  // the kept sign-in is queued, not run inline
  EXPECT_FALSE(Core->HasAfterBlocksReceived());
  ProcessEventsUntil([&] { return Ui->Called("WaitUnlock"); }, 2s);
  EXPECT_TRUE(Ui->Called("WaitUnlock"));  // no automatic sign-in configured
  Ui->Clear();
  Core->BlocksReceived();
  // Nothing new in the token and contract chains: the screens are not told again.
  EXPECT_FALSE(Ui->Called("HideWaitingBlockchain"));
  EXPECT_FALSE(Ui->Called("DoTokensChange"));
  EXPECT_FALSE(Ui->Called("DoContractsChange"));
}

// Every batch of blocks reaches the NFT service of the signed-in account.
TEST_F(AppCoreServicesTest, BlocksReachTheNftService) {
  OpenDevnet(test::FreeLoopbackPort());
  EXPECT_RAISES(Core->SetNftWebhook("https://hook.test"), ERequireException, "must logged in");
  Core->BlocksReceived();
  EXPECT_FALSE(Ui->Called("NftUpdated"));  // nobody signed in
  Core->NftCore()->SetAccount(5);
  Ui->Clear();
  Core->BlocksReceived();
  EXPECT_TRUE(Ui->Called("NftUpdated"));
}

// A request sent while the link is down stays queued; the user is told once per send.
TEST_F(AppCoreServicesTest, SendingWithoutALinkShowsNoConnection) {
  OpenDevnet(test::FreeLoopbackPort());
  Core->SetConnected(false, {});
  Ui->Clear();
  Core->SendTransaction({1, 2, 3});
  EXPECT_EQ(Ui->CallsOf("ShowToastMessage"), Strings{"ShowToastMessage(\"no connection\")"});
}

}  // namespace
}  // namespace norvex
