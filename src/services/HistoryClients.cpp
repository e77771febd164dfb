/*
 * Runs explorer requests off the main thread and brings their rows back to it. A client's
 * GetTransactions notes address and symbol and hands the built request to its runner, whose worker
 * fetches into a row list of its own. The end callback then runs on the main thread, where the
 * client keeps the rows and calls its sink. Runner, workers and queued callbacks share one TState,
 * which outlives the runner because each of them holds it by shared_ptr.
 */
#include "services/HistoryClients.h"

#include <utility>

#include "net/MainThread.h"
#include "net/WorkerThread.h"

namespace norvex {

THistoryRunner::THistoryRunner(THistorySettings settings, THistoryTextSource texts)
    : FSettings(std::move(settings)), FTexts(std::move(texts)) {}

// Aborted makes the progress hook stop the transfers, and Gone silences callbacks still queued, so
// none of them touches the client being freed. Both must be set before the wait, or it would last
// as long as the slowest request.
THistoryRunner::~THistoryRunner() {
  FState->Aborted = true;
  FState->Gone = true;
  std::unique_lock lock(FState->Lock);
  FState->Changed.wait(lock, [&] { return FState->Running == 0; });
}

void THistoryRunner::Start(const THistoryRequest& request, const std::string& symbol,
                           const std::string& address, std::function<void(TTransactions)> onRows) {
  auto state = FState;
  THttpOptions options = FSettings.Http;
  if (request.CarriesKey) options.FollowRedirects = false;
  options.OnProgress = [state, outer = std::move(options.OnProgress)](int64_t length,
                                                                      int64_t received) {
    return !state->Aborted && (!outer || outer(length, received));
  };
  const THistoryTexts texts = FTexts ? FTexts() : THistoryTexts{};
  auto rows = std::make_shared<TTransactions>();
  {
    // Counted before the thread exists, so a destructor that runs right afterwards still waits for
    // it.
    std::lock_guard lock(state->Lock);
    ++state->Running;
  }
  TWorkerThread::Start(
      [state, options, request, symbol, address, texts, rows] {
        // Declared before the client and so destroyed after it: the count drops only once the
        // transport is gone, also when FetchHistory throws.
        struct TLeave {
          TState& State;
          ~TLeave() {
            std::lock_guard lock(State.Lock);
            --State.Running;
            State.Changed.notify_all();
          }
        } leave{*state};
        THttpClient client(options);
        *rows = FetchHistory(client, request, symbol, address, texts);
      },
      [state, rows, onRows = std::move(onRows)](std::exception_ptr error) {
        // Failures are dropped: the screen keeps what it shows.
        if (error || state->Gone) return;
        onRows(std::move(*rows));
      });
}

void THistoryRunner::Empty(std::function<void(TTransactions)> onRows) {
  PostToMain([state = FState, onRows = std::move(onRows)] {
    if (!state->Gone) onRows({});
  });
}

TTRONClient::TTRONClient(THistorySettings settings, THistorySink onTxs, THistoryTextSource texts)
    : FOnTxs(std::move(onTxs)), FRunner(std::move(settings), std::move(texts)) {}

void TTRONClient::GetTransactions(const std::string& AAddress, const std::string& Symbol) {
  FAddress = AAddress;
  FSymbol = Symbol;
  if (Symbol != "TRX" && Symbol != "TRON_USDT") return;
  const auto request = HistoryRequestFor(FRunner.Settings(), Symbol, AAddress);
  FRunner.Start(*request, Symbol, AAddress, [this, Symbol](TTransactions rows) {
    Transactions = std::move(rows);
    if (FOnTxs) FOnTxs(Symbol, Transactions);
  });
}

TWalletClient::TWalletClient(THistorySettings settings, THistorySink onTxs,
                             THistoryTextSource texts)
    : FOnTxs(std::move(onTxs)), FRunner(std::move(settings), std::move(texts)) {}

void TWalletClient::GetTransactions(const std::string& AAddress, const std::string& Symbol) {
  FAddress = AAddress;
  FSymbol = Symbol;
  auto handOver = [this, Symbol](TTransactions rows) {
    FTransactions = std::move(rows);
    if (FOnTxs) FOnTxs(Symbol, FTransactions);
  };
  // These must be symbols HistoryRequestFor serves, because its optional is dereferenced below
  // without a check.
  const bool served =
      Symbol == "BTC" || Symbol == "LTC" || Symbol == "ETH" || Symbol == "USDT" || Symbol == "wKOB";
  if (!served) {
    FRunner.Empty(std::move(handOver));
    return;
  }
  FRunner.Start(*HistoryRequestFor(FRunner.Settings(), Symbol, AAddress), Symbol, AAddress,
                std::move(handOver));
}

void TWalletClient::DoSwitchNetwork(const std::string& NetworkName) {
  FTransactions.clear();
  FSymbol.clear();
  FAddress.clear();
  FNetworkName = NetworkName;
}

}  // namespace norvex
