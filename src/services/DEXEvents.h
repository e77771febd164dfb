// What the DEX client hands to the application core: one relay per kind of answer, each passed
// on to the screens. The core implements it; the client never reaches a screen itself.
#pragma once

#include <cstdint>
#include <string>

#include "app/DexTypes.h"
#include "app/IAppCore.h"

namespace norvex {

// TDEXClient calls these methods from its socket and timer callbacks, so an implementation runs
// inside the client's own message loop. An exception thrown while an answer is being handled
// doesn't stop the messages behind it.
class IDEXEvents {
 public:
  virtual ~IDEXEvents() = default;

  // Empty on a successful login; the server's error text, "Error" or "Disconnect" otherwise.
  virtual void SetDEXReady(const std::string& error) = 0;
  // The three parts come from one "pair_list" answer and describe the same moment. Last trade
  // times are already local.
  virtual void SetDEXPairs(const TDexPairs& pairs, const TDexConfig& config,
                           const TDexCounters& counters) = 0;
  virtual void SetDEXOrderBook(const std::string& pair, const TDexOrderBook& book) = 0;
  // Empty text means the server reported no error. Otherwise the client also raises the same text
  // as an exception after this call returns.
  virtual void SetDEXOrder(const std::string& error) = 0;
  virtual void SetDEXOrderCancel(const std::string& error) = 0;
  // An empty pair means the list isn't tied to one pair, and each order then names its own.
  virtual void SetDEXActiveOrders(const std::string& pair, const TDexInfoOrders& orders) = 0;
  virtual void SetDEXHistoryOrders(const std::string& pair, const TDexInfoOrders& orders) = 0;
  virtual void SetDEXHistoryTrades(const std::string& pair, const TDexTrades& trades) = 0;
  // Pair, period and range are those stated in the answer, so a late answer can be told from the
  // one now wanted.
  virtual void SetDEXCandles(const std::string& pair, int32_t period, int32_t begin, int32_t end,
                             const TDexCandles& candles) = 0;
  virtual void SetDEXCandleUpdate(const TDexCandleUpdate& update) = 0;
  // Raised once order notices have been quiet for more than two seconds; it carries no data, so
  // the orders must be requested again.
  virtual void SetDEXOrderAlert() = 0;
  virtual void SetDEXTradeAlert() = 0;
  // Follows the latest notice of either kind, so it comes in addition to the two separate alerts.
  virtual void SetDEXOrderAndTradeAlert() = 0;
  virtual void SetDEXPairConfig(const TDexPairConfig& config) = 0;
  virtual void SetDEXEditTokens(const TDexTokens& tokens) = 0;
  virtual void SetDEXCountActiveOrders(int32_t count) = 0;
  virtual void SetDEXTokenNew() = 0;
  virtual void SetDEXTokenDel() = 0;
};

// The relays of the application core, as the client calls them.
class TDEXAppCoreEvents : public IDEXEvents {
 public:
  explicit TDEXAppCoreEvents(IAppCore& core) : FCore(core) {}

  // The relays add no checks, and an exception from the core passes straight through to the
  // client.
  void SetDEXReady(const std::string& error) override { FCore.SetDEXReady(error); }
  void SetDEXPairs(const TDexPairs& pairs, const TDexConfig& config,
                   const TDexCounters& counters) override {
    FCore.SetDEXPairs(pairs, config, counters);
  }
  void SetDEXOrderBook(const std::string& pair, const TDexOrderBook& book) override {
    FCore.SetDEXOrderBook(pair, book);
  }
  void SetDEXOrder(const std::string& error) override { FCore.SetDEXOrder(error); }
  void SetDEXOrderCancel(const std::string& error) override { FCore.SetDEXOrderCancel(error); }
  void SetDEXActiveOrders(const std::string& pair, const TDexInfoOrders& orders) override {
    FCore.SetDEXActiveOrders(pair, orders);
  }
  void SetDEXHistoryOrders(const std::string& pair, const TDexInfoOrders& orders) override {
    FCore.SetDEXHistoryOrders(pair, orders);
  }
  void SetDEXHistoryTrades(const std::string& pair, const TDexTrades& trades) override {
    FCore.SetDEXHistoryTrades(pair, trades);
  }
  void SetDEXCandles(const std::string& pair, int32_t period, int32_t begin, int32_t end,
                     const TDexCandles& candles) override {
    FCore.SetDEXCandles(pair, period, begin, end, candles);
  }
  void SetDEXCandleUpdate(const TDexCandleUpdate& update) override {
    FCore.SetDEXCandleUpdate(update);
  }
  void SetDEXOrderAlert() override { FCore.SetDEXOrderAlert(); }
  void SetDEXTradeAlert() override { FCore.SetDEXTradeAlert(); }
  void SetDEXOrderAndTradeAlert() override { FCore.SetDEXOrderAndTradeAlert(); }
  void SetDEXPairConfig(const TDexPairConfig& config) override { FCore.SetDEXPairConfig(config); }
  void SetDEXEditTokens(const TDexTokens& tokens) override { FCore.SetDEXEditTokens(tokens); }
  void SetDEXCountActiveOrders(int32_t count) override { FCore.SetDEXCountActiveOrders(count); }
  void SetDEXTokenNew() override { FCore.SetDEXTokenNew(); }
  void SetDEXTokenDel() override { FCore.SetDEXTokenDel(); }

 private:
  // Borrowed, not owned: the core must outlive this object.
  IAppCore& FCore;
};

}  // namespace norvex
