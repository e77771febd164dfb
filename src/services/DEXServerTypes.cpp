/*
 * Converts the DEX message records to JSON text and back. Each writer here fills an ordered JSON
 * object key by key, so the order of the assignments is the order on the wire, and hands it to
 * DexJsonText. Each reader parses through ParseObject and then fetches members by name with the
 * typed helpers, so the order of incoming keys does not matter and unknown keys are ignored. The
 * typed helpers raise an error naming the key at fault, and a reader returns only a finished
 * record. A key renamed in a writer has to be renamed in its reader too.
 */
#include "services/DEXServerTypes.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace norvex {

namespace {

// Never returns, which lets Integer end with this call although it has a result type.
[[noreturn]] void Wrong(std::string_view key) {
  throw EDEXFormatError("wrong " + std::string(key));
}

// Refuses valid JSON whose top level is no object, such as [] or 5, so that the helpers can look
// up keys in the result. A syntax error already raises inside DexParseJson.
TJson ParseObject(std::string_view text) {
  TJson json = DexParseJson(text);
  if (!json.is_object()) throw EDEXFormatError("not a JSON object");
  return json;
}

// Gives null for an absent key and for an explicit JSON null, so both read alike. The pointer
// reaches into object and is valid only while that object lives unchanged.
const TJson* Member(const TJson& object, std::string_view key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

template <typename T>
T Integer(const TJson& object, std::string_view key) {
  const TJson* value = Member(object, key);
  if (!value) return 0;
  using L = std::numeric_limits<T>;
  // Has to come first: is_number_integer is also true for unsigned values, and one above 2^63 - 1
  // would turn negative when read as int64_t.
  if (value->is_number_unsigned()) {
    const auto v = value->get<uint64_t>();
    if (v > static_cast<uint64_t>(L::max())) Wrong(key);
    return static_cast<T>(v);
  }
  if (value->is_number_integer()) {
    const auto v = value->get<int64_t>();
    // The lower bound is compared as signed; only a positive v is cast to unsigned, since a
    // negative one would become huge there and fail the upper test.
    if (v < static_cast<int64_t>(L::min()) || (v > 0 && static_cast<uint64_t>(v) > L::max()))
      Wrong(key);
    return static_cast<T>(v);
  }
  if (value->is_number_float()) {
    // The fraction is dropped toward zero before the range test, so for int32_t 2147483647.9 still
    // fits while 2147483648.0 raises. The test is written negated so that NaN, for which both
    // comparisons are false, raises as well.
    const double v = std::trunc(value->get<double>());
    // Bounds as doubles: the largest 64-bit value rounds up, so the upper test is exclusive.
    if (!(v >= static_cast<double>(L::min()) && v < std::ldexp(1.0, L::digits))) Wrong(key);
    return static_cast<T>(v);
  }
  Wrong(key);
}

// Accepts integers as well as fractions, so 5 and 5.0 read alike. The value passes through double,
// so the wider return type adds no precision, and an integer above 2^53 may be rounded. Infinity
// and NaN raise.
TExtended Float(const TJson& object, std::string_view key) {
  const TJson* value = Member(object, key);
  if (!value) return 0;
  if (!value->is_number()) Wrong(key);
  const double v = value->get<double>();
  if (!std::isfinite(v)) Wrong(key);
  return v;
}

std::string String(const TJson& object, std::string_view key) {
  const TJson* value = Member(object, key);
  if (!value) return {};
  if (!value->is_string()) Wrong(key);
  return value->get<std::string>();
}

// Only presence is required: an empty string passes, while an absent or null member raises. Order
// lists depend on this, because their pair may be empty.
std::string RequiredString(const TJson& object, std::string_view key) {
  if (!Member(object, key)) throw EDEXFormatError("missing " + std::string(key));
  return String(object, key);
}

// A required array of objects.
const TJson& Items(const TJson& object, std::string_view key) {
  // Looked up directly and not through Member, so a null is reported as wrong rather than missing.
  // An empty array passes.
  const auto it = object.find(key);
  if (it == object.end()) throw EDEXFormatError("missing " + std::string(key));
  if (!it->is_array()) Wrong(key);
  // Checking the elements up front lets the readers use the helpers on each item without testing
  // its kind again.
  for (const auto& item : *it)
    if (!item.is_object()) Wrong(key);
  // Refers into object, so the parsed JSON must outlive the caller's loop over the result.
  return *it;
}

// Extended values go out as doubles.
double D(TExtended value) {
  // DexJsonText then keeps 15 significant digits, so 0.1234567890123456789 goes out as
  // 0.123456789012346.
  return static_cast<double>(value);
}

}  // namespace

std::string TDEXServerAuthUser::ToString() const {
  TJson json = TJson::object();
  json["version"] = Version;
  json["id"] = ID;
  json["pass"] = Pass;
  return DexJsonText(json);
}

TDEXServerAuthUser TDEXServerAuthUser::FromString(std::string_view text) {
  const TJson json = ParseObject(text);
  // The braces fill the fields in declared order, ID, Pass, Version, which differs from the key
  // order in ToString.
  return {Integer<int32_t>(json, "id"), String(json, "pass"), Integer<int32_t>(json, "version")};
}

std::string TDEXServerPairStr::ToString() const {
  TJson json = TJson::object();
  json["pair"] = Pair;
  return DexJsonText(json);
}

TDEXServerPairStr TDEXServerPairStr::FromString(std::string_view text) {
  // The parsed object is a temporary that lives until the end of this statement, which is long
  // enough because String returns a copy.
  return {String(ParseObject(text), "pair")};
}

// Both arrays are written even when empty, because FromString refuses a text without them.
std::string TDexServerPairs::ToString() const {
  TJson json = TJson::object();
  TJson settings = TJson::object();
  settings["version"] = Config.Version;
  settings["max_orders"] = Config.MaxOrders;
  settings["lprice"] = D(Config.ListingPrice);
  settings["lcurrency"] = Config.ListingCurrency;
  json["settings"] = settings;
  TJson items = TJson::array();
  for (const auto& p : Pairs) {
    TJson item = TJson::object();
    item["base"] = p.SymbolBase;
    item["counter"] = p.SymbolCounter;
    item["volume"] = D(p.Volume);
    item["day_per"] = D(p.Percent);
    item["min"] = D(p.Min);
    item["max"] = D(p.Max);
    item["ratio"] = D(p.Ratio);
    item["time_last_trade"] = p.TimeLastTrade;
    items.push_back(std::move(item));
  }
  json["items"] = std::move(items);
  TJson counters = TJson::array();
  for (const auto& c : Counters) {
    TJson item = TJson::object();
    item["symbol"] = c.Symbol;
    item["status"] = c.Status;
    counters.push_back(std::move(item));
  }
  json["counters"] = std::move(counters);
  return DexJsonText(json);
}

TDexServerPairs TDexServerPairs::FromString(std::string_view text) {
  const TJson json = ParseObject(text);
  TDexServerPairs result;
  // Absent or null settings leave Config at its defaults; any other kind than an object raises.
  if (const TJson* settings = Member(json, "settings")) {
    if (!settings->is_object()) Wrong("settings");
    result.Config.Version = Integer<int32_t>(*settings, "version");
    result.Config.MaxOrders = Integer<int32_t>(*settings, "max_orders");
    result.Config.ListingPrice = Float(*settings, "lprice");
    result.Config.ListingCurrency = String(*settings, "lcurrency");
  }
  for (const auto& item : Items(json, "items")) {
    TDexServerPair p;
    p.SymbolBase = String(item, "base");
    p.SymbolCounter = String(item, "counter");
    p.Volume = Float(item, "volume");
    p.Percent = Float(item, "day_per");
    p.Min = Float(item, "min");
    p.Max = Float(item, "max");
    p.Ratio = Float(item, "ratio");
    // The cast loses nothing, since Float got the value from a double. The same holds for the
    // other date-times read below.
    p.TimeLastTrade = static_cast<double>(Float(item, "time_last_trade"));
    result.Pairs.push_back(std::move(p));
  }
  for (const auto& item : Items(json, "counters"))
    result.Counters.push_back({String(item, "symbol"), Integer<int32_t>(item, "status")});
  return result;
}

std::string TDexServerOrder::ToString() const {
  TJson json = TJson::object();
  json["dir"] = Side;
  json["pair"] = Pair;
  // The key "sum" stands for the amount in orders, trades and book lines, but for the volume in
  // candles and candle updates.
  json["sum"] = D(Amount);
  json["price"] = D(Price);
  return DexJsonText(json);
}

TDexServerOrder TDexServerOrder::FromString(std::string_view text) {
  const TJson json = ParseObject(text);
  return {String(json, "dir"), String(json, "pair"), Float(json, "sum"), Float(json, "price")};
}

std::string TDexServerInfoOrders::ToString() const {
  TJson json = TJson::object();
  // Written even when empty, because FromString requires the key.
  json["pair"] = Pair;
  TJson items = TJson::array();
  for (const auto& o : InfoOrders) {
    TJson item = TJson::object();
    item["id"] = o.ID;
    item["dir"] = o.Side;
    item["pair"] = o.Pair;
    item["sum"] = D(o.Amount);
    item["balance"] = D(o.Balance);
    item["price"] = D(o.Price);
    item["avg"] = D(o.PriceAvg);
    item["status"] = o.Status;
    item["create"] = o.dtCreate;
    item["close"] = o.dtClose;
    item["fee"] = D(o.Fee);
    items.push_back(std::move(item));
  }
  json["items"] = std::move(items);
  return DexJsonText(json);
}

TDexServerInfoOrders TDexServerInfoOrders::FromString(std::string_view text) {
  const TJson json = ParseObject(text);
  TDexServerInfoOrders result;
  result.Pair = RequiredString(json, "pair");
  for (const auto& item : Items(json, "items")) {
    TDexServerInfoOrder o;
    o.ID = Integer<int32_t>(item, "id");
    o.Side = String(item, "dir");
    // Optional, unlike the pair of the whole list: a row without its own pair gets an empty one,
    // and the reader does not copy the list's pair into it.
    o.Pair = String(item, "pair");
    o.Amount = Float(item, "sum");
    o.Balance = Float(item, "balance");
    o.Price = Float(item, "price");
    o.PriceAvg = Float(item, "avg");
    o.Status = Integer<int32_t>(item, "status");
    o.dtCreate = static_cast<double>(Float(item, "create"));
    o.dtClose = static_cast<double>(Float(item, "close"));
    o.Fee = Float(item, "fee");
    result.InfoOrders.push_back(std::move(o));
  }
  return result;
}

std::string TDexServerTrades::ToString() const {
  TJson json = TJson::object();
  json["pair"] = Pair;
  TJson items = TJson::array();
  for (const auto& t : Trades) {
    TJson item = TJson::object();
    item["n"] = t.ID;
    // The order's number, which an order list carries under the same key. ID and OrderID have the
    // same type, so swapping them would compile unnoticed.
    item["id"] = t.OrderID;
    item["dir"] = t.Side;
    item["sum"] = D(t.Amount);
    item["price"] = D(t.Price);
    item["create"] = t.dtCreate;
    items.push_back(std::move(item));
  }
  json["items"] = std::move(items);
  return DexJsonText(json);
}

TDexServerTrades TDexServerTrades::FromString(std::string_view text) {
  const TJson json = ParseObject(text);
  TDexServerTrades result;
  result.Pair = RequiredString(json, "pair");
  for (const auto& item : Items(json, "items")) {
    TDexServerTrade t;
    t.ID = Integer<int32_t>(item, "n");
    t.OrderID = Integer<int32_t>(item, "id");
    t.Side = String(item, "dir");
    t.Amount = Float(item, "sum");
    t.Price = Float(item, "price");
    t.dtCreate = static_cast<double>(Float(item, "create"));
    result.Trades.push_back(std::move(t));
  }
  return result;
}

std::string TDexServerTransfer::ToString() const {
  TJson json = TJson::object();
  json["i"] = ToAccount;
  json["t"] = Token;
  json["a"] = D(Amount);
  return DexJsonText(json);
}

TDexServerTransfer TDexServerTransfer::FromString(std::string_view text) {
  const TJson json = ParseObject(text);
  return {Integer<int64_t>(json, "i"), String(json, "t"), Float(json, "a")};
}

// Static and given the bare number, unlike the other writers here, so a caller needs no record;
// FromString likewise returns just the number.
std::string TDexServerOrderCancel::ToString(int32_t orderID) {
  TJson json = TJson::object();
  json["id"] = orderID;
  return DexJsonText(json);
}

int32_t TDexServerOrderCancel::FromString(std::string_view text) {
  return Integer<int32_t>(ParseObject(text), "id");
}

std::string TDEXServerTimeFrame::ToString() const {
  TJson json = TJson::object();
  json["pair"] = Pair;
  json["period"] = Period;
  json["start"] = ABegin;
  json["finish"] = AEnd;
  return DexJsonText(json);
}

TDEXServerTimeFrame TDEXServerTimeFrame::FromString(std::string_view text) {
  const TJson json = ParseObject(text);
  // Filled by position: the last three fields share one type, so a changed order here or in the
  // struct would exchange period, start and finish without a compile error.
  return {String(json, "pair"), Integer<int32_t>(json, "period"), Integer<int32_t>(json, "start"),
          Integer<int32_t>(json, "finish")};
}

std::string TDexServerCandles::ToString() const {
  TJson json = TJson::object();
  // Assigned as a string, so the frame's quotes are escaped once more: a frame text starting with
  // {"pair" goes out starting with "{\"pair\".
  json["candles"] = DEXServerTimeFrame.ToString();
  TJson items = TJson::array();
  for (const auto& c : DexServerCandle) {
    TJson item = TJson::object();
    item["date"] = c.DateTime;
    item["min"] = D(c.Min);
    item["max"] = D(c.Max);
    item["open"] = D(c.Open);
    item["close"] = D(c.Close);
    item["sum"] = D(c.Volume);
    item["time"] = c.Time;
    items.push_back(std::move(item));
  }
  json["items"] = std::move(items);
  return DexJsonText(json);
}

TDexServerCandles TDexServerCandles::FromString(std::string_view text) {
  const TJson json = ParseObject(text);
  const TJson* frame = Member(json, "candles");
  if (!frame) throw EDEXFormatError("missing candles");
  if (!frame->is_string()) Wrong("candles");
  TDexServerCandles result;
  // A second parse, over the already unescaped text. A malformed frame raises here, before the
  // candles are read.
  result.DEXServerTimeFrame = TDEXServerTimeFrame::FromString(frame->get<std::string>());
  for (const auto& item : Items(json, "items")) {
    TDexServerCandle c;
    c.DateTime = static_cast<double>(Float(item, "date"));
    c.Min = Float(item, "min");
    c.Max = Float(item, "max");
    c.Open = Float(item, "open");
    c.Close = Float(item, "close");
    c.Volume = Float(item, "sum");
    c.Time = Integer<int64_t>(item, "time");
    result.DexServerCandle.push_back(c);
  }
  return result;
}

std::string TDexServerCandleUpdate::ToString() const {
  TJson json = TJson::object();
  json["pair"] = Pair;
  json["period"] = Period;
  json["min"] = D(Min);
  json["max"] = D(Max);
  // Ratio travels as "price" here, whereas the pair list sends its Ratio as "ratio".
  json["price"] = D(Ratio);
  json["open"] = D(Open);
  json["sum"] = D(Volume);
  return DexJsonText(json);
}

TDexServerCandleUpdate TDexServerCandleUpdate::FromString(std::string_view text) {
  const TJson json = ParseObject(text);
  TDexServerCandleUpdate u;
  u.Pair = String(json, "pair");
  u.Period = Integer<int32_t>(json, "period");
  u.Min = Float(json, "min");
  u.Max = Float(json, "max");
  u.Ratio = Float(json, "price");
  u.Open = Float(json, "open");
  u.Volume = Float(json, "sum");
  return u;
}

std::string TDexServerPairConfig::ToString() const {
  TJson json = TJson::object();
  json["pair"] = Pair;
  json["emission"] = D(Emission);
  json["volume"] = D(Volume);
  // The one number of this record held as an integer. Its reader uses Integer, so an incoming 3.7
  // becomes 3.
  json["price"] = Rate;
  json["base_min"] = D(MinBase);
  json["counter_min"] = D(MinCounter);
  json["min_order"] = D(MinOrder);
  json["base_step"] = D(StepBase);
  json["counter_step"] = D(StepCounter);
  json["fee_buy"] = D(FeeBuy);
  json["fee_sell"] = D(FeeSell);
  json["create"] = DateCreate;
  return DexJsonText(json);
}

TDexServerPairConfig TDexServerPairConfig::FromString(std::string_view text) {
  const TJson json = ParseObject(text);
  TDexServerPairConfig c;
  c.Pair = String(json, "pair");
  c.Emission = Float(json, "emission");
  c.Volume = Float(json, "volume");
  c.Rate = Integer<int32_t>(json, "price");
  c.MinBase = Float(json, "base_min");
  c.MinCounter = Float(json, "counter_min");
  c.MinOrder = Float(json, "min_order");
  c.StepBase = Float(json, "base_step");
  c.StepCounter = Float(json, "counter_step");
  c.FeeBuy = Float(json, "fee_buy");
  c.FeeSell = Float(json, "fee_sell");
  c.DateCreate = static_cast<double>(Float(json, "create"));
  return c;
}

std::string TDexServerTokens::ToString() const {
  TJson json = TJson::object();
  TJson items = TJson::array();
  for (const auto& t : Tokens) {
    TJson item = TJson::object();
    item["token"] = t.Token;
    item["counter"] = t.Counter;
    item["status"] = t.Status;
    item["create"] = t.dtCreate;
    items.push_back(std::move(item));
  }
  json["items"] = std::move(items);
  return DexJsonText(json);
}

TDexServerTokens TDexServerTokens::FromString(std::string_view text) {
  const TJson json = ParseObject(text);
  TDexServerTokens result;
  // The explicit cast in the braces is needed because list initialisation does not allow narrowing
  // from long double.
  for (const auto& item : Items(json, "items"))
    result.Tokens.push_back({String(item, "token"), String(item, "counter"),
                             Integer<int32_t>(item, "status"),
                             static_cast<double>(Float(item, "create"))});
  return result;
}

// Both sides must be present, though either may be empty. Lines keep the order in which they
// arrive; nothing is sorted here. Each line is filled by position, amount first and then price.
TDexServerOrderBook TDexServerOrderBook::FromString(std::string_view text) {
  const TJson json = ParseObject(text);
  TDexServerOrderBook book;
  book.Pair = RequiredString(json, "pair");
  for (const auto& item : Items(json, "book_buy"))
    book.Buy.push_back({Float(item, "sum"), Float(item, "price")});
  for (const auto& item : Items(json, "book_sell"))
    book.Sell.push_back({Float(item, "sum"), Float(item, "price")});
  return book;
}

std::string TDexServerTokenInfo::ToString() const {
  TJson json = TJson::object();
  json["i"] = ID;
  json["a"] = OwnerID;
  json["t"] = Symbol;
  // A uint8_t is stored as a number, not as a character, so 8 goes out as 8. On reading, a value
  // above 255 raises.
  json["d"] = Decimals;
  // Kept an integer and not passed through D: as a double, a supply of 9007199254740993 would
  // become 9007199254740992.
  json["s"] = TotalSupply;
  json["dt"] = RegDate;
  json["c"] = CounterID;
  return DexJsonText(json);
}

TDexServerTokenInfo TDexServerTokenInfo::FromString(std::string_view text) {
  const TJson json = ParseObject(text);
  TDexServerTokenInfo info;
  info.ID = Integer<int64_t>(json, "i");
  info.OwnerID = Integer<int64_t>(json, "a");
  info.Symbol = String(json, "t");
  info.Decimals = Integer<uint8_t>(json, "d");
  info.TotalSupply = Integer<int64_t>(json, "s");
  info.RegDate = static_cast<double>(Float(json, "dt"));
  info.CounterID = Integer<int32_t>(json, "c");
  return info;
}

}  // namespace norvex
