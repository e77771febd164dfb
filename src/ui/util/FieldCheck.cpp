/*
 * Turns a field's text into a verdict: right, wrong with an error text, or empty, which is not
 * right but carries no error. CheckField picks the checker by kind; amounts, royalties and whole
 * numbers share one number parser, and the first two then swap some of its errors for their own.
 * The account lookup kept here is shared by the whole program, yet the checks don't read it:
 * CheckRecipient asks the one in the rules it is given.
 */
#include "ui/util/FieldCheck.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "text/TextIds.h"
#include "text/TextLanguage.h"
#include "text/TextTable.h"

namespace norvex::ui {
namespace {

// Text table rows the checks show.

constexpr size_t kPinMin = 4;
constexpr size_t kPinMax = 8;
constexpr size_t kAddressMax = 128;
// Digits kept before the point: more than a long double holds exactly is not an amount.
constexpr size_t kMaxWholeDigits = 18;

// The casts matter: isspace is undefined for negative values, which bytes of UTF-8 text can be
// where char is signed. Blank text comes back empty.
std::string Trim(const std::string& Text) {
  size_t from = 0;
  size_t to = Text.size();
  while (from < to && std::isspace(static_cast<unsigned char>(Text[from]))) ++from;
  while (to > from && std::isspace(static_cast<unsigned char>(Text[to - 1]))) --to;
  return Text.substr(from, to - from);
}

// English, Russian, Spanish, Turkish.
constexpr const char* kTexts[][4] = {
    {"At most %s digits after the point", "Не больше %s знаков после запятой",
     "Como máximo %s decimales", "Virgülden sonra en fazla %s basamak"},
    {"Digits only", "Только цифры", "Solo dígitos", "Yalnızca rakam"},
    {"At most %s", "Не больше %s", "Como máximo %s", "En fazla %s"},
    {"No account has the address %s. What you send there cannot be taken back. Send anyway?",
     "Ни один счёт не имеет адреса %s. Отправленное туда нельзя будет вернуть. Всё равно "
     "отправить?",
     "Ninguna cuenta tiene la dirección %s. Lo que envíe allí no se podrá recuperar. ¿Enviar de "
     "todos modos?",
     "%s adresine sahip bir hesap yok. Oraya gönderilen geri alınamaz. Yine de gönderilsin mi?"},
};

std::string Fill(TFieldText Id, const std::string& Value) {
  return FieldText(Id, Value);
}

TFieldVerdict Wrong(std::string Error) {
  TFieldVerdict verdict;
  verdict.Error = std::move(Error);
  return verdict;
}

// to_string writes six digits after the point, so 2.5 arrives as "2.500000" and leaves as "2.5",
// and 10 goes from "10.000000" to "10". Zeros are cut only when there is a point; otherwise 100
// would shrink to 1.
std::string Figure(long double Value) {
  std::string text = std::to_string(static_cast<double>(Value));
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  return text;
}

// A decimal number: optional minus, digits, one point or comma, digits.
TFieldVerdict CheckNumber(const std::string& Text, const TFieldRules& Rules, bool Whole) {
  const std::string text = Trim(Text);
  // The default verdict has Ok false and no error: the field isn't marked wrong, but it still
  // isn't right.
  if (text.empty()) return {};
  bool negative = false;
  size_t at = 0;
  if (text[0] == '-') {
    negative = true;
    at = 1;
  }
  // Digits are gathered apart from the separator, so "1,5" and "1.5" both give whole "1" and
  // fraction "5". A second separator, or one in a whole number, is an error.
  std::string whole;
  std::string fraction;
  bool point = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (std::isdigit(static_cast<unsigned char>(c)))
      (point ? fraction : whole) += c;
    else if ((c == '.' || c == ',') && !point && !Whole)
      point = true;
    else
      return Wrong(FieldText(TFieldText::DigitsOnly));
  }
  // Catches a lone "-" or "."; "5." and ".5" go on, with the missing side read as 0.
  if (whole.empty() && fraction.empty()) return Wrong(FieldText(TFieldText::DigitsOnly));
  // The minus is accepted by the parser just to earn this error instead of the digits-only one;
  // "-0" ends here too.
  if (negative) return Wrong(GetText(Text::WrongAmount));
  const int decimals = Whole ? 0 : Rules.Decimals;
  if (static_cast<int>(fraction.size()) > decimals)
    return Wrong(Fill(TFieldText::AtMostDecimals, std::to_string(decimals)));
  // Leading zeros don't count towards the limit: "000123" has three digits, and all zeros have
  // none.
  const size_t lead = whole.find_first_not_of('0');
  const size_t digits = lead == std::string::npos ? 0 : whole.size() - lead;
  if (digits > kMaxWholeDigits) {
    TFieldVerdict verdict = Wrong(Rules.Most ? Fill(TFieldText::AtMost, Figure(*Rules.Most))
                                             : GetText(Text::WrongAmount));
    // The number is never converted, so infinity stands in for it: it exceeds any finite Most, and
    // CheckField can then report an amount as over the balance.
    verdict.Value = std::numeric_limits<long double>::infinity();
    return verdict;
  }
  const long double value =
      std::stold((whole.empty() ? "0" : whole) + "." + (fraction.empty() ? "0" : fraction));
  if (value == 0 && !Rules.ZeroAllowed) return Wrong(GetText(Text::WrongAmount));
  TFieldVerdict verdict;
  // Set before the limit test because CheckField compares it with Most even when the verdict is
  // wrong.
  verdict.Value = value;
  if (Rules.Most && value > *Rules.Most) {
    verdict.Error = Fill(TFieldText::AtMost, Figure(*Rules.Most));
    return verdict;
  }
  verdict.Ok = true;
  return verdict;
}

// Ten digits at most keep stoll from overflowing; the range test then decides, so "2147483647"
// passes while "2147483648" and "0" fail.
bool IsAccountID(const std::string& Text) {
  if (Text.empty() || Text.size() > 10) return false;
  for (char c : Text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  const long long id = std::stoll(Text);
  return id > 0 && id <= std::numeric_limits<int32_t>::max();
}

TFieldVerdict CheckAccount(const std::string& Text) {
  const std::string text = Trim(Text);
  if (text.empty()) return {};
  bool digits = true;
  for (char c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c)))
      return Wrong(GetText(Text::AddressIsNotAvailable));
    digits = digits && std::isdigit(static_cast<unsigned char>(c));
  }
  // Text of digits alone must be a valid account ID and is not retried as an address; one letter
  // makes it an address of up to 128 characters.
  if (text.size() > kAddressMax || (digits && !IsAccountID(text)))
    return Wrong(GetText(Text::AddressIsNotAvailable));
  TFieldVerdict verdict;
  verdict.Ok = true;
  return verdict;
}

TFieldVerdict CheckEmail(const std::string& Text) {
  const std::string text = Trim(Text);
  if (text.empty()) return {};
  const size_t at = text.find('@');
  const bool ok = at != std::string::npos && at > 0 &&
                  text.find('@', at + 1) == std::string::npos &&
                  text.find(' ') == std::string::npos &&
                  text.find('.', at + 2) != std::string::npos && text.back() != '.';
  if (!ok) return Wrong(GetText(Text::WrongEmail));
  TFieldVerdict verdict;
  verdict.Ok = true;
  return verdict;
}

TFieldVerdict CheckPin(const std::string& Text) {
  // Unlike the other checks this one does not trim, so a blank before or after the digits is an
  // error.
  if (Text.empty()) return {};
  for (char c : Text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return Wrong(GetText(Text::PIN4To8));
  if (Text.size() < kPinMin || Text.size() > kPinMax) return Wrong(GetText(Text::PIN4To8));
  TFieldVerdict verdict;
  verdict.Ok = true;
  return verdict;
}

}  // namespace

std::string FieldText(TFieldText Id) {
  const int32_t language = GetLanguage();
  // Rows follow the order of TFieldText and columns the language numbers, so both must be changed
  // together; a language outside 0 to 3 falls back to English.
  return kTexts[static_cast<int>(Id)][language >= 0 && language < 4 ? language : 0];
}

std::string FieldText(TFieldText Id, const std::string& Value) {
  std::string text = FieldText(Id);
  // Replaces the first "%s" alone, and Value itself is not searched for more.
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, Value);
  return text;
}

namespace {

// A function-local static is built on first use, so setting the lookup does not depend on the
// initialisation order of other globals.
TAccountLookup& Lookup() {
  static TAccountLookup lookup;
  return lookup;
}

}  // namespace

TFieldVerdict CheckField(TFieldKind Kind, const std::string& Text, const TFieldRules& Rules) {
  switch (Kind) {
    case TFieldKind::Amount: {
      TFieldVerdict verdict = CheckNumber(Text, Rules, false);
      // Over the balance is its own error, not the generic limit.
      if (!verdict.Ok && Rules.Most && verdict.Value > *Rules.Most)
        verdict.Error = GetText(Text::InsufficientFunds);
      return verdict;
    }
    case TFieldKind::Royalty: {
      TFieldVerdict verdict = CheckNumber(Text, Rules, false);
      // The parser returns no error code, so the generic error is recognised by its text; the
      // digits, decimals and limit errors stay as they are.
      if (verdict.Error == GetText(Text::WrongAmount)) verdict.Error = GetText(Text::WrongRoyalty);
      return verdict;
    }
    case TFieldKind::Integer:
      return CheckNumber(Text, Rules, true);
    case TFieldKind::Account:
      return CheckAccount(Text);
    case TFieldKind::Email:
      return CheckEmail(Text);
    case TFieldKind::PIN:
      return CheckPin(Text);
  }
  return {};
}

TAccountKnown CheckRecipient(const std::string& Text, const TFieldRules& Rules) {
  // Malformed text never reaches the lookup, and what does is trimmed just as the check trimmed
  // it.
  if (!CheckAccount(Text).Ok || !Rules.Accounts) return TAccountKnown::Unknown;
  return Rules.Accounts(Trim(Text));
}

void SetAccountLookup(TAccountLookup Lookup_) {
  Lookup() = std::move(Lookup_);
}

// The reference is to the shared object itself, so a later SetAccountLookup changes what its
// holder sees.
const TAccountLookup& AccountLookup() {
  return Lookup();
}

}  // namespace norvex::ui
