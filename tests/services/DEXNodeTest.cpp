#include "services/DEXNode.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "DEXStandIn.h"
#include "NetTestSupport.h"
#include "lib/Types.h"

namespace norvex::test {
namespace {

// A ledger of transfers between holdings; holding h belongs to account Owners[h].
struct FakeLedger : IDEXNodeLedger {
  // Both ends are indexes into Holdings, not account numbers.
  struct Transfer {
    int64_t from, to;
    uint64_t amount;
  };
  std::vector<Transfer> Transfers;
  // Each entry is the owner, then the token. Holding 1 belongs to account 7, the exchange account
  // set in Config, so a transfer {2, 1, 100} moves 100 from account 9 to the exchange.
  std::vector<TDEXNodeHolding> Holdings = {{0, 0}, {7, 1}, {9, 1}, {11, 2}, {13, 1}};
  std::map<int64_t, std::string> Hashes;
  std::map<std::string, int32_t> Addresses;

  int64_t TransferCount() override { return static_cast<int64_t>(Transfers.size()); }
  // Here count is the index to stop before, not a number of transfers; when from equals it,
  // nothing is visited.
  void ReadTransfers(
      int64_t from, int64_t count,
      const std::function<void(int64_t, const TDEXNodeTransfer&, const TDEXNodeHolding&,
                               const TDEXNodeHolding&)>& visit) override {
    for (int64_t i = from; i < count; ++i) {
      const auto& t = Transfers[static_cast<size_t>(i)];
      visit(i, {t.amount, t.from, t.to}, Holdings[static_cast<size_t>(t.from)],
            Holdings[static_cast<size_t>(t.to)]);
    }
  }
  std::optional<std::string> PasswordHash(int64_t accountID) override {
    const auto it = Hashes.find(accountID);
    if (it == Hashes.end()) return std::nullopt;
    return it->second;
  }
  std::optional<TDEXNodeToken> FindToken(int64_t ownerID, const std::string& symbol) override {
    if (ownerID == 7 && symbol == "ZORB") return TDEXNodeToken{4, 1000000, 6, TUnixTime{86400}};
    return std::nullopt;
  }
  int32_t AccountByAddress(const std::string& address) override {
    const auto it = Addresses.find(address);
    return it == Addresses.end() ? 0 : it->second;
  }
};

// Calls are logged as text in a single list, so a test can check their order as well as their
// arguments.
struct FakeWallet : IDEXNodeWallet {
  std::vector<std::string> Calls;
  bool FailSignIn = false;

  void DoSwitchNetwork(const std::string& network, const std::string& path) override {
    Calls.push_back("switch:" + network + ":" + path);
  }
  void SignIn(const std::string& email, const std::string& password) override {
    Calls.push_back("signin:" + email + ":" + password);
    if (FailSignIn) throw ERequireException("unknown account");
  }
  std::vector<uint8_t> TransferRequest(const std::string& symbol, int32_t to,
                                       long double amount) override {
    Calls.push_back("transfer:" + symbol + ":" + std::to_string(to) + ":" +
                    std::to_string(static_cast<double>(amount)));
    // A fixed marker that a test can recognise when it comes out of the send callback.
    return {1, 2, 3};
  }
  std::vector<std::pair<std::string, long double>> Balances() override {
    Calls.push_back("balances");
    return {{"KOB", 12.5}, {"ZORB", 3}};
  }
};

// Sends can be made to fail, as when the connection broke before its close event came.
class TestNode : public TDEXNode {
 public:
  using TDEXNode::TDEXNode;
  bool FailSends = false;

 protected:
  // Returning 0 tells the node that nothing went out; the base is not called then, so nothing
  // reaches the server either.
  int SendText(const std::string& text) override {
    return FailSends ? 0 : TDEXNode::SendText(text);
  }
};

TJson Config(uint16_t port, const char* key = "KEY") {
  TJson config = TJson::object();
  config["dex"] = {
      {"server", "127.0.0.1"},   {"port", port},   {"key", key}, {"email", "dex@x.test"},
      {"pass", "operator-pass"}, {"account_id", 7}};
  return config;
}

class DEXNodeTest : public MainLoopTest {
 protected:
  // The node goes first because it is the server's client and was built on the fakes, and both go
  // before the base class cleans up. Left to the destructors, they would outlive that step.
  void TearDown() override {
    Node.reset();
    ServerHolder.reset();
    MainLoopTest::TearDown();
  }

  void Start(bool wait = true) {
    Node = std::make_unique<TestNode>(Ledger, Wallet,
                                      [this](const std::vector<uint8_t>& t) { Sent.push_back(t); });
    const TJson config = Config(Server.Port());
    Node->DoSwitchNetwork("devnet", "/data/devnet", &config);
    if (wait) {
      // Waits for both ends: the node's own login state and the request as the server received it.
      ASSERT_TRUE(WaitUntil([&] { return Node->IsLogin() && !Server.Requests.empty(); }));
    }
  }
  // Gives the oldest recorded request that contains the pattern, or an empty string when the wait
  // runs out, which then fails the caller's comparison.
  std::string Await(const std::string& pattern) {
    WaitUntil([&] { return Server.Got(pattern); });
    for (const auto& r : Server.Requests)
      if (r.find(pattern) != std::string::npos) return r;
    return {};
  }
  std::size_t CountOf(const std::string& pattern) const {
    std::size_t n = 0;
    for (const auto& r : Server.Requests) n += r.find(pattern) != std::string::npos;
    return n;
  }

  FakeLedger Ledger;
  FakeWallet Wallet;
  std::vector<std::vector<uint8_t>> Sent;
  std::unique_ptr<TDEXStandIn> ServerHolder = std::make_unique<TDEXStandIn>();
  // Bound to the object in ServerHolder, so it must be declared after it, and it must not be used
  // once TearDown has reset the holder.
  TDEXStandIn& Server = *ServerHolder;
  std::unique_ptr<TestNode> Node;
};

TEST_F(DEXNodeTest, LogsInWithTheNodeKey) {
  Start();
  EXPECT_EQ(Server.Requests[0], R"({"method":"login","params":{"version":0,"id":0,"pass":"KEY"}})");
  EXPECT_EQ(Wallet.Calls, (std::vector<std::string>{"switch:devnet:/data/devnet",
                                                    "signin:dex@x.test:operator-pass"}));
  EXPECT_FALSE(Node->ReconnectArmed());
}

TEST_F(DEXNodeTest, IncompleteSettingsMakeNoConnection) {
  for (const char* missing : {"key", "email", "pass", "server"}) {
    SCOPED_TRACE(missing);
    TestNode node(Ledger, Wallet, [](const std::vector<uint8_t>&) {});
    TJson config = Config(Server.Port());
    config["dex"][missing] = "";
    node.DoSwitchNetwork("devnet", "/d", &config);
    WaitUntil([] { return false; }, 100ms);
    EXPECT_FALSE(node.IsLogin());
  }
  TestNode node(Ledger, Wallet, [](const std::vector<uint8_t>&) {});
  node.DoSwitchNetwork("devnet", "/d", nullptr);
  WaitUntil([] { return false; }, 100ms);
  // The count runs over the whole test, so it also covers the four nodes of the loop.
  EXPECT_EQ(Server.Accepted, 0);
}

TEST_F(DEXNodeTest, DefaultsOfTheSettings) {
  TestNode node(Ledger, Wallet, [](const std::vector<uint8_t>&) {});
  TJson config = TJson::object();
  // The empty key keeps the node from connecting, while server and port still take their defaults.
  config["dex"] = {{"key", ""}};
  node.DoSwitchNetwork("devnet", "/d", &config);
  EXPECT_EQ(node.DexServer(), "127.0.0.1");
  EXPECT_EQ(node.DexPort(), 20000);
}

TEST_F(DEXNodeTest, FailingSignInSendsNoLogin) {
  Wallet.FailSignIn = true;
  Start(false);
  ASSERT_TRUE(WaitUntil([&] { return !SinkMessages.empty(); }));
  EXPECT_EQ(SinkMessages[0], "unknown account");
  EXPECT_FALSE(Node->IsLogin());
  WaitUntil([] { return false; }, 100ms);
  EXPECT_TRUE(Server.Requests.empty());
}

TEST_F(DEXNodeTest, TransfersOfTheExchangeAccountInOneNotice) {
  Ledger.Transfers = {{1, 2, 5}};  // before the switch: never reported
  Start();
  Ledger.Transfers.push_back({2, 1, 100});  // to the exchange (account 7)
  Ledger.Transfers.push_back({2, 3, 50});   // between others: skipped
  Ledger.Transfers.push_back({1, 4, 30});   // from the exchange
  Ledger.Transfers.push_back({1, 1, 1});    // to itself: once
  // The switch put the position at 1, the length of the chain at that time. Of the new indexes 1
  // to 4, index 2 joins accounts 9 and 11 and is left out, so one notice carries 1, 3 and 4, and
  // the position ends at 5.
  Node->BlocksReceived();
  const std::string notice = Await("n.t");
  EXPECT_EQ(notice, R"({"method":"n.t","params":{"t":[)"
                    R"({"i":1,"f":9,"t":7,"c":1,"a":100},)"
                    R"({"i":3,"f":7,"t":13,"c":1,"a":30},)"
                    R"({"i":4,"f":7,"t":7,"c":1,"a":1}]}})");
  EXPECT_EQ(Node->LastTransaction(), 5);
  Node->BlocksReceived();
  Ledger.Transfers.push_back({2, 3, 50});
  Node->BlocksReceived();
  EXPECT_EQ(Node->LastTransaction(), 6) << "the position moves past transfers of others";
  WaitUntil([] { return false; }, 100ms);
  EXPECT_EQ(CountOf("n.t"), 1u);
}

TEST_F(DEXNodeTest, EmptyTransferChainAtTheSwitchStillReports) {
  Start();
  // With an empty chain 0 is a true position, not a mark for "unset", so the transfer at index 0
  // must be reported.
  EXPECT_EQ(Node->LastTransaction(), 0);
  Ledger.Transfers = {{2, 1, 100}};
  Node->BlocksReceived();
  EXPECT_EQ(Await("n.t"), R"({"method":"n.t","params":{"t":[{"i":0,"f":9,"t":7,"c":1,"a":100}]}})");
}

TEST_F(DEXNodeTest, PositionMovesOnlyAfterTheNoticeWasSent) {
  Start();
  Ledger.Transfers = {{2, 1, 100}};
  Node->FailSends = true;
  Node->BlocksReceived();
  EXPECT_EQ(Node->LastTransaction(), 0);
  Node->FailSends = false;
  // The second call reads from the same position again, so the unsent transfer is not lost.
  Node->BlocksReceived();
  EXPECT_EQ(Node->LastTransaction(), 1);
  EXPECT_NE(Await("n.t").find(R"({"i":0,)"), std::string::npos);
}

TEST_F(DEXNodeTest, PayoutQueuesASignedTransfer) {
  // 4294967296 is 2^32, too large for a 32-bit account number, so the node looks it up as an
  // address and pays account 55; 12 fits and is used as it stands.
  Ledger.Addresses["4294967296"] = 55;
  Start();
  Server.Push(R"({"method":"n.p","params":{"i":12,"t":"ZORB","a":2.5}})"
              "\r\n"
              R"({"method":"n.p","params":{"i":4294967296,"t":"KOB","a":1}})"
              "\r\n");
  ASSERT_TRUE(WaitUntil([&] { return Sent.size() == 2; }));
  EXPECT_EQ(Sent[0], (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(Wallet.Calls[2], "transfer:ZORB:12:2.500000");
  EXPECT_EQ(Wallet.Calls[3], "transfer:KOB:55:1.000000");
  WaitUntil([] { return false; }, 50ms);
  EXPECT_EQ(Server.Requests.size(), 1u) << "nothing is answered to a payout";
}

TEST_F(DEXNodeTest, LookupsAndBalances) {
  Ledger.Hashes[5] = std::string(64, 'a');
  Start();
  struct Case {
    const char* name;
    std::string push;
    std::string answer;  // empty: no answer
  };
  // An unknown account is answered with an empty pass, not with silence. The token's 86400 seconds
  // are one day after 1970-01-01, which is day 25569, hence 25570; the c of the request comes back
  // unchanged.
  const Case cases[] = {
      {"known account", R"({"method":"n.u","params":{"id":5}})",
       R"({"method":"n.u","params":{"version":0,"id":5,"pass":")" + std::string(64, 'a') +
           R"("}})"},
      {"unknown account", R"({"method":"n.u","params":{"id":6}})",
       R"({"method":"n.u","params":{"version":0,"id":6,"pass":""}})"},
      {"token", R"({"method":"n.l.i","params":{"a":7,"t":"ZORB","c":3}})",
       R"({"method":"n.l.i","params":{"i":4,"a":7,"t":"ZORB","d":6,"s":1000000,"dt":25570,"c":3}})"},
      {"balances", R"({"method":"n.b"})",
       R"({"method":"n.b","params":{"balances":[{"symbol":"KOB","balance":12.5},)"
       R"({"symbol":"ZORB","balance":3}]}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Server.Requests.clear();
    Server.Push(c.push + "\r\n");
    ASSERT_TRUE(WaitUntil([&] { return !Server.Requests.empty(); }));
    EXPECT_EQ(Server.Requests[0], c.answer);
  }
}

TEST_F(DEXNodeTest, UnanswerableAndBadMessagesAreDropped) {
  Start();
  Server.Requests.clear();
  // Letter case of the symbol differs, an unknown method, bad JSON, bad params; then a good one.
  Server.Push(R"({"method":"n.l.i","params":{"a":7,"t":"zorb","c":3}})"
              "\r\n"
              R"({"method":"n.x"})"
              "\r\n{oops\r\n"
              R"({"method":"n.u","params":{"id":"x"}})"
              "\r\n"
              R"({"method":"n.u","params":{"id":6}})"
              "\r\n");
  ASSERT_TRUE(WaitUntil([&] { return !Server.Requests.empty(); }));
  WaitUntil([] { return false; }, 50ms);
  ASSERT_EQ(Server.Requests.size(), 1u);
  EXPECT_NE(Server.Requests[0].find(R"("id":6)"), std::string::npos);
  // Dropping is silent: no message reaches the sink, and the connection still serves the last
  // line.
  EXPECT_TRUE(SinkMessages.empty());
}

// The exchange of the previous network must neither hear of the new network's transfers nor pay
// out of the exchange's account there.
TEST_F(DEXNodeTest, SwitchToANetworkWithoutTheExchangeClosesTheFeed) {
  for (const bool withConfig : {false, true}) {
    SCOPED_TRACE(withConfig ? "incomplete settings" : "no configuration");
    // Each pass gets a new node but shares the server and the ledger, so the clean-up at the end
    // of the pass keeps its transfers and requests out of the next one.
    Start();
    TJson incomplete = Config(Server.Port(), "");
    Node->DoSwitchNetwork("testnet", "/data/testnet", withConfig ? &incomplete : nullptr);
    EXPECT_FALSE(Node->IsLogin());
    EXPECT_FALSE(Node->ReconnectArmed());
    Ledger.Transfers.push_back({2, 1, 100});  // to the old exchange account's number
    Node->BlocksReceived();
    ASSERT_TRUE(WaitUntil([&] { return !Server.HasClient(); }));
    Server.Push(R"({"method":"n.p","params":{"i":9,"t":"KOB","a":5}})"
                "\r");
    WaitUntil([] { return false; }, 100ms);
    EXPECT_EQ(CountOf("n.t"), 0u);
    EXPECT_TRUE(Sent.empty());
    Node.reset();
    Ledger.Transfers.clear();
    Server.Requests.clear();
  }
}

TEST_F(DEXNodeTest, LostConnectionReconnectsAndReportsTheGap) {
  Start();
  Server.DropClient();
  ASSERT_TRUE(WaitUntil([&] { return !Node->IsLogin(); }));
  EXPECT_TRUE(Node->ReconnectArmed());
  Ledger.Transfers = {{2, 1, 100}};
  Node->BlocksReceived();
  EXPECT_EQ(Node->LastTransaction(), 0) << "not logged in: the position stays";
  // Called directly, so the test need not wait for the timer to fire.
  Node->DoTimerReconnect();
  ASSERT_TRUE(WaitUntil([&] { return Node->IsLogin() && CountOf("login") == 2; }));
  // Unlike a network switch, a reconnect keeps the position, so the transfer made during the gap
  // is still reported from index 0.
  Node->BlocksReceived();
  EXPECT_NE(Await("n.t").find(R"({"i":0,)"), std::string::npos);
}

}  // namespace
}  // namespace norvex::test
