/*
 * Drives TJOVSwap against a local HTTP service, with FakeHost and SwapUI recording what the client
 * hands back. A test usually sets the stored token, builds the client with Make, signs in through
 * Authorization, starts calls, and waits in Settle before it reads any result. The service accepts
 * only tokens listed in Issued, which its login handler extends, so a test picks a fresh or a
 * stale start by what it stores and issues. Both recorders count calls made off the main thread,
 * and TearDown requires those counts to be zero.
 */
#include "services/SwapClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "NetTestSupport.h"
#include "net/MainThread.h"
#include "support/HeadlessUI.h"
#include "support/HttpStandIn.h"

namespace norvex::test {
namespace {

using TFields = std::vector<std::pair<std::string, std::string>>;

// The form fields of a request body, in order.
TFields FormFields(const std::string& body) {
  // Decodes form escaping: "%2B100" becomes "+100", and a bare '+' becomes a space. A '%' without
  // two characters after it is kept as it stands.
  auto unescape = [](const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '%' && i + 2 < text.size()) {
        out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        out += text[i] == '+' ? ' ' : text[i];
      }
    }
    return out;
  };
  TFields fields;
  std::size_t start = 0;
  while (start < body.size()) {
    std::size_t end = body.find('&', start);
    // The last field has no '&' behind it, so it runs to the end of the body.
    if (end == std::string::npos) end = body.size();
    const std::string pair = body.substr(start, end - start);
    const std::size_t eq = pair.find('=');
    // Unescaping comes after the split, so an escaped '&' or '=' inside a value cannot cut it in
    // two. A pair without '=' yields its whole text as the name and an empty value.
    fields.emplace_back(unescape(pair.substr(0, eq)),
                        eq == std::string::npos ? "" : unescape(pair.substr(eq + 1)));
    start = end + 1;
  }
  return fields;
}

std::string Field(const TFields& fields, const std::string& name) {
  for (const auto& [key, value] : fields)
    if (key == name) return value;
  return "<none>";
}

// Keeps the order and any duplicates, so comparing with a full list also proves that no other
// field was sent.
std::vector<std::string> Names(const TFields& fields) {
  std::vector<std::string> names;
  for (const auto& field : fields) names.push_back(field.first);
  return names;
}

const char* const kGate =
    R"({"title":"Bitcoin","currency":"BTC","rate":2,"min_sum":1,"max_sum":9,"fee":0,)"
    R"("dec_digits":8,"min_fee":0,"percent_fee":1,"usdrate":3,"icon":"https://i/b.png",)"
    R"("currency_type":"crypto"})";

std::string TransactionAnswer(int64_t id) {
  return R"({"success":true,"transaction":{"id":)" + std::to_string(id) +
         R"(,"sum":5,"sum_currency":10,"type":1,"status":0,"gate":)" + kGate +
         R"(,"created_at":1700000000,"transaction_address":"pay-here",)"
         R"("data":{"norvex":"NVX1","course":2}}})";
}

// Pages, total and rows are independent, so a page can be empty while the counts are not. The rows
// get the ids 1 to rows.
std::string ListAnswer(int pages, int total, int rows) {
  std::string list;
  for (int i = 0; i < rows; ++i) {
    const std::string one = TransactionAnswer(i + 1);
    // Skips the 14 characters of the key with its colon, which leaves the position at the inner
    // object. The length then leaves out the last brace, which closes the outer answer.
    const std::size_t at = one.find(R"("transaction":)") + 14;
    list += (i ? "," : "") + one.substr(at, one.size() - at - 1);
  }
  return R"({"success":true,"pagination":{"pages_count":)" + std::to_string(pages) +
         R"(,"total":)" + std::to_string(total) + R"(},"transactions":[)" + list + "]}";
}

StandInReply Json(int status, const std::string& body) {
  return StandInReply::Of(status, body, "application/json");
}

// The body alone marks the refusal, so it can be sent with status 401 or with 200.
const std::string kRejected =
    R"({"success":false,"error":"auth","message":"Token expired or invalid"})";

// The core's side: a token store, the lock flag, and a check that every call comes on the main
// thread.
struct FakeHost : IJOVSwapHost {
  std::string StoredToken;
  // A log of the writes, beside StoredToken, which shows only the latest value.
  std::vector<std::string> SetTokens;
  int GetTokenCalls = 0;
  bool Locked = false;
  int Refreshes = 0;
  std::vector<std::string> Errors;
  // Atomic because the calls it counts come from other threads.
  std::atomic<int> OffMainCalls{0};

  void Check() {
    // Counts instead of failing on the spot; TearDown compares the total with zero.
    if (!IsMainThread()) ++OffMainCalls;
  }
  std::string GetJOVSwapAPIToken() override {
    Check();
    ++GetTokenCalls;
    return StoredToken;
  }
  void SetJOVSwapAPIToken(const std::string& token) override {
    Check();
    StoredToken = token;
    SetTokens.push_back(token);
  }
  bool IsScreenLocked() override {
    Check();
    return Locked;
  }
  // Only counts the request and starts no list call, so the refresh test sees the timer's effect
  // alone.
  void JOVSwapGetTransactions() override {
    Check();
    ++Refreshes;
  }
  void HandleException(std::exception_ptr error) override {
    Check();
    Errors.push_back(ExceptionMessage(error));
  }
};

// Keeps the records the screens receive.
struct SwapUI : THeadlessUI {
  std::vector<TJOVSwapGates> BuyGates, SellGates;
  std::vector<bool> BuyOpen, SellOpen;
  std::vector<TJOVSwapTransaction> Buys, Sells, Singles;
  // Page, count and data of each delivered list, in order of arrival.
  std::vector<std::tuple<int32_t, int32_t, TJOVSwapTransactionsData>> Lists;
  std::atomic<int> OffMainCalls{0};

  void Check() {
    if (!IsMainThread()) ++OffMainCalls;
  }
  // Zero means that no screen received anything. The open flags are left out because they grow in
  // step with the gate lists.
  std::size_t Delivered() const {
    return BuyGates.size() + SellGates.size() + Buys.size() + Sells.size() + Singles.size() +
           Lists.size();
  }
  void SetJOVSwapTransaction(const TJOVSwapTransaction& t) override {
    Check();
    Singles.push_back(t);
  }
  void SetJOVSwapTransactions(int32_t page, int32_t count,
                              const TJOVSwapTransactionsData& data) override {
    Check();
    Lists.emplace_back(page, count, data);
  }
  void SetJOVSwapBuyGatesData(const TJOVSwapGates& gates, bool open) override {
    Check();
    BuyGates.push_back(gates);
    BuyOpen.push_back(open);
  }
  void SetJOVSwapSellGatesData(const TJOVSwapGates& gates, bool open) override {
    Check();
    SellGates.push_back(gates);
    SellOpen.push_back(open);
  }
  void SetJOVSwapBuyData(const TJOVSwapTransaction& t) override {
    Check();
    Buys.push_back(t);
  }
  void SetJOVSwapSellData(const TJOVSwapTransaction& t) override {
    Check();
    Sells.push_back(t);
  }
};

// Joins the service, the recorders and the client. The handlers installed in SetUp stay until a
// test replaces one with Service.Set, which also drops the token check of that path.
class SwapClientTest : public MainLoopTest {
 protected:
  void SetUp() override {
    MainLoopTest::SetUp();
    // Logins hand out "fresh-<n>"; the list and the orders accept only a token handed out.
    Service.Set("/v2/auth/login", [this](const StandInRequest& request) {
      const TFields form = FormFields(request.Body);
      // The client pads short passwords, so a test that signs in with "wrong" arrives here as
      // "wrong0".
      if (Field(form, "password") == "wrong0")
        return Json(401, R"({"success":false,"error":"login","message":"Wrong password"})");
      // Issued is shared between the handlers and the test body, so it is touched only under
      // Mutex.
      std::lock_guard lock(Mutex);
      // The number follows the size of the list, tokens added by Issue included: after
      // Issue("fresh-0") the next login hands out "fresh-2".
      Issued.push_back("fresh-" + std::to_string(Issued.size() + 1));
      return Json(200, R"({"success":true,"token":")" + Issued.back() + R"("})");
    });
    // Wraps an answer builder in the token check. The builder is copied into the returned handler
    // because the parameter itself is gone once this call returns.
    auto guarded = [this](std::function<std::string(const TFields&)> answer) {
      return [this, answer](const StandInRequest& request) {
        const TFields form = FormFields(request.Body);
        bool known = false;
        {
          std::lock_guard lock(Mutex);
          for (const auto& token : Issued) known |= token == Field(form, "token");
        }
        // The builder runs only for a known token. The status of a refusal is read at request
        // time, so a test can change it after SetUp.
        StandInReply reply = known ? Json(200, answer(form)) : Json(RejectStatus, kRejected);
        // Accepted and refused answers are delayed alike, so a repeat after a new login is slow as
        // well.
        reply.Delay = AnswerDelay.load();
        return reply;
      };
    };
    Service.Set("/v2/transactions", guarded([](const TFields& form) {
                  // Pages 1 and 2 carry three rows; page 3 and later ones carry none, though the
                  // counts stay at 2 pages and 3 in total.
                  return ListAnswer(2, 3, std::stoi(Field(form, "page")) <= 2 ? 3 : 0);
                }));
    Service.Set("/v2/buy", guarded([](const TFields&) { return TransactionAnswer(11); }));
    Service.Set("/v2/sell", guarded([](const TFields&) { return TransactionAnswer(12); }));
    Service.Set("/v2/status-transaction", guarded([](const TFields& form) {
                  // Echoes the requested id, which lets a test match results to calls.
                  return TransactionAnswer(std::stoll(Field(form, "id")));
                }));
    Service.Set("/v2/gates/1",
                Json(200, std::string(R"({"success":true,"gates":[)") + kGate + "]}"));
    // A refusal sent with status 200, so only the body tells it from a success.
    Service.Set("/v2/gates/2",
                Json(200, R"({"success":false,"error":"gates","message":"closed"})"));
  }
  void TearDown() override {
    // The client goes first, while the host and the screens it refers to are still alive; the
    // counts are read after that, so calls made during its shutdown are included.
    Swap.reset();
    EXPECT_EQ(Host.OffMainCalls, 0);
    EXPECT_EQ(UI.OffMainCalls, 0);
    MainLoopTest::TearDown();
  }

  TJOVSwapSettings Settings() const {
    TJOVSwapSettings settings;
    // Test networks lead to the local service. The main host uses the reserved ".invalid" domain,
    // which does not resolve, so no test can reach a real service through it.
    settings.TestHost = "127.0.0.1:" + std::to_string(Service.Port());
    settings.MainHost = "main.invalid";
    settings.Scheme = "http";
    // The local service speaks plain HTTP, so the client has to be allowed to use it.
    settings.Http.AllowHttp = true;
    settings.Http.ConnectTimeout = 2s;
    settings.Http.TotalTimeout = 5s;
    return settings;
  }
  TJOVSwap& Make(const std::string& network = "devnet") {
    // The new client is built before the old one is destroyed by the assignment. References
    // returned by an earlier Make are dead afterwards.
    Swap = std::make_unique<TJOVSwap>(Host, UI, Settings());
    Swap->DoSwitchNetwork(network);
    return *Swap;
  }
  bool Settle() {
    // Gives false if calls are still running when the wait ends, so callers assert on it before
    // they look at results.
    return WaitUntil([this] { return Swap->RunningCalls() == 0; });
  }

  std::mutex Mutex;
  std::vector<std::string> Issued;
  // Set by the test body and read inside the handlers, hence atomic, like the delay below.
  std::atomic<int> RejectStatus{401};
  std::atomic<std::chrono::milliseconds> AnswerDelay{0ms};

  std::string LastIssued() {
    std::lock_guard lock(Mutex);
    return Issued.empty() ? std::string() : Issued.back();
  }
  // Makes a token acceptable without a login. Stored in the host as well, it lets the first call
  // succeed at once.
  void Issue(const std::string& token) {
    std::lock_guard lock(Mutex);
    Issued.push_back(token);
  }
  // After what its handlers use, so that it stops first.
  HttpStandIn Service;
  FakeHost Host;
  SwapUI UI;
  // Declared last and so destroyed first, before the host and screens it was given.
  std::unique_ptr<TJOVSwap> Swap;
};

TEST_F(SwapClientTest, EndpointsFollowTheNetwork) {
  // Only the addresses are compared for this network; no call is started on it.
  TJOVSwap& swap = Make("mainnet");
  EXPECT_EQ(swap.Endpoints().Auth, "http://main.invalid/v2/auth/login");
  EXPECT_EQ(swap.Endpoints().GatesSell, "http://main.invalid/v2/gates/2");
  swap.DoSwitchNetwork("testnet");
  const std::string base = "http://127.0.0.1:" + std::to_string(Service.Port());
  const TJOVSwapEndpoints& e = swap.Endpoints();
  EXPECT_EQ(std::vector<std::string>(
                {e.Auth, e.StatusTrans, e.Trans, e.GatesBuy, e.GatesSell, e.Buy, e.Sell}),
            std::vector<std::string>({base + "/v2/auth/login", base + "/v2/status-transaction",
                                      base + "/v2/transactions", base + "/v2/gates/1",
                                      base + "/v2/gates/2", base + "/v2/buy", base + "/v2/sell"}));

  // Another network has no service: the sign-in's own login is quietly left out, a call the user
  // makes fails, and nothing reaches the screens.
  swap.DoSwitchNetwork("localnet");
  // Settings leaves the local host unset, so switching clears the addresses instead of keeping
  // those of the previous network.
  EXPECT_EQ(swap.Endpoints().Buy, "");
  swap.Authorization("a@mail.test", "pass1", false);
  swap.Authorization("a@mail.test", "pass1", true);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(Host.Errors.empty());
  swap.DoBuy("NVX1", "BTC", "", "", 5);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Host.Errors, std::vector<std::string>{"swap service is not available on network "
                                                  "\"localnet\""});
  EXPECT_EQ(UI.Delivered(), 0u);
  EXPECT_TRUE(Service.Requests().empty());
}

TEST_F(SwapClientTest, LocalNetworkIsServedOnlyWhereALocalHostIsSet) {
  TJOVSwapSettings settings = Settings();
  // With this one setting "localnet" gets addresses like the other networks, and a login on it
  // goes out.
  settings.LocalHost = "127.0.0.1:" + std::to_string(Service.Port());
  Swap = std::make_unique<TJOVSwap>(Host, UI, settings);
  Swap->DoSwitchNetwork("localnet");
  EXPECT_EQ(Swap->Endpoints().Auth,
            "http://127.0.0.1:" + std::to_string(Service.Port()) + "/v2/auth/login");
  Swap->Authorization("a@mail.test", "pass1", true);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(Host.Errors.empty());
  ASSERT_EQ(Service.Requests().size(), 1u);
  EXPECT_EQ(Service.Requests()[0].Path, "/v2/auth/login");
  // Test networks keep their own host.
  Swap->DoSwitchNetwork("devnet");
  EXPECT_EQ(Swap->Endpoints().Auth, settings.Scheme + "://" + settings.TestHost + "/v2/auth/login");
}

TEST_F(SwapClientTest, StoredTokenIsTakenWithoutLogin) {
  Host.StoredToken = "kept";
  TJOVSwap& swap = Make();
  swap.Authorization("a@b.c", "abc", false);
  // Checked without Settle: a stored token is taken inside Authorization itself, with no call
  // started.
  EXPECT_EQ(swap.Token(), "kept");
  EXPECT_EQ(swap.RunningCalls(), 0u);
  EXPECT_TRUE(Service.Requests().empty());
}

TEST_F(SwapClientTest, LoginStoresTheTokenForTheAccount) {
  TJOVSwap& swap = Make("testnet");
  swap.Authorization("a@b.c", "abc", false);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(swap.Token(), "fresh-1");
  EXPECT_EQ(Host.SetTokens, std::vector<std::string>{"fresh-1"});
  const auto logins = Service.Requests("/v2/auth/login");
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].Header("Node"), "JOVSwap");
  EXPECT_EQ(logins[0].Header("Content-Type"), "application/x-www-form-urlencoded");
  // Short passwords are padded, and on "testnet" the network goes last.
  EXPECT_EQ(FormFields(logins[0].Body),
            (TFields{{"email", "a@b.c"}, {"password", "abc000"}, {"network", "_testnet"}}));

  // A forced login goes out even with a token.
  swap.Authorization("a@b.c", "abcdefgh", true);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(swap.Token(), "fresh-2");
  EXPECT_EQ(Field(FormFields(Service.Requests("/v2/auth/login").at(1).Body), "password"),
            "abcdefgh");
}

TEST_F(SwapClientTest, FailedFirstLoginIsOnlyLogged) {
  TJOVSwap& swap = Make();
  // Padded to "wrong0", which the login handler refuses with 401.
  swap.Authorization("a@b.c", "wrong", false);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(swap.Token(), "");
  EXPECT_TRUE(Host.SetTokens.empty());
  EXPECT_TRUE(Host.Errors.empty());
  // No "network" field off "testnet".
  EXPECT_EQ(Names(FormFields(Service.Requests("/v2/auth/login").at(0).Body)),
            (std::vector<std::string>{"email", "password"}));
}

TEST_F(SwapClientTest, RejectedTokenLeadsToOneLoginAndOneRepeat) {
  struct Case {
    const char* Name;
    int RejectStatus;
  };
  // A refusal counts as one through the status or through the body alone; both must lead to the
  // same login and repeat.
  for (const Case& c : {Case{"401", 401}, Case{"message with 200", 200}}) {
    SCOPED_TRACE(c.Name);
    RejectStatus = c.RejectStatus;
    // "stale" is never issued, so the first order of each round is refused. The host, the screens
    // and the service outlive the round, which is why the log is cleared here and older requests
    // are counted below.
    Host.StoredToken = "stale";
    Host.SetTokens.clear();
    TJOVSwap& swap = Make();
    swap.Authorization("a@b.c", "secret1", false);
    const std::size_t before = Service.Requests("/v2/sell").size();
    swap.DoSell("NVX1", "BTC", "bc1-wallet", 1.5L);
    ASSERT_TRUE(Settle());
    const auto sells = Service.Requests("/v2/sell");
    // Two new requests: the refused one and its single repeat.
    ASSERT_EQ(sells.size(), before + 2);
    EXPECT_EQ(Field(FormFields(sells[before].Body), "token"), "stale");
    const TFields repeat = FormFields(sells[before + 1].Body);
    // The repeat carries the whole order again, with only the token exchanged.
    EXPECT_EQ(repeat, (TFields{{"currency", "BTC"},
                               {"sum", "1.5"},
                               {"norvex", "NVX1"},
                               {"token", LastIssued()},
                               {"receive_wallet", "bc1-wallet"}}));
    EXPECT_EQ(swap.Token(), LastIssued());
    EXPECT_EQ(Host.SetTokens, std::vector<std::string>{LastIssued()});
    ASSERT_FALSE(UI.Sells.empty());
    EXPECT_EQ(UI.Sells.back().ID, 12);
    EXPECT_EQ(swap.LastSellTransaction().ID, 12);
    EXPECT_TRUE(Host.Errors.empty());
  }
  // One login for each of the two rounds.
  EXPECT_EQ(Service.Requests("/v2/auth/login").size(), 2u);
}

TEST_F(SwapClientTest, SecondRejectionReportsTheServiceMessage) {
  // The service hands out tokens it then refuses.
  Service.Set("/v2/buy", Json(200, kRejected));
  Host.StoredToken = "stale";
  TJOVSwap& swap = Make();
  swap.Authorization("a@b.c", "secret1", false);
  swap.DoBuy("NVX1", "BTC", "", "", 2);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Service.Requests("/v2/buy").size(), 2u);
  EXPECT_EQ(Service.Requests("/v2/auth/login").size(), 1u);
  // The reported text is the "error" value, a space and the "message" value.
  EXPECT_EQ(Host.Errors, std::vector<std::string>{"auth Token expired or invalid"});
  EXPECT_TRUE(UI.Buys.empty());
  // The new login itself succeeded: its token is kept.
  EXPECT_EQ(swap.Token(), "fresh-1");
}

TEST_F(SwapClientTest, ServerErrorFailsTheCallWithStatus) {
  Service.Set("/v2/buy", StandInReply::Of(500, "boom"));
  Service.Set("/v2/transactions", StandInReply::Of(500, "boom"));
  Host.StoredToken = "fresh-0";
  Issue("fresh-0");
  TJOVSwap& swap = Make();
  swap.Authorization("a@b.c", "secret1", false);
  swap.DoBuy("NVX1", "BTC", "", "", 2);
  swap.GetTransactions();
  ASSERT_TRUE(Settle());
  // The list's failure is only logged; the order's reaches the user.
  EXPECT_EQ(Host.Errors, std::vector<std::string>{"500 Internal Server Error"});
  EXPECT_EQ(UI.Delivered(), 0u);
  // A status of 500 does not count as a rejected token, so it causes no login and no repeat.
  EXPECT_TRUE(Service.Requests("/v2/auth/login").empty());
}

TEST_F(SwapClientTest, BuyFormWithAndWithoutPaymentForm) {
  Host.StoredToken = "fresh-0";
  Issue("fresh-0");
  TJOVSwap& swap = Make("testnet");
  swap.Authorization("me@x.y", "secret1", false);
  swap.DoBuy("NVX1", "RUB", "+100", "client@x.y", 0.125L);
  // Waits between the orders so that both the requests and the results have a known order.
  ASSERT_TRUE(Settle());
  // Without a phone the email, client email and phone fields are all left out, even though a
  // client email is given.
  swap.DoBuy("NVX1", "BTC", "", "client@x.y", 3);
  ASSERT_TRUE(Settle());
  const auto buys = Service.Requests("/v2/buy");
  ASSERT_EQ(buys.size(), 2u);
  EXPECT_EQ(FormFields(buys[0].Body), (TFields{{"email", "me@x.y"},
                                               {"emailClient", "client@x.y"},
                                               {"phone", "+100"},
                                               {"currency", "RUB"},
                                               {"sum", "0.125"},
                                               {"norvex", "NVX1"},
                                               {"token", "fresh-0"},
                                               {"network", "_testnet"}}));
  EXPECT_EQ(Names(FormFields(buys[1].Body)),
            (std::vector<std::string>{"currency", "sum", "norvex", "token", "network"}));
  ASSERT_EQ(UI.Buys.size(), 2u);
  EXPECT_EQ(UI.Buys[0].TransactionAddress, "pay-here");
  EXPECT_EQ(UI.Buys[0].Icon, "https://i/b.png");
}

TEST_F(SwapClientTest, GatesReachTheScreensEvenWhenRefused) {
  TJOVSwap& swap = Make();
  // No Authorization came before this, so the client holds no token.
  swap.GetBuyGates(true);
  swap.GetSellGates(false);
  ASSERT_TRUE(Settle());
  ASSERT_EQ(UI.BuyGates.size(), 1u);
  ASSERT_EQ(UI.BuyGates[0].size(), 1u);
  EXPECT_EQ(UI.BuyGates[0][0].Currency, "BTC");
  EXPECT_EQ(UI.BuyOpen, std::vector<bool>{true});
  // The refused list still arrives, as an empty one with its open flag, and no error is reported
  // to the host.
  ASSERT_EQ(UI.SellGates.size(), 1u);
  EXPECT_TRUE(UI.SellGates[0].empty());
  EXPECT_EQ(UI.SellOpen, std::vector<bool>{false});
  EXPECT_TRUE(Host.Errors.empty());
  // Gates need no token and no login.
  EXPECT_TRUE(Service.Requests("/v2/auth/login").empty());
  EXPECT_EQ(Service.Requests("/v2/gates/1").at(0).Header("Node"), "JOVSwap");
}

TEST_F(SwapClientTest, ListUsesThePageParametersOfItsStart) {
  Host.StoredToken = "fresh-0";
  Issue("fresh-0");
  TJOVSwap& swap = Make();
  swap.Authorization("a@b.c", "secret1", false);
  swap.SetTransactionsListParams(3, 10);
  // Setting the parameters alone sends nothing.
  EXPECT_TRUE(Service.Requests().empty());
  swap.GetTransactions();
  // Changed after the start: the running call keeps page 3.
  swap.SetTransactionsListParams(1, 50);
  ASSERT_TRUE(Settle());
  const TFields form = FormFields(Service.Requests("/v2/transactions").at(0).Body);
  EXPECT_EQ(form, (TFields{{"page", "3"}, {"count", "10"}, {"token", "fresh-0"}}));
  ASSERT_EQ(UI.Lists.size(), 1u);
  const auto& [page, count, data] = UI.Lists[0];
  EXPECT_EQ(page, 3);
  EXPECT_EQ(count, 10);
  // Page 3 lies beyond the two pages, so there are no rows, but the counts are still delivered.
  EXPECT_TRUE(data.JOVSwapTransactions.empty());
  EXPECT_EQ(data.PagesCount, 2);
  EXPECT_EQ(data.Total, 3);

  // This call picks up the later parameters, page 1 with 50 rows, and so gets the three rows.
  swap.GetTransactions();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(std::get<2>(UI.Lists.at(1)).JOVSwapTransactions.size(), 3u);
}

TEST_F(SwapClientTest, ConcurrentCallsKeepTheirOwnResults) {
  // Slow answers so that the calls overlap, some of them with their own new login.
  AnswerDelay = 50ms;
  Host.StoredToken = "stale";
  TJOVSwap& swap = Make();
  swap.Authorization("a@b.c", "secret1", false);
  // Starts 30 calls. The 24 that are not for gates need a token and begin with the stale one, so
  // new logins overlap with running orders.
  for (int i = 0; i < 6; ++i) {
    swap.GetTransaction(std::to_string(100 + i));
    swap.DoBuy("NVX1", "BTC", "", "", i + 1);
    swap.DoSell("NVX1", "BTC", "w", i + 1);
    swap.GetBuyGates(i % 2 == 0);
    swap.GetTransactions();
  }
  // The calls return to the caller before they are finished.
  EXPECT_GT(swap.RunningCalls(), 0u);
  ASSERT_TRUE(WaitUntil([&] { return swap.RunningCalls() == 0; }, 20s));
  EXPECT_TRUE(Host.Errors.empty());
  ASSERT_EQ(UI.Singles.size(), 6u);
  std::vector<int64_t> ids;
  for (const auto& t : UI.Singles) ids.push_back(t.ID);
  // Calls may finish in any order, so the ids are sorted before the comparison. A result shared
  // between two calls would show as a duplicate and a gap.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int64_t>{100, 101, 102, 103, 104, 105}));
  EXPECT_EQ(UI.Buys.size(), 6u);
  EXPECT_EQ(UI.Sells.size(), 6u);
  EXPECT_EQ(UI.BuyGates.size(), 6u);
  EXPECT_EQ(UI.Lists.size(), 6u);
  // Each call logged in at most once.
  EXPECT_LE(Service.Requests("/v2/auth/login").size(), 24u);
  EXPECT_FALSE(swap.Token().empty());
}

TEST_F(SwapClientTest, FreeingTheClientStopsCallsInFlight) {
  StandInReply slow = Json(200, std::string(R"({"success":true,"gates":[)") + kGate + "]}");
  // Long enough for both answers to be outstanding when the client is freed.
  slow.Delay = 1500ms;
  Service.Set("/v2/gates/1", slow);
  TJOVSwap& swap = Make();
  swap.GetBuyGates(false);
  swap.GetBuyGates(true);
  // Both requests must have reached the service first; otherwise the client could be freed before
  // anything was in flight.
  ASSERT_TRUE(WaitUntil([&] { return Service.Requests("/v2/gates/1").size() == 2; }));
  Swap.reset();
  // Whatever was queued for the main thread finds the client gone.
  WaitUntil([] { return false; }, 300ms);
  EXPECT_EQ(UI.Delivered(), 0u);
  EXPECT_TRUE(Host.Errors.empty());
}

TEST_F(SwapClientTest, RefreshRunsOnlyWhileActiveWaitingAndUnlocked) {
  TJOVSwap& swap = Make();
  // The condition never holds, so this just lets 300 ms pass, and its false result is ignored.
  WaitUntil([] { return false; }, 300ms);
  // A new client is inactive until SetActive(true).
  EXPECT_EQ(Host.Refreshes, 0);

  Host.Locked = true;
  swap.SetActive(true);
  WaitUntil([] { return false; }, 300ms);
  EXPECT_EQ(Host.Refreshes, 0);

  Host.Locked = false;
  // Unlocking is enough, with no new SetActive: the checks skipped under the lock did not use up
  // the refresh. Waiting was never set here, so it is on from the start.
  ASSERT_TRUE(WaitUntil([&] { return Host.Refreshes == 1; }, 1s));
  // Not again within the period.
  WaitUntil([] { return false; }, 300ms);
  EXPECT_EQ(Host.Refreshes, 1);

  // Switching on again lets the next check refresh at once.
  swap.SetActive(true);
  ASSERT_TRUE(WaitUntil([&] { return Host.Refreshes == 2; }, 1s));

  // Without the waiting status even a renewed SetActive(true) brings no refresh.
  swap.SetStatusWaiting(false);
  swap.SetActive(true);
  WaitUntil([] { return false; }, 300ms);
  EXPECT_EQ(Host.Refreshes, 2);

  // The reverse case: waiting is back on, but an inactive client does not refresh.
  swap.SetStatusWaiting(true);
  swap.SetActive(false);
  WaitUntil([] { return false; }, 300ms);
  EXPECT_EQ(Host.Refreshes, 2);
}

}  // namespace
}  // namespace norvex::test
