// The outside-chain history clients: TRX and USDT on TRON through TronGrid, and BTC, LTC, ETH and
// the two ERC-20 tokens through their explorers. Each request runs on a thread of its own with
// its own copy of address, symbol and rows; its rows reach the sink on the main thread, while a
// failed request hands over nothing.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "services/HistoryRequests.h"

namespace norvex {

// Main thread: the symbol of a finished request and its rows.
using THistorySink = std::function<void(const std::string& symbol, const TTransactions& rows)>;
// The row texts in the current language, asked for on the main thread as a request starts.
using THistoryTextSource = std::function<THistoryTexts()>;

// The request threads of one client. Freeing it aborts the transfers in flight and waits for
// their threads to leave the transport; their ends then hand nothing over.
class THistoryRunner {
 public:
  THistoryRunner(THistorySettings settings, THistoryTextSource texts);
  ~THistoryRunner();
  THistoryRunner(const THistoryRunner&) = delete;
  THistoryRunner& operator=(const THistoryRunner&) = delete;

  // onRows runs on the main thread after a request that succeeded.
  void Start(const THistoryRequest& request, const std::string& symbol, const std::string& address,
             std::function<void(TTransactions)> onRows);
  // Queues onRows with no rows to the main thread, under the same lifetime rule.
  void Empty(std::function<void(TTransactions)> onRows);

  const THistorySettings& Settings() const { return FSettings; }

 private:
  struct TState {
    std::atomic<bool> Aborted{false};
    bool Gone = false;  // main thread only
    std::mutex Lock;
    std::condition_variable Changed;
    int Running = 0;
  };

  THistorySettings FSettings;
  THistoryTextSource FTexts;
  std::shared_ptr<TState> FState = std::make_shared<TState>();
};

class TTRONClient {
 public:
  explicit TTRONClient(THistorySettings settings, THistorySink onTxs = {},
                       THistoryTextSource texts = {});

  // "TRX" or "TRON_USDT"; any other symbol sends nothing and hands nothing over.
  void GetTransactions(const std::string& AAddress, const std::string& Symbol);

  // The last request's address and symbol, and the last rows handed over.
  const std::string& Address() const { return FAddress; }
  const std::string& Symbol() const { return FSymbol; }
  TTransactions Transactions;

 private:
  std::string FSymbol;
  std::string FAddress;
  THistorySink FOnTxs;
  THistoryRunner FRunner;  // last: its end comes first
};

class TWalletClient {
 public:
  explicit TWalletClient(THistorySettings settings, THistorySink onTxs = {},
                         THistoryTextSource texts = {});

  // "BTC", "LTC", "ETH", "USDT" or "wKOB"; any other symbol hands over an empty list.
  void GetTransactions(const std::string& AAddress, const std::string& Symbol);
  // Forgets the last request; the explorers always read the public main networks.
  void DoSwitchNetwork(const std::string& NetworkName);

  const std::string& Address() const { return FAddress; }
  const std::string& Symbol() const { return FSymbol; }
  const std::string& NetworkName() const { return FNetworkName; }
  const TTransactions& Transactions() const { return FTransactions; }

 private:
  TTransactions FTransactions;
  std::string FSymbol;
  std::string FAddress;
  std::string FNetworkName;
  THistorySink FOnTxs;
  THistoryRunner FRunner;
};

}  // namespace norvex
