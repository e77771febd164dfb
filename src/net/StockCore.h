// TStockCore: how much one unit of a currency is worth in another. A table of rates against the
// US dollar, fed by the swap service's rate endpoint (the main token, daily), the cloud
// exchange's ratios (pushed) and the DEX market pairs (pulled hourly while signed in); tokens
// with a US-dollar fiat price are priced from the ledger. The table is kept in the values store.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "net/HttpClient.h"
#include "net/Timer.h"

namespace norvex {

class TValuesStorage;
class TQueriesCore;

// A DEX market pair as the rates need it (the DEX client's own record lives above this layer).
struct TStockPair {
  std::string SymbolBase;
  std::string SymbolCounter;
  // Price of one base unit in counter units.
  long double Ratio = 0;
};
using TStockPairs = std::vector<TStockPair>;

// What the rates need of the application core (the DEX client lives above this layer).
class IStockEvents {
 public:
  virtual ~IStockEvents() = default;
  virtual bool IsDEXReady() = 0;
  virtual void DEXRequestPairs() = 0;
  virtual void DEXConnectAndLogin() = 0;
  virtual void DEXDisconnect() = 0;
};

struct TStockSettings {
  // The swap service's rate address (path "/v1/course/kob"); empty: no fetch.
  std::string RateURL;
  THttpOptions Http;
  int RateIntervalMs = 86400000;
  int DEXRateIntervalMs = 3600000;
};

class TStockCore {
 public:
  static constexpr const char* kStoreKey = "Stock.Exchanges";

  // Main thread. Neither the store nor the queries are owned; both may be null.
  TStockCore(TValuesStorage* valuesStorage, TQueriesCore* queriesCore,
             TStockSettings settings = {});
  // Waits until a running fetch has ended.
  ~TStockCore();
  TStockCore(const TStockCore&) = delete;
  TStockCore& operator=(const TStockCore&) = delete;

  void SetEvents(IStockEvents* events) { FEvents = events; }
  // The values store and queries of the network just opened.
  void SetSources(TValuesStorage* valuesStorage, TQueriesCore* queriesCore) {
    ValuesStorage = valuesStorage;
    QueriesCore = queriesCore;
    ++FGeneration;
  }

  // The rate address of the network about to be opened (empty: no fetch); the next fetch uses
  // it. Plain HTTP is used for a loopback address only.
  void SetRateURL(const std::string& rateURL);
  // After the values store was opened on a network's folder: loads its table and fetches. A fetch
  // that started before is dropped, so one network's answer never lands in another's folder.
  void Open();
  long double GetRate(const std::string& symbolFrom, const std::string& symbolTo);
  void SetCloudRatio(long double ratioBTC, long double ratioLTC, long double ratioETH,
                     long double ratioTRX);
  void SetDEXPairs(const TStockPairs& dexPairs);
  void Authorization();
  void DEXDisconnect();

  // The daily timer's handler: starts a fetch of the main token's rate on a worker; the answer
  // is put into the table and the store on the main thread.
  void OnRateTimer();
  void OnDEXRateTimer();
  // Waits for running fetches (tests and shutdown); on the main thread also until their answers
  // are in the table.
  void WaitForFetch();

  // The table as stored: one number per key, in the table's order.
  std::string RatesText();
  bool DEXTimerEnabled() const { return DEXRateTimer->Enabled(); }
  bool DEXConnect() const { return FDEXConnect; }

  // The rate service's answer: the main token's rate, none when it is not a success; raises the
  // JSON reader's errors on any other text.
  static std::optional<long double> ParseRate(const std::string& body);

 private:
  using TRates = std::vector<std::pair<std::string, long double>>;
  // Under FRatesLock.
  const long double* Find(const std::string& key) const;
  void Put(const std::string& key, long double value);
  void SaveRates();
  void LoadRates();
  // Worker: the main token's rate, none when the answer is not a success.
  static std::optional<long double> Fetch(const std::string& url, const THttpOptions& http);
  void ApplyFetched(int generation, std::optional<long double> course);

  TValuesStorage* ValuesStorage;
  TQueriesCore* QueriesCore;
  TStockSettings FSettings;
  bool FAllowHttp = false;
  IStockEvents* FEvents = nullptr;
  std::mutex FRatesLock;
  TRates Rates;
  std::mutex FFetchLock;
  std::condition_variable FFetchEnded;
  int FFetching = 0;
  // Main thread: the store's folder changes with each Open; answers not yet applied.
  int FGeneration = 0;
  int FUnapplied = 0;
  // Tells late worker ends that this object is gone.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
  std::unique_ptr<TTimer> RateTimer;
  std::unique_ptr<TTimer> DEXRateTimer;
  TStockPairs FDexPairs;
  bool FDEXConnect = false;
};

}  // namespace norvex
