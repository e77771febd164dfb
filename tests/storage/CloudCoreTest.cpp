/*
 * Runs a TCloudCore against a scripted service on loopback, with a fake host that records what the
 * core asks of the application and a fake ledger that supplies transfers. A request waits in the
 * core's queue, is preceded by a login if there is none, and leaves the queue on its own reply, an
 * error or a lost connection; results arrive as host calls. The service also pushes requests of
 * its own, which are answered beside that queue. Tests script the answers first, act, wait on the
 * main loop for the last visible effect, then compare lines, calls and queue length.
 */
#include "storage/CloudCore.h"

#include <gtest/gtest.h>

#include "CloudStandIn.h"
#include "net/NetTestSupport.h"
#include "storage/CloudProtocol.h"

namespace norvex::test {
namespace {

// Uses the protocol's own number format, so the recorded texts stay short: 0,5 received is
// recorded as 0.5.
std::string N(long double v) {
  return FloatToCloudWireStr(10, v);
}

// The application side: every call written as one text.
class TFakeHost : public ICloudHost {
 public:
  std::vector<std::string> Calls;
  std::vector<std::string> Exceptions;
  // The limits tested below follow from these: 11 KOB is refused because only 10 are here.
  std::map<std::string, long double> Balances = {{"HVN", 100}, {"KOB", 10}, {"PWZ", 5}};
  int Locks = 0, Unlocks = 0;

  // Matches by prefix: "SetCloudBalance" counts balances of whatever address, "SetCloudBalance e1
  // ETH 2" one exact change, and "Do" catches the transfer, exchange, forging and burn calls
  // together.
  std::size_t Count(const std::string& prefix) const {
    return static_cast<std::size_t>(std::count_if(
        Calls.begin(), Calls.end(), [&](auto& c) { return c.rfind(prefix, 0) == 0; }));
  }

  void SetCloudBalance(const std::string& a, const std::string& s, long double v) override {
    Calls.push_back("SetCloudBalance " + a + " " + s + " " + N(v));
  }
  void SetCloudConnected(bool c) override {
    Calls.push_back(std::string("SetCloudConnected ") + (c ? "1" : "0"));
  }
  void SetCloudConnecting() override { Calls.push_back("SetCloudConnecting"); }
  void SetCloudDynamicCommission(long double a, long double b, long double c) override {
    Calls.push_back("SetCloudDynamicCommission " + N(a) + " " + N(b) + " " + N(c));
  }
  void SetCloudStaticCommission(long double a, long double b, long double c) override {
    Calls.push_back("SetCloudStaticCommission " + N(a) + " " + N(b) + " " + N(c));
  }
  void SetCloudError(const std::string& code, const std::string& text) override {
    Calls.push_back("SetCloudError " + code + " " + text);
  }
  void SetCloudExchangeResult() override { Calls.push_back("SetCloudExchangeResult"); }
  void SetCloudLogin() override { Calls.push_back("SetCloudLogin"); }
  void SetCloudRatio(long double a, long double b, long double c, long double d) override {
    Calls.push_back("SetCloudRatio " + N(a) + " " + N(b) + " " + N(c) + " " + N(d));
  }
  // The last two amounts are not written into the text, so a test cannot see them.
  void DoForgingBySymbol(int64_t buyer, const std::string& s, long double v, long double,
                         long double) override {
    Calls.push_back("DoForgingBySymbol " + std::to_string(buyer) + " " + s + " " + N(v));
  }
  // For an unlisted symbol operator[] inserts 0, so such a coin has an empty balance instead of
  // raising.
  long double GetBalance(const std::string& s, bool) override { return Balances[s]; }
  void DoTransfer(const std::string& s, const std::string& to, long double v) override {
    Calls.push_back("DoTransfer " + s + " " + to + " " + N(v));
  }
  void DoCloudExchangeTransfer(const std::string& s, const std::string& to,
                               long double v) override {
    Calls.push_back("DoCloudExchangeTransfer " + s + " " + to + " " + N(v));
  }
  void DoBurnToken(const std::string& s, long double v) override {
    Calls.push_back("DoBurnToken " + s + " " + N(v));
  }
  // Only counted. Tests compare Locks with Unlocks to show that no wait is left open.
  void WaitLock() override { ++Locks; }
  void WaitCancel() override {}
  void WaitUnlock() override { ++Unlocks; }
  void ShowException(const std::string& text) override { Exceptions.push_back(text); }
  void ShowMessage(const std::string& text) override { Calls.push_back("ShowMessage " + text); }
};

// Items is filled by the tests directly, so a transfer can be added between two calls of
// BlocksReceived or SetNetwork.
class TFakeLedger : public ICloudLedger {
 public:
  std::vector<TBlockchainTransaction> Items;
  int64_t TransferCount() override { return static_cast<int64_t>(Items.size()); }
  // The argument is an index into Items: with three items, 2 gives just the last one and 3 an
  // empty list. More than the count would be out of range.
  std::vector<TBlockchainTransaction> Transfers(int64_t from) override {
    return {Items.begin() + from, Items.end()};
  }
};

class CloudCoreTest : public MainLoopTest {
 protected:
  void SetUp() override {
    MainLoopTest::SetUp();
    Service = std::make_unique<TCloudStandIn>();
    // The default login reply. A test that needs another one scripts CheckPW again.
    Service->Answer("CheckPW", {"_StartClient {id} tok9 1 77"});
    Core = std::make_unique<TCloudCore>(Host, &Ledger);
    // Comes after Service and Core are made, because it reads the port of the one and configures
    // the other.
    SetNetwork({});
  }
  void TearDown() override {
    // Before the service, and before the members Host and Ledger, which the core was given and may
    // still call.
    Core.reset();
    Service.reset();
    MainLoopTest::TearDown();
  }
  // Takes the settings by value and adds host and port, so a test names only the keys it is about.
  // The config is a local object, so the core must not keep the pointer after SetNetwork returns.
  void SetNetwork(nlohmann::ordered_json cloud) {
    cloud["host"] = "127.0.0.1";
    cloud["port"] = Service->Port();
    const nlohmann::ordered_json config = {{"cloud", cloud}};
    Core->SetNetwork("testnet", &config);
    Core->SetAuth("a@b.c", "pw", 77);
  }
  // Logs in through a request that needs no reply of its own.
  void LoggedIn() {
    Core->SendRequestLogin();
    // Ready alone is not enough: the login request must also have left the queue, so that later
    // queue lengths count only the test's own requests.
    ASSERT_TRUE(WaitUntil([&] { return Core->Ready() && Core->QueueLength() == 0; }));
  }
  void Settle() {
    // The condition is never true, so this pumps for the full 400 ms and gives an unwanted line
    // time to arrive before a test asserts that there is none.
    ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(400));
  }
  bool WaitForWord(const std::string& word, std::size_t count = 1) {
    // Counts over the service's whole record, not since the last call, so repeated waits for the
    // same word must pass a running total.
    return WaitUntil([&] {
      const auto words = Service->Words();
      return static_cast<std::size_t>(std::count(words.begin(), words.end(), word)) >= count;
    });
  }

  TFakeHost Host;
  TFakeLedger Ledger;
  std::unique_ptr<TCloudStandIn> Service;
  std::unique_ptr<TCloudCore> Core;
};

TEST_F(CloudCoreTest, AnUnknownAccountIsRegisteredThenLoggedInThenTheRequestIsSent) {
  int logins = 0;
  // The first login is refused with 816, on which the core registers the account and logs in
  // again; the second is granted.
  Service->Answer("CheckPW", [&](const std::vector<std::string>&) {
    return std::vector<std::string>{++logins == 1 ? "URKError {id} * 816"
                                                  : "_StartClient {id} tok9 1 77"};
  });
  Service->Answer("RegLight", {"_RegLight {id} 77"});
  Service->Answer("GetCrRatio", {"_GetCrRatio {id} 30000 100 2000,5 0.1"});
  Core->SendRequestRatio();
  ASSERT_TRUE(WaitUntil([&] { return Host.Count("SetCloudRatio") == 1; }));
  EXPECT_EQ(Service->Words(),
            (std::vector<std::string>{"CheckPW", "RegLight", "CheckPW", "GetCrRatio"}));
  EXPECT_EQ(Service->Lines[1], "RegLight conn1 a@b.c pw 77 pw");
  EXPECT_EQ(Service->Lines[3], "GetCrRatio conn1 tok9");
  EXPECT_EQ(Host.Calls.back(), "SetCloudRatio 30000 100 2000.5 0.1");
  EXPECT_EQ(Host.Count("SetCloudLogin"), 1u);
  // One wait spans the whole sequence of four lines, not one for each line.
  EXPECT_EQ(Host.Locks, 1);
  EXPECT_EQ(Host.Unlocks, 1);
  EXPECT_EQ(Core->QueueLength(), 0u);
}

TEST_F(CloudCoreTest, TheTwelfthWaitingRequestDropsTheQueueAndNoneOfThemIsSent) {
  // The main loop does not run between these calls, so the login cannot finish and the requests
  // pile up.
  for (int i = 0; i < 12; ++i) Core->SendRequestRatio();
  EXPECT_EQ(Host.Exceptions, std::vector<std::string>{"too many requests"});
  // Zero also pins the limit to the twelfth: had the eleventh dropped the queue, the twelfth would
  // still be waiting here.
  EXPECT_EQ(Core->QueueLength(), 0u);
  // The login was already on its way when the queue was dropped, so CheckPW still arrives, and
  // nothing may follow it.
  ASSERT_TRUE(WaitForWord("CheckPW"));
  Settle();
  EXPECT_EQ(Service->Words(), std::vector<std::string>{"CheckPW"});
}

TEST_F(CloudCoreTest, LinesOfTheServiceNeverEndTheRequestInFlight) {
  LoggedIn();
  Core->SendRequestRatio();
  Core->SendRequestCommission();
  ASSERT_TRUE(WaitForWord("GetCrRatio"));
  // None of these is a reply to GetCrRatio. ResponseCommission is the trickiest, since it would
  // answer the request that is still waiting second in the queue.
  for (const char* line : {"NotifyEvent conn1 * 1 1 4", "ChangeBalance conn1 * e1=2 5555",
                           "GetAccountBalance conn1 * x", "_SetNotifications conn1 * 1",
                           "ResponseCommission conn1 1 2 3", "UTransfer conn1 5 KOB 1",
                           "_Exchange conn1 5 KOB 1 1", "UForging2 conn1 5 KOB 1"})
    Service->Push(line);
  // This answers the last line pushed, so the lines before it have been read by then.
  ASSERT_TRUE(WaitForWord("_UForging2"));
  Settle();
  EXPECT_EQ(Core->QueueLength(), 2u);
  EXPECT_EQ(Host.Count("SetCloudDynamicCommission"), 0u);  // not the reply in flight
  EXPECT_EQ(Host.Count("SetCloudBalance conn1"), 0u);
  EXPECT_EQ(Host.Count("SetCloudBalance e1 ETH 2"), 1u);  // the change itself is passed on
  const auto words = Service->Words();
  EXPECT_EQ(std::count(words.begin(), words.end(), "GetCommission"), 0);
  // Only four of the eight lines call for an answer. In the first, 100 and 5 are the host's HVN
  // and PWZ balances; the third is a refusal, because no exchange was asked for.
  const std::vector<std::string> answers(Service->Lines.end() - 4, Service->Lines.end());
  EXPECT_EQ(answers,
            (std::vector<std::string>{
                "_GetAccountBalance conn1 tok9 100 5", "_UTransfer conn1 tok9",
                "URKError conn1 tok9 1404 \"no exchange pending\"", "_UForging2 conn1 tok9 5 1"}));

  // The one line that matches the request in flight: it ends the request, and only now may
  // GetCommission go out.
  Service->Push("_GetCrRatio conn1 1 2 3 4");
  ASSERT_TRUE(WaitForWord("GetCommission"));
  EXPECT_EQ(Host.Count("SetCloudRatio 1 2 3 4"), 1u);
}

TEST_F(CloudCoreTest, AnExchangeIsPaidOnlyAsConfirmedWhileItIsPending) {
  LoggedIn();
  // Nothing pending: refused, nothing paid.
  Service->Push("_Exchange conn1 99 KOB 2 5");
  ASSERT_TRUE(WaitForWord("URKError"));
  EXPECT_EQ(Service->Lines.back(), "URKError conn1 tok9 1404 \"no exchange pending\"");

  // The pending request is always 2 KOB, and a reply must repeat both. In order: an amount that is
  // no number, 3 instead of 2, another coin, missing fields, and the exact match, which alone is
  // paid, to account 99.
  struct Case {
    const char* reply;
    const char* paid;  // empty when refused
  } cases[] = {
      {"_Exchange conn1 99 KOB abc 5", ""},
      {"_Exchange conn1 99 KOB 3 5", ""},
      {"_Exchange conn1 99 HVN 2 5", ""},
      {"_Exchange conn1 99 KOB", ""},
      {"_Exchange conn1 99 KOB 2 5", "DoCloudExchangeTransfer KOB 99 2"},
  };
  std::size_t exchanges = 0;
  for (const auto& c : cases) {
    // Cleared so that the counts below belong to this round only.
    Host.Calls.clear();
    Core->SendRequestExchange("KOB", 2, 0.1L);
    // The count goes up by one each round, because the earlier Exchange lines stay in the
    // service's record.
    ASSERT_TRUE(WaitForWord("Exchange", ++exchanges));
    EXPECT_EQ(Service->Lines.back(), "Exchange conn1 tok9 * KOB 2 0.1");
    const std::size_t before = Service->Lines.size();
    Service->Push(c.reply);
    ASSERT_TRUE(WaitUntil([&] { return Core->QueueLength() == 0; })) << c.reply;
    if (*c.paid) {
      EXPECT_EQ(Host.Count("DoCloudExchangeTransfer"), 1u) << c.reply;
      EXPECT_EQ(Host.Calls.back(), c.paid);
    } else {
      EXPECT_EQ(Host.Count("DoCloudExchangeTransfer"), 0u) << c.reply;
      EXPECT_EQ(Host.Count("SetCloudError 1404 forbidden value"), 1u) << c.reply;
      // The queue may be empty before the refusal has reached the service, so the line is awaited
      // on its own.
      ASSERT_TRUE(WaitUntil([&] { return Service->Lines.size() > before; }));
      EXPECT_EQ(Service->Words().back(), "URKError") << c.reply;
    }
  }
}

TEST_F(CloudCoreTest, ServiceRequestsThatMoveTokensNeedALoggedInConnection) {
  Core->Connect();  // connected, greeted, never logged in
  ASSERT_TRUE(WaitUntil([&] { return Service->HasPeer() && Core->Client().Connected(); }));
  // The answers carry the connection ID, so pushing before the greeting is read would change the
  // expected text.
  ASSERT_TRUE(WaitUntil([&] { return !Core->Client().ConnectionID().empty(); }));
  for (const char* line :
       {"UTransfer conn1 5 HVN 1", "UForging2 conn1 5 KOB 1", "_Exchange conn1 5 KOB 1 1"})
    Service->Push(line);
  ASSERT_TRUE(WaitForWord("URKError", 3));
  // No login was sent, so the three refusals are the only lines there are; the * stands where the
  // token would be.
  for (const auto& line : Service->Lines) EXPECT_EQ(line, "URKError conn1 * 20 \"not authorized\"");
  EXPECT_EQ(Host.Count("Do"), 0u);
}

TEST_F(CloudCoreTest, TransferRequestsOfTheServiceAreChecked) {
  LoggedIn();
  // In order: zero is no amount, 11 is more than the 10 KOB held, BTC is not a coin the core can
  // transfer here, and the last passes. A coin may also come as a number, 4 being HVN, and 1,5 is
  // read as 1.5.
  struct Case {
    const char* request;
    const char* answer;
  } cases[] = {
      {"UTransfer conn1 5 KOB 0", "URKError conn1 tok9 1111 \"wrong amount\""},
      {"UTransfer conn1 5 KOB 11", "URKError conn1 tok9 782 \"insufficient funds\""},
      {"UTransfer conn1 5 BTC 1", "URKError conn1 tok9 1109 \"wrong coin\""},
      {"UTransfer conn1 5 4 1,5", "_UTransfer conn1 tok9"},
  };
  for (const auto& c : cases) {
    const std::size_t before = Service->Lines.size();
    Service->Push(c.request);
    ASSERT_TRUE(WaitUntil([&] { return Service->Lines.size() > before; })) << c.request;
    EXPECT_EQ(Service->Lines.back(), c.answer);
  }
  EXPECT_EQ(Host.Calls.back(), "DoTransfer HVN 5 1.5");
  EXPECT_EQ(Host.Count("DoTransfer"), 1u);

  Service->Push("UForging2 conn1 8 KOB 2");
  ASSERT_TRUE(WaitForWord("_UForging2"));
  // The answer repeats the buyer 8; the 1 after it is not the amount, which was 2.
  EXPECT_EQ(Service->Lines.back(), "_UForging2 conn1 tok9 8 1");
  EXPECT_EQ(Host.Calls.back(), "DoForgingBySymbol 8 KOB 2");
}

TEST_F(CloudCoreTest, BalancesForbiddenCoinsAndMissingAddresses) {
  LoggedIn();
  Core->SendRequestBalance("HVN");
  // Refused before anything is sent, as the list of words further down confirms.
  EXPECT_EQ(Host.Exceptions, std::vector<std::string>{"forbidden coin"});

  int infos = 0;
  // The first reply, 780, means here that the wallet has no address: the core has one created and
  // then repeats the same question, which the second reply answers.
  Service->Answer("GetWaletFullInfo", [&](const std::vector<std::string>&) {
    return std::vector<std::string>{++infos == 1 ? "URKError conn1 * 780"
                                                 : "GetWaletFullInfo conn1 * e9=0,5 5555"};
  });
  Service->Answer("CreateNewAdres",
                  {"CreateNewAdres conn1 * {\"result\": \"e9\", \"error\": null}"});
  Core->SendRequestBalance("ETH");
  ASSERT_TRUE(WaitUntil([&] { return Host.Count("SetCloudBalance") == 1; }));
  EXPECT_EQ(Host.Calls.back(), "SetCloudBalance e9 ETH 0.5");
  EXPECT_EQ(Service->Words(), (std::vector<std::string>{"CheckPW", "GetWaletFullInfo",
                                                        "CreateNewAdres", "GetWaletFullInfo"}));
  // The 780 is dealt with inside the core, so the application does not hear of it.
  EXPECT_EQ(Host.Count("SetCloudError"), 0u);
  EXPECT_EQ(Host.Locks, Host.Unlocks);

  Service->Answer("GetWalletsFullInfo",
                  {"GetWalletsFullInfo conn1 * b=1 l=2 e=3 u=4 w=5 t=6 tu=7"});
  Core->SendRequestBalances();
  // One balance from the ETH request above plus the seven wallets of this reply.
  ASSERT_TRUE(WaitUntil([&] { return Host.Count("SetCloudBalance") == 8; }));
  EXPECT_EQ(Host.Calls.back(), "SetCloudBalance tu TRON_USDT 7");
}

TEST_F(CloudCoreTest, ASendOutEndsWithTheWalletsNewBalanceAskedForAfterIt) {
  LoggedIn();
  Core->SendRequestTransfer("HVN", "addr", 1, 0, 3);
  EXPECT_EQ(Host.Exceptions, std::vector<std::string>{"forbidden coin"});

  Core->SendRequestTransfer("BTC", "addr", 0.5L, 0.0001L, 3);
  ASSERT_TRUE(WaitForWord("SendFromTo2"));
  EXPECT_EQ(Service->Lines.back(), "SendFromTo2 conn1 tok9 addr 0.5 0.0001 3 18332");
  // A reply of the right kind at the wrong time: the core still waits for SendFrom, so this
  // balance must not be taken for the one after the payment.
  Service->Push("GetWaletFullInfo conn1 * stale=9 18332");  // not asked for yet
  Settle();
  EXPECT_EQ(Core->QueueLength(), 1u);
  EXPECT_EQ(Host.Count("SetCloudBalance"), 0u);

  // Scripted only now, so the balance question that follows SendFrom gets the new value 0.25. The
  // transfer leaves the queue with this second reply, not with SendFrom itself.
  Service->Answer("GetWaletFullInfo", {"GetWaletFullInfo conn1 * b1=0,25 18332"});
  Service->Push("SendFrom conn1 * tx1");
  ASSERT_TRUE(WaitUntil([&] { return Host.Count("SetCloudBalance") == 1; }));
  EXPECT_EQ(Host.Calls.back(), "SetCloudBalance b1 BTC 0.25");
  EXPECT_EQ(Core->QueueLength(), 0u);
  EXPECT_EQ(Host.Locks, Host.Unlocks);
}

TEST_F(CloudCoreTest, ARepeatedGreetingOrLoginReplyNeverSendsTheRequestInFlightAgain) {
  LoggedIn();
  Core->SendRequestTransfer("BTC", "addr", 0.5L, 0, 3);
  ASSERT_TRUE(WaitForWord("SendFromTo"));
  // These lines normally carry a login forward, and the end of a login releases the waiting
  // request. Here the request has already gone out, and sending it again would pay twice.
  for (const char* line : {"_StartClient conn1 tok9 1 77", "c2 conn1", "_RegLight conn1 77"})
    Service->Push(line);
  // The first login plus two more set off by the lines above.
  ASSERT_TRUE(WaitForWord("CheckPW", 3));
  Settle();
  const auto words = Service->Words();
  EXPECT_EQ(std::count(words.begin(), words.end(), "SendFromTo"), 1);
  EXPECT_EQ(Core->QueueLength(), 1u);  // still waiting for its own reply
}

TEST_F(CloudCoreTest, AnOfferIsSentOnceWhateverOfferAccountRepliesFollow) {
  LoggedIn();
  Service->Answer("GetOfferAccount", {"_GetOfferAccount conn1 55"});
  // The offer account is not known yet, so the core asks for it first and sends the offer when the
  // reply comes.
  Core->SendRequestCreateOffer(1, "BTC", "ETH", 2, 0.5L, 0);
  ASSERT_TRUE(WaitForWord("CreateOffer"));
  // The same reply that released the offer, repeated while the offer waits for its own answer.
  Service->Push("_GetOfferAccount conn1 55");
  Settle();
  auto words = Service->Words();
  EXPECT_EQ(std::count(words.begin(), words.end(), "CreateOffer"), 1);
  Service->Push("_CreateOffer conn1 * 9");
  ASSERT_TRUE(WaitUntil([&] { return Core->QueueLength() == 0; }));

  // The offer account is known now: the offer goes out at once, and a late account reply
  // does not send it again.
  Core->SendRequestCreateOffer(1, "BTC", "ETH", 3, 0.5L, 0);
  ASSERT_TRUE(WaitForWord("CreateOffer", 2));
  Service->Push("_GetOfferAccount conn1 55");
  Settle();
  words = Service->Words();
  EXPECT_EQ(std::count(words.begin(), words.end(), "CreateOffer"), 2);
  // Asked for once, before the first offer; the second used the account already known.
  EXPECT_EQ(std::count(words.begin(), words.end(), "GetOfferAccount"), 1);
}

TEST_F(CloudCoreTest, AnErrorReplyReachesTheApplicationAndTheQueueMovesOn) {
  LoggedIn();
  // The reply carries only the code; the text "not authorized" seen by the host is added on this
  // side.
  Service->Answer("GetCrRatio", {"URKError conn1 * 20"});
  Service->Answer("GetCommission", {"ResponseCommission conn1 0.1 0.2 0.3"});
  Core->SendRequestRatio();
  Core->SendRequestCommission();
  // The commission was queued second, so its arrival shows that the error ended the ratio request
  // and let the next one out.
  ASSERT_TRUE(WaitUntil([&] { return Host.Count("SetCloudStaticCommission") == 1; }));
  EXPECT_EQ(Host.Count("SetCloudError 20 not authorized"), 1u);
  EXPECT_EQ(Host.Calls.back(), "SetCloudStaticCommission 0.1 0.2 0.3");
}

TEST_F(CloudCoreTest, ALostConnectionDropsTheRequestInFlight) {
  LoggedIn();
  Core->SendRequestRatio();
  ASSERT_TRUE(WaitForWord("GetCrRatio"));
  Service->Drop();
  // Its reply can no longer come, so the request is dropped rather than kept, and the wait it
  // opened is closed as well.
  ASSERT_TRUE(WaitUntil([&] { return Core->QueueLength() == 0; }));
  EXPECT_EQ(Host.Count("SetCloudConnected 0"), 1u);
  EXPECT_EQ(Host.Locks, Host.Unlocks);
}

TEST_F(CloudCoreTest, KeepAliveLogsInAtOnceAndAgainAfterAReconnect) {
  // No request is queued: switching keep-alive on is enough to connect and log in.
  Core->SetKeepAlive(true, 200);
  ASSERT_TRUE(WaitUntil([&] { return Core->Ready(); }));
  Service->Drop();
  // The second CheckPW is the login on the new connection, whose ID is then conn2.
  ASSERT_TRUE(WaitForWord("CheckPW", 2));
  EXPECT_EQ(Service->Accepted, 2);
  ASSERT_TRUE(WaitUntil([&] { return Core->Ready(); }));
  // A request of the service on the new connection is honoured after the new login.
  Service->Push("UTransfer conn2 5 KOB 1");
  ASSERT_TRUE(WaitForWord("_UTransfer"));
}

// However the connection ends, by the service, by an endless line or by a line that never ends,
// the core reconnects and logs in again.
TEST_F(CloudCoreTest, KeepAliveReconnectsAndLogsInAgainAfterEveryKindOfEnd) {
  // Needed for the stalled line: it has no line end and the service keeps the connection open, so
  // only this timeout can end it.
  Core->Client().SetReplyTimeout(300);
  Core->SetKeepAlive(true, 200);
  ASSERT_TRUE(WaitUntil([&] { return Core->Ready(); }));
  const struct {
    const char* Name;
    std::function<void()> End;
  } cases[] = {
      {"over-long line", [&] { Service->PushRaw(std::string(kCloudMaxLineLength + 10, 'x')); }},
      {"close by the service", [&] { Service->Drop(); }},
      {"stalled line", [&] { Service->PushRaw("ChangeBalance a b"); }},
  };
  // Starts at 1 for the login made by SetKeepAlive. After the first end 2 logins and 1 transfer
  // answer are expected, after the third 4 and 3.
  int logins = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const int accepted = Service->Accepted;
    c.End();
    ++logins;
    ASSERT_TRUE(WaitForWord("CheckPW", static_cast<std::size_t>(logins)));
    // Exactly one more: a reconnect scheduled twice for the same end would be accepted twice.
    EXPECT_EQ(Service->Accepted, accepted + 1);
    ASSERT_TRUE(WaitUntil([&] { return Core->Ready(); }));
    // The new connection serves: a request of the service is answered after the new login.
    const std::string id = Core->Client().ConnectionID();
    Service->Push("UTransfer " + id + " 5 KOB 1");
    ASSERT_TRUE(WaitForWord("_UTransfer", static_cast<std::size_t>(logins - 1)));
  }
  // One report for each of the three ends is the least; further ones are tolerated.
  EXPECT_GE(Host.Count("SetCloudConnected 0"), 3u);
}

TEST_F(CloudCoreTest, ConfigurationOfTheNetwork) {
  // A port of null counts as not set and gives the default 8765.
  nlohmann::ordered_json config = {{"cloud", {{"host", "10.1.2.3"}, {"port", nullptr}}}};
  Core->SetNetwork("testnet", &config);
  EXPECT_EQ(Core->CloudHost(), "10.1.2.3");
  EXPECT_EQ(Core->CloudPort(), 8765);
  EXPECT_FALSE(Core->KeepAlive());
  config = {{"cloud", {{"port", 9000}, {"keepalive", true}, {"notify_transactions", true}}}};
  Core->SetNetwork("mainnet", &config);
  EXPECT_EQ(Core->CloudHost(), kCloudDefaultHost);
  EXPECT_EQ(Core->CloudPort(), 9000);
  EXPECT_TRUE(Core->KeepAlive());
  EXPECT_TRUE(Core->NotifyTransactions());
  // Without any configuration the flags set by the previous network are cleared too.
  Core->SetNetwork("testnet", nullptr);
  EXPECT_FALSE(Core->NotifyTransactions());
}

TEST_F(CloudCoreTest, OnlyTransfersAfterTheNetworkSwitchAreReportedOnce) {
  // In the ledger before SetNetwork runs, so it lies behind the point from which transfers are
  // reported.
  Ledger.Items.push_back({1, "KOB", 1, 10, 11});
  SetNetwork({{"notify_transactions", false}});
  LoggedIn();
  Ledger.Items.push_back({2, "HVN", 2.5L, 12, 13});
  Core->BlocksReceived();
  Settle();
  const auto words = Service->Words();
  EXPECT_EQ(std::count(words.begin(), words.end(), "BlockchainTransactions"), 0);

  SetNetwork({{"notify_transactions", true}});  // the two transfers so far are not news
  // A new login is needed because the switch ended the earlier connection; the report below
  // therefore carries conn2.
  LoggedIn();
  Ledger.Items.push_back({3, "HVN", 0.5L, 14, 15});
  // Called twice with one new transfer: the first call reports number 3 and moves past it, so the
  // second finds nothing to send.
  Core->BlocksReceived();
  Core->BlocksReceived();
  ASSERT_TRUE(WaitForWord("BlockchainTransactions"));
  Settle();
  EXPECT_EQ(Service->Lines.back(), "BlockchainTransactions conn2 tok9 * <3 HVN 0.5 14 15>");
  const auto after = Service->Words();
  EXPECT_EQ(std::count(after.begin(), after.end(), "BlockchainTransactions"), 1);
}

}  // namespace
}  // namespace norvex::test
