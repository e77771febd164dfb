#include "services/DEXClient.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "DEXStandIn.h"
#include "NetTestSupport.h"
#include "lib/Log.h"
#include "services/DEXServerTypes.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace norvex::test {
namespace {

// Records every relay call as a line, and keeps the last records delivered.
struct FakeEvents : IDEXEvents {
  // One line per call, in order, as a name and in most cases its text argument after a colon.
  // Tests clear it before a step so that an older call cannot satisfy a wait.
  std::vector<std::string> Calls;
  // Runs inside the ready report, which lets a test look at the state at that very moment and not
  // after later traffic.
  std::function<void(const std::string&)> OnReady;
  TDexPairs Pairs;
  TDexConfig Config;
  TDexCounters Counters;
  std::string Pair;
  TDexOrderBook Book;
  TDexInfoOrders Orders;
  TDexTrades Trades;
  TDexCandles Candles;
  TDexCandleUpdate Update;
  TDexPairConfig PairConfig;
  TDexTokens Tokens;
  // -1 means no count has been delivered yet, which a real count of 0 would not show.
  int32_t Count = -1;

  void SetDEXReady(const std::string& e) override {
    Calls.push_back("ready:" + e);
    if (OnReady) OnReady(e);
  }
  void SetDEXPairs(const TDexPairs& p, const TDexConfig& c, const TDexCounters& k) override {
    Calls.push_back("pairs");
    Pairs = p;
    Config = c;
    Counters = k;
  }
  void SetDEXOrderBook(const std::string& p, const TDexOrderBook& b) override {
    Calls.push_back("book:" + p);
    Book = b;
  }
  void SetDEXOrder(const std::string& e) override { Calls.push_back("order:" + e); }
  void SetDEXOrderCancel(const std::string& e) override { Calls.push_back("cancel:" + e); }
  // Active and history orders share the Orders field, so it holds whichever list came last; the
  // recorded call tells which one that was.
  void SetDEXActiveOrders(const std::string& p, const TDexInfoOrders& o) override {
    Calls.push_back("active:" + p);
    Orders = o;
  }
  void SetDEXHistoryOrders(const std::string& p, const TDexInfoOrders& o) override {
    Calls.push_back("history:" + p);
    Orders = o;
  }
  void SetDEXHistoryTrades(const std::string& p, const TDexTrades& t) override {
    Calls.push_back("trades:" + p);
    Trades = t;
  }
  // Pair, period, start and end are part of the recorded line, so one string comparison checks the
  // whole frame.
  void SetDEXCandles(const std::string& p, int32_t period, int32_t b, int32_t e,
                     const TDexCandles& c) override {
    Calls.push_back("candles:" + p + ":" + std::to_string(period) + ":" + std::to_string(b) + ":" +
                    std::to_string(e));
    Candles = c;
  }
  void SetDEXCandleUpdate(const TDexCandleUpdate& u) override {
    Calls.push_back("candle_update");
    Update = u;
  }
  void SetDEXOrderAlert() override { Calls.push_back("order_alert"); }
  void SetDEXTradeAlert() override { Calls.push_back("trade_alert"); }
  void SetDEXOrderAndTradeAlert() override { Calls.push_back("both_alert"); }
  void SetDEXPairConfig(const TDexPairConfig& c) override {
    Calls.push_back("pair_config");
    PairConfig = c;
  }
  void SetDEXEditTokens(const TDexTokens& t) override {
    Calls.push_back("tokens");
    Tokens = t;
  }
  void SetDEXCountActiveOrders(int32_t c) override {
    Calls.push_back("count");
    Count = c;
  }
  void SetDEXTokenNew() override { Calls.push_back("token_new"); }
  void SetDEXTokenDel() override { Calls.push_back("token_del"); }

  // Compares whole lines, so "trades:" matches a call with an empty pair and not
  // "trades:ZORB/KOB".
  bool Has(const std::string& call) const {
    return std::find(Calls.begin(), Calls.end(), call) != Calls.end();
  }
};

// A minimal pair list answer with one pair and one counter currency, enough for the client to
// report pairs.
const char* const kPairs =
    R"({"settings":{"version":1,"max_orders":10,"lprice":100,"lcurrency":"KOB"},)"
    R"("items":[{"base":"ZORB","counter":"KOB","volume":5,"ratio":2.5,"time_last_trade":0}],)"
    R"("counters":[{"symbol":"KOB","status":1}]})";

class DEXClientTest : public MainLoopTest {
 protected:
  void SetUp() override {
    MainLoopTest::SetUp();
    // The client's log goes to this test's own folder, where dex.log can be read back without
    // lines from other tests.
    SetLogFolder(Dir.Path().string());
  }
  void TearDown() override {
    ServerHolder.reset();  // its socket threads end before the workers are counted
    SetLogFolder({});
    MainLoopTest::TearDown();
  }

  // Only "testnet" has a server; another network name therefore leaves the client without a host.
  TDEXServers Servers() { return {{"testnet", {"127.0.0.1", Server.Port()}}}; }

  // Connects account 42 and waits for the login answer.
  void LoggedIn(TDEXClient& client) {
    client.SetNetwork("testnet", nullptr);
    client.SetAuth("user@mail.test", "secret", 42);
    client.ConnectAndLogin();
    // The ready report comes before the pair list answer, so both are awaited. A failed ASSERT
    // leaves just this helper, and the calling test runs on.
    ASSERT_TRUE(WaitUntil([&] { return client.IsReady() && Events.Has("pairs"); }));
  }

  TempDir Dir;
  std::unique_ptr<TDEXStandIn> ServerHolder = std::make_unique<TDEXStandIn>();
  // Refers into ServerHolder, so it must be declared after it, and it dangles once TearDown has
  // reset the holder.
  TDEXStandIn& Server = *ServerHolder;
  FakeEvents Events;
};

TEST_F(DEXClientTest, LoginThenPairListBeforeReady) {
  Server.On("\"login\"", Reply("login", "", "NVX-EXCHANGE"));
  Server.On("pair_list", Reply("pair_list", "", kPairs));
  std::string logAtReady;
  // The log is captured during the ready report. Reading it after the wait could not prove that
  // the pair list request was sent first.
  Events.OnReady = [&](const std::string&) { logAtReady = ReadFileText(Dir / "dex.log"); };
  TDEXClient client(Events, Servers());
  LoggedIn(client);

  ASSERT_GE(Server.Requests.size(), 2u);
  // The login carries the account number and the real password, but not the mail address.
  EXPECT_EQ(Server.Requests[0],
            R"({"method":"login","params":{"version":107,"id":42,"pass":"secret"}})");
  EXPECT_EQ(Server.Requests[1], R"({"method":"pair_list"})");
  EXPECT_EQ(client.AccountDEX(), "NVX-EXCHANGE");
  EXPECT_NE(logAtReady.find(R"(Send: {"method":"pair_list"})"), std::string::npos)
      << "pair_list goes out before the ready report";
  const std::string log = ReadFileText(Dir / "dex.log");
  // The logged copy of the login keeps the pass field and blanks its value.
  EXPECT_NE(log.find(R"("pass":"")"), std::string::npos);
  EXPECT_EQ(log.find("secret"), std::string::npos) << "the password is never logged";
  EXPECT_NE(log.find("AccountID: 42"), std::string::npos);

  ASSERT_EQ(Events.Pairs.size(), 1u);
  EXPECT_EQ(Events.Pairs[0].SymbolBase, "ZORB");
  EXPECT_EQ(Events.Pairs[0].Ratio, 2.5);
  EXPECT_EQ(Events.Config.ListingCurrency, "KOB");
  EXPECT_EQ(Events.Counters.size(), 1u);
  // The pair list is requested before the ready report, but its answer is delivered after it, so
  // "ready:" is the first call.
  EXPECT_EQ(Events.Calls.front(), "ready:");
}

TEST_F(DEXClientTest, LoginErrorLeavesNotReady) {
  Server.On("\"login\"", Reply("login", "wrong password", ""));
  TDEXClient client(Events, Servers());
  client.SetNetwork("testnet", nullptr);
  client.SetAuth("user@mail.test", "bad", 42);
  client.ConnectAndLogin();
  // The refused login is awaited through the sink, because IsReady never turns true here.
  ASSERT_TRUE(WaitUntil([&] { return !SinkMessages.empty(); }));
  EXPECT_FALSE(client.IsReady());
  EXPECT_TRUE(Events.Has("ready:wrong password"));
  EXPECT_EQ(SinkMessages.front(), "101010\nwrong password");
  // The pair list request depends on a successful login, so it must not have been sent.
  EXPECT_FALSE(Server.Got("pair_list"));
}

TEST_F(DEXClientTest, NoConnectionWithoutAccount) {
  TDEXClient client(Events, Servers());
  client.SetNetwork("testnet", nullptr);
  client.ConnectAndLogin();
  // The first attempt has no sign-in data at all; this one has a user and a password but account
  // 0, which counts as none.
  client.SetAuth("user@mail.test", "p", 0);
  client.ConnectAndLogin();
  // A condition that is never met makes this wait last the full 200 ms, time enough for an
  // unwanted connection to show up.
  WaitUntil([] { return false; }, 200ms);
  EXPECT_EQ(Server.Accepted, 0);
}

TEST_F(DEXClientTest, AnswersReachTheCore) {
  Server.On("\"login\"", Reply("login", "", "NVX"));
  Server.On("pair_list", Reply("pair_list", "", kPairs));
  TDEXClient client(Events, Servers());
  LoggedIn(client);

  struct Case {
    const char* name;
    std::string wire;
    std::string call;
    // The checks return void because a fatal ASSERT needs that. It ends the check alone, not the
    // loop over the cases.
    std::function<void()> check;
  };
  const Case cases[] = {
      {"order book sides",
       Reply("order_book", "",
             R"({"pair":"ZORB/KOB","book_buy":[{"sum":1,"price":2}],)"
             R"("book_sell":[{"sum":3,"price":4},{"sum":5,"price":6}]})"),
       "book:ZORB/KOB",
       [&] {
         ASSERT_EQ(Events.Book.Buy.size(), 1u);
         ASSERT_EQ(Events.Book.Sell.size(), 2u);
         EXPECT_EQ(Events.Book.Sell[1].Price, 6);
       }},
      {"trades", Reply("trade_list", "", R"({"pair":"ZORB/KOB","items":[{"n":8,"id":3}]})"),
       "trades:ZORB/KOB",
       [&] {
         ASSERT_EQ(Events.Trades.size(), 1u);
         // The trade's own number comes from "n", while "id" is the order it belongs to.
         EXPECT_EQ(Events.Trades[0].ID, 8);
         EXPECT_EQ(Events.Trades[0].OrderID, 3);
       }},
      {"orders of one pair carry no pair",
       Reply("order_active", "", R"({"pair":"X/Y","items":[{"id":1,"pair":"X/Y","status":1}]})"),
       "active:X/Y",
       [&] {
         ASSERT_EQ(Events.Orders.size(), 1u);
         // When the list names a pair, the pair inside each item is dropped. In the next case the
         // list's pair is empty and the item's own is kept.
         EXPECT_EQ(Events.Orders[0].Pair, "");
         EXPECT_EQ(Events.Orders[0].Status, 1);
       }},
      {"orders of all pairs carry their own",
       Reply("order_history", "", R"({"pair":"","items":[{"id":2,"pair":"A/B"}]})"), "history:",
       [&] {
         ASSERT_EQ(Events.Orders.size(), 1u);
         EXPECT_EQ(Events.Orders[0].Pair, "A/B");
       }},
      {"candles with the frame as a string",
       Reply("candles_list", "",
             R"({"candles":"{\"pair\":\"ZORB/KOB\",\"period\":3,\"start\":0,\"finish\":30}",)"
             R"("items":[{"date":0,"open":1,"close":2,"time":77}]})"),
       "candles:ZORB/KOB:3:0:30",
       [&] {
         // The frame arrives as JSON text inside a JSON string and has to be parsed a second time
         // to get period 3 and the range 0 to 30.
         ASSERT_EQ(Events.Candles.size(), 1u);
         EXPECT_EQ(Events.Candles[0].Time, 77);
         EXPECT_EQ(Events.Candles[0].Close, 2);
       }},
      {"candle update by name",
       Reply("candles_update", "", R"({"pair":"ZORB/KOB","period":1,"price":5,"open":4,"sum":9})"),
       "candle_update",
       [&] {
         // "price" lands in Ratio and "sum" in Volume, so the update does not reuse the wire
         // names.
         EXPECT_EQ(Events.Update.Ratio, 5);
         EXPECT_EQ(Events.Update.Open, 4);
         EXPECT_EQ(Events.Update.Volume, 9);
       }},
      {"count as number", Reply("order_count", "", "3"), "count",
       [&] { EXPECT_EQ(Events.Count, 3); }},
      {"count as string",
       R"({"method":"order_count","error":"","result":"4"})"
       "\r\n",
       "count", [&] { EXPECT_EQ(Events.Count, 4); }},
      {"pair config", Reply("pair_config", "", R"({"pair":"ZORB/KOB","price":7,"fee_buy":0.1})"),
       "pair_config",
       [&] {
         EXPECT_EQ(Events.PairConfig.Rate, 7);
         // The expected value is the double 0.1 widened to TExtended; a literal of the wider type
         // could differ in its last bits.
         EXPECT_EQ(Events.PairConfig.FeeBuy, static_cast<TExtended>(0.1));
       }},
      {"listing tokens",
       Reply("token_list", "", R"({"items":[{"token":"ZORB","counter":"KOB","status":2}]})"),
       "tokens",
       [&] {
         ASSERT_EQ(Events.Tokens.size(), 1u);
         EXPECT_EQ(Events.Tokens[0].Status, 2);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Two cases both wait for "count", so without clearing, the second would pass on the first
    // one's call.
    Events.Calls.clear();
    // The server sends these unasked, which shows that an answer is handled without a matching
    // request.
    Server.Push(c.wire);
    ASSERT_TRUE(WaitUntil([&] { return Events.Has(c.call); }));
    c.check();
  }
  EXPECT_TRUE(SinkMessages.empty());
}

TEST_F(DEXClientTest, RequestsOnTheWire) {
  Server.On("\"login\"", Reply("login", "", "NVX"));
  Server.On("pair_list", Reply("pair_list", "", kPairs));
  TDEXClient client(Events, Servers());
  LoggedIn(client);
  // Drops login and pair list, so the wait below can count exactly the six requests sent here.
  Server.Requests.clear();
  // The leading true is written as "dir":"b". The last member, 0, does not appear in the message.
  client.SendRequestOrder({true, "ZORB/KOB", 1.5, 0.25, 0});
  client.SendRequestOrderCancel(17);
  client.SendRequestCandles("ZORB/KOB", 2, 0, 30);
  client.SendRequestAddListing("ZORB", "KOB");
  client.SendRequestUnSubscription();
  // An empty pair is still sent as a field and asks for the orders of all pairs.
  client.SendRequestActiveOrders("");
  ASSERT_TRUE(WaitUntil([&] { return Server.Requests.size() == 6; }));
  const std::vector<std::string> expected = {
      R"({"method":"order_new","params":{"dir":"b","pair":"ZORB/KOB","sum":1.5,"price":0.25}})",
      R"({"method":"order_del","params":{"id":17}})",
      R"({"method":"candles_list","params":{"pair":"ZORB/KOB","period":2,"start":0,"finish":30}})",
      R"({"method":"token_new","params":{"pair":"ZORB/KOB"}})",
      R"({"method":"pair_unsunsc"})",
      R"({"method":"order_active","params":{"pair":""}})",
  };
  // The whole list is compared, so order, field order and number format such as 0.25 are fixed
  // too.
  EXPECT_EQ(Server.Requests, expected);
}

TEST_F(DEXClientTest, BadMessagesFailAloneAndSplitMessagesJoin) {
  Server.On("\"login\"", Reply("login", "", "NVX"));
  Server.On("pair_list", Reply("pair_list", "", kPairs));
  TDEXClient client(Events, Servers());
  LoggedIn(client);
  Events.Calls.clear();
  // An invalid message, an unreadable record and a good one in a single read.
  Server.Push("{oops\r\n" + Reply("trade_list", "", R"({"items":[]})") +
              Reply("order_count", "", "5"));
  ASSERT_TRUE(WaitUntil([&] { return Events.Has("count"); }));
  // One message for the invalid JSON and one for the trade list without a pair. The valid count
  // behind them still arrives, so a bad message costs only itself.
  ASSERT_EQ(SinkMessages.size(), 2u);
  // The report quotes the raw message after an empty line.
  EXPECT_NE(SinkMessages[0].find("\n\n{oops"), std::string::npos) << SinkMessages[0];
  // Had the list been delivered without its pair, the call would have been recorded with an empty
  // name.
  EXPECT_FALSE(Events.Has("trades:"));

  // One message across three reads.
  const std::string whole = Reply("order_count", "", "9");
  Server.Push(whole.substr(0, 10));
  // The pause lets the client read this piece by itself; without it the pieces could arrive in one
  // read and joining would go untested.
  WaitUntil([] { return false; }, 50ms);
  Server.Push(whole.substr(10, 10));
  WaitUntil([] { return false; }, 50ms);
  // The line end is in the last piece, so the first 20 characters must not change the count yet.
  EXPECT_EQ(Events.Count, 5);
  Server.Push(whole.substr(20));
  // Waits for the value, because "count" is already among the recorded calls from the first part.
  ASSERT_TRUE(WaitUntil([&] { return Events.Count == 9; }));
}

TEST_F(DEXClientTest, ServerErrorsOfOrdersAndListingsReachTheUser) {
  Server.On("\"login\"", Reply("login", "", "NVX"));
  Server.On("pair_list", Reply("pair_list", "", kPairs));
  Server.On("order_new", Reply("order_new", "insufficient balance", ""));
  Server.On("token_new", Reply("token_new", "pair already listed", ""));
  Server.On("order_del", Reply("order_del", "unknown order", ""));
  TDEXClient client(Events, Servers());
  LoggedIn(client);
  client.SendRequestOrder({false, "ZORB/KOB", 1, 1, 0});
  client.SendRequestAddListing("ZORB", "KOB");
  client.SendRequestOrderCancel(3);
  // The answers come back in the order of the requests, which is why the expected list below has a
  // fixed order.
  ASSERT_TRUE(WaitUntil([&] { return SinkMessages.size() == 3; }));
  // Order errors go both to the event interface and to the user; for the listing error only the
  // user message is checked.
  EXPECT_TRUE(Events.Has("order:insufficient balance"));
  EXPECT_TRUE(Events.Has("cancel:unknown order"));
  const std::vector<std::string> expected = {
      "101010\ninsufficient balance", "101010\npair already listed", "101010\nunknown order"};
  EXPECT_EQ(SinkMessages, expected);
  // An unknown method fails only with an error.
  EXPECT_NO_THROW(client.HandleMessage(R"({"method":"nope","error":""})"));
  EXPECT_THROW(client.HandleMessage(R"({"method":"nope","error":"x"})"), ERequireException);
}

TEST_F(DEXClientTest, AlertDebounceUnderAFakeClock) {
  TDEXClient client(Events, Servers());
  uint32_t now = 0;
  // The lambda holds now by reference, so assigning to now moves the client's clock. No connection
  // is needed, since the messages are handed over directly.
  client.SetTickSource([&] { return now; });
  const std::string order = R"({"method":"order_update","error":""})";
  const std::string trade = R"({"method":"trade_update","error":""})";

  // Each update restarts the delay, so it counts from 11000 and not from 10000.
  for (const uint32_t t : {10000u, 10500u, 11000u}) {
    now = t;
    client.HandleMessage(order);
  }
  EXPECT_TRUE(client.AlertArmed());
  // Ticks at 11000, 12000 and 13000 stay silent. The last is exactly 2000 ms after the update, so
  // the delay has to be exceeded and not just reached.
  for (now = 11000; now <= 13000; now += 1000) client.DoTimerUpdate();
  EXPECT_TRUE(Events.Calls.empty()) << "no alert within 2 s of the last update";
  now = 14000;
  client.DoTimerUpdate();
  // Three order updates give one order alert, and the combined alert follows even though no trade
  // was updated.
  EXPECT_EQ(Events.Calls, (std::vector<std::string>{"order_alert", "both_alert"}));
  EXPECT_FALSE(client.AlertArmed());

  Events.Calls.clear();
  now = 20000;
  client.HandleMessage(order);
  client.HandleMessage(trade);
  // 2500 ms after both updates a single tick reports the order, the trade and the combined alert,
  // in that order.
  now = 22500;
  client.DoTimerUpdate();
  EXPECT_EQ(Events.Calls, (std::vector<std::string>{"order_alert", "trade_alert", "both_alert"}));

  // The tick count wraps.
  Events.Calls.clear();
  now = 0xFFFFFF00u;
  client.HandleMessage(trade);
  // From 0xFFFFFF00 to 0x00000A00 is 256 + 2560 = 2816 ms in unsigned arithmetic, beyond the
  // delay. Comparing the two tick values directly would make the later one look earlier.
  now = 0x00000A00u;
  client.DoTimerUpdate();
  EXPECT_EQ(Events.Calls, (std::vector<std::string>{"trade_alert", "both_alert"}));
}

TEST_F(DEXClientTest, LostConnectionReconnectsAndLogsInAgain) {
  Server.On("\"login\"", Reply("login", "", "NVX"));
  Server.On("pair_list", Reply("pair_list", "", kPairs));
  TDEXClient client(Events, Servers());
  LoggedIn(client);
  Server.DropClient();
  ASSERT_TRUE(WaitUntil([&] { return Events.Has("ready:Disconnect"); }));
  EXPECT_FALSE(client.IsReady());
  EXPECT_TRUE(client.ReconnectArmed());
  // Removes the calls of the first login, so the "pairs" awaited below must come from the second.
  Events.Calls.clear();
  // Stands in for the timer's tick, so the test does not sit through the reconnect interval.
  client.DoTimerReconnect();
  ASSERT_TRUE(WaitUntil([&] { return client.IsReady() && Events.Has("pairs"); }));
  // One connection from the first login and one from the reconnect.
  EXPECT_EQ(Server.Accepted, 2);
  EXPECT_FALSE(client.ReconnectArmed());
}

TEST_F(DEXClientTest, ConnectFailureReportsErrorAndArmsReconnect) {
  // The test relies on nothing listening on port 1, so the connection attempt fails.
  TDEXClient client(Events, {{"testnet", {"127.0.0.1", 1}}});
  client.SetNetwork("testnet", nullptr);
  client.SetAuth("user@mail.test", "p", 42);
  client.ConnectAndLogin();
  // A connection that never came about is reported as "Error", one that was lost as "Disconnect".
  // Both arm the reconnect timer.
  ASSERT_TRUE(WaitUntil([&] { return Events.Has("ready:Error"); }));
  EXPECT_TRUE(client.ReconnectArmed());
}

TEST_F(DEXClientTest, SetNetworkClosesAndForgetsTheLogin) {
  Server.On("\"login\"", Reply("login", "", "NVX"));
  Server.On("pair_list", Reply("pair_list", "", kPairs));
  TDEXClient client(Events, Servers());
  LoggedIn(client);
  client.SetNetwork("devnet", nullptr);
  EXPECT_FALSE(client.IsReady());
  EXPECT_FALSE(client.Connected());
  EXPECT_EQ(client.AccountDEX(), "");
  EXPECT_EQ(client.Server(), "") << "a network without a configured server has no host";
  // The client's own state changes at once, but the server notices the closed socket later, so
  // this part has to be awaited.
  ASSERT_TRUE(WaitUntil([&] { return !Server.HasClient(); }));
}

TEST_F(DEXClientTest, SignOutNeverReconnectsAsThePreviousUser) {
  Server.On("\"login\"", Reply("login", "", "NVX"));
  Server.On("pair_list", Reply("pair_list", "", kPairs));
  TDEXClient client(Events, Servers());
  LoggedIn(client);
  Server.DropClient();
  // Signing out while a reconnect is pending is the case at stake: the timer still stands for the
  // old account.
  ASSERT_TRUE(WaitUntil([&] { return client.ReconnectArmed(); }));
  client.SignOut();
  EXPECT_FALSE(client.IsReady());
  EXPECT_EQ(client.AccountDEX(), "");
  EXPECT_FALSE(client.ReconnectArmed());
  client.DoTimerReconnect();  // a tick already queued
  // An explicit attempt must do nothing either, because signing out has removed the account to log
  // in with.
  client.ConnectAndLogin();
  WaitUntil([] { return false; }, 200ms);
  EXPECT_EQ(Server.Accepted, 1);
  std::size_t logins = 0;
  // The comparison adds 1 for each request that contains a login; the one from LoggedIn is the
  // only one expected.
  for (const auto& r : Server.Requests) logins += r.find("\"login\"") != std::string::npos;
  EXPECT_EQ(logins, 1u);
}

// A live session belongs to the account that logged in; another account's requests must not
// travel on it.
TEST_F(DEXClientTest, SignInAsAnotherAccountLogsInAgain) {
  Server.On("\"login\"", Reply("login", "", "NVX"));
  Server.On("pair_list", Reply("pair_list", "", kPairs));
  TDEXClient client(Events, Servers());
  LoggedIn(client);
  client.SetAuth("user@mail.test", "secret", 42);  // the same account again keeps the session
  EXPECT_TRUE(client.IsReady());
  EXPECT_TRUE(client.Connected());

  client.SetAuth("other@mail.test", "other-secret", 43);
  // Changing the account ends the ready state at once, before the new login is even started.
  EXPECT_FALSE(client.IsReady());
  client.ConnectAndLogin();
  // Waits for a login with the new number as well as for readiness, and the second accepted
  // connection proves the old one was not reused.
  ASSERT_TRUE(WaitUntil([&] { return Server.Got(R"("id":43)") && client.IsReady(); }));
  EXPECT_EQ(Server.Accepted, 2);
  EXPECT_FALSE(Events.Has("ready:Disconnect")) << "closed on purpose, not lost";
}

TEST_F(DEXClientTest, OverlongMessageClosesTheConnection) {
  Server.On("\"login\"", Reply("login", "", "NVX"));
  Server.On("pair_list", Reply("pair_list", "", kPairs));
  TDEXClient client(Events, Servers());
  // Set before the login, whose answers still fit into 1024 bytes.
  client.SetMaxMessage(1024);
  LoggedIn(client);
  // 4096 blanks without a line end never complete a message, so the limit has to act on the
  // unfinished buffer.
  Server.Push(std::string(4096, ' '));
  ASSERT_TRUE(WaitUntil([&] { return Events.Has("ready:Disconnect"); }));
  EXPECT_FALSE(client.Connected());
  EXPECT_FALSE(client.IsReady());
  // The closure counts as a lost connection, so a reconnect is armed, unlike after a change of
  // account.
  EXPECT_TRUE(client.ReconnectArmed());
}

TEST(DEXClientTimeTest, ServerTimesBecomeLocal) {
  const char* old = std::getenv("TZ");
  // Copied at once, because the pointer from getenv may not survive the setenv below.
  const std::string saved = old ? old : "";
  setenv("TZ", "XYZ-3", 1);  // three hours east of UTC, no daylight saving
  // Makes the C library take up the changed TZ before the conversions run.
  tzset();
  // Times are counted in days, so three hours are 3 / 24 = 0.125. The second value starts at noon
  // and shows that an existing fraction is kept.
  EXPECT_DOUBLE_EQ(DexUTCToLocal(45000.0), 45000.125);
  EXPECT_DOUBLE_EQ(DexUTCToLocal(45000.5), 45000.625);
  // An unset TZ and an empty one are different settings, so a variable that did not exist is
  // removed again, not set to an empty text.
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace norvex::test
