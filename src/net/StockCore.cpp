/*
 * Answers rate questions from a table that timers, pushed ratios and the values store fill. A
 * fetch runs on a worker, leaves its answer in a shared optional, and is applied to the table and
 * saved by a completion on the main thread. FRatesLock guards the table, while FFetchLock guards
 * only the count of running workers. Each fetch carries the FGeneration it started under, so
 * answers from before a network switch are dropped. DEX pairs stay outside the table and override
 * it on lookup.
 */
#include "net/StockCore.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "lib/JsonText.h"
#include "lib/Log.h"
#include "lib/ValuesStorage.h"
#include "net/LoopbackAddress.h"
#include "net/MainThread.h"
#include "net/WorkerThread.h"
#include "queries/QueriesCore.h"
#include "queries/QueriesTokens.h"

namespace norvex {

namespace {

void StockLog(const std::string& text) {
  Log("stock", text);
}

constexpr uint8_t kFiatUSD = 1;
// How long a wait for fetches serves the main loop for their answers to be applied.
constexpr std::chrono::seconds kApplyWait{10};

}  // namespace

// The initial keys start at 0, meaning unknown, and fix the head of the table's order. The DEX
// timer stays off until Authorization.
TStockCore::TStockCore(TValuesStorage* valuesStorage, TQueriesCore* queriesCore,
                       TStockSettings settings)
    : ValuesStorage(valuesStorage),
      QueriesCore(queriesCore),
      FSettings(std::move(settings)),
      Rates{{"EUR/USD", 0}, {"KOB/USD", 0}, {"USDT/USD", 0}, {"TRON_USDT/USD", 0}},
      RateTimer(std::make_unique<TTimer>(FSettings.RateIntervalMs)),
      DEXRateTimer(std::make_unique<TTimer>(FSettings.DEXRateIntervalMs)) {
  RateTimer->SetOnTimer([this] { OnRateTimer(); });
  RateTimer->SetEnabled(true);
  DEXRateTimer->SetOnTimer([this] { OnDEXRateTimer(); });
}

TStockCore::~TStockCore() {
  // The timers go first so that no callback of theirs starts another fetch during the wait below.
  RateTimer.reset();
  DEXRateTimer.reset();
  // Only the workers are waited for: an answer arriving now is dropped, not saved.
  std::unique_lock lock(FFetchLock);
  FFetchEnded.wait(lock, [&] { return FFetching == 0; });
}

// Waits in two stages: FFetching falls on the worker, but FUnapplied falls only in a main-thread
// completion, so the main loop has to be served for it. The lock is released before that, because
// an event handled there may start a fetch, which takes FFetchLock.
void TStockCore::WaitForFetch() {
  {
    std::unique_lock lock(FFetchLock);
    FFetchEnded.wait(lock, [&] { return FFetching == 0; });
  }
  if (IsMainThread()) ProcessEventsUntil([this] { return FUnapplied == 0; }, kApplyWait);
}

const long double* TStockCore::Find(const std::string& key) const {
  for (const auto& [name, rate] : Rates)
    if (name == key) return &rate;
  return nullptr;
}

// Overwrites in place and appends only new keys, so the table keeps its order.
void TStockCore::Put(const std::string& key, long double value) {
  for (auto& [name, rate] : Rates)
    if (name == key) {
      rate = value;
      return;
    }
  Rates.emplace_back(key, value);
}

std::string TStockCore::RatesText() {
  std::lock_guard lock(FRatesLock);
  nlohmann::ordered_json table = nlohmann::ordered_json::object();
  for (const auto& [name, rate] : Rates) table[name] = static_cast<double>(rate);
  return JsonText(table);
}

// Takes no lock itself: callers already hold FRatesLock, which is not recursive.
void TStockCore::SaveRates() {
  if (!ValuesStorage) return;
  nlohmann::ordered_json table = nlohmann::ordered_json::object();
  for (const auto& [name, rate] : Rates) table[name] = static_cast<double>(rate);
  ValuesStorage->SetValue(kStoreKey, JsonText(table));
}

// Merges the stored numbers over the present table. Missing or unreadable text changes nothing,
// entries that are not numbers are skipped, and keys absent from the text keep their values.
void TStockCore::LoadRates() {
  if (!ValuesStorage) return;
  const std::string text = ValuesStorage->GetValue<std::string>(kStoreKey);
  const auto table = TryParseJsonText(text);
  if (table.is_discarded() || !table.is_object()) return;
  std::lock_guard lock(FRatesLock);
  for (const auto& [name, value] : table.items())
    if (value.is_number()) Put(name, static_cast<long double>(value.get<double>()));
}

void TStockCore::Open() {
  // Raised before the fetch below, so that one carries the new number and earlier ones no longer
  // match.
  ++FGeneration;
  LoadRates();
  OnRateTimer();
}

// Tries the direct key, then the inverse, then a token's dollar price. With EUR/USD at 1.25, USD
// to EUR gives 1 / 1.25 = 0.8. A key found at 0 still ends the search, so token prices count only
// when neither key is in the table.
long double TStockCore::GetRate(const std::string& symbolFrom, const std::string& symbolTo) {
  long double result = 0;
  if (symbolFrom != symbolTo) {
    std::lock_guard lock(FRatesLock);
    if (const long double* rate = Find(symbolFrom + "/" + symbolTo)) {
      result = *rate;
    } else if (const long double* inverse = Find(symbolTo + "/" + symbolFrom)) {
      // An unknown (0) rate stays unknown rather than becoming infinite.
      result = *inverse != 0 ? 1.0L / *inverse : 0;
    } else if (symbolTo == "USD" && QueriesCore) {
      const auto token = QueriesCore->Tokens().GetBySymbol(symbolFrom);
      if (token.FiatCurrency == kFiatUSD) result = token.FiatPrice;
    } else if (symbolFrom == "USD" && QueriesCore) {
      const auto token = QueriesCore->Tokens().GetBySymbol(symbolTo);
      if (token.FiatCurrency == kFiatUSD && token.FiatPrice != 0) result = 1.0L / token.FiatPrice;
    }
  }
  // A DEX pair overrides whatever was found above, in its own direction only; of several matches
  // the last one wins.
  for (const TStockPair& pair : FDexPairs)
    if (pair.SymbolBase == symbolFrom && pair.SymbolCounter == symbolTo) result = pair.Ratio;
  return result;
}

void TStockCore::SetCloudRatio(long double ratioBTC, long double ratioLTC, long double ratioETH,
                               long double ratioTRX) {
  // One lock spans the four ratios and the save, so RatesText sees either the old set or the new
  // one.
  std::lock_guard lock(FRatesLock);
  Put("BTC/USD", ratioBTC);
  Put("LTC/USD", ratioLTC);
  Put("ETH/USD", ratioETH);
  Put("TRX/USD", ratioTRX);
  SaveRates();
}

void TStockCore::SetDEXPairs(const TStockPairs& dexPairs) {
  FDexPairs = dexPairs;
  // FDEXConnect is set only when the timer had to open the connection itself. Such a connection is
  // closed once pairs arrive; one that was already ready is left open.
  if (FDEXConnect) {
    if (FEvents) FEvents->DEXDisconnect();
    FDEXConnect = false;
  }
}

void TStockCore::Authorization() {
  DEXRateTimer->SetEnabled(true);
  OnDEXRateTimer();
}

void TStockCore::DEXDisconnect() {
  DEXRateTimer->SetEnabled(false);
}

void TStockCore::OnDEXRateTimer() {
  if (!FEvents) return;
  if (FEvents->IsDEXReady()) {
    FEvents->DEXRequestPairs();
    FDEXConnect = false;
  } else {
    FEvents->DEXConnectAndLogin();
    FDEXConnect = true;
  }
}

void TStockCore::SetRateURL(const std::string& rateURL) {
  FSettings.RateURL = rateURL;
  // Worked out anew for each address, so leaving a loopback address withdraws the permission for
  // plain HTTP.
  FAllowHttp = IsLoopbackHttpAddress(rateURL);
}

void TStockCore::OnRateTimer() {
  if (FSettings.RateURL.empty()) return;
  {
    std::lock_guard lock(FFetchLock);
    // Counted before the worker starts, so a wait begun right after this call already sees the
    // fetch.
    ++FFetching;
  }
  ++FUnapplied;
  // Stays empty when the fetch fails, which ApplyFetched takes as no change.
  auto course = std::make_shared<std::optional<long double>>();
  const int generation = FGeneration;
  // The worker takes its own copy: a network switch may change the address meanwhile.
  THttpOptions http = FSettings.Http;
  http.AllowHttp = http.AllowHttp || FAllowHttp;
  TWorkerThread::Start(
      [this, course, url = FSettings.RateURL, http] {
        try {
          *course = Fetch(url, http);
        } catch (...) {
          // A failed fetch keeps the old rate; the status line is in the log.
        }
        std::lock_guard lock(FFetchLock);
        --FFetching;
        // Notified under the lock: the destructor waits on this condition and could otherwise
        // destroy it before the call is made.
        FFetchEnded.notify_all();
      },
      [this, alive = std::weak_ptr<bool>(FAlive), course, generation](std::exception_ptr) {
        // Must precede any use of a member, since the completion may run after this object is
        // gone.
        if (alive.expired()) return;
        --FUnapplied;
        ApplyFetched(generation, *course);
      });
}

std::optional<long double> TStockCore::Fetch(const std::string& url, const THttpOptions& http) {
  StockLog("Get KOB course: " + url);
  THttpClient client(http);
  const THttpResponse response = client.Get(
      url, {{"Accept", "application/json"}, {"Cache-Control", "max-age=0"}, {"Node", "Import"}});
  StockLog(std::to_string(response.Status) + " " + response.StatusText);
  if (response.Status != 200) return std::nullopt;
  std::string body = response.Body;
  // Line breaks are removed for the log only; the untouched body is what gets parsed.
  body.erase(
      std::remove_if(body.begin(), body.end(), [](char c) { return c == '\n' || c == '\r'; }),
      body.end());
  StockLog(body);
  return ParseRate(response.Body);
}

// A missing key or wrong type raises, and the worker's catch turns that into a kept rate. "course"
// is read only after a true "success".
std::optional<long double> TStockCore::ParseRate(const std::string& body) {
  const auto answer = ParsePlainJsonText(body);
  if (!answer.at("success").get<bool>()) return std::nullopt;
  return static_cast<long double>(answer.at("course").get<double>());
}

void TStockCore::ApplyFetched(int generation, std::optional<long double> course) {
  // A fetch started at generation 3 is dropped here once SetSources or Open has raised the number
  // to 4.
  if (!course || generation != FGeneration) return;
  std::lock_guard lock(FRatesLock);
  Put("KOB/USD", *course);
  SaveRates();
}

}  // namespace norvex
