/*
 * Turns explorer answers into wallet rows whose sign gives the direction: positive for coins
 * received, negative for coins sent, with the other party as the row's address. ReadHistory picks
 * the reader by symbol; each reader walks the answer's list and pulls its fields through small
 * checked accessors. Those raise EHistoryFormatError on a missing or mistyped member, and since no
 * reader catches it, one bad item fails the whole answer instead of leaving a gap in the list. The
 * readers share no state.
 */
#include "services/HistoryReaders.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "app/TransactionCore.h"
#include "lib/Base58.h"
#include "lib/JsonText.h"
#include "lib/Lookup.h"
#include "lib/NumberFormat.h"
#include "storage/CloudProtocol.h"

namespace norvex {

namespace {

// Returns a reference into the answer, so it is valid only while the answer lives. The accessors
// below build on it, which is why a non-object is rejected here, before find is called.
const TJson& Member(const TJson& object, const char* key) {
  if (!object.is_object())
    throw EHistoryFormatError(std::string("no object around \"") + key + "\"");
  const auto found = object.find(key);
  if (found == object.end()) throw EHistoryFormatError(std::string("missing \"") + key + "\"");
  return *found;
}

const TJson& Array(const TJson& object, const char* key) {
  const TJson& value = Member(object, key);
  if (!value.is_array()) throw EHistoryFormatError(std::string("\"") + key + "\" is no array");
  return value;
}

const TJson& First(const TJson& object, const char* key) {
  const TJson& list = Array(object, key);
  if (list.empty()) throw EHistoryFormatError(std::string("\"") + key + "\" is empty");
  return list.front();
}

std::string Text(const TJson& object, const char* key) {
  const TJson& value = Member(object, key);
  if (!value.is_string()) throw EHistoryFormatError(std::string("\"") + key + "\" is no text");
  return value.get<std::string>();
}

// An integer number or integer text that fits in 64 signed bits.
int64_t Int64(const TJson& object, const char* key) {
  // Explorers send numbers both bare and quoted, so both forms are accepted: 1500 and "1500" give
  // the same result.
  const TJson& value = Member(object, key);
  if (value.is_number_integer()) {
    // An unsigned value above the signed maximum would turn negative in the conversion, and a
    // negative amount would read as coins sent.
    if (value.is_number_unsigned() &&
        value.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
      throw EHistoryFormatError(std::string("\"") + key + "\" is out of range");
    return value.get<int64_t>();
  }
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    int64_t result = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars skips no blanks and stops at the first foreign character, so the end check
    // matters: "12a" parses as 12 but leaves end before last and is refused.
    const auto [end, error] = std::from_chars(first, last, result);
    if (!text.empty() && error == std::errc() && end == last) return result;
  }
  throw EHistoryFormatError(std::string("\"") + key + "\" is no 64-bit integer");
}

TDateTime FromSeconds(int64_t seconds) {
  return UnixToLocalDateTime(TUnixTime{seconds});
}

TDateTime FromMilliseconds(int64_t milliseconds) {
  return FromSeconds(milliseconds / 1000);
}

// Hexadecimal addresses: explorers write them in either case.
bool SameHexAddress(std::string_view a, std::string_view b) {
  return SameTextAscii(a, b);
}

TTransaction Row(const std::string& symbol) {
  TTransaction row;
  row.Token = symbol;
  return row;
}

}  // namespace

// Works on the digits as text because a 64-bit integer is too small for 18 decimals: it ends near
// 18.4 whole coins. A minus sign is accepted in text only; a negative JSON integer raises.
long double ScaledIntegerAmount(const TJson& value, int decimals) {
  std::string digits;
  if (value.is_number_unsigned())
    digits = std::to_string(value.get<uint64_t>());
  else if (value.is_string())
    digits = value.get<std::string>();
  else
    throw EHistoryFormatError("amount is no integer text");
  bool negative = false;
  if (!digits.empty() && digits.front() == '-') {
    negative = true;
    digits.erase(0, 1);
  }
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
    throw EHistoryFormatError("amount is no integer text: " + JsonText(value));
  const auto places = static_cast<std::size_t>(decimals);
  // Pads with zeros until one digit stands before the point. For "123" and 6 decimals, four zeros
  // give "0000123", and the point goes in at position 1: "0.000123".
  if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
  digits.insert(digits.size() - places, ".");
  const long double amount = ParseFloat(digits);
  return negative ? -amount : amount;
}

// Only the first entry of "ret" and of "contract" is read for each transaction, and those that did
// not succeed give no row.
TTransactions ReadTrxHistory(const TJson& answer, std::string_view address) {
  const std::string walletHex = TronAddressToHex(address);
  TTransactions rows;
  for (const TJson& item : Array(answer, "data")) {
    const TJson& ret = First(item, "ret");
    if (Text(ret, "contractRet") != "SUCCESS") continue;
    TTransaction row = Row("TRX");
    row.Hash = Text(item, "txID");
    row.Date = FromMilliseconds(Int64(item, "block_timestamp"));
    const TJson& contract = First(Member(item, "raw_data"), "contract");
    const std::string type = Text(contract, "type");
    // A transfer that does not go to the wallet counts as sent. One from the wallet to itself
    // matches on "to_address" and therefore stays positive.
    if (type == "TransferContract") {
      const TJson& value = Member(Member(contract, "parameter"), "value");
      row.Amount = static_cast<long double>(Int64(value, "amount")) / 1000000;
      row.Address = Text(value, "owner_address");
      const std::string to = Text(value, "to_address");
      if (!SameHexAddress(to, walletHex)) {
        row.Amount = -row.Amount;
        row.Address = to;
      }
    } else if (type == "TriggerSmartContract") {
      // A contract call is listed for its cost alone: a fee of 345000 becomes -0.345. Contracts of
      // other types still give a row, with just token, hash and date filled in here.
      row.Amount = -static_cast<long double>(Int64(ret, "fee")) / 1000000;
      row.Address = "FEE";
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

TTransactions ReadTronUsdtHistory(const TJson& answer, std::string_view address) {
  TTransactions rows;
  for (const TJson& item : Array(answer, "data")) {
    TTransaction row = Row("TRON_USDT");
    row.Amount = static_cast<long double>(Int64(item, "value")) / 1000000;
    // Base58 addresses: letter case is part of the address.
    const std::string from = Text(item, "from");
    // The sender decides the direction here, so a transfer from the wallet to itself counts as
    // sent.
    if (from == address) {
      row.Amount = -row.Amount;
      row.Address = Text(item, "to");
    } else {
      row.Address = from;
    }
    row.Date = FromMilliseconds(Int64(item, "block_timestamp"));
    row.Hash = Text(item, "transaction_id");
    rows.push_back(std::move(row));
  }
  return rows;
}

TTransactions ReadBtcHistory(const TJson& answer, const THistoryTexts& texts) {
  // The one party's "addr" from a list of inputs (under "prev_out") or outputs.
  const auto party = [&](const TJson& list, bool input) -> std::string {
    // Only a list of exactly one entry can name a party.
    if (list.size() != 1) return texts.MultipleAddresses;
    const TJson* holder = &list.front();
    if (input) {
      // For an entry that is no object both sides of the next comparison are end(), so it takes
      // the same way out as a missing "prev_out".
      const auto prev = holder->is_object() ? holder->find("prev_out") : holder->end();
      if (prev == holder->end()) return texts.AddressNotAvailable;
      holder = &*prev;
    }
    if (!holder->is_object()) return texts.AddressNotAvailable;
    const auto addr = holder->find("addr");
    if (addr == holder->end() || !addr->is_string()) return texts.AddressNotAvailable;
    return addr->get<std::string>();
  };
  TTransactions rows;
  for (const TJson& item : Array(answer, "txs")) {
    TTransaction row = Row("BTC");
    // The sign of "result" decides which side is looked up: 250000 becomes 0.0025 and shows the
    // input's address, while zero or less shows the output's.
    row.Amount = static_cast<long double>(Int64(item, "result")) / 100000000;
    row.Address =
        row.Amount > 0 ? party(Array(item, "inputs"), true) : party(Array(item, "out"), false);
    row.Date = FromSeconds(Int64(item, "time"));
    row.Hash = Text(item, "hash");
    rows.push_back(std::move(row));
  }
  return rows;
}

TTransactions ReadLtcHistory(const TJson& answer, const THistoryTexts& texts) {
  const TJson& code = Member(answer, "code");
  // Checked before "data" is touched, so a refusal without usable data gives an empty list and not
  // an error.
  if (!(code.is_string() ? code.get<std::string>() == "0" : code == 0)) return {};
  TTransactions rows;
  for (const TJson& item : Array(First(answer, "data"), "transactionLists")) {
    TTransaction row = Row("LTC");
    const TJson& amount = Member(item, "amount");
    // The amount is taken as whole coins, without scaling. An amount that is neither text nor
    // number counts as 0, and such a row shows the "to" party.
    row.Amount = amount.is_string()   ? StrToCloudFloatDef(amount.get<std::string>(), 0)
                 : amount.is_number() ? amount.get<long double>()
                                      : 0;
    const std::string parties = Text(item, row.Amount > 0 ? "from" : "to");
    if (parties.empty())
      row.Address = texts.AddressNotAvailable;
    else if (parties.find(',') != std::string::npos)
      row.Address = texts.MultipleAddresses;
    else
      row.Address = parties;
    row.Date = FromMilliseconds(Int64(item, "transactionTime"));
    row.Hash = Text(item, "txId");
    rows.push_back(std::move(row));
  }
  return rows;
}

TTransactions ReadEtherscanHistory(const TJson& answer, std::string_view address,
                                   const std::string& symbol) {
  int decimals = 0;
  if (symbol == "ETH") {
    const TJson& status = Member(answer, "status");
    // Only ETH looks at the status. For the two tokens an answer whose "result" is no array raises
    // instead of giving an empty list.
    if (!(status.is_string() ? status.get<std::string>() == "1" : status == 1)) return {};
    decimals = 18;
  } else if (symbol == "USDT") {
    decimals = 6;
  } else if (symbol == "wKOB") {
    // With 4 decimals a value of "12345" reads as 1.2345; the same text at 6 decimals would be
    // 0.012345.
    decimals = 4;
  } else {
    throw EHistoryFormatError("no Etherscan token: " + symbol);
  }
  TTransactions rows;
  for (const TJson& item : Array(answer, "result")) {
    TTransaction row = Row(symbol);
    row.Amount = ScaledIntegerAmount(Member(item, "value"), decimals);
    const std::string from = Text(item, "from");
    if (SameHexAddress(from, address)) {
      row.Amount = -row.Amount;
      row.Address = Text(item, "to");
    } else {
      row.Address = from;
    }
    row.Date = FromSeconds(Int64(item, "timeStamp"));
    row.Hash = Text(item, "hash");
    rows.push_back(std::move(row));
  }
  return rows;
}

TTransactions ReadHistory(const std::string& symbol, const TJson& answer, std::string_view address,
                          const THistoryTexts& texts) {
  if (symbol == "TRX") return ReadTrxHistory(answer, address);
  if (symbol == "TRON_USDT") return ReadTronUsdtHistory(answer, address);
  if (symbol == "BTC") return ReadBtcHistory(answer, texts);
  if (symbol == "LTC") return ReadLtcHistory(answer, texts);
  // Takes the three Etherscan symbols and the unknown ones alike; the reader itself raises for the
  // latter.
  return ReadEtherscanHistory(answer, address, symbol);
}

}  // namespace norvex
