/*
 * Turns the text lines of the cloud protocol into typed records and renders some of them back as
 * text. TCloudResponse::Parse cuts a line into command and arguments; the argument text is what
 * the Parse of a matching record takes, splitting it into fields and converting them by position.
 * List replies are split twice: into grouped fields first, then each item by its own Parse.
 * Converters ending in Def supply a default for a bad number, while the plain ones can throw, so
 * that choice decides whether one bad field loses the whole reply. The parsers keep no state
 * between calls.
 */
#include "storage/CloudRecords.h"

#include <nlohmann/json.hpp>

#include <cstdio>

#include "lib/ConvertError.h"
#include "lib/JsonText.h"
#include "storage/CloudProtocol.h"

namespace norvex {

namespace {

using Fields = std::vector<std::string>;

// Parsers use this wherever no size check covers the index; direct f[i] appears only behind a
// check of f.size() or a loop bound.
const std::string& F(const Fields& f, std::size_t i) {
  return CloudField(f, i);
}

// All ToString methods print amounts through this one helper, so they share the same number of
// digits.
std::string RecordNum(long double value) {
  return FloatToCloudStr(kCloudWireDigits, value);
}

TDateTime Unix(int64_t seconds) {
  return CloudUnixToDateTime(seconds);
}

// "dd.mm.yyyy hh:nn:ss" of a date-time, for log texts.
std::string DateTimeText(TDateTime value) {
  const std::string iso = TUnixTime::FromDateTime(value).ToString();  // yyyy-mm-ddThh:nn:ss...
  // Needs the 19 characters of date and time; anything shorter, or without a dash after the year,
  // is returned unchanged. For "2024-03-05T14:07:09" the pieces at 8, 5, 0 and 11 give "05.03.2024
  // 14:07:09".
  if (iso.size() < 19 || iso[4] != '-') return iso;
  return iso.substr(8, 2) + "." + iso.substr(5, 2) + "." + iso.substr(0, 4) + " " +
         iso.substr(11, 8);
}

// Treats chars as a set, not as a prefix or suffix, and leaves matches inside the text alone: "< a
// b >" with "<> " gives "a b". A text made only of such characters gives an empty string.
std::string Trim(std::string_view text, std::string_view chars) {
  const std::size_t first = text.find_first_not_of(chars);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(chars);
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

TCloudResponse TCloudResponse::Parse(std::string_view line) {
  TCloudResponse r;
  const std::size_t blank = line.find(' ');
  // A line without a blank is all command and leaves Args empty. Only the first blank is consumed,
  // so with two blanks in a row Args begins with the second one.
  if (blank == std::string_view::npos) {
    r.Command = std::string(line);
  } else {
    r.Command = std::string(line.substr(0, blank));
    r.Args = std::string(line.substr(blank + 1));
  }
  return r;
}

TCloudResponseError TCloudResponseError::Parse(std::string_view args) {
  const Fields f = SplitCloudGrouped(std::string(args) + " ");
  TCloudResponseError r;
  // Fields 0 and 1 are skipped here. The message may come in angle brackets, so "<no funds>" is
  // stored as "no funds", and a bare "<>" becomes empty, which lets ErrorString fall back to the
  // code.
  r.Code = F(f, 2);
  r.Error = Trim(F(f, 3), "<> ");
  return r;
}

// Chooses the text in three steps: the message sent with the error, then the known text for the
// code, then a generic text that still shows the code, so the result is never empty.
std::string TCloudResponseError::ErrorString() const {
  if (!Error.empty()) return Error;
  const std::string text = CloudErrorText(Code);
  return text.empty() ? "unknown dex error: " + Code : text;
}

std::string TCloudResponseError::ToString() const {
  return Code + ":" + ErrorString();
}

TCloudResponseInit TCloudResponseInit::Parse(std::string_view args) {
  return {F(SplitCloudPlain(args), 0)};
}

TCloudResponseRegistration TCloudResponseRegistration::Parse(std::string_view args) {
  return {F(SplitCloudPlain(args), 1)};
}

TCloudResponseLogin TCloudResponseLogin::Parse(std::string_view args) {
  // On the wire the status comes before the account number, the reverse of the order in the
  // struct, so the fields are assigned by name here. A bad number becomes 0 in either.
  const Fields f = SplitCloudGrouped(args);
  TCloudResponseLogin r;
  r.AccessToken = F(f, 1);
  r.Status = CloudInt64Def(F(f, 2), 0);
  r.AccountID = CloudInt64Def(F(f, 3), 0);
  return r;
}

TCloudResponseGetAddresses TCloudResponseGetAddresses::Parse(std::string_view args) {
  TCloudResponseGetAddresses r;
  // The whole list is one grouped field, number 3, which is unwrapped and then split again into
  // single addresses.
  const std::string list = CloudItem(F(SplitCloudGrouped(args), 3));
  // Splitting only a non-empty list keeps Addresses empty when none came, whatever the splitter
  // makes of an empty text, so IsEmpty() can be relied on.
  if (!list.empty()) r.Addresses = SplitCloudPlain(list);
  return r;
}

TCloudResponseCreateAddress TCloudResponseCreateAddress::Parse(std::string_view args) {
  TCloudResponseCreateAddress r;
  // Grouping by braces keeps a JSON reply with blanks inside together as a single field.
  const std::string field = F(SplitCloudGrouped(args, '{', '}'), 2);
  const auto json = TryParseJsonText(field);
  // Two reply forms are accepted. Text that is not JSON is taken as the address itself; JSON must
  // be an object, so a bare number such as 123 throws below instead of passing as an address.
  if (json.is_discarded()) {
    r.Address = field;
    return r;
  }
  if (!json.is_object()) throw EConvertError("create address: reply is no JSON object");
  const auto error = json.find("error");
  // A present but null "error" counts as success, so a reply like {"error":null,"result":"abc"}
  // gives Address "abc".
  r.Error = error != json.end() && !error->is_null();
  // Strings are taken without their JSON quotes; other values, such as an error object, are kept
  // as their JSON text so no detail is lost.
  const auto text = [](const nlohmann::ordered_json& v) {
    return v.is_string() ? v.get<std::string>() : JsonText(v);
  };
  if (r.Error) {
    r.ErrorText = text(*error);
  } else {
    const auto result = json.find("result");
    if (result == json.end()) throw EConvertError("create address: reply has no result");
    r.Address = text(*result);
  }
  return r;
}

// Date, amount and confirmations use the converters without a default. A malformed amount
// therefore throws EConvertError and takes the whole transaction list with it, rather than showing
// a transaction of zero.
TCloudTransaction TCloudTransaction::Parse(std::string_view item) {
  const Fields f = SplitCloudPlain(item);
  TCloudTransaction r;
  r.Address = F(f, 0);
  r.Operation = F(f, 1);
  r.Date = Unix(CloudInt64(F(f, 2)));
  r.Amount = StrToCloudFloat(F(f, 3));
  r.Confirmations = CloudInt64(F(f, 4));
  r.ID = F(f, 5);
  return r;
}

std::string TCloudTransaction::ToString() const {
  return "tx:" + ID + " address:" + Address + " operation:" + Operation +
         " date:" + TUnixTime::FromDateTime(Date).ToString() + " amount:" + RecordNum(Amount) +
         " confirmations:" + std::to_string(Confirmations);
}

TCloudResponseTransactions TCloudResponseTransactions::Parse(std::string_view args) {
  const Fields f = SplitCloudGrouped(args);
  TCloudResponseTransactions r;
  if (f.size() < 3) return r;
  // The count is raised to at least 0 before the cast to size_t, since a negative value would turn
  // into a huge one. With a count of 5 and five fields in all, only fields 3 and 4 are read,
  // giving two transactions.
  const int32_t count = CloudIntDef(f[2], 0);
  // A count beyond the items that follow reads only the items there are.
  for (std::size_t i = 0; i < static_cast<std::size_t>(std::max(count, 0)) && 3 + i < f.size(); ++i)
    r.Transactions.push_back(TCloudTransaction::Parse(CloudItem(f[3 + i])));
  return r;
}

TCloudResponseCurrentAddresses TCloudResponseCurrentAddresses::Parse(std::string_view args) {
  const Fields f = SplitCloudGrouped(args);
  TCloudResponseCurrentAddresses r;
  // The order BTC, LTC, ETH is fixed by position; nothing in the fields is checked against the
  // currency they are stored under.
  r.AddressBTC = CloudItem(F(f, 2));
  r.AddressLTC = CloudItem(F(f, 3));
  r.AddressETH = CloudItem(F(f, 4));
  return r;
}

std::string TCloudResponseCurrentAddresses::ToString() const {
  return "BTC:" + AddressBTC + " LTC:" + AddressLTC + " ETH:" + AddressETH;
}

TCloudResponseInfo TCloudResponseInfo::Parse(std::string_view args) {
  const Fields f = SplitCloudPlain(args);
  TCloudResponseInfo r;
  if (f.size() >= 3) {
    const std::string& balance = f[2];
    // The balance field is either "address=amount" or the amount alone: "abc=1.5" gives Address
    // "abc" and Amount 1.5, while "1.5" leaves Address empty. A bad amount throws in both forms.
    const std::size_t eq = balance.find('=');
    if (eq == std::string::npos) {
      r.Amount = StrToCloudFloat(balance);
    } else {
      r.Address = balance.substr(0, eq);
      r.Amount = StrToCloudFloat(std::string_view(balance).substr(eq + 1));
    }
  }
  if (f.size() >= 4) r.Port = f[3];
  return r;
}

std::string TCloudResponseInfo::ToString() const {
  return Address + "=" + RecordNum(Amount) + " " + CloudPortToSymbol(Port, "");
}

// Stricter about the separator than TCloudResponseInfo::Parse: text with no "=" or with two gives
// an empty address and amount 0. With exactly one "=", a malformed amount still throws.
TCloudBalance TCloudBalance::Parse(std::string_view item) {
  TCloudBalance r;
  const std::size_t eq = item.find('=');
  // Exactly two parts: one "=".
  if (eq == std::string_view::npos || item.find('=', eq + 1) != std::string_view::npos) return r;
  r.Address = std::string(item.substr(0, eq));
  r.Amount = StrToCloudFloat(item.substr(eq + 1));
  return r;
}

TCloudResponseInfos TCloudResponseInfos::Parse(std::string_view args) {
  const Fields f = SplitCloudPlain(args);
  TCloudResponseInfos r;
  // The first three balances are read together or not at all, so a line of four fields leaves even
  // BTC empty. The later ones are optional one by one: six fields fill the balances up to USDT and
  // leave the others at their defaults.
  if (f.size() >= 5) {
    r.BalanceBTC = TCloudBalance::Parse(f[2]);
    r.BalanceLTC = TCloudBalance::Parse(f[3]);
    r.BalanceETH = TCloudBalance::Parse(f[4]);
  }
  if (f.size() >= 6) r.BalanceUSDT = TCloudBalance::Parse(f[5]);
  if (f.size() >= 7) r.BalancewKOB = TCloudBalance::Parse(f[6]);
  if (f.size() >= 8) r.BalanceTRX = TCloudBalance::Parse(f[7]);
  if (f.size() >= 9) r.BalanceTronUSDT = TCloudBalance::Parse(f[8]);
  return r;
}

TCloudResponseSendTo TCloudResponseSendTo::Parse(std::string_view args) {
  return {F(SplitCloudPlain(args), 2)};
}

std::string TCloudResponseSendTo::ToString() const {
  return "tx:" + Tx;
}

TCloudResponseRatio TCloudResponseRatio::Parse(std::string_view args) {
  // Rates start at field 1, not 2 as the balances do. A missing rate and a malformed one both end
  // as 0, so check for 0 before dividing by a rate.
  const Fields f = SplitCloudGrouped(args);
  TCloudResponseRatio r;
  if (f.size() >= 2) r.RatioBTC = StrToCloudFloatDef(f[1], 0);
  if (f.size() >= 3) r.RatioLTC = StrToCloudFloatDef(f[2], 0);
  if (f.size() >= 4) r.RatioETH = StrToCloudFloatDef(f[3], 0);
  if (f.size() >= 5) r.RatioTRX = StrToCloudFloatDef(f[4], 0);
  return r;
}

std::string TCloudResponseRatio::ToString() const {
  return "BTC/USD=" + RecordNum(RatioBTC) + " LTC/USD=" + RecordNum(RatioLTC) +
         " ETH/USD=" + RecordNum(RatioETH) + " TRX/USD=" + RecordNum(RatioTRX);
}

TCloudResponseCommission TCloudResponseCommission::Parse(std::string_view args) {
  const Fields f = SplitCloudGrouped(args);
  TCloudResponseCommission r;
  if (f.size() >= 2) r.CommissionDynamicBTC = StrToCloudFloatDef(f[1], 0);
  if (f.size() >= 3) r.CommissionDynamicLTC = StrToCloudFloatDef(f[2], 0);
  if (f.size() >= 4) r.CommissionDynamicETH = StrToCloudFloatDef(f[3], 0);
  // The static values start as copies of the dynamic ones and must be set before the fields below
  // are read, because they also serve as the defaults there. With 0.1 0.2 0.3 0.5 in fields 1 to
  // 4, the static values become 0.5, 0.2 and 0.3.
  r.CommissionStaticBTC = r.CommissionDynamicBTC;
  r.CommissionStaticLTC = r.CommissionDynamicLTC;
  r.CommissionStaticETH = r.CommissionDynamicETH;
  if (f.size() >= 5) r.CommissionStaticBTC = StrToCloudFloatDef(f[4], r.CommissionStaticBTC);
  if (f.size() >= 6) r.CommissionStaticLTC = StrToCloudFloatDef(f[5], r.CommissionStaticLTC);
  if (f.size() >= 7) r.CommissionStaticETH = StrToCloudFloatDef(f[6], r.CommissionStaticETH);
  return r;
}

std::string TCloudResponseCommission::ToString() const {
  // The suffix 1 marks the dynamic values and 2 the static ones.
  return "BTC1=" + RecordNum(CommissionDynamicBTC) + " LTC1=" + RecordNum(CommissionDynamicLTC) +
         " ETH1=" + RecordNum(CommissionDynamicETH) + " BTC2=" + RecordNum(CommissionStaticBTC) +
         " LTC2=" + RecordNum(CommissionStaticLTC) + " ETH2=" + RecordNum(CommissionStaticETH);
}

TCloudRequestForging TCloudRequestForging::Parse(std::string_view args) {
  const Fields f = SplitCloudPlain(args);
  TCloudRequestForging r;
  // Nothing here throws for a bad number: Buyer or Amount simply becomes 0, and the record carries
  // no flag that tells this from a real 0.
  r.Buyer = CloudInt64Def(F(f, 1), 0);
  r.Symbol = F(f, 2);
  r.Amount = StrToCloudFloatDef(F(f, 3), 0);
  return r;
}

std::string TCloudRequestForging::ToString() const {
  return RecordNum(Amount) + " " + Symbol + " -> " + std::to_string(Buyer);
}

TCloudResponseForging TCloudResponseForging::Parse(std::string_view args) {
  const Fields f = SplitCloudPlain(args);
  TCloudResponseForging r;
  // Result is converted without a default, yet only when its field is present; a shorter line
  // keeps Result at 0, the same as a sent 0.
  if (f.size() >= 3) r.Result = CloudInt(f[2]);
  if (f.size() >= 4) r.Tx = f[3];
  return r;
}

std::string TCloudResponseForging::ToString() const {
  return std::to_string(Result);
}

TCloudRequestAccountBalance TCloudRequestAccountBalance::Parse(std::string_view args) {
  // The remaining text is kept in one piece instead of being split into typed fields, so reading
  // it is up to the receiver.
  return {TextAfterFields(args, " ", 2)};
}

TCloudResponseCreateOffer TCloudResponseCreateOffer::Parse(std::string_view args) {
  const Fields f = SplitCloudPlain(args);
  TCloudResponseCreateOffer r;
  // OfferID stays 0 for a short line as well as for a field that is no number.
  if (f.size() >= 3) r.OfferID = CloudInt64Def(f[2], 0);
  return r;
}

TCloudOffer TCloudOffer::Parse(std::string_view item) {
  const Fields f = SplitCloudPlain(item);
  TCloudOffer r;
  // All twelve fields or none: a shorter item returns an offer with every value at its default.
  // Past this check plain indexing up to f[11] is in range.
  if (f.size() < 12) return r;
  r.Status = CloudIntDef(f[0], 0);
  r.ID = CloudIntDef(f[1], 0);
  r.AccountID = CloudInt64Def(f[2], 0);
  r.Direction = CloudIntDef(f[3], 0);
  r.SymbolID1 = CloudIntDef(f[4], 0);
  r.SymbolID2 = CloudIntDef(f[5], 0);
  r.Ratio = StrToCloudFloatDef(f[6], 0);
  r.StrtAmount = StrToCloudFloatDef(f[7], 0);
  r.CrrntAmount = StrToCloudFloatDef(f[8], 0);
  // A malformed date is converted from Unix time 0, so it differs from the plain 0 that the dates
  // hold in an offer returned early.
  r.StartDate = Unix(CloudInt64Def(f[9], 0));
  r.LastDate = Unix(CloudInt64Def(f[10], 0));
  r.EndDate = Unix(CloudInt64Def(f[11], 0));
  return r;
}

std::string TCloudOffer::ToString() const {
  return std::to_string(ID) + " " + std::to_string(AccountID) + " " + std::to_string(Direction) +
         " " + CloudIDToSymbol(SymbolID1, "") + "/" + CloudIDToSymbol(SymbolID2, "") + " " +
         RecordNum(CrrntAmount) + " " + RecordNum(Ratio) + " " + DateTimeText(StartDate);
}

TCloudResponseOffers TCloudResponseOffers::Parse(std::string_view args) {
  const Fields f = SplitCloudGrouped(args);
  TCloudResponseOffers r;
  // The reply carries no count here; each field from 2 on is one offer. A truncated item is not
  // dropped but adds an offer of zeros, so the list is as long as the fields after the first two.
  for (std::size_t i = 2; i < f.size(); ++i)
    r.Offers.push_back(TCloudOffer::Parse(CloudItem(f[i])));
  return r;
}

TCloudResponseOfferAccount TCloudResponseOfferAccount::Parse(std::string_view args) {
  return {static_cast<int32_t>(CloudInt64Def(F(SplitCloudPlain(args), 1), 0))};
}

TCloudRequestTransfer TCloudRequestTransfer::Parse(std::string_view args) {
  const Fields f = SplitCloudPlain(args);
  TCloudRequestTransfer r;
  if (f.size() < 4) return r;
  r.ToAccountID = CloudInt64Def(f[1], 0);
  r.SymbolID = CloudIntDef(f[2], 0);
  r.Amount = StrToCloudFloatDef(f[3], 0);
  // Field 2 may hold a symbol's number or its name. "3" sets SymbolID 3 and leaves Symbol empty;
  // "BTC" is no number, so SymbolID is 0 and Symbol keeps "BTC". A literal "0" is also kept as
  // text.
  if (r.SymbolID == 0) r.Symbol = f[2];
  return r;
}

TCloudRequestExchange TCloudRequestExchange::Parse(std::string_view args) {
  const Fields f = SplitCloudPlain(args);
  TCloudRequestExchange r;
  r.ToAccount = CloudInt64Def(F(f, 1), 0);
  r.Symbol = F(f, 2);
  // Assumed valid until the conversion throws. The exception is caught here so that the account
  // and ActionID still reach the receiver, which has to look at AmountValid before using Amount.
  r.AmountValid = true;
  try {
    r.Amount = StrToCloudFloat(F(f, 3));
  } catch (const EConvertError&) {
    r.AmountValid = false;
  }
  r.ActionID = static_cast<int32_t>(CloudInt64Def(F(f, 4), 0));
  return r;
}

TCloudRequestExchangeBack TCloudRequestExchangeBack::Parse(std::string_view args) {
  return {static_cast<int32_t>(CloudInt64Def(F(SplitCloudPlain(args), 1), 0))};
}

TCloudResponseKillOffers TCloudResponseKillOffers::Parse(std::string_view args) {
  const Fields f = SplitCloudPlain(args);
  TCloudResponseKillOffers r;
  // Fields that are not whole numbers are skipped, and the test before the conversion keeps one of
  // them from losing the rest of the list.
  for (std::size_t i = 2; i < f.size(); ++i)
    if (IsCloudInt64(f[i])) r.Offers.push_back(CloudInt64(f[i]));
  return r;
}

TCloudPair TCloudPair::Parse(std::string_view item) {
  const Fields f = SplitCloudPlain(item);
  TCloudPair r;
  // Only the first five fields are required. The later ones go through F because this check does
  // not cover them; a five-field item keeps its ratio and volume and gets zeros for the 24-hour
  // values. Fields 4 and 7 are not read.
  if (f.size() < 5) return r;
  r.SymbolID1 = CloudIntDef(f[0], 0);
  r.SymbolID2 = CloudIntDef(f[1], 0);
  r.Ratio = StrToCloudFloatDef(f[2], 0);
  r.Volume = StrToCloudFloatDef(f[3], 0);
  r.LastDate = Unix(CloudInt64Def(F(f, 5), 0));
  r.Ratio24hAgo = StrToCloudFloatDef(F(f, 6), 0);
  r.Low = StrToCloudFloatDef(F(f, 8), 0);
  r.High = StrToCloudFloatDef(F(f, 9), 0);
  return r;
}

std::string TCloudPair::ToString() const {
  // Prints volume before ratio, the reverse of their wire order, and leaves out Low and High.
  return CloudIDToSymbol(SymbolID1, "") + "/" + CloudIDToSymbol(SymbolID2, "") + " " +
         RecordNum(Volume) + " " + RecordNum(Ratio) + " " + RecordNum(Ratio24hAgo) + " " +
         DateTimeText(LastDate);
}

TCloudResponsePairs TCloudResponsePairs::Parse(std::string_view args) {
  const Fields f = SplitCloudGrouped(args);
  TCloudResponsePairs r;
  for (std::size_t i = 2; i < f.size(); ++i) r.Pairs.push_back(TCloudPair::Parse(CloudItem(f[i])));
  return r;
}

TCloudResponseNotifications TCloudResponseNotifications::Parse(std::string_view args) {
  // Only the exact text "1" means enabled; a missing field or other text such as "true" reads as
  // disabled.
  return {F(SplitCloudPlain(args), 2) == "1"};
}

TCloudResponseNotifyEvent TCloudResponseNotifyEvent::Parse(std::string_view args) {
  const Fields f = SplitCloudPlain(args);
  TCloudResponseNotifyEvent r;
  // The fallback is -1 so that an unreadable event code cannot be mistaken for event 0.
  r.EventCode = CloudIntDef(F(f, 2), -1);
  // The symbols are optional. With just four fields the first is read and the second falls back to
  // 0 through F.
  if (f.size() >= 4) {
    r.SymbolID1 = CloudIntDef(f[3], 0);
    r.SymbolID2 = CloudIntDef(F(f, 4), 0);
  }
  return r;
}

TCloudCandle TCloudCandle::Parse(std::string_view item) {
  const Fields f = SplitCloudPlain(item);
  TCloudCandle r;
  if (f.size() < 6) return r;
  r.UnixTime = CloudIntDef(f[0], 0);
  // Derived from UnixTime rather than read separately, so the two forms of the time agree.
  r.DateTime = Unix(r.UnixTime);
  // The wire order is open, close, min, max, which is not the usual open, high, low, close;
  // swapping these lines would still build but mix up the values.
  r.Open = StrToCloudFloatDef(f[1], 0);
  r.Close = StrToCloudFloatDef(f[2], 0);
  r.Min = StrToCloudFloatDef(f[3], 0);
  r.Max = StrToCloudFloatDef(f[4], 0);
  r.Volume = StrToCloudFloatDef(f[5], 0);
  return r;
}

TCloudResponseCandles TCloudResponseCandles::Parse(std::string_view args) {
  const Fields f = SplitCloudGrouped(args);
  TCloudResponseCandles r;
  r.SymbolID1 = CloudIntDef(F(f, 2), 0);
  r.SymbolID2 = CloudIntDef(F(f, 3), 0);
  r.IntervalCode = CloudIntDef(F(f, 4), 0);
  // Candles follow the two symbols and the interval. An empty field is skipped, as it would
  // otherwise add a candle of zeros; a non-empty item that is too short still adds one.
  for (std::size_t i = 5; i < f.size(); ++i)
    if (!f[i].empty()) r.Candles.push_back(TCloudCandle::Parse(CloudItem(f[i])));
  return r;
}

TCloudTrade TCloudTrade::Parse(std::string_view item) {
  const Fields f = SplitCloudPlain(item);
  TCloudTrade r;
  // A trade with fewer than four fields comes back with all defaults, Date included, and its
  // caller still puts it into the list.
  if (f.size() < 4) return r;
  r.Direction = CloudIntDef(f[0], 0);
  r.Volume = StrToCloudFloatDef(f[1], 0);
  r.Ratio = StrToCloudFloatDef(f[2], 0);
  r.Date = Unix(CloudInt64Def(f[3], 0));
  return r;
}

TCloudResponseTrades TCloudResponseTrades::Parse(std::string_view args) {
  const Fields f = SplitCloudGrouped(args);
  TCloudResponseTrades r;
  r.SymbolID1 = CloudIntDef(F(f, 2), 0);
  r.SymbolID2 = CloudIntDef(F(f, 3), 0);
  // Trades start one field earlier than candles do, since this reply has no interval code.
  for (std::size_t i = 4; i < f.size(); ++i)
    r.Trades.push_back(TCloudTrade::Parse(CloudItem(f[i])));
  return r;
}

}  // namespace norvex
