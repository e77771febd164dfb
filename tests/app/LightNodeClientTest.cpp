#include "app/LightNodeClient.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AppTestSupport.h"
#include "NullAppCore.h"
#include "support/HttpStandIn.h"
#include "support/Raises.h"

namespace norvex::test {
namespace {

// Records every answer the client hands to the core.
class AnswerCore : public TNullAppCore {
 public:
  // CheckAccountData is answered here and CheckAccountRegistration by the next method, so a test
  // can tell the two apart though both ask the same path.
  void DoLightAccountData(const TAccountData& Data) override { Accounts.push_back(Data); }
  void DoLightAccountRegistration(const TAccountData& Data) override { SignIns.push_back(Data); }
  void DoLightPubKeyData(const TAccountData& Data) override { PubKeys.push_back(Data); }
  void DoLightTokenData(const TTokenData& Data) override { Tokens.push_back(Data); }
  void DoLightTransactionsData(const TTransactions& Rows) override { History.push_back(Rows); }
  void DoLightBalancesData(const TBalances& Rows) override { Balances.push_back(Rows); }

  // Lists rather than last values, so that a test can also see an answer that came twice or not at
  // all.
  std::vector<TAccountData> Accounts, SignIns, PubKeys;
  std::vector<TTokenData> Tokens;
  std::vector<TTransactions> History;
  std::vector<TBalances> Balances;
};

const char* const kAccountPath = "/api/lightnode/accountdata";

// Account 0 is the answer for an email nobody has registered. Leaving out the referrer drops the
// key itself instead of sending 0.
std::string AccountAnswer(int64_t Account, bool WithReferrer) {
  nlohmann::json answer = {{"account", Account},
                           {"address", "ADDR"},
                           {"passhash", "hash"},
                           {"key", "KEY"},
                           {"email", "a@b.c"}};
  if (WithReferrer) answer["referrerid"] = 4;
  return answer.dump();
}

class LightNodeClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppTestApp();
    ReopenMainCalls();
    Server.Set("/api/v", StandInReply::Of(200, "1"));
  }
  // Frees the client first, then waits for the workers while Core and Server still exist, since
  // the members are destroyed only after TearDown.
  void TearDown() override {
    Client.reset();
    EXPECT_TRUE(WaitForWorkers(10s));
  }
  // The answering stand-in and a loopback address where nothing listens.
  void Make(std::vector<std::string> Hosts = {"127.0.0.1", "127.0.0.2"}) {
    TLightNodeSettings settings;
    // Hosts are listed by network name, and a name without an entry falls back to OtherHosts.
    settings.Hosts["localnet"] = std::move(Hosts);
    settings.OtherHosts = {"127.0.0.1"};
    settings.Port = static_cast<uint16_t>(Server.Port());
    settings.ProbeWait = 2s;
    settings.Http.ConnectTimeout = 2s;
    settings.Http.TotalTimeout = 5s;
    Client = std::make_unique<TLightNodeClient>(Core, settings);
  }
  void Switch(const std::string& Network = "localnet") {
    Client->DoSwitchNetwork(Network);
    // Returns once the probe is over, so that Servers() is final. A failed ASSERT here leaves this
    // method only, not the test that called it.
    ASSERT_TRUE(WaitUntil([&] { return !Client->Probing(); }));
  }

  // Client is declared last and so destroyed first, because it calls into Core and talks to
  // Server.
  HttpStandIn Server;
  AnswerCore Core;
  std::unique_ptr<TLightNodeClient> Client;
};

TEST_F(LightNodeClientTest, ProbeKeepsTheHostsThatAnswer) {
  Make();
  Switch();
  EXPECT_EQ(Client->Servers(), std::vector<std::string>{"127.0.0.1"});
  // Any other network probes the private-range host.
  Make({});
  // "othernet" has no entry in Hosts, so its one host comes from OtherHosts.
  Switch("othernet");
  EXPECT_EQ(Client->Servers(), std::vector<std::string>{"127.0.0.1"});
}

TEST_F(LightNodeClientTest, RegistrationCheckSendsReferrerZeroAndReadsTheAnswer) {
  Server.Set(kAccountPath, StandInReply::Of(200, AccountAnswer(0, true), "application/json"));
  Make();
  Switch();
  // The empty referrer is sent as 0. The plus sign must go out as %2B, because a bare plus in a
  // query can be read as a space.
  Client->CheckAccountData("a+b@c.d", "pw", "phrase", "");
  ASSERT_TRUE(WaitUntil([&] { return Core.Accounts.size() == 1; }));
  const auto requests = Server.Requests(kAccountPath);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Target, std::string(kAccountPath) + "?email=a%2Bb%40c.d&referrer=0");
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
  const TAccountData& answer = Core.Accounts[0];
  EXPECT_FALSE(answer.Error);
  EXPECT_EQ(answer.Account, 0);
  EXPECT_EQ(answer.Referrer, 4);
  // Password and phrase are not in the answer or in the request's target. The client keeps them
  // and adds them to the record it hands over.
  EXPECT_EQ(answer.Password, "pw");
  EXPECT_EQ(answer.PassPhrase, "phrase");
  EXPECT_EQ(answer.PubKey, "KEY");

  // A failed call hands back the request's own fields, marked with Error.
  Server.Set(kAccountPath, StandInReply::Of(500, "down"));
  Client->CheckAccountRegistration("x@y.z");
  ASSERT_TRUE(WaitUntil([&] { return Core.SignIns.size() == 1; }));
  EXPECT_TRUE(Core.SignIns[0].Error);
  EXPECT_EQ(Core.SignIns[0].Email, "x@y.z");
  EXPECT_EQ(Core.SignIns[0].Password, "");
  // A missing key fails the answer as a whole.
  Server.Set(kAccountPath, StandInReply::Of(200, R"({"account":5})", "application/json"));
  // The status is 200 this time, yet an answer with just the account number is marked as failed
  // and not passed on half filled.
  Client->CheckAccountRegistration("x@y.z");
  ASSERT_TRUE(WaitUntil([&] { return Core.SignIns.size() == 2; }));
  EXPECT_TRUE(Core.SignIns[1].Error);
}

// A sign-in right after a switch waits for the probe, so it finds the host.
TEST_F(LightNodeClientTest, SignInRightAfterASwitchWaitsForTheProbe) {
  StandInReply slowProbe = StandInReply::Of(200, "1");
  // Keeps the probe running long enough for the sign-in to be asked before any host is known.
  slowProbe.Delay = 300ms;
  Server.Set("/api/v", slowProbe);
  Server.Set(kAccountPath, StandInReply::Of(200, AccountAnswer(7, false), "application/json"));
  Make({"127.0.0.1"});
  Client->DoSwitchNetwork("localnet");
  ASSERT_TRUE(Client->Probing());
  Client->CheckAccountRegistration("a@b.c");
  // Shows that the request is held back. If it took the empty host list as final, it would answer
  // at once, as in the next test.
  EXPECT_TRUE(Core.SignIns.empty());
  ASSERT_TRUE(WaitUntil([&] { return Core.SignIns.size() == 1; }));
  EXPECT_EQ(Core.SignIns[0].Account, 7);
  // The answer has no referrer key, and 1 is what the client puts in its place.
  EXPECT_EQ(Core.SignIns[0].Referrer, 1);
}

// Without an answering host the record checks answer at once and the lists not at all.
TEST_F(LightNodeClientTest, NoHostsAnswersRecordsAtOnce) {
  Make({"127.0.0.2"});
  Switch();
  EXPECT_TRUE(Client->Servers().empty());
  Client->CheckAccountRegistration("a@b.c");
  Client->GetTokenID("KOB", "ADDR", 2);
  // Checked without waiting, because with no host these answers are delivered inside the call
  // itself.
  ASSERT_EQ(Core.SignIns.size(), 1u);
  EXPECT_EQ(Core.SignIns[0].Account, 0);
  ASSERT_EQ(Core.Tokens.size(), 1u);
  EXPECT_EQ(Core.Tokens[0].AccountID, 0);
  // Copied from the request, so the caller can still tell which token the empty answer is for.
  EXPECT_EQ(Core.Tokens[0].Symbol, "KOB");
  Client->GetBalances("7");
  Client->GetTokenTransactions("7");
  // The condition is never true, so this waits the full 100 ms and gives an unwanted answer time
  // to show up.
  WaitUntil([] { return false; }, 100ms);
  EXPECT_TRUE(Core.Balances.empty());
  EXPECT_TRUE(Core.History.empty());
  EXPECT_EQ(Server.Requests("/api/account/7").size(), 0u);
}

TEST_F(LightNodeClientTest, AnswerOfAFreedClientIsDropped) {
  StandInReply slow = StandInReply::Of(200, R"({"tokenid":1,"accountid":9})", "application/json");
  slow.Delay = 300ms;
  Server.Set("/api/lightnode/tokendata", slow);
  Make({"127.0.0.1"});
  Switch();
  Client->GetTokenID("KOB", "ADDR", 2);
  // Frees the client while the delayed reply is still due. Waiting for the workers afterwards
  // makes sure the request has ended before the list is checked.
  Client.reset();
  EXPECT_TRUE(WaitForWorkers(10s));
  EXPECT_TRUE(Core.Tokens.empty());
}

TEST_F(LightNodeClientTest, HistoryRowsKeepTheAnswersOrder) {
  nlohmann::json data = nlohmann::json::array();
  for (const char* token : {"KOB", "USDX"}) {
    nlohmann::json rows = nlohmann::json::array();
    // Two tokens of three rows with amounts 1.5, 3.0 and 4.5. In the flat result rows 0 to 2 are
    // KOB and 3 to 5 USDX, so row 3 is the first USDX row and row 5 has address USDX3.
    for (int i = 1; i <= 3; ++i)
      rows.push_back({{"amount", i * 1.5},
                      {"address", std::string(token) + std::to_string(i)},
                      {"time", "2026-01-02T03:04:05Z"},
                      {"hash", "h" + std::to_string(i)}});
    data.push_back({{"token", token}, {"transactions", rows}});
  }
  const TTransactions rows =
      TLightNodeClient::ParseTransactions(nlohmann::json{{"data", data}}.dump());
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0].Token, "KOB");
  EXPECT_EQ(rows[3].Token, "USDX");
  EXPECT_EQ(rows[5].Address, "USDX3");
  EXPECT_EQ(static_cast<double>(rows[1].Amount), 3.0);
  // The parser leaves Index at 0; the order of the rows is carried by the list alone.
  for (const TTransaction& row : rows) EXPECT_EQ(row.Index, 0);
}

TEST_F(LightNodeClientTest, MalformedAnswersFail) {
  // A payment with the full set of keys, used for the good answer and again for the one that
  // fails, so that the failure can only come from the key left out around it.
  const std::string payment =
      R"({"id":1,"paymentidentity":"p","status":1,"statustext":"paid","contractid":2,)"
      R"("invoice":3,"detail":"d","sellerid":4,"amount":1.5,"currencysymbol":"KOB",)"
      R"("paymentdate":46000.5,"changedate":46001,"paymentcontractid":5,)"
      R"("paymentcontractName":"shop","waiting":false,"canpay":true})";
  const auto [payments, contract] = TLightNodeClient::ParsePayments(
      R"({"payments":[)" + payment + R"(],"contractpaymentsuriid":12})");
  ASSERT_EQ(payments.size(), 1u);
  EXPECT_EQ(contract, 12);
  EXPECT_EQ(payments[0].Status, TPaymentStatus::PAID);
  EXPECT_EQ(payments[0].PaymentContractName, "shop");
  EXPECT_DOUBLE_EQ(payments[0].PaymentDate, 46000.5);

  EXPECT_RAISES(TLightNodeClient::ParsePayments(R"({"payments":[)" + payment + "]}"),
                ERequireException, "missing contractpaymentsuriid");
  EXPECT_RAISES(TLightNodeClient::ParseBalances(R"({"balances":[{"name":"x"}]})"),
                ERequireException, "missing shortname");
  EXPECT_RAISES(TLightNodeClient::ParseBalances(R"({"balances":{}})"), ERequireException,
                "wrong balances");
  TTokenData token;
  // A number in quotes is not accepted as a number.
  EXPECT_RAISES(TLightNodeClient::ParseTokenData(R"({"tokenid":"1","accountid":2})", token),
                ERequireException, "wrong tokenid");
  // Text that is not JSON raises the JSON library's own exception, not ERequireException, so
  // callers have to expect both kinds.
  EXPECT_THROW(TLightNodeClient::ParseStakings("not json"), nlohmann::json::parse_error);
}

}  // namespace
}  // namespace norvex::test
