/*
 * Checks a table of exchange rates fed from four sides: token prices in the ledger, rates set
 * directly, a rate fetched over HTTP, and pairs delivered by a DEX. Lookups answer 0 for an
 * unknown rate. The table is kept in the values store, so several tests open a second TStockCore
 * on the same store to see what was saved. The store, the ledger queries and the event receiver
 * are passed as plain pointers and are declared before the core that uses them.
 */
#include "net/StockCore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "ContractLedger.h"
#include "NetTestSupport.h"
#include "lib/ValuesStorage.h"
#include "support/HttpStandIn.h"

namespace norvex::test {
namespace {

// Records the calls in order. Ready stands for a DEX link that is already up, and a test sets it
// by hand.
struct FakeDex : IStockEvents {
  bool Ready = false;
  std::vector<std::string> Calls;
  bool IsDEXReady() override { return Ready; }
  void DEXRequestPairs() override { Calls.push_back("pairs"); }
  void DEXConnectAndLogin() override { Calls.push_back("connect"); }
  void DEXDisconnect() override { Calls.push_back("disconnect"); }
};

class StockCoreTest : public MainLoopTest {
 protected:
  void SetUp() override {
    MainLoopTest::SetUp();
    Store.Open(Dir / "values");
    std::filesystem::create_directories(Dir / "values");
  }
  TempDir Dir;
  TValuesStorage Store;
};

TEST_F(StockCoreTest, LookupTable) {
  TContractLedger ledger;
  ledger.Bootstrap();
  TDataIco usdx;
  usdx.Name = "Dollar token";
  usdx.ShortName = usdx.Symbol = "USDX";
  usdx.TotalSupply = 1000;
  usdx.Decimals = 4;
  // A price of 2 in currency 1, which the lookups below treat as the dollar. The second token
  // differs in its symbol and in currency 2, so it gets no dollar rate.
  usdx.FiatPrice = 2;
  usdx.FiatCurrency = 1;
  ledger.Send(TContractLedger::kRoot, "Token", "Crowdsale", DataIcoToParams(usdx));
  TDataIco eurx = usdx;
  eurx.ShortName = eurx.Symbol = "EURX";
  eurx.FiatCurrency = 2;
  ledger.Send(TContractLedger::kRoot, "Token", "Crowdsale", DataIcoToParams(eurx));
  // Makes the queries read the tokens afresh, so the two just created are found.
  ledger.Queries->Tokens().ResetCache();

  TStockCore stock(&Store, ledger.Queries.get());
  // Dollar rates of BTC, LTC, ETH and TRX, in this order.
  stock.SetCloudRatio(50000, 100, 2000, 0.1L);
  struct Case {
    const char* From;
    const char* To;
    long double Rate;
  };
  auto check = [&](const std::vector<Case>& cases) {
    for (const Case& c : cases)
      EXPECT_NEAR(static_cast<double>(stock.GetRate(c.From, c.To)), static_cast<double>(c.Rate),
                  1e-12)
          << c.From << "/" << c.To;
  };
  // Inverse rates are computed: 1 / 50000 = 0.00002 and 1 / 2 = 0.5.
  check({
      {"KOB", "KOB", 0},
      {"KOB", "USD", 0},  // in the table at 0 until a fetch succeeds
      {"BTC", "USD", 50000},
      {"USD", "BTC", 0.00002L},
      {"LTC", "BTC", 0},  // never chained through the dollar
      {"USD", "EUR", 0},  // the inverse of an unknown rate stays unknown
      {"USDX", "USD", 2},
      {"USD", "USDX", 0.5L},
      {"EURX", "USD", 0},  // priced in another fiat currency
      {"NONE", "USD", 0},
  });
  // Of the two BTC/USD pairs the later one wins. A DEX pair answers in its own direction only:
  // USD/BTC stays at 0.00002 from the table and does not become 1 / 52000.
  stock.SetDEXPairs({{"LTC", "BTC", 0.002L}, {"BTC", "USD", 51000}, {"BTC", "USD", 52000}});
  check({{"LTC", "BTC", 0.002L}, {"BTC", "USD", 52000}, {"USD", "BTC", 0.00002L}});
}

TEST_F(StockCoreTest, TableSurvivesInTheValuesStore) {
  {
    TStockCore stock(&Store, nullptr);
    // Setting the rates saves the table at once, without a call to Open.
    stock.SetCloudRatio(50000, 100, 2000, 0.25L);
  }
  // Compared as text, so the order of the pairs and the zero entries for unknown rates are part of
  // the stored form.
  EXPECT_EQ(Store.GetValue<std::string>(TStockCore::kStoreKey),
            R"({"EUR/USD":0.0,"KOB/USD":0.0,"USDT/USD":0.0,"TRON_USDT/USD":0.0,)"
            R"("BTC/USD":50000.0,"LTC/USD":100.0,"ETH/USD":2000.0,"TRX/USD":0.25})");
  // XYZ is not among the built-in pairs; Open takes over whatever pairs the store holds.
  Store.SetValue(TStockCore::kStoreKey, R"({"XYZ/USD": 3.5, "BTC/USD": 40000})");
  TStockCore reopened(&Store, nullptr);
  reopened.Open();
  EXPECT_EQ(static_cast<double>(reopened.GetRate("XYZ", "USD")), 3.5);
  EXPECT_EQ(static_cast<double>(reopened.GetRate("BTC", "USD")), 40000);

  // Text that does not parse is ignored without an error, and the core starts as if nothing had
  // been stored.
  Store.SetValue(TStockCore::kStoreKey, "{broken");
  TStockCore ignoring(&Store, nullptr);
  ignoring.Open();
  EXPECT_EQ(static_cast<double>(ignoring.GetRate("XYZ", "USD")), 0);
}

TEST_F(StockCoreTest, FetchSetsTheMainTokenRateOnlyOnSuccess) {
  HttpStandIn server;
  struct Case {
    StandInReply Reply;
    double Expected;
  };
  // The order matters: the first answer sets 0.25, and the others must leave it. A course counts
  // only with a 200 status and success set to true, so a missing flag is treated like false.
  const Case cases[] = {
      {StandInReply::Of(200, "{\"success\":true,\n\"course\":0.25}"), 0.25},
      {StandInReply::Of(200, R"({"success":false,"course":9})"), 0.25},
      {StandInReply::Of(200, R"({"course":9})"), 0.25},
      {StandInReply::Of(200, "not json"), 0.25},
      {StandInReply::Of(500, R"({"success":true,"course":9})"), 0.25},
  };
  TStockSettings settings;
  settings.RateURL = server.Url("/v1/course/kob");
  settings.Http.AllowHttp = true;
  TStockCore stock(&Store, nullptr, settings);
  for (const Case& c : cases) {
    server.Set("/v1/course/kob", c.Reply);
    stock.OnRateTimer();
    // The fetch runs in the background; without this wait the old rate could be read.
    stock.WaitForFetch();
    EXPECT_EQ(static_cast<double>(stock.GetRate("KOB", "USD")), c.Expected) << c.Reply.Body;
  }
  const auto request = server.Requests("/v1/course/kob").at(0);
  EXPECT_EQ(request.Header("Accept"), "application/json");
  EXPECT_EQ(request.Header("Cache-Control"), "max-age=0");
  EXPECT_EQ(request.Header("Node"), "Import");
  TStockCore reopened(&Store, nullptr);
  reopened.Open();
  // The fetched 0.25 was saved too, and its inverse is 1 / 0.25 = 4.
  EXPECT_EQ(static_cast<double>(reopened.GetRate("USD", "KOB")), 4);
}

// The store is re-pointed at another network's folder while a fetch is on its way: the late
// answer is dropped, the new network keeps the answer fetched for it, the old folder gets none.
TEST_F(StockCoreTest, FetchFromBeforeANetworkSwitchIsDropped) {
  HttpStandIn server;
  std::promise<void> release;
  // Shared, so the handler that captures it can be copied.
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> calls{0};
  server.Set("/v1/course/kob", [&calls, released](const StandInRequest&) {
    // The first request is held until the test releases it, for at most 10 seconds so a failed
    // test cannot block the server for good. Later requests get 0.5 at once.
    if (calls++ == 0) {
      released.wait_for(std::chrono::seconds(10));
      return StandInReply::Of(200, R"({"success":true,"course":0.25})");
    }
    return StandInReply::Of(200, R"({"success":true,"course":0.5})");
  });
  TStockSettings settings;
  settings.RateURL = server.Url("/v1/course/kob");
  settings.Http.AllowHttp = true;
  TStockCore stock(&Store, nullptr, settings);
  stock.OnRateTimer();
  // The first request has to be at the server before the switch; otherwise it would not be a fetch
  // from before it.
  ASSERT_TRUE(WaitUntil([&] { return server.Requests("/v1/course/kob").size() == 1; }));
  Store.Open(Dir / "other");
  std::filesystem::create_directories(Dir / "other");
  // Open starts a fetch of its own for the new network, as no timer call follows.
  stock.Open();
  ASSERT_TRUE(WaitUntil([&] { return static_cast<double>(stock.GetRate("KOB", "USD")) == 0.5; }));
  // The late 0.25 arrives now, after 0.5 was stored. The wait below lets it be handled before the
  // rate is checked.
  release.set_value();
  stock.WaitForFetch();
  EXPECT_EQ(static_cast<double>(stock.GetRate("KOB", "USD")), 0.5);
  TStockCore reopened(&Store, nullptr);
  reopened.Open();
  EXPECT_EQ(static_cast<double>(reopened.GetRate("KOB", "USD")), 0.5);
  TValuesStorage oldStore;
  oldStore.Open(Dir / "values");
  TStockCore old(&oldStore, nullptr);
  old.Open();
  // Neither answer was written to the first network's folder.
  EXPECT_EQ(static_cast<double>(old.GetRate("KOB", "USD")), 0);
}

TEST_F(StockCoreTest, HourlyPullConnectsOnlyWhenNeededAndDisconnectsAfterTheAnswer) {
  FakeDex dex;
  TStockCore stock(&Store, nullptr);
  stock.SetEvents(&dex);
  // Starts the timer and pulls at once. The DEX is not ready, so the pull has to connect first.
  stock.Authorization();
  EXPECT_TRUE(stock.DEXTimerEnabled());
  EXPECT_EQ(dex.Calls, (std::vector<std::string>{"connect"}));
  // Even an empty answer ends the pull, and the connection made for it is closed.
  stock.SetDEXPairs({});
  EXPECT_EQ(dex.Calls, (std::vector<std::string>{"connect", "disconnect"}));
  dex.Ready = true;
  // With the link already up the pairs are requested directly, and the answer leaves the link
  // alone, since the pull did not open it.
  stock.OnDEXRateTimer();
  stock.SetDEXPairs({});
  EXPECT_EQ(dex.Calls, (std::vector<std::string>{"connect", "disconnect", "pairs"}));
  stock.DEXDisconnect();
  EXPECT_FALSE(stock.DEXTimerEnabled());
}

}  // namespace
}  // namespace norvex::test
