/*
 * Runs one TCP session with the exchange and translates between its text messages and the
 * application's records. ConnectAndLogin opens the socket, OnConnect sends the login, and the
 * login answer sets FIsReady and asks for the pair list. Received text passes through the splitter
 * FRecv to HandleMessage, which picks a branch by method name, converts the data and calls
 * FEvents. Two timers work beside this: one retries a lost connection, the other turns bursts of
 * order and trade notices into delayed alerts. An FAccountID above zero is the condition for
 * connecting and logging in at all.
 */
#include "services/DEXClient.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <exception>

#include "lib/Log.h"
#include "net/MainThread.h"
#include "net/TCPSocket.h"
#include "net/Timer.h"
#include "services/DEXServerTypes.h"

namespace norvex {

namespace {

constexpr const char* kLogName = "dex";
constexpr double kSecondsPerDay = 86400.0;
constexpr double kUnixEpochDays = 25569.0;  // 1970-01-01 as a date-time

// Body shared by the requests that carry nothing but a pair, including the listing requests, which
// join their two symbols with a slash first.
std::string PairParams(const std::string& pair) {
  return TDEXServerPairStr{pair}.ToString();
}

// "order_count" answers with a decimal 32-bit integer, as a number or as a string.
int32_t ParseCount(const std::string& text) {
  // stoll stops at the first character it can't use, so the count of characters consumed decides
  // whether the whole text was a number. "12a" gives 12 with used 2 of 3 and is rejected. Empty
  // text makes stoll throw, which becomes used 0 and ends in the same EDEXFormatError.
  std::size_t used = 0;
  long long value = 0;
  try {
    value = std::stoll(text, &used, 10);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || value < INT32_MIN || value > INT32_MAX)
    throw EDEXFormatError("'" + text + "' is not a valid integer value");
  return static_cast<int32_t>(value);
}

}  // namespace

TDEXServers DefaultDEXServers() {
  return {{"devnet", {"dex.devnet.norvex.network", 20000}},
          {"testnet", {"dex.testnet.norvex.network", 20000}},
          {"mainnet", {"dex.norvex.network", 20000}}};
}

// The offset is the one in force at the given moment, not today's, so summer and winter dates each
// shift correctly. For example, 25569.5 is 43200 seconds after the epoch; in a zone two hours
// ahead tm_gmtoff is 7200 and the result grows by 7200 / 86400 of a day. A value that can't be
// converted comes back unchanged.
TDateTime DexUTCToLocal(TDateTime utc) {
  if (!std::isfinite(utc)) return utc;
  const double seconds = (utc - kUnixEpochDays) * kSecondsPerDay;
  // A finite but huge date can overflow to infinity in the multiplication, and casting such a
  // number to time_t would be undefined. The negated form of the test also turns away NaN.
  if (!(seconds > -9e15 && seconds < 9e15)) return utc;
  // Rounding down rather than towards zero keeps moments before 1970 in their own second: -0.5
  // becomes -1.
  const auto whole = static_cast<std::time_t>(std::floor(seconds));
  std::tm local{};
  if (!localtime_r(&whole, &local)) return utc;
  return utc + static_cast<double>(local.tm_gmtoff) / kSecondsPerDay;
}

TDEXClient::TDEXClient(IDEXEvents& events, TDEXServers servers)
    : FEvents(events),
      FServers(std::move(servers)),
      FTCPSocket(std::make_unique<TTCPSocket>()),
      FTimer(std::make_unique<TTimer>(kReconnectMs)),
      FTimerUpdate(std::make_unique<TTimer>(kAlertMs)) {
  // The callbacks hold a raw pointer to this object, so it must stay at one address while the
  // socket and timers live; the deleted copy operations help keep that true.
  FTCPSocket->SetOnConnect([this](TTCPSocket&) { OnConnect(); });
  FTCPSocket->SetOnClose([this](TTCPSocket&) { OnClose(); });
  FTCPSocket->SetOnReceived([this](TTCPSocket&) { OnReceived(); });
  FTCPSocket->SetOnExcept([this](TTCPSocket&) { OnExcept(); });
  FTimer->SetOnTimer([this] { DoTimerReconnect(); });
  FTimerUpdate->SetOnTimer([this] { DoTimerUpdate(); });
}

TDEXClient::~TDEXClient() {
  // Both timers and the socket are silenced before the members are destroyed, because their
  // callbacks would otherwise run on a client that is half gone.
  FTimer->SetEnabled(false);
  FTimerUpdate->SetEnabled(false);
  FTCPSocket->Terminate();
}

// Switches the endpoint but opens nothing: the account and password stay, and the next
// ConnectAndLogin uses them on the new server.
void TDEXClient::SetNetwork(const std::string& networkName, const TJson* /*config*/) {
  // A login on the old network's server means nothing on the new one.
  FIsReady = false;
  FAccountDEX.clear();
  // A retry armed after losing the old server is dropped as well, otherwise its tick would open a
  // connection the caller hasn't asked for yet.
  FTimer->SetEnabled(false);
  FTCPSocket->Disconnect();
  FRecv.Reset();
  FPort = 20000;
  // Cleared before the lookup so that a network without an entry ends with an empty host instead
  // of keeping the previous one.
  FServer.clear();
  if (const auto it = FServers.find(networkName); it != FServers.end()) {
    FServer = it->second.Host;
    FPort = it->second.Port;
  }
}

void TDEXClient::SetAuth(const std::string& email, const std::string& password, int64_t accountID) {
  // The open session was logged in as the previous account: close it so the next connect logs in
  // as this one.
  if (accountID != FAccountID || password != FPassword) Disconnect();
  FEmail = email;
  FPassword = password;
  FAccountID = accountID;
  Log(kLogName, "AccountID: " + std::to_string(accountID));
}

void TDEXClient::SignOut() {
  FEmail.clear();
  FPassword.clear();
  // Zero is the signed-out state that ConnectAndLogin, OnConnect and DoTimerReconnect all test, so
  // even a connection attempt already under way is dropped when it completes.
  FAccountID = 0;
  FAccountDEX.clear();
  Disconnect();
  FTimer->SetEnabled(false);
}

void TDEXClient::ConnectAndLogin() {
  if (FAccountID > 0) FTCPSocket->Connect(FServer, FPort);
}

// Leaves FTimer as it is: a retry that was already armed stays armed, which is why SetNetwork and
// SignOut stop the timer themselves.
void TDEXClient::Disconnect() {
  FIsReady = false;
  FTCPSocket->Disconnect();
  // Half a message left from this stream would otherwise be joined to the first bytes of the next
  // one.
  FRecv.Reset();
}

bool TDEXClient::Connected() const {
  return FTCPSocket->Connected();
}

// Tests neither the connection nor FIsReady, which is what lets OnConnect send the login before
// the session counts as ready.
void TDEXClient::Send(const std::string& method, const std::string& params) {
  const std::string text = TDEXRequest{method, params}.ToString();
  if (method == "login") {
    // The password is sent, never logged.
    TDEXServerAuthUser logged = TDEXServerAuthUser::FromString(params);
    // Only this parsed copy loses the password; text was built beforehand and still carries it to
    // the server.
    logged.Pass.clear();
    Log(kLogName, "Send: " + TDEXRequest{method, logged.ToString()}.ToString());
  } else {
    Log(kLogName, "Send: " + text);
  }
  // The carriage return ends the message on the wire. It is added after logging, so the log shows
  // the bare message.
  FTCPSocket->Send(text + "\r");
}

void TDEXClient::SendRequestPairs() {
  Send("pair_list", {});
}
void TDEXClient::SendRequestSubscription(const std::string& pair) {
  Send("pair_subsc", PairParams(pair));
}
void TDEXClient::SendRequestUnSubscription() {
  Send("pair_unsunsc", {});
}
// The outcome comes back as an "order_new" answer and reaches SetDEXOrder, with empty text when
// the server reports no error.
void TDEXClient::SendRequestOrder(const TDexOrder& order) {
  Send("order_new",
       TDexServerOrder{order.Side ? "b" : "s", order.Pair, order.Amount, order.Price}.ToString());
}
void TDEXClient::SendRequestOrderBook(const std::string& pair) {
  Send("order_book", PairParams(pair));
}
void TDEXClient::SendRequestOrderCancel(int32_t orderID) {
  Send("order_del", TDexServerOrderCancel::ToString(orderID));
}
void TDEXClient::SendRequestActiveOrders(const std::string& pair) {
  Send("order_active", PairParams(pair));
}
void TDEXClient::SendRequestHistoryOrders(const std::string& pair) {
  Send("order_history", PairParams(pair));
}
void TDEXClient::SendRequestTrades(const std::string& pair) {
  Send("trade_list", PairParams(pair));
}
// The answer carries its own pair, period and range, and those are what SetDEXCandles receives, so
// nothing about the request has to be remembered here.
void TDEXClient::SendRequestCandles(const std::string& pair, int32_t period, int32_t begin,
                                    int32_t end) {
  Send("candles_list", TDEXServerTimeFrame{pair, period, begin, end}.ToString());
}
void TDEXClient::SendRequestPairConfig(const std::string& pair) {
  Send("pair_config", PairParams(pair));
}
void TDEXClient::SendRequestViewListing() {
  Send("token_list", {});
}
void TDEXClient::SendRequestAddListing(const std::string& token, const std::string& counter) {
  Send("token_new", PairParams(token + "/" + counter));
}
void TDEXClient::SendRequestCountActiveOrders() {
  Send("order_count", {});
}
void TDEXClient::SendRequestUnListing(const std::string& token, const std::string& counter) {
  Send("token_del", PairParams(token + "/" + counter));
}

void TDEXClient::OnConnect() {
  // The retry timer would otherwise keep calling Connect on a connection that is already open.
  FTimer->SetEnabled(false);
  FRecv.Reset();
  if (FAccountID <= 0) {
    // Signed out while connecting: nobody to log in as.
    FTCPSocket->Disconnect();
    return;
  }
  Send("login",
       TDEXServerAuthUser{static_cast<int32_t>(FAccountID), FPassword, kLoginVersion}.ToString());
  // Notices still waiting from an earlier session are forgotten. If the alert timer is running,
  // its next tick finds three zeros and switches itself off.
  FUpdateOrderStatus = FUpdateOrderTrade = FUpdateOrderAll = 0;
}

// Runs on the socket's close event and is also called directly by OnReceived. The timer armed here
// stays on until OnConnect, SetNetwork or SignOut stops it, or a tick finds no account.
void TDEXClient::OnClose() {
  FIsReady = false;
  FRecv.Reset();
  FTimer->SetEnabled(true);
  FEvents.SetDEXReady("Disconnect");
}

// An error on a connection that is still up is only reported and the session goes on. When the
// connection is gone, for instance after a failed attempt, the session is marked as not ready and
// the retry timer is armed.
void TDEXClient::OnExcept() {
  if (!FTCPSocket->Connected()) {
    FIsReady = false;
    FTimer->SetEnabled(true);
  }
  FEvents.SetDEXReady("Error");
}

void TDEXClient::OnReceived() {
  // TCP keeps no message borders, so one read may bring part of a message or several. With two
  // whole messages and half a third, the loop handles two, gets NeedMore and leaves the half in
  // FRecv for the next event.
  FRecv.Append(FTCPSocket->ReceiveString());
  std::string message;
  for (;;) {
    const auto next = FRecv.Next(message);
    if (next == TDEXMessageSplitter::TNext::NeedMore) return;
    if (next == TDEXMessageSplitter::TNext::TooLong) {
      Log(kLogName, "message too long, connection closed");
      FTCPSocket->Disconnect();
      // Called by hand because Disconnect raises no close event; without it the core would not
      // hear of the loss and no reconnect would be armed.
      OnClose();
      return;
    }
    // One bad message must not hold back the ones behind it.
    try {
      HandleMessage(message);
    } catch (...) {
      // Failures end here, so none of them escapes into the socket's callback.
      HandleUIException(std::current_exception());
    }
  }
}

// Parses one message, runs the branch for its method and only then raises errors, so the core can
// hear of a refused login or order through its event before the same text is thrown. A method that
// matches no branch is ignored unless it carries an error.
void TDEXClient::HandleMessage(const std::string& message) {
  Log(kLogName, "Recv: " + message);
  TDEXResponse response;
  try {
    response = TDEXResponse::FromString(message);
  } catch (const EDEXFormatError& e) {
    // The raw message is added to the text because the parser's own wording doesn't show what
    // arrived.
    throw EDEXFormatError(std::string(e.what()) + "\n" + message);
  }
  const std::string& method = response.Method;
  const std::string& data = response.Data;
  std::exception_ptr failure;
  try {
    if (method == "login") {
      FAccountDEX = data;
      // Set before the event below, so code that reacts to SetDEXReady already sees IsReady as
      // true. The pair list request also goes out ahead of anything the core sends from that
      // event.
      FIsReady = response.Error.empty();
      if (FIsReady) SendRequestPairs();
      FEvents.SetDEXReady(response.Error);
    } else if (method == "order_new") {
      FEvents.SetDEXOrder(response.Error);
    } else if (method == "order_del") {
      FEvents.SetDEXOrderCancel(response.Error);
    } else if (method == "pair_list") {
      const auto wire = TDexServerPairs::FromString(data);
      TDexPairs pairs;
      for (const auto& p : wire.Pairs)
        pairs.push_back({p.SymbolBase, p.SymbolCounter, p.Volume, p.Percent, p.Min, p.Max, p.Ratio,
                         DexUTCToLocal(p.TimeLastTrade)});
      const TDexConfig config{wire.Config.Version, wire.Config.MaxOrders, wire.Config.ListingPrice,
                              wire.Config.ListingCurrency};
      TDexCounters counters;
      for (const auto& c : wire.Counters) counters.push_back({c.Symbol, c.Status});
      FEvents.SetDEXPairs(pairs, config, counters);
    } else if (method == "order_active" || method == "order_history") {
      // Both lists share one format. When the answer names a pair for the whole list, each order's
      // own pair is left empty; when it names none, each order keeps its own, so a list of mixed
      // pairs can still be told apart.
      const auto wire = TDexServerInfoOrders::FromString(data);
      TDexInfoOrders orders;
      for (const auto& o : wire.InfoOrders)
        orders.push_back({o.ID, o.Side, wire.Pair.empty() ? o.Pair : std::string(), o.Amount,
                          o.Balance, o.Price, o.PriceAvg, o.Status, DexUTCToLocal(o.dtCreate),
                          DexUTCToLocal(o.dtClose), o.Fee});
      if (method == "order_active")
        FEvents.SetDEXActiveOrders(wire.Pair, orders);
      else
        FEvents.SetDEXHistoryOrders(wire.Pair, orders);
    } else if (method == "trade_list") {
      const auto wire = TDexServerTrades::FromString(data);
      TDexTrades trades;
      for (const auto& t : wire.Trades)
        trades.push_back({t.ID, t.OrderID, t.Side, t.Amount, t.Price, DexUTCToLocal(t.dtCreate)});
      FEvents.SetDEXHistoryTrades(wire.Pair, trades);
    } else if (method == "candles_list") {
      const auto wire = TDexServerCandles::FromString(data);
      TDexCandles candles;
      for (const auto& c : wire.DexServerCandle)
        candles.push_back(
            {DexUTCToLocal(c.DateTime), c.Min, c.Max, c.Open, c.Close, c.Volume, c.Time});
      const auto& frame = wire.DEXServerTimeFrame;
      FEvents.SetDEXCandles(frame.Pair, frame.Period, frame.ABegin, frame.AEnd, candles);
    } else if (method == "candles_update") {
      const auto wire = TDexServerCandleUpdate::FromString(data);
      TDexCandleUpdate update;
      update.Pair = wire.Pair;
      update.Period = wire.Period;
      update.Min = wire.Min;
      update.Max = wire.Max;
      update.Ratio = wire.Ratio;
      update.Volume = wire.Volume;
      update.Open = wire.Open;
      FEvents.SetDEXCandleUpdate(update);
    } else if (method == "order_update") {
      // The notice's data is not read. It only leaves a time stamp, and DoTimerUpdate raises the
      // alert once things have been quiet.
      MarkUpdate(FUpdateOrderStatus);
    } else if (method == "trade_update") {
      MarkUpdate(FUpdateOrderTrade);
    } else if (method == "pair_config") {
      const auto w = TDexServerPairConfig::FromString(data);
      FEvents.SetDEXPairConfig({w.Pair, w.Emission, w.Volume, w.Rate, w.MinBase, w.MinCounter,
                                w.MinOrder, w.StepBase, w.StepCounter, w.FeeBuy, w.FeeSell,
                                w.DateCreate});
    } else if (method == "order_book") {
      const auto wire = TDexServerOrderBook::FromString(data);
      TDexOrderBook book;
      for (const auto& l : wire.Sell) book.Sell.push_back({l.Amount, l.Price});
      for (const auto& l : wire.Buy) book.Buy.push_back({l.Amount, l.Price});
      FEvents.SetDEXOrderBook(wire.Pair, book);
    } else if (method == "token_new") {
      FEvents.SetDEXTokenNew();
    } else if (method == "token_list") {
      const auto wire = TDexServerTokens::FromString(data);
      TDexTokens tokens;
      for (const auto& t : wire.Tokens)
        tokens.push_back({t.Token, t.Counter, t.Status, t.dtCreate});
      FEvents.SetDEXEditTokens(tokens);
    } else if (method == "token_del") {
      FEvents.SetDEXTokenDel();
    } else if (method == "order_count") {
      FEvents.SetDEXCountActiveOrders(ParseCount(data));
    }
  } catch (...) {
    // Held back until the server's error has been checked, since an error answer may come without
    // readable data. Exceptions thrown by the core's event methods are caught here too.
    failure = std::current_exception();
  }
  // The server's error text takes the place of any failure to read the result.
  if (!response.Error.empty())
    throw ERequireException(DexMethodCode("2" + method) + "\n" + response.Error);
  if (failure) std::rethrow_exception(failure);
}

uint32_t TDEXClient::Now() const {
  if (FTick) return FTick();
  using namespace std::chrono;
  // Cutting to 32 bits makes the count wrap about every 49.7 days, so stamps may only be compared
  // by unsigned subtraction, as DoTimerUpdate does.
  return static_cast<uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Each notice overwrites the stamp of its kind and the common one, so the quiet period counts from
// the latest notice. After notices at 10000 and 11500 of the same kind, the alert is due from
// 13501 on.
void TDEXClient::MarkUpdate(uint32_t& stamp) {
  FTimerUpdate->Restart();
  const uint32_t now = Now();
  stamp = now != 0 ? now : 1;  // 0 means "nothing pending"
  FUpdateOrderAll = stamp;
}

// Take an order notice at 10000, a trade notice at 11500 and ticks at 12500, 13500 and 14500. The
// first tick raises the order alert (2500 passed), the second nothing (exactly 2000 is not
// enough), the third the trade alert and the combined one.
void TDEXClient::DoTimerUpdate() {
  const uint32_t now = Now();
  const auto due = [now](uint32_t& stamp) {
    // Unsigned subtraction survives the wrap: stamp 4294967000 and now 1800 differ by 2096, which
    // is due.
    if (stamp == 0 || static_cast<uint32_t>(now - stamp) <= kAlertQuietMs) return false;
    // Cleared before the alert is raised, so one burst gives one alert of its kind.
    stamp = 0;
    return true;
  };
  if (due(FUpdateOrderStatus)) FEvents.SetDEXOrderAlert();
  if (due(FUpdateOrderTrade)) FEvents.SetDEXTradeAlert();
  if (due(FUpdateOrderAll)) FEvents.SetDEXOrderAndTradeAlert();
  if (FUpdateOrderStatus == 0 && FUpdateOrderTrade == 0 && FUpdateOrderAll == 0)
    FTimerUpdate->SetEnabled(false);
}

void TDEXClient::DoTimerReconnect() {
  // Never reconnect (and so log in) without a signed-in account.
  if (FAccountID <= 0) {
    FTimer->SetEnabled(false);
    return;
  }
  // The timer is left running, so a failed attempt is followed by another until OnConnect stops
  // it.
  FTCPSocket->Connect(FServer, FPort);
}

bool TDEXClient::ReconnectArmed() const {
  return FTimer->Enabled();
}
bool TDEXClient::AlertArmed() const {
  return FTimerUpdate->Enabled();
}

}  // namespace norvex
