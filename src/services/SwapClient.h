// The client of the swap service, through which the user buys and sells the swap token for
// outside currencies. Every call runs on a thread of its own with state of its own (the
// endpoints, credentials, token and list page as they were when the call started); its result
// reaches the screens on the main thread, where the client's fields and the core are touched.
// A background refresh of the transaction list runs while the swap screens want it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/IUI.h"
#include "app/SwapTypes.h"
#include "net/HttpClient.h"
#include "services/SwapHost.h"

namespace norvex {

class TTimer;

struct TJOVSwapSettings {
  // Used by "devnet" and "testnet".
  std::string TestHost = "test.swap.norvex.network";
  // Used by "mainnet".
  std::string MainHost = "swap.norvex.network";
  // Used by "localnet"; empty: the service does not serve it. Only a local run sets it.
  std::string LocalHost;
  // "https"; loopback tests set "http" together with Http.AllowHttp.
  std::string Scheme = "https";
  THttpOptions Http;
};

// The seven addresses of one network; all empty on a network the service does not serve.
struct TJOVSwapEndpoints {
  std::string Auth;
  std::string StatusTrans;
  std::string Trans;
  std::string GatesBuy;
  std::string GatesSell;
  std::string Buy;
  std::string Sell;
};

class TJOVSwap {
 public:
  static constexpr int kRefreshStepMs = 100;
  static constexpr int kRefreshSeconds = 30;

  TJOVSwap(IJOVSwapHost& host, IUI& ui, TJOVSwapSettings settings = {});
  // Aborts the transfers still running and joins their threads; nothing reaches the screens.
  ~TJOVSwap();
  TJOVSwap(const TJOVSwap&) = delete;
  TJOVSwap& operator=(const TJOVSwap&) = delete;

  void DoSwitchNetwork(const std::string& networkName);
  // Takes the account's stored token, or logs in when there is none or flagAuth is set.
  void Authorization(const std::string& email, const std::string& password, bool flagAuth);
  void GetTransaction(const std::string& id);
  void GetTransactions();
  void GetBuyGates(bool openTransaction);
  void GetSellGates(bool openTransaction);
  void DoBuy(const std::string& norvex, const std::string& currency, const std::string& phone,
             const std::string& clientMail, long double sum);
  void DoSell(const std::string& norvex, const std::string& currency,
              const std::string& receiveWallet, long double sum);
  // Fetches nothing: the next list request uses them.
  void SetTransactionsListParams(int32_t page, int32_t count);
  // Also lets the next refresh check run at once.
  void SetActive(bool active);
  bool Active() const { return FActive; }
  void SetStatusWaiting(bool waiting) { FStatusWaiting = waiting; }
  bool StatusWaiting() const { return FStatusWaiting; }

  const std::string& NetworkName() const { return FNetworkName; }
  const TJOVSwapEndpoints& Endpoints() const { return FEndpoints; }
  const std::string& Token() const { return FToken; }
  int32_t Page() const { return FPage; }
  int32_t Count() const { return FCount; }
  // Calls whose end has not reached the main thread yet.
  std::size_t RunningCalls() const { return FThreads.size(); }

  // The last result of each kind that reached the screens.
  const TJOVSwapTransaction& LastTransaction() const { return FTJOVSwapTransaction; }
  const TJOVSwapTransaction& LastBuyTransaction() const { return FTJOVSwapBuyTransaction; }
  const TJOVSwapTransaction& LastSellTransaction() const { return FTJOVSwapSellTransaction; }
  const TJOVSwapTransactionsData& LastTransactionsData() const { return FJOVSwapTransactionsData; }
  const TJOVSwapGates& LastBuyGates() const { return FJOVSwapBuyGates; }
  const TJOVSwapGates& LastSellGates() const { return FJOVSwapSellGates; }

  // What a call starts from; copied on the main thread when the call begins.
  struct TCallContext {
    TJOVSwapEndpoints Endpoints;
    std::string NetworkName;
    std::string Email;
    std::string Password;
    std::string Token;
    int32_t Page = 1;
    int32_t Count = 50;
    uint64_t Generation = 0;
  };
  // What a call's thread hands back besides its result.
  struct TCallOutcome {
    std::optional<std::string> NewToken;
  };

 private:
  using TEnd = std::function<void(const TCallOutcome& outcome, std::exception_ptr error)>;

  TCallContext Context() const;
  // Runs the work on a new thread; the end runs on the main thread unless the client is gone.
  void Start(std::function<void(TCallOutcome&)> work, TEnd end);
  // The common end of every thread: a new token first, then the failure or the success.
  void Finish(const TCallContext& context, const TCallOutcome& outcome, std::exception_ptr error,
              const std::string& failurePrefix, bool reportFailure,
              const std::function<void()>& onSuccess);
  void RefreshTick();

  IJOVSwapHost& FHost;
  IUI& FUI;
  TJOVSwapSettings FSettings;
  TJOVSwapEndpoints FEndpoints;
  std::string FEmail;
  std::string FPassword;
  std::string FToken;
  std::string FNetworkName;
  std::unique_ptr<THttpClient> FClient;
  std::unique_ptr<TTimer> FRefresh;
  bool FActive = false;
  bool FStatusWaiting = true;
  std::optional<std::chrono::steady_clock::time_point> FTimeRefresh;
  int32_t FPage = 1;
  int32_t FCount = 50;
  TJOVSwapTransaction FTJOVSwapTransaction;
  TJOVSwapTransaction FTJOVSwapBuyTransaction;
  TJOVSwapTransaction FTJOVSwapSellTransaction;
  TJOVSwapTransactionsData FJOVSwapTransactionsData;
  TJOVSwapGates FJOVSwapBuyGates;
  TJOVSwapGates FJOVSwapSellGates;

  // A network switch or another account makes the tokens of calls still running stale.
  uint64_t FGeneration = 0;
  uint64_t FNextThread = 0;
  std::map<uint64_t, std::thread> FThreads;
  // Set by the destructor: every transfer in flight stops at its next progress report.
  std::shared_ptr<std::atomic<bool>> FAbort = std::make_shared<std::atomic<bool>>(false);
  // Ends queued to the main thread check it, so none runs after the client is gone.
  std::shared_ptr<int> FAlive = std::make_shared<int>(0);
};

}  // namespace norvex
