/*
 * Sends the swap service's form posts and gate lists over HTTP and brings the answers back to the
 * screens. A public call copies the client's state with Context(), and Start runs its work on a
 * new thread, where a TSwapSession posts, reads the answer and logs in again when the token is
 * rejected. The end of the call is posted to the main thread, where Finish stores a new token and
 * then either reports the failure or keeps and shows the result. Threads share the HTTP client and
 * the abort flag; the other fields belong to the main thread. DoSwitchNetwork has to come first,
 * since without endpoints a call fails before sending.
 */
#include "services/SwapClient.h"

#include <cassert>
#include <utility>
#include <vector>

#include "lib/Log.h"
#include "lib/Types.h"
#include "net/HttpsClient.h"
#include "net/MainThread.h"
#include "net/Timer.h"
#include "services/SwapAnswers.h"

namespace norvex {

namespace {

constexpr const char* kLog = "jovswap";
using TForm = std::vector<std::pair<std::string, std::string>>;

// Built once on first use and only read afterwards, so sessions on several threads can share the
// one list.
const THttpHeaders& SwapHeaders() {
  static const THttpHeaders headers{{"Node", "JOVSwap"}};
  return headers;
}

// 401 counts as readable because its body is still parsed: PostWithToken needs that answer to
// decide on a new login. A status such as 500 is not read at all.
bool Readable(const THttpResponse& response) {
  return response.Status == 200 || response.Status == 401;
}

// The exception text is the status line, so a 503 gives a text that starts with "503 ".
void RequireReadable(const THttpResponse& response) {
  Require(Readable(response), std::to_string(response.Status) + " " + response.StatusText);
}

[[noreturn]] void FailWith(const TSwapAnswerStatus& status) {
  throw ERequireException(status.Error + " " + status.Message);
}

// The work of one call on its thread: its own context, token and last answer's error.
class TSwapSession {
 public:
  // The client and the outcome are held by reference and must outlive the session. Sessions live
  // inside the work function, while the outcome belongs to the thread body in Start.
  TSwapSession(THttpClient& client, TJOVSwap::TCallContext context, TJOVSwap::TCallOutcome& outcome)
      : FClient(client), FContext(std::move(context)), FOutcome(outcome) {}

  const TJOVSwap::TCallContext& Context() const { return FContext; }

  // DoSwitchNetwork leaves addresses empty on a network without the service; testing that here
  // gives a clear error before anything is sent.
  void RequireService(const std::string& url) const {
    Require(!url.empty(),
            "swap service is not available on network \"" + FContext.NetworkName + "\"");
  }

  // Devnet and testnet share one test host, so this field is what tells them apart there; devnet
  // and the other networks send no such field.
  void AddNetwork(TForm& form) const {
    if (FContext.NetworkName == "testnet") form.emplace_back("network", "_testnet");
  }

  // With flagAuth a status other than 200 or 401 fails; without it such an answer is ignored.
  // A refused login fails only when there was a token before it.
  void Login(bool flagAuth) {
    // Throws when there is no login address, even without flagAuth; Authorization tests for that
    // case before it starts a thread.
    RequireService(FContext.Endpoints.Auth);
    TForm form{{"email", FContext.Email}, {"password", SwapPassword(FContext.Password)}};
    AddNetwork(form);
    const THttpResponse response = FClient.PostForm(FContext.Endpoints.Auth, form, SwapHeaders());
    // Comes before the log line, so with flagAuth an unreadable status shows up only as the
    // exception.
    if (flagAuth) RequireReadable(response);
    Log(kLog, "Authorization: " + std::to_string(response.Status) + " " + response.StatusText);
    if (!Readable(response)) return;
    std::string token;
    const TSwapAnswerStatus status = ReadSwapLogin(response.Body, token);
    if (status.Success) {
      // The session's own copy is updated so that a repeated post uses the new token; the outcome
      // carries the same token to Finish, also when a later step of the call throws.
      FContext.Token = token;
      FOutcome.NewToken = token;
      return;
    }
    // Without an earlier token the refusal ends quietly, and the call goes on with its token still
    // empty.
    if (!status.Message.empty() && !FContext.Token.empty()) FailWith(status);
  }

  // Posts the form built with the current token; a rejected token leads to one new login and
  // one repeat. `read` reads an answer into the call's result.
  void PostWithToken(const std::string& url, const std::function<TForm(const std::string&)>& form,
                     const std::function<TSwapAnswerStatus(const std::string&)>& read) {
    RequireService(url);
    // Reads FContext.Token each time it runs, so the second run builds the form with the token
    // that Login has just stored.
    auto exchange = [&] {
      TForm fields = form(FContext.Token);
      AddNetwork(fields);
      const THttpResponse response = FClient.PostForm(url, fields, SwapHeaders());
      RequireReadable(response);
      // The body is read for 401 as well, so it must be a JSON object there too, or the reader
      // throws and no new login is tried.
      return std::make_pair(response.Status, read(response.Body));
    };
    auto [code, status] = exchange();
    // A rejected token shows either as status 401 or as one of two messages in a readable answer.
    // The messages are compared whole, so a change of wording in the service would turn the new
    // login into a plain failure.
    if (status.Message == "Token expired or invalid" || code == 401 ||
        status.Message == "User not found") {
      Log(kLog, status.Message);
      Login(true);
      // The second answer replaces the first. A message in it ends the call with an error instead
      // of another login, so one call sends at most three requests: post, login, post.
      status = exchange().second;
      if (!status.Message.empty()) FailWith(status);
      Log(kLog, "New Token");
      return;
    }
    // Any other message is a failure that a new token would not cure, so it goes straight to the
    // caller.
    if (!status.Message.empty()) FailWith(status);
  }

  // Gates need no token; a refused answer is an empty list.
  TJOVSwapGates Gates(const std::string& url) {
    RequireService(url);
    // A copy, because the shared list must stay as it is for the other threads.
    THttpHeaders headers = SwapHeaders();
    headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    const THttpResponse response = FClient.Get(url, headers);
    RequireReadable(response);
    TJOVSwapGates gates;
    // The returned status is dropped on purpose: the reader fills the gates only on success, so a
    // refusal leaves them empty.
    ReadSwapGates(response.Body, gates);
    return gates;
  }

 private:
  THttpClient& FClient;
  // A copy of its own, so Login can replace the token here without touching the client or other
  // calls.
  TJOVSwap::TCallContext FContext;
  TJOVSwap::TCallOutcome& FOutcome;
};

}  // namespace

// Wraps the caller's progress callback so that the destructor can stop transfers, then creates the
// HTTP client and the refresh timer.
TJOVSwap::TJOVSwap(IJOVSwapHost& host, IUI& ui, TJOVSwapSettings settings)
    : FHost(host), FUI(ui), FSettings(std::move(settings)) {
  THttpOptions options = FSettings.Http;
  auto userProgress = options.OnProgress;
  // Holds the shared flag itself and not the client object. Returning false stops the transfer;
  // until the flag is set the caller's callback decides, and without one the transfer goes on.
  options.OnProgress = [abort = FAbort, userProgress](std::int64_t length, std::int64_t received) {
    if (*abort) return false;
    return userProgress ? userProgress(length, received) : true;
  };
  FClient = THTTPSClient::Create(std::move(options));
  FRefresh = std::make_unique<TTimer>(kRefreshStepMs);
  FRefresh->SetOnTimer([this] { RefreshTick(); });
}

// The order matters. The timer goes first so that no tick starts another call, FAlive next so that
// ends already queued do nothing, and the abort flag before the joins so that they need not wait
// for whole transfers. The HTTP client goes last because running threads hold a reference to it.
TJOVSwap::~TJOVSwap() {
  FRefresh.reset();
  FAlive.reset();
  *FAbort = true;
  // Destroying a std::thread that is still joinable terminates the program, so each one is joined
  // before the map is cleared.
  for (auto& [id, thread] : FThreads)
    if (thread.joinable()) thread.join();
  FThreads.clear();
  FClient.reset();
  Log(kLog, "Refresh Thread Terminate");
}

void TJOVSwap::DoSwitchNetwork(const std::string& networkName) {
  // Calls started earlier keep the old number in their context, so Finish ignores a token they win
  // for the previous network.
  ++FGeneration;
  FToken.clear();
  FNetworkName = networkName;
  std::string host;
  if (networkName == "devnet" || networkName == "testnet")
    host = FSettings.TestHost;
  else if (networkName == "mainnet")
    host = FSettings.MainHost;
  else if (networkName == "localnet")
    host = FSettings.LocalHost;
  // An unknown network name, or an empty host setting, leaves all seven addresses empty. Calls
  // then fail in RequireService, while Authorization and RefreshTick return early.
  FEndpoints = {};
  if (!host.empty()) {
    const std::string base = FSettings.Scheme + "://" + host;
    // Filled by position: Auth, StatusTrans, Trans, GatesBuy, GatesSell, Buy, Sell. Reordering the
    // fields of TJOVSwapEndpoints without this list would send calls to the wrong paths and still
    // compile.
    FEndpoints = {base + "/v2/auth/login",   base + "/v2/status-transaction",
                  base + "/v2/transactions", base + "/v2/gates/1",
                  base + "/v2/gates/2",      base + "/v2/buy",
                  base + "/v2/sell"};
  }
  Log(kLog, "DoSwitchNetwork: " + networkName);
}

// Also filled by position, in the field order of TCallContext. Later changes of page, account or
// network do not reach a call that already has its copy.
TJOVSwap::TCallContext TJOVSwap::Context() const {
  return {FEndpoints, FNetworkName, FEmail, FPassword, FToken, FPage, FCount, FGeneration};
}

// Moves work to a new thread and brings its outcome or exception back to the main thread. The
// entry is in FThreads before the end can look for it, because both steps run on the main thread.
void TJOVSwap::Start(std::function<void(TCallOutcome&)> work, TEnd end) {
  assert(IsMainThread());
  const uint64_t id = ++FNextThread;
  // A weak pointer, so a running call does not keep the client looking alive after the destructor
  // has reset FAlive.
  std::weak_ptr<int> alive = FAlive;
  FThreads.emplace(
      id, std::thread([this, id, alive, work = std::move(work), end = std::move(end)]() mutable {
        TCallOutcome outcome;
        std::exception_ptr error;
        try {
          // An exception that left the thread function would terminate the program, so every one
          // is caught and handed to the end instead.
          work(outcome);
        } catch (...) {
          error = std::current_exception();
        }
        // Drops what the work captured, including its share of the result, before the end is
        // queued.
        work = nullptr;
        // Only the main thread touches the client, and only while it exists.
        auto finish = [this, id, alive, end = std::move(end), outcome, error] {
          // Must come before any use of the captured client pointer, which may dangle by now.
          if (alive.expired()) return;
          auto found = FThreads.find(id);
          if (found != FThreads.end()) {
            // The thread has only its last few steps left after posting this, so the join is
            // short; erasing it unjoined would terminate the program.
            found->second.join();
            FThreads.erase(found);
          }
          // Runs after the entry is gone, so RunningCalls no longer counts this call when its
          // result is delivered.
          end(outcome, error);
        };
        try {
          PostToMain(std::move(finish));
        } catch (const ECallCancelled&) {
          // The main loop is gone; the destructor joins this thread.
        }
      }));
}

// Runs onSuccess before returning and does not keep it, which is why callers may pass lambdas that
// capture their locals by reference.
void TJOVSwap::Finish(const TCallContext& context, const TCallOutcome& outcome,
                      std::exception_ptr error, const std::string& failurePrefix,
                      bool reportFailure, const std::function<void()>& onSuccess) {
  // A token won by a call made for another network or account is not that of the current one.
  if (outcome.NewToken && context.Generation == FGeneration) {
    // Done even when the call failed: if the login succeeded but the repeated post did not, the
    // next call still starts with the new token.
    FToken = *outcome.NewToken;
    FHost.SetJOVSwapAPIToken(FToken);
  }
  if (error) {
    Log(kLog, failurePrefix + ExceptionMessage(error));
    if (reportFailure) FHost.HandleException(error);
    return;
  }
  onSuccess();
}

void TJOVSwap::Authorization(const std::string& email, const std::string& password, bool flagAuth) {
  // Another account must not go on with the previous one's token while its own login runs.
  if (email != FEmail) {
    ++FGeneration;
    FToken.clear();
  }
  // Kept even when no login follows, because PostWithToken logs in with them once the service
  // rejects the token.
  FEmail = email;
  FPassword = password;
  // The sign-in logs in on its own: a network without the service has nothing to log in to, and
  // that is no error to show.
  if (FEndpoints.Auth.empty()) {
    Log(kLog, "Authorization: no swap service on network \"" + FNetworkName + "\"");
    return;
  }
  // A stored token is taken without asking the service. If it has expired, the first post that
  // needs it renews it.
  const std::string token = FHost.GetJOVSwapAPIToken();
  if (!token.empty() && !flagAuth) {
    FToken = token;
    return;
  }
  // Taken only now, so that the copy holds the new email and password and, for another account, no
  // old token.
  const TCallContext context = Context();
  // The thread gets the HTTP client rather than this object; the destructor joins the threads
  // before it destroys that client.
  THttpClient& client = *FClient;
  Start([&client, context, flagAuth](
            TCallOutcome& outcome) { TSwapSession(client, context, outcome).Login(flagAuth); },
        [this, context](const TCallOutcome& outcome, std::exception_ptr error) {
          Finish(context, outcome, error, "Authorization Thread Terminate Exception: ", true,
                 [] { Log(kLog, "Authorization Thread Terminate"); });
        });
}

void TJOVSwap::GetTransaction(const std::string& id) {
  const TCallContext context = Context();
  THttpClient& client = *FClient;
  // Shared by the thread, which fills it, and the end, which reads it. The join in Start comes
  // between the two, so no lock is needed.
  auto result = std::make_shared<TJOVSwapTransaction>();
  Start(
      [&client, context, id, result](TCallOutcome& outcome) {
        TSwapSession session(client, context, outcome);
        session.PostWithToken(
            context.Endpoints.StatusTrans,
            [&](const std::string& token) {
              // Uses the token passed in and not the one in context, which is out of date after a
              // new login.
              return TForm{{"id", id}, {"token", token}};
            },
            [&](const std::string& body) { return ReadSwapTransaction(body, *result); });
        Log(kLog, "GetTransaction");
      },
      [this, context, result](const TCallOutcome& outcome, std::exception_ptr error) {
        Finish(context, outcome, error, "GetTransaction Thread Terminate Exception: ", true, [&] {
          FTJOVSwapTransaction = *result;
          FUI.SetJOVSwapTransaction(*result);
          Log(kLog, "GetTransaction Thread Terminate");
        });
      });
}

void TJOVSwap::GetTransactions() {
  const TCallContext context = Context();
  THttpClient& client = *FClient;
  auto result = std::make_shared<TJOVSwapTransactionsData>();
  Start(
      [&client, context, result](TCallOutcome& outcome) {
        TSwapSession session(client, context, outcome);
        session.PostWithToken(
            context.Endpoints.Trans,
            [&](const std::string& token) {
              return TForm{{"page", std::to_string(context.Page)},
                           {"count", std::to_string(context.Count)},
                           {"token", token}};
            },
            [&](const std::string& body) {
              // The page tested is the page asked for, even if SetTransactionsListParams has
              // changed the client's page meanwhile.
              return ReadSwapTransactions(body, context.Page, *result);
            });
      },
      [this, context, result](const TCallOutcome& outcome, std::exception_ptr error) {
        // The refresh repeats on its own: its failures are only logged.
        Finish(context, outcome, error, "GetTransactions Thread Terminate Exception: ", false, [&] {
          FJOVSwapTransactionsData = *result;
          // Passes the page and count of this call, not the current ones, so the rows arrive with
          // the parameters they were fetched for.
          FUI.SetJOVSwapTransactions(context.Page, context.Count, *result);
        });
      });
}

// openTransaction does not change the request: it is handed on to the screen with the gates and
// picks the log texts.
void TJOVSwap::GetBuyGates(bool openTransaction) {
  const TCallContext context = Context();
  THttpClient& client = *FClient;
  auto result = std::make_shared<TJOVSwapGates>();
  Start(
      [&client, context, result](TCallOutcome& outcome) {
        *result = TSwapSession(client, context, outcome).Gates(context.Endpoints.GatesBuy);
        Log(kLog, "GetBuyGates");
      },
      [this, context, result, openTransaction](const TCallOutcome& outcome,
                                               std::exception_ptr error) {
        Finish(context, outcome, error,
               openTransaction ? "GetBuyGates Thread with statrt transaction Terminate Exception: "
                               : "GetBuyGates Thread Terminate Exception: ",
               true, [&] {
                 FJOVSwapBuyGates = *result;
                 FUI.SetJOVSwapBuyGatesData(*result, openTransaction);
                 Log(kLog, openTransaction ? "GetBuyGates Thread Terminate with statrt transaction"
                                           : "GetBuyGates Thread Terminate");
               });
      });
}

// Works as GetBuyGates does, with the sell address and its own stored result.
void TJOVSwap::GetSellGates(bool openTransaction) {
  const TCallContext context = Context();
  THttpClient& client = *FClient;
  auto result = std::make_shared<TJOVSwapGates>();
  Start(
      [&client, context, result](TCallOutcome& outcome) {
        *result = TSwapSession(client, context, outcome).Gates(context.Endpoints.GatesSell);
        Log(kLog, "GetSellGates");
      },
      [this, context, result, openTransaction](const TCallOutcome& outcome,
                                               std::exception_ptr error) {
        Finish(context, outcome, error,
               openTransaction ? "GetSellGates with statrt transaction Thread Terminate Exception: "
                               : "GetSellGates Thread Terminate Exception: ",
               true, [&] {
                 FJOVSwapSellGates = *result;
                 FUI.SetJOVSwapSellGatesData(*result, openTransaction);
                 Log(kLog, openTransaction ? "GetSellGates Thread Terminate with statrt transaction"
                                           : "GetSellGates Thread Terminate");
               });
      });
}

// The form is built anew for a repeat after a rejected token, with the same order data and only
// the token changed.
void TJOVSwap::DoBuy(const std::string& norvex, const std::string& currency,
                     const std::string& phone, const std::string& clientMail, long double sum) {
  const TCallContext context = Context();
  THttpClient& client = *FClient;
  auto result = std::make_shared<TJOVSwapTransaction>();
  Start(
      [&client, context, norvex, currency, phone, clientMail, sum, result](TCallOutcome& outcome) {
        TSwapSession session(client, context, outcome);
        session.PostWithToken(
            context.Endpoints.Buy,
            [&](const std::string& token) {
              TForm form;
              // The phone decides on all three contact fields: with an empty phone, clientMail is
              // not sent either and the form holds just currency, sum, norvex and token.
              if (!phone.empty()) {
                form.emplace_back("email", context.Email);
                form.emplace_back("emailClient", clientMail);
                form.emplace_back("phone", phone);
              }
              form.emplace_back("currency", currency);
              form.emplace_back("sum", SwapSum(sum));
              form.emplace_back("norvex", norvex);
              form.emplace_back("token", token);
              return form;
            },
            [&](const std::string& body) { return ReadSwapTransaction(body, *result); });
        Log(kLog, "DoBuy");
      },
      [this, context, result](const TCallOutcome& outcome, std::exception_ptr error) {
        Finish(context, outcome, error, "DoBuy Thread Terminate Exception: ", true, [&] {
          FTJOVSwapBuyTransaction = *result;
          FUI.SetJOVSwapBuyData(*result);
          Log(kLog, "DoBuy Thread Terminate");
        });
      });
}

// Sends the same five fields for each sale; receiveWallet goes out as given, without a check here.
void TJOVSwap::DoSell(const std::string& norvex, const std::string& currency,
                      const std::string& receiveWallet, long double sum) {
  const TCallContext context = Context();
  THttpClient& client = *FClient;
  auto result = std::make_shared<TJOVSwapTransaction>();
  Start(
      [&client, context, norvex, currency, receiveWallet, sum, result](TCallOutcome& outcome) {
        TSwapSession session(client, context, outcome);
        session.PostWithToken(
            context.Endpoints.Sell,
            [&](const std::string& token) {
              return TForm{{"currency", currency},
                           {"sum", SwapSum(sum)},
                           {"norvex", norvex},
                           {"token", token},
                           {"receive_wallet", receiveWallet}};
            },
            [&](const std::string& body) { return ReadSwapTransaction(body, *result); });
        Log(kLog, "DoSell");
      },
      [this, context, result](const TCallOutcome& outcome, std::exception_ptr error) {
        Finish(context, outcome, error, "DoSell Thread Terminate Exception: ", true, [&] {
          FTJOVSwapSellTransaction = *result;
          FUI.SetJOVSwapSellData(*result);
          Log(kLog, "DoSell Thread Terminate");
        });
      });
}

void TJOVSwap::SetTransactionsListParams(int32_t page, int32_t count) {
  // A list call already running keeps the page and count it copied at its start.
  FPage = page;
  FCount = count;
  Log(kLog, "Set Transactions List Params: Page=" + std::to_string(page) +
                " Transactions=" + std::to_string(count));
}

void TJOVSwap::SetActive(bool active) {
  FActive = active;
  // Forgetting the last refresh time lets the next tick pass the interval test in RefreshTick.
  FTimeRefresh.reset();
  // The checks only matter while the screens want refreshes.
  FRefresh->SetEnabled(active);
}

void TJOVSwap::RefreshTick() {
  if (!FActive || !FStatusWaiting || FEndpoints.Trans.empty()) return;
  const auto now = std::chrono::steady_clock::now();
  // The elapsed time is cut to whole seconds and must exceed 30, so 30.9 seconds still waits and
  // the refresh comes at about 31. The steady clock keeps changes of the system time out of this.
  if (FTimeRefresh &&
      std::chrono::duration_cast<std::chrono::seconds>(now - *FTimeRefresh).count() <=
          kRefreshSeconds)
    return;
  // Tested before the time is noted, so a refresh that fell due behind the lock runs on the first
  // tick after unlocking.
  if (FHost.IsScreenLocked()) return;
  // Counts from the request and not from its answer, so a failed refresh also waits the full
  // interval before the next try.
  FTimeRefresh = now;
  FHost.JOVSwapGetTransactions();
}

}  // namespace norvex
