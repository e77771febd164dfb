// The checks every entry field of the program runs as it is typed: amounts (the token's
// decimals, the balance), recipients (account ID or address, and whether an account has it),
// e-mail, PIN, royalty within the screen's stated limit, whole numbers. A field shows the error
// under it while its text is wrong, and its screen's action stays disabled until every field is
// right (TFieldGuard).
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace norvex::ui {

enum class TFieldKind { Amount, Account, Email, PIN, Royalty, Integer };

// Whether a recipient names an account: No only when the ledger or the light node said so.
enum class TAccountKnown { Yes, No, Unknown };
using TAccountLookup = std::function<TAccountKnown(const std::string&)>;

struct TFieldRules {
  int Decimals = 8;                 // amount and royalty: digits after the point
  std::optional<long double> Most;  // the balance, the stated limit, the largest number
  bool ZeroAllowed = false;         // 0 is a value (a fee, a count)
  TAccountLookup Accounts;          // recipient: asked only by CheckRecipient
};

struct TFieldVerdict {
  bool Ok = false;
  // The error to show under the field; empty for an empty field, which is not yet wrong.
  std::string Error;
  long double Value = 0;  // amount, royalty, whole number
};

// The text's check for its kind; "," counts as the decimal point.
TFieldVerdict CheckField(TFieldKind Kind, const std::string& Text, const TFieldRules& Rules = {});

// A well-formed recipient's account, from Rules.Accounts (Unknown without one).
TAccountKnown CheckRecipient(const std::string& Text, const TFieldRules& Rules);

// The checks' own texts in the text language (not in the shared text table).
enum class TFieldText { AtMostDecimals, DigitsOnly, AtMost, UnknownRecipient };
std::string FieldText(TFieldText Id);
// The text with its "%s" replaced by Value.
std::string FieldText(TFieldText Id, const std::string& Value);

// The program's own lookup (set by the program at start; empty in tests unless they set one).
void SetAccountLookup(TAccountLookup Lookup);
const TAccountLookup& AccountLookup();

}  // namespace norvex::ui
