/*
 * Converts between the cloud service's text forms and the program's values: numbers, dates, coin
 * codes, split fields and error texts. The integer parsers, defaulting and raising alike, rest on
 * one strict reader, and the coin port and error lookups share one search over parallel lists,
 * where position ties a key to its answer. The tables are constant and the conversions keep
 * nothing between calls, so they need no order of calls.
 */
#include "storage/CloudProtocol.h"

#include <charconv>
#include <cmath>

#include "lib/ConvertError.h"
#include "lib/Log.h"
#include "lib/NumberFormat.h"
#include "lib/UnixTime.h"

namespace norvex {

namespace {

// Paired by position with kPortCodes: an entry added to one list needs its partner at the same
// index in the other, or later coins get the wrong code.
const std::vector<std::string> kPortSymbols = {"BTC",  "LTC", "ETH",      "USDT",
                                               "wKOB", "TRX", "TRON_USDT"};
const std::vector<std::string> kPortCodes = {"18332", "19332", "5555",     "USDT",
                                             "wKOB",  "TRX",   "TRON_USDT"};
// Only the three coin ports name their coin on the way back.
const std::vector<std::string> kBackPorts = {"18332", "19332", "5555"};
const std::vector<std::string> kBackSymbols = {"BTC", "LTC", "ETH"};
// The position plus one is the coin's ID, BTC 1 to PWZ 5, so a new coin belongs at the end;
// inserting earlier would renumber those after it.
const std::vector<std::string> kIDSymbols = {"BTC", "LTC", "ETH", "HVN", "PWZ"};

// Succeeds only if the whole text is one integer that fits T: "12x", " 12" and an overflowing
// number all fail.
template <typename T>
bool ReadInt(std::string_view text, T& value) {
  // Must come before the look at the first character, which empty text does not have.
  if (text.empty()) return false;
  const char* first = text.data();
  const char* last = first + text.size();
  if (*first == '+') ++first;  // Delphi-style readers take a leading plus
  const auto [end, error] = std::from_chars(first, last, value);
  return error == std::errc() && end == last;
}

}  // namespace

std::string FloatToCloudWireStr(uint8_t digits, long double value) {
  return FloatToStrDigits(value, digits, '.');
}

std::string FloatToCloudStr(uint8_t digits, long double value) {
  return FloatToStrDigitsLocal(value, digits);
}

long double StrToCloudFloat(std::string_view text) {
  return ParseFloat(text);
}

long double StrToCloudFloatDef(std::string_view text, long double defaultValue) {
  return ParseFloatDef(text, defaultValue);
}

int32_t CloudIntDef(std::string_view text, int32_t defaultValue) {
  int32_t value = 0;
  // For "12x" the reader has already stored 12 in value, so its result decides, not value.
  return ReadInt(text, value) ? value : defaultValue;
}

int64_t CloudInt64Def(std::string_view text, int64_t defaultValue) {
  int64_t value = 0;
  return ReadInt(text, value) ? value : defaultValue;
}

int32_t CloudInt(std::string_view text) {
  int32_t value = 0;
  if (!ReadInt(text, value))
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
  return value;
}

int64_t CloudInt64(std::string_view text) {
  int64_t value = 0;
  if (!ReadInt(text, value))
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
  return value;
}

bool IsCloudInt64(std::string_view text) {
  int64_t value = 0;
  return ReadInt(text, value);
}

double CloudUnixToDateTime(int64_t seconds) {
  return TUnixTime{seconds}.ToDateTime();
}

int64_t CloudDateTimeToUnix(double dateTime) {
  return TUnixTime::FromDateTime(dateTime).Data;
}

// Exact, case-sensitive match; the first of equal items wins and -1 means none.
int CloudIndexOf(std::string_view value, const std::vector<std::string>& items) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] == value) return static_cast<int>(i);
  return -1;
}

std::string CloudMapText(std::string_view value, const std::vector<std::string>& fromItems,
                         const std::vector<std::string>& toItems, std::string_view defaultValue) {
  const int index = CloudIndexOf(value, fromItems);
  // The second test covers a toItems shorter than fromItems: a key without a partner gives the
  // default instead of reading past the end.
  if (index < 0 || static_cast<std::size_t>(index) >= toItems.size())
    return std::string(defaultValue);
  return toItems[static_cast<std::size_t>(index)];
}

std::string SymbolToCloudPort(std::string_view symbol, std::string_view defaultValue) {
  return CloudMapText(symbol, kPortSymbols, kPortCodes, defaultValue);
}

std::string CloudPortToSymbol(std::string_view port, std::string_view defaultValue) {
  return CloudMapText(port, kBackPorts, kBackSymbols, defaultValue);
}

int32_t SymbolToCloudID(std::string_view symbol, int32_t defaultValue) {
  const int index = CloudIndexOf(symbol, kIDSymbols);
  return index < 0 ? defaultValue : index + 1;
}

std::string CloudIDToSymbol(int32_t id, std::string_view defaultValue) {
  // Checked before subtracting one, so 0, negative IDs and 6 give the default and never become an
  // index.
  if (id < 1 || id > static_cast<int32_t>(kIDSymbols.size())) return std::string(defaultValue);
  return kIDSymbols[static_cast<std::size_t>(id - 1)];
}

// Each separator character counts, even consecutive ones: for "a b c d" with a blank and count 2
// the result is "c d". A count of zero or less returns the whole text.
std::string TextAfterFields(std::string_view text, std::string_view separators, int count) {
  if (count <= 0) return std::string(text);
  int seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (separators.find(text[i]) != std::string_view::npos && ++seen == count)
      return std::string(text.substr(i + 1));
  return {};
}

std::string JoinInt64(const std::vector<int64_t>& values, std::string_view separator) {
  std::string result;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) result += separator;
    result += std::to_string(values[i]);
  }
  return result;
}

std::string IntToStrOrDefault(int64_t value, std::string_view text) {
  return value == 0 ? std::string(text) : std::to_string(value);
}

std::string IfThenText(bool condition, std::string_view text) {
  return condition ? std::string(text) : std::string();
}

// Always returns at least one field: empty args give one empty field, and a trailing blank adds an
// empty last one. "a  b" with two blanks gives "a", "" and "b".
std::vector<std::string> SplitCloudPlain(std::string_view args) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t blank = args.find(' ', start);
    if (blank == std::string_view::npos) {
      fields.emplace_back(args.substr(start));
      return fields;
    }
    fields.emplace_back(args.substr(start, blank - start));
    start = blank + 1;
  }
}

// Splits at blanks only while depth is zero, so "1 <a b> 2" gives "1", "<a b>" and "2", and nested
// brackets stay in their outer field. A closing bracket with none open is plain text; an unclosed
// one draws the rest into its field. The two characters must differ, since the opening test comes
// first and depth would never fall.
std::vector<std::string> SplitCloudGrouped(std::string_view args, char open, char close) {
  std::vector<std::string> fields;
  std::string current;
  int depth = 0;
  for (const char c : args) {
    if (c == open) {
      ++depth;
    } else if (c == close && depth > 0) {
      --depth;
    } else if (c == ' ' && depth == 0) {
      fields.push_back(std::move(current));
      // A moved-from string has no guaranteed content, so it is emptied before the next field is
      // collected.
      current.clear();
      continue;
    }
    current += c;
  }
  fields.push_back(std::move(current));
  return fields;
}

// Returns a reference, so the static empty string must outlive the call, and a result taken from
// fields is valid only while that vector is alive and unchanged.
const std::string& CloudField(const std::vector<std::string>& fields, std::size_t index) {
  static const std::string kEmpty;
  return index < fields.size() ? fields[index] : kEmpty;
}

// Strips whole runs of either bracket from both ends, not one matching pair: "<<a b>>" gives "a
// b", and "<>" gives empty text. Brackets further inside stay.
std::string CloudItem(std::string_view field) {
  std::size_t first = 0;
  std::size_t last = field.size();
  while (first < last && (field[first] == '<' || field[first] == '>')) ++first;
  while (last > first && (field[last - 1] == '<' || field[last - 1] == '>')) --last;
  return std::string(field.substr(first, last - first));
}

// The code is compared as text with kCodes and answered from the same position in kTexts: "782" is
// the tenth entry of both and gives "insufficient funds". Add or remove codes in both lists
// together.
std::string CloudErrorText(std::string_view code) {
  static const std::vector<std::string> kCodes = {
      "0",    "11",   "20",   "23",   "93",   "211",  "444",  "780",  "781",  "782",  "783",
      "784",  "816",  "829",  "1001", "1002", "1003", "1006", "1007", "1008", "1107", "1108",
      "1109", "1111", "1112", "1113", "1200", "1209", "1210", "1404", "2000", "9000"};
  static const std::vector<std::string> kTexts = {"unknown response",
                                                  "wrong amount",
                                                  "not authorized",
                                                  "invalid email",
                                                  "wrong password",
                                                  "invalid refer",
                                                  "account not have address",
                                                  "address not found",
                                                  "incorrect response from server",
                                                  "insufficient funds",
                                                  "no unspent transactions",
                                                  "system insufficient funds",
                                                  "account not found",
                                                  "duplicate email",
                                                  "wrong pay coin",
                                                  "wrong buy coin",
                                                  "wrong pay amount",
                                                  "owner offline",
                                                  "wrong destination",
                                                  "wrong ratio",
                                                  "wrong status",
                                                  "wrong direction",
                                                  "wrong coin",
                                                  "wrong amount",
                                                  "wrong ratio",
                                                  "wrong date",
                                                  "account offline",
                                                  "unknown offer",
                                                  "offer killed",
                                                  "forbidden value",
                                                  "amount exceeded",
                                                  "cannot put more than one offer of each type"};
  return CloudMapText(code, kCodes, kTexts, "");
}

// A blank would begin another field and a CR or LF would end the request early. Empty text passes,
// so a caller that needs a value must test for that itself.
void RequireCloudWord(std::string_view text, std::string_view field) {
  if (text.find_first_of(" \r\n") != std::string_view::npos)
    throw ERequireException(std::string(field) + " may not contain blanks or line breaks");
}

std::string MaskCloudSecret(std::string text, std::string_view secret) {
  // Empty text is found at every position, so without this exit the loop would insert masks
  // forever.
  if (secret.empty()) return text;
  // The search resumes 6 characters on, the length of the mask, so a secret such as "*" is not
  // found again inside its own mask. Change both together.
  for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 6))
    text.replace(at, secret.size(), "******");
  return text;
}

// Since this is noexcept, an exception leaving Log would end the program rather than reach the
// caller.
void CloudLog(std::string_view text) noexcept {
  Log("cloud", text);
}

}  // namespace norvex
