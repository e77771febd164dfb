/*
 * Reads the JSON answers of a swap service into typed records and prepares two values for its
 * requests. Each reader parses the text, checks the success flag and fills its result only when
 * that flag is true; a refusal comes back as a status with the service's error and message. An
 * answer with missing keys or wrong types raises EConvertError naming the key. The small accessors
 * at the top do all the checking, so the record builders simply list the fields they need.
 */
#include "services/SwapAnswers.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include "lib/ConvertError.h"
#include "lib/JsonText.h"
#include "lib/NumberFormat.h"
#include "lib/UnixTime.h"
#include "services/DEXClient.h"

namespace norvex {

namespace {

using json = nlohmann::json;

// Never returns, which lets Extended end in a call to it without a return statement.
[[noreturn]] void Fail(const std::string& key, const char* what) {
  throw EConvertError("swap answer: \"" + key + "\" " + what);
}

// Returns a reference into the document, as Object and Array do, so the readers keep the parsed
// document in a local variable while they use it.
const json& Key(const json& object, const std::string& key) {
  if (!object.is_object()) Fail(key, "is not in an object");
  const auto found = object.find(key);
  if (found == object.end()) Fail(key, "is missing");
  return *found;
}

const json& Object(const json& object, const std::string& key) {
  const json& value = Key(object, key);
  if (!value.is_object()) Fail(key, "is not an object");
  return value;
}

const json& Array(const json& object, const std::string& key) {
  const json& value = Key(object, key);
  if (!value.is_array()) Fail(key, "is not an array");
  return value;
}

std::string Text(const json& object, const std::string& key) {
  const json& value = Key(object, key);
  // Null counts as an empty text, but a missing key still raises.
  if (value.is_null()) return {};
  if (!value.is_string()) Fail(key, "is not a text");
  return value.get<std::string>();
}

// Amounts come as numbers, some services send them as decimal text.
long double Extended(const json& object, const std::string& key) {
  const json& value = Key(object, key);
  // A JSON number passes through double and keeps about 15 to 17 significant digits; an amount
  // sent as text skips that step.
  if (value.is_number()) return static_cast<long double>(value.get<double>());
  if (value.is_string()) {
    try {
      return ParseFloat(value.get<std::string>());
    } catch (const EConvertError&) {
      // Replaces the parser's own error with one that names the key.
      Fail(key, "is not a number");
    }
  }
  Fail(key, "is not a number");
}

// Accepts whole numbers and decimal text within min and max, both included. A number written with
// a fraction, even 5.0, is refused.
int64_t Integer(const json& object, const std::string& key, int64_t min, int64_t max) {
  const json& value = Key(object, key);
  int64_t number = 0;
  // Must come before the signed test, which is also true for unsigned values; one above the int64
  // maximum would otherwise turn negative in the conversion.
  if (value.is_number_unsigned()) {
    const uint64_t u = value.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) Fail(key, "is too large");
    number = static_cast<int64_t>(u);
  } else if (value.is_number_integer()) {
    number = value.get<int64_t>();
  } else if (value.is_string()) {
    const std::string textValue = value.get<std::string>();
    std::size_t used = 0;
    try {
      number = std::stoll(textValue, &used);
    } catch (const std::exception&) {
      Fail(key, "is not an integer");
    }
    // stoll stops at the first character that does not fit: "12abc" gives 12 with used at 2 of 5
    // characters, and is refused here.
    if (used != textValue.size()) Fail(key, "is not an integer");
  } else {
    Fail(key, "is not an integer");
  }
  if (number < min || number > max) Fail(key, "is out of range");
  return number;
}

json Parse(const std::string& text) {
  json document = TryParsePlainJsonText(text);
  // The parser reports bad text through a discarded value, which has to be checked before the
  // document is used.
  if (document.is_discarded()) throw EConvertError("swap answer is not JSON");
  if (!document.is_object()) throw EConvertError("swap answer is not a JSON object");
  return document;
}

TSwapAnswerStatus Status(const json& document) {
  TSwapAnswerStatus status;
  const json& success = Key(document, "success");
  if (!success.is_boolean()) Fail("success", "is not a Boolean");
  status.Success = success.get<bool>();
  // The error and message keys are required only in a refusal, where either may be null.
  if (!status.Success) {
    status.Error = Text(document, "error");
    status.Message = Text(document, "message");
  }
  return status;
}

// All the keys must be present. Texts may be null, amounts may not.
TJOVSwapGate Gate(const json& object) {
  TJOVSwapGate gate;
  gate.Title = Text(object, "title");
  gate.Currency = Text(object, "currency");
  gate.Rate = Extended(object, "rate");
  gate.MinSum = Extended(object, "min_sum");
  gate.MaxSum = Extended(object, "max_sum");
  gate.Fee = Extended(object, "fee");
  // The range check comes before the narrowing, so 256 raises instead of becoming 0.
  gate.DecDigits = static_cast<uint8_t>(Integer(object, "dec_digits", 0, 255));
  gate.MinFee = Extended(object, "min_fee");
  gate.PercentFee = Extended(object, "percent_fee");
  gate.RateUSD = Extended(object, "usdrate");
  gate.Icon = Text(object, "icon");
  gate.CurrencyType = Text(object, "currency_type");
  return gate;
}

TDateTime LocalTime(int64_t unixSeconds) {
  return DexUTCToLocal(TUnixTime{unixSeconds}.ToDateTime());
}

TJOVSwapTransaction Transaction(const json& object, bool withIcon) {
  TJOVSwapTransaction transaction;
  // The full int64 range is allowed, so this checks only that the ID is an integer.
  transaction.ID = Integer(object, "id", std::numeric_limits<int64_t>::min(),
                           std::numeric_limits<int64_t>::max());
  transaction.Sum = Extended(object, "sum");
  transaction.SumCurrency = Extended(object, "sum_currency");
  transaction.TransactionType = static_cast<uint8_t>(Integer(object, "type", 0, 255));
  transaction.Status = static_cast<uint8_t>(Integer(object, "status", 0, 255));
  transaction.Gate = Gate(Object(object, "gate"));
  // Far beyond any real date, but keeps the conversion to a date-time finite.
  transaction.Created = LocalTime(Integer(object, "created_at", -62135596800, 253402300799));
  // The icon is copied up from the gate for a single transaction; in a page of transactions it
  // stays in the gate alone.
  if (withIcon) transaction.Icon = transaction.Gate.Icon;
  transaction.TransactionAddress = Text(object, "transaction_address");
  const json& data = Object(object, "data");
  transaction.Data.Norvex = Text(data, "norvex");
  transaction.Data.Course = Extended(data, "course");
  // The form address is required for fiat gates only; for other currency types the key is not
  // looked at and may be absent.
  if (transaction.Gate.CurrencyType == "fiat") transaction.Data.FormURL = Text(data, "formURL");
  return transaction;
}

}  // namespace

// Pads to at least six bytes with zeros at the end: "abc" becomes "abc000", and six or more bytes
// stay as they are.
std::string SwapPassword(const std::string& password) {
  std::string padded = password;
  if (padded.size() < 6) padded.append(6 - padded.size(), '0');
  return padded;
}

// The decimal point is fixed, so the text does not follow the local number format.
std::string SwapSum(long double sum) {
  return FloatToStrDigits(sum, 10, '.');
}

TSwapAnswerStatus ReadSwapLogin(const std::string& text, std::string& token) {
  const json document = Parse(text);
  TSwapAnswerStatus status = Status(document);
  // On a refusal or an error the caller's token keeps its old value.
  if (status.Success) token = Text(document, "token");
  return status;
}

TSwapAnswerStatus ReadSwapGates(const std::string& text, TJOVSwapGates& gates) {
  // Cleared before parsing, so no gates of an earlier answer survive a failure. Gates are added
  // one by one: if the third is malformed, the first two are already in the list when the error is
  // raised.
  gates.clear();
  const json document = Parse(text);
  TSwapAnswerStatus status = Status(document);
  if (status.Success)
    for (const json& gate : Array(document, "gates")) gates.push_back(Gate(gate));
  return status;
}

TSwapAnswerStatus ReadSwapTransaction(const std::string& text, TJOVSwapTransaction& transaction) {
  // Reset first, so a refusal or an error leaves an empty record.
  transaction = {};
  const json document = Parse(text);
  TSwapAnswerStatus status = Status(document);
  if (status.Success) transaction = Transaction(Object(document, "transaction"), true);
  return status;
}

TSwapAnswerStatus ReadSwapTransactions(const std::string& text, int32_t page,
                                       TJOVSwapTransactionsData& data) {
  data = {};
  const json document = Parse(text);
  TSwapAnswerStatus status = Status(document);
  if (!status.Success) return status;
  const json& pagination = Object(document, "pagination");
  const int64_t pagesCount = Integer(pagination, "pages_count", std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max());
  const int64_t total = Integer(pagination, "total", std::numeric_limits<int32_t>::min(),
                                std::numeric_limits<int32_t>::max());
  // Rows are read only for a page that exists. Asking for page 3 when pages_count is 2 gives an
  // empty list with the counts filled in, and the transactions key is not required.
  if (pagesCount >= page)
    for (const json& row : Array(document, "transactions"))
      data.JOVSwapTransactions.push_back(Transaction(row, false));
  // The int32 limits given to Integer above keep both casts from losing anything.
  data.PagesCount = static_cast<int32_t>(pagesCount);
  data.Total = static_cast<int32_t>(total);
  return status;
}

}  // namespace norvex
