#include "services/HistoryClients.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <string>
#include <utility>
#include <vector>

#include "NetTestSupport.h"
#include "support/HttpStandIn.h"

namespace norvex {
namespace {

using test::HttpStandIn;
using test::StandInReply;
using test::WaitUntil;

// The TRON client rejects a malformed wallet address before it reads the answer, so tests that
// expect rows from it need a well-formed one.
constexpr const char* kWallet = "TWsm8HtU2A5eEzoT8ev8yaoFjHsXLLrckb";

TEST(HistoryRequestFor, EachSymbolReadsItsExplorer) {
  THistorySettings settings;
  // This host alone ends in a slash, yet the expected URLs have a single slash after the host, so
  // both spellings must join correctly.
  settings.TronGridHost = "https://tron.example/";
  settings.BitcoinHost = "https://btc.example";
  settings.OKLinkHost = "https://ok.example";
  settings.EtherscanHost = "https://eth.example";
  settings.OKLinkAccessKey = "0b1c2d3e-0000-4000-8000-00000000abcd";
  settings.EtherscanApiKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234567";
  // Only this contract is set here; the contract addresses expected for USDT and TRON_USDT are
  // there without the test supplying them.
  settings.WKobContract = "0x00000000000000000000000000000000000000aa";
  const std::string json = "application/json";
  const struct {
    const char* Symbol;
    std::string Url;
    THttpHeaders Headers;
  } cases[] = {
      {"TRX",
       "https://tron.example/v1/accounts/A1/transactions",
       {{"Content-Type", "application/x-www-form-urlencoded"}}},
      {"TRON_USDT",
       "https://tron.example/v1/accounts/A1/transactions/trc20/"
       "?contract_address=TR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLj6t",
       {{"Content-Type", "application/x-www-form-urlencoded"}}},
      {"BTC", "https://btc.example/rawaddr/A1", {{"Content-Type", json}}},
      {"LTC",
       "https://ok.example/api/v5/explorer/address/transaction-list?chainShortName=ltc&address=A1"
       "&page=1&limit=100",
       {{"Content-Type", json}, {"Ok-Access-Key", "0b1c2d3e-0000-4000-8000-00000000abcd"}}},
      {"ETH",
       "https://eth.example/api?module=account&action=txlist&address=A1&startblock=0"
       "&endblock=99999999&page=1&offset=100&sort=desc&apikey=ABCDEFGHIJKLMNOPQRSTUVWXYZ01234567",
       {{"Content-Type", json}}},
      {"USDT",
       "https://eth.example/api?module=account&action=tokentx"
       "&contractaddress=0xdAC17F958D2ee523a2206206994597C13D831ec7&address=A1&page=1&offset=100"
       "&startblock=0&endblock=99999999&sort=desc&apikey=ABCDEFGHIJKLMNOPQRSTUVWXYZ01234567",
       {{"Content-Type", json}}},
      {"wKOB",
       "https://eth.example/api?module=account&action=tokentx"
       "&contractaddress=0x00000000000000000000000000000000000000aa&address=A1&page=1&offset=100"
       "&startblock=0&endblock=99999999&sort=desc&apikey=ABCDEFGHIJKLMNOPQRSTUVWXYZ01234567",
       {{"Content-Type", json}}},
  };
  for (const auto& c : cases) {
    const auto request = HistoryRequestFor(settings, c.Symbol, "A1");
    // Has to be an ASSERT, because the lines below dereference the result.
    ASSERT_TRUE(request) << c.Symbol;
    EXPECT_EQ(request->Url, c.Url);
    EXPECT_EQ(request->Headers, c.Headers) << c.Symbol;
  }
  // A symbol outside the table gives no request, and the match is case-sensitive, so trx is not
  // TRX.
  EXPECT_FALSE(HistoryRequestFor(settings, "DOGE", "A1"));
  EXPECT_FALSE(HistoryRequestFor(settings, "trx", "A1"));
  // An address from outside cannot leave its path segment or add query fields.
  EXPECT_EQ(HistoryRequestFor(settings, "BTC", "../x?y=1&z#")->Url,
            "https://btc.example/rawaddr/..%2Fx%3Fy%3D1%26z%23");
  // The ampersand in the address has to be escaped, or the address could bring in an apikey field
  // of its own.
  EXPECT_EQ(HistoryRequestFor(settings, "ETH", "a&apikey=mine")->Url.find("&apikey=mine"),
            std::string::npos);
}

class HistoryClientsTest : public test::MainLoopTest {
 protected:
  THistorySettings Settings() const {
    THistorySettings settings;
    settings.TronGridHost = Server.Url("");
    settings.BitcoinHost = Server.Url("");
    settings.OKLinkHost = Server.Url("");
    settings.EtherscanHost = Server.Url("");
    settings.OKLinkAccessKey = "0b1c2d3e-0000-4000-8000-00000000abcd";
    settings.EtherscanApiKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234567";
    settings.Http.AllowHttp = true;
    settings.Http.TotalTimeout = std::chrono::milliseconds(3000);
    return settings;
  }
  // Handed is filled without a lock, which works because the clients call the sink on the main
  // thread, where the tests also read it.
  THistorySink Sink() {
    return [this](const std::string& symbol, const TTransactions& rows) {
      Handed.emplace_back(symbol, rows);
    };
  }
  // Waits until every request thread has handed over or dropped its result.
  void Settle() { ASSERT_TRUE(WaitForWorkers(test::kEventWait)); }

  HttpStandIn Server;
  std::vector<std::pair<std::string, TTransactions>> Handed;
};

TEST_F(HistoryClientsTest, TronClientGetsAndHandsOverOnTheMainThread) {
  const std::string path = std::string("/v1/accounts/") + kWallet + "/transactions";
  // The answer holds a contract call that transfers nothing but cost a fee, and the client makes
  // one row of it: 1100000 millionths are 1.1 TRX, negative because it was spent, with FEE in
  // place of an address.
  Server.Set(path, StandInReply::Of(200, R"({"data":[{"txID":"t1","block_timestamp":1700000000000,
      "ret":[{"contractRet":"SUCCESS","fee":1100000}],
      "raw_data":{"contract":[{"type":"TriggerSmartContract","parameter":{"value":{}}}]}}]})",
                                    "application/json"));
  TTRONClient client(Settings(), [&](const std::string& symbol, const TTransactions& rows) {
    EXPECT_TRUE(IsMainThread());
    Handed.emplace_back(symbol, rows);
  });
  client.GetTransactions(kWallet, "TRX");
  // Symbol and address are set by the call itself, before an answer has arrived.
  EXPECT_EQ(client.Symbol(), "TRX");
  EXPECT_EQ(client.Address(), kWallet);
  ASSERT_TRUE(WaitUntil([&] { return !Handed.empty(); }));
  ASSERT_EQ(Handed[0].first, "TRX");
  ASSERT_EQ(Handed[0].second.size(), 1u);
  // An exact comparison with a long double literal: where that type is wider than double, a detour
  // through double would miss it.
  EXPECT_EQ(Handed[0].second[0].Amount, -1.1L);
  EXPECT_EQ(Handed[0].second[0].Address, "FEE");
  ASSERT_EQ(client.Transactions.size(), 1u);
  const auto requests = Server.Requests(path);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Method, "GET");
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(HistoryClientsTest, WalletClientSendsTheAccessKeyAndReadsTheAnswer) {
  // The amount is text with a decimal comma, so "1,5" must read as 1.5. It stays positive because
  // the wallet asked about is the receiver.
  Server.Set("/api/v5/explorer/address/transaction-list",
             StandInReply::Of(200, R"({"code":"0","data":[{"transactionLists":[
                 {"txId":"l1","transactionTime":"1700000000000","amount":"1,5","from":"Lsender","to":"Lme"}]}]})",
                              "application/json"));
  TWalletClient client(Settings(), Sink());
  client.GetTransactions("Lme", "LTC");
  ASSERT_TRUE(WaitUntil([&] { return !Handed.empty(); }));
  ASSERT_EQ(Handed[0].first, "LTC");
  ASSERT_EQ(Handed[0].second.size(), 1u);
  EXPECT_EQ(Handed[0].second[0].Amount, 1.5L);
  EXPECT_EQ(client.Transactions().size(), 1u);
  const auto requests = Server.Requests("/api/v5/explorer/address/transaction-list");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Header("Ok-Access-Key"), "0b1c2d3e-0000-4000-8000-00000000abcd");
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
}

// An explorer that redirects elsewhere never makes the client send its key to the other host;
// a request without a key still follows.
TEST_F(HistoryClientsTest, ARedirectNeverCarriesTheKeyToAnotherHost) {
  // LTC sends its key in a header and ETH in the query, and neither may follow the redirect; BTC
  // sends no key.
  const struct {
    const char* Symbol;
    const char* Path;
    bool Followed;
  } cases[] = {
      {"LTC", "/api/v5/explorer/address/transaction-list", false},
      {"ETH", "/api", false},
      {"BTC", "/rawaddr/me", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Symbol);
    // A new second host for each symbol, so its request list starts empty.
    HttpStandIn other;
    Handed.clear();
    StandInReply moved = StandInReply::Of(302);
    moved.Headers = {{"Location", other.Url(std::string(c.Path) + "?apikey=echo")}};
    Server.Set(c.Path, moved);
    // The other host would answer properly, so an empty request list means that the client never
    // went there, not that it failed there.
    other.Set(c.Path, StandInReply::Of(200, "{}", "application/json"));
    TWalletClient client(Settings(), Sink());
    client.GetTransactions("me", c.Symbol);
    // Two of the three cases hand nothing over, so waiting for Handed would only run into the
    // timeout.
    Settle();
    ASSERT_EQ(Server.Requests(c.Path).size(), 1u);
    const auto reached = other.Requests(c.Path);
    if (!c.Followed) {
      EXPECT_TRUE(reached.empty());
      EXPECT_TRUE(Handed.empty());
      continue;
    }
    ASSERT_EQ(reached.size(), 1u);
    EXPECT_EQ(reached[0].Header("Ok-Access-Key"), "");
  }
}

TEST_F(HistoryClientsTest, FailedRequestsHandOverNothing) {
  // Each row fails at a different point: the first has a readable body but status 500, the second
  // is not JSON, the third is JSON without the expected members, and the last has value as a JSON
  // number where text is expected.
  const struct {
    const char* Name;
    StandInReply Reply;
  } failures[] = {
      {"server error", StandInReply::Of(500, R"({"status":"1","result":[]})", "application/json")},
      {"not json", StandInReply::Of(200, "<html>busy</html>", "text/html")},
      {"401 without members", StandInReply::Of(401, R"({"error":"bad key"})", "application/json")},
      {"wei value of a number", StandInReply::Of(200, R"({"status":"1","result":[{"hash":"h",
          "timeStamp":"1","from":"a","to":"b","value":1.5}]})",
                                                 "application/json")},
  };
  for (const auto& failure : failures) {
    Server.Set("/api", failure.Reply);
    TWalletClient client(Settings(), Sink());
    client.GetTransactions("0xme", "ETH");
    Settle();
    EXPECT_TRUE(Handed.empty()) << failure.Name;
    EXPECT_TRUE(client.Transactions().empty()) << failure.Name;
  }
  // The request list grows over the whole loop, so equal counts mean one request per failure and
  // no retries.
  EXPECT_EQ(Server.Requests("/api").size(), std::size(failures));
  EXPECT_TRUE(SinkMessages.empty()) << "failures are not reported";
  // The TRON client fails on the wallet's own address before reading the answer.
  Server.Set("/v1/accounts/bad/transactions", StandInReply::Of(200, R"({"data":[]})"));
  // The empty data list is a readable answer, so it is the address "bad" that keeps the client
  // from handing over an empty list.
  TTRONClient tron(Settings(), Sink());
  tron.GetTransactions("bad", "TRX");
  Settle();
  EXPECT_TRUE(Handed.empty());
}

TEST_F(HistoryClientsTest, AnUnauthorisedAnswerIsReadLikeAnyOther) {
  // Unlike the 401 in the failure table, this body has the status and result members. Since result
  // is text and not a list, it counts as no rows, and the sink gets an empty list.
  Server.Set("/api",
             StandInReply::Of(401, R"({"status":"0","message":"NOTOK","result":"Invalid API Key"})",
                              "application/json"));
  TWalletClient client(Settings(), Sink());
  client.GetTransactions("0xme", "ETH");
  ASSERT_TRUE(WaitUntil([&] { return !Handed.empty(); }));
  EXPECT_EQ(Handed[0].first, "ETH");
  EXPECT_TRUE(Handed[0].second.empty());
}

TEST_F(HistoryClientsTest, SymbolsOutsideTheTable) {
  // The two clients differ here: for a symbol it does not know, the wallet client hands over an
  // empty list, while the TRON client notes the symbol and hands over nothing. Neither sends a
  // request.
  TWalletClient wallet(Settings(), Sink());
  wallet.GetTransactions("x", "TRX");
  ASSERT_TRUE(WaitUntil([&] { return !Handed.empty(); }));
  EXPECT_EQ(Handed[0].first, "TRX");
  EXPECT_TRUE(Handed[0].second.empty());

  Handed.clear();
  TTRONClient tron(Settings(), Sink());
  tron.GetTransactions(kWallet, "BTC");
  EXPECT_EQ(tron.Symbol(), "BTC");
  Settle();
  // Settle waits for the worker threads only, so this condition that never holds gives a queued
  // hand-over another 100 ms to show up.
  WaitUntil([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_TRUE(Handed.empty());
  EXPECT_TRUE(Server.Requests().empty());
}

// "." and ".." survive the escaping but would be resolved away by the transport, sending the
// request to another endpoint whose answer would pass for the wallet's.
TEST_F(HistoryClientsTest, AnAddressThatIsADotSegmentSendsNothing) {
  // These are the paths the requests would reach once the dots are resolved:
  // /v1/accounts/../transactions/trc20/ becomes /v1/transactions/trc20/, and /rawaddr/. becomes
  // /rawaddr/. Both have a valid answer ready, so a request that slipped through would hand over
  // an empty list.
  Server.Set("/v1/transactions/trc20/", StandInReply::Of(200, R"({"data":[]})"));
  Server.Set("/rawaddr/", StandInReply::Of(200, R"({"txs":[]})"));
  TTRONClient tron(Settings(), Sink());
  tron.GetTransactions("..", "TRON_USDT");
  TWalletClient wallet(Settings(), Sink());
  wallet.GetTransactions(".", "BTC");
  Settle();
  EXPECT_TRUE(Handed.empty());
  EXPECT_TRUE(Server.Requests().empty());
}

TEST_F(HistoryClientsTest, ConcurrentRequestsHandOverTheirOwnRows) {
  const auto answer = [](const char* hash) {
    return StandInReply::Of(
        200,
        std::string(R"({"txs":[{"hash":")") + hash +
            R"(","time":1,"result":-100000000,"inputs":[],"out":[{"addr":"x"}]}]})",
        "application/json");
  };
  // The first request is answered only after the second one has been handed over.
  std::atomic<bool> release{false};
  Server.Set("/rawaddr/slow", [&](const test::StandInRequest&) {
    for (int i = 0; i < 500 && !release; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return answer("slow");
  });
  Server.Set("/rawaddr/fast", answer("fast"));
  TWalletClient client(Settings(), Sink());
  client.GetTransactions("slow", "BTC");
  client.GetTransactions("fast", "BTC");
  // The address belongs to the latest call even though the first request is still open, so an
  // answer must not be matched to it through this field.
  EXPECT_EQ(client.Address(), "fast");
  ASSERT_TRUE(WaitUntil([&] { return Handed.size() == 1; }));
  release = true;
  ASSERT_TRUE(WaitUntil([&] { return Handed.size() == 2; }));
  // Handed follows the order of the answers, not of the calls, and each entry has to hold the rows
  // of its own request.
  EXPECT_EQ(Handed[0].second.at(0).Hash, "fast");
  EXPECT_EQ(Handed[1].second.at(0).Hash, "slow");
  EXPECT_EQ(client.Transactions().at(0).Hash, "slow") << "the last list handed over";
}

TEST_F(HistoryClientsTest, AFreedClientHandsNothingOver) {
  StandInReply slow = StandInReply::Of(200, R"({"txs":[]})", "application/json");
  // The delay keeps the request open while the client is destroyed at the end of the block.
  slow.Delay = std::chrono::milliseconds(1500);
  Server.Set("/rawaddr/me", slow);
  {
    TWalletClient client(Settings(), Sink());
    client.GetTransactions("me", "BTC");
    // Makes sure that the request is really under way before the client goes.
    ASSERT_TRUE(WaitUntil([&] { return !Server.Requests().empty(); }));
    // Its empty list is queued to the main thread but not handed over yet.
    client.GetTransactions("me", "DOGE");
  }
  // Lets the late answer arrive; neither it nor the queued empty list may reach the sink of a
  // client that no longer exists.
  Settle();
  WaitUntil([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_TRUE(Handed.empty());
}

TEST_F(HistoryClientsTest, SwitchingNetworksForgetsTheLastRequest) {
  Server.Set("/rawaddr/me", StandInReply::Of(200, R"({"txs":[{"hash":"h","time":1,"result":5,
      "inputs":[{"prev_out":{"addr":"x"}}],"out":[]}]})",
                                             "application/json"));
  TWalletClient client(Settings(), Sink());
  client.GetTransactions("me", "BTC");
  // The list has to be filled first, or the checks after the switch would hold without anything
  // having been cleared.
  ASSERT_TRUE(WaitUntil([&] { return !Handed.empty(); }));
  client.DoSwitchNetwork("testnet");
  EXPECT_TRUE(client.Transactions().empty());
  EXPECT_TRUE(client.Symbol().empty());
  EXPECT_TRUE(client.Address().empty());
  EXPECT_EQ(client.NetworkName(), "testnet");
}

}  // namespace
}  // namespace norvex
