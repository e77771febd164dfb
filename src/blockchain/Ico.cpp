/*
 * Turns token amounts into numbers and text, works out percentage shares, and finds tokens by
 * symbol. Amounts are integers scaled by the token's decimals, and both percentage methods share
 * one helper that truncates and saturates. Symbol lookups reduce the query and the stored symbol
 * to the same key form before the chain's value indexes compare them, so a change to one side of a
 * key must be made to the other.
 */
#include "blockchain/Ico.h"

#include <algorithm>

#include "lib/FloatDecimal.h"
#include "lib/Unicode.h"

namespace norvex {

namespace {

// Trunc(Amount x Rate / 100) in extended precision. A quotient past the amount range (a rate
// above 100 %) saturates; the stored values never get there.
TAmount PercentOf(TAmount Amount, float Rate) {
  const long double share =
      static_cast<long double>(Amount) * static_cast<long double>(Rate) / 100.0L;
  if (!(share > 0.0L)) return 0;  // NaN and negative rates too
  // The bound is 2^64, the first value that does not fit. Converting it or anything larger to an
  // unsigned 64-bit integer would be undefined, so it is caught before the cast.
  if (share >= 18446744073709551616.0L) return kAmountMaxValue;
  return static_cast<TAmount>(share);  // truncates toward zero
}

char16_t LookAlike(char16_t c) {
  switch (c) {
    case u'1':
      return u'I';
    case u'0':
      return u'O';
    case u'5':
      return u'S';
    default:
      return c;
  }
}

char16_t AsciiUpper(char16_t c) {
  return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
}

// The comparison form: ASCII letters upper-cased, the look-alike digits replaced when asked.
std::u16string SymbolKey(std::u16string_view symbol, bool lookAlike) {
  std::u16string key(symbol);
  // Digits are replaced before upper-casing, and the replacements are already capitals, so "b0t"
  // becomes "BOT" with lookAlike and "B0T" without. Non-ASCII units pass through unchanged.
  for (char16_t& c : key) c = AsciiUpper(lookAlike ? LookAlike(c) : c);
  return key;
}

}  // namespace

long double TBlockIco::ToAmountFloat(TAmount Amount) const {
  return SafeGet(Amount, Decimals);
}

std::string TBlockIco::ToStringFloat(TAmount Amount, const TFormatSettings& FormatSettings) const {
  return AmountToString(Amount, Decimals, FormatSettings);
}

TAmount TBlockIco::ToAmount(long double Amount) const {
  TAmount result = 0;
  SafeSet(result, Amount, Decimals);
  return result;
}

TAmount TBlockIco::GetHoldAmount() const {
  return PercentOf(TotalSupply, Bounty);
}

std::string TBlockIco::FormatAmount(long double Amount,
                                    const TFormatSettings& FormatSettings) const {
  // 18 significant digits first, then half away from zero at the last fraction digit shown,
  // as mask formatting does.
  const int maxFraction = std::max<int>(Decimals, 2);
  // The digits read as 0.DIGITS x 10^Exponent. For 1234.565 with two decimals they start 1234565
  // with exponent 4, so keep is 6, the seventh digit rounds up, and the text is 1234.57.
  const TFloatDecimal decimal = FloatToDecimal(Amount, 18, 4 * 18 + maxFraction);
  std::string digits = decimal.Digits;
  int exponent = decimal.Exponent;
  const int keep = exponent + maxFraction;
  // A negative keep means the first digit lies beyond the place that decides rounding: 0.0004 at
  // two decimals gives keep -1 and becomes zero. With keep 0, as for 0.005, the first digit still
  // decides and can round up to 0.01.
  if (keep < 0 || digits.empty()) {
    digits.clear();
  } else if (static_cast<size_t>(keep) < digits.size()) {
    const bool up = digits[static_cast<size_t>(keep)] >= '5';
    digits.resize(static_cast<size_t>(keep));
    if (up) {
      size_t i = digits.size();
      while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
      // Every kept digit was 9, or none was kept, so the carry adds a leading digit. 9.996 at two
      // decimals goes from 999 to 1000 and its exponent from 1 to 2, giving 10.00.
      if (i == 0) {
        digits.insert(digits.begin(), '1');
        ++exponent;
      } else {
        ++digits[i - 1];
      }
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
  }

  std::string integerPart, fraction;
  if (digits.empty()) {
    integerPart = "0";
  } else if (exponent > 0) {
    const size_t integerDigits = static_cast<size_t>(exponent);
    integerPart = digits.substr(0, std::min(integerDigits, digits.size()));
    // Trailing zeros were dropped from the digits, so whole-number places are filled again: 12
    // with exponent 5 is 12000.
    integerPart.append(integerDigits - integerPart.size(), '0');
    if (digits.size() > integerDigits) fraction = digits.substr(integerDigits);
  } else {
    integerPart = "0";
    fraction.assign(static_cast<size_t>(-exponent), '0');
    fraction += digits;
  }
  if (fraction.size() < 2) fraction.append(2 - fraction.size(), '0');

  std::string text;
  // A negative value that rounds to zero loses its sign: -0.001 at two decimals is 0.00.
  if (decimal.Negative && !digits.empty()) text = "-";
  text += integerPart;
  text += FormatSettings.DecimalSeparator;
  text += fraction;
  return text;
}

TAmount TBlockIcoFee::InnerFeeAmount(TAmount Amount) const {
  return PercentOf(Amount, InnerFee);
}

long double TBlockIcoDetail::PriceFloat() const {
  return SafeGet(Price, 10);
}

// Works on bytes, which is sound for UTF-8 because the three digits never occur inside a
// multi-byte character. Letter case is left for SymbolKey to fold.
std::string NormalizeSymbol(std::string_view Symbol) {
  std::string result(Symbol);
  for (char& c : result) {
    if (c == '1')
      c = 'I';
    else if (c == '0')
      c = 'O';
    else if (c == '5')
      c = 'S';
  }
  return result;
}

TBoolean TIcoChain::IsValidSymbol(std::string_view Symbol) {
  static constexpr std::string_view kAllowed = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
  // Every byte of a non-ASCII character lies outside the set, as its UTF-16 unit would.
  for (const char c : Symbol)
    if (kAllowed.find(c) == std::string_view::npos)
      return TBoolean::Fail("incorrect symbol " + std::string(Symbol));
  if (Symbol.empty()) return TBoolean::Fail("forbidden symbol ");
  // An exact comparison is enough, since the loop above has already refused lower-case letters.
  if (Symbol == "BTC" || Symbol == "LTC" || Symbol == "ETH")
    return TBoolean::Fail("forbidden symbol " + std::string(Symbol));
  return TBoolean::Ok();
}

TDataBlock<TBlockIco> TIcoChain::GetBySymbol(std::string_view Symbol) {
  // The zero record is the answer when Find matches nothing, which is why the bool overload can
  // test ID against 0.
  TDataBlock<TBlockIco> found = NewBlock();
  FBySymbol.Find(
      *this, SymbolKey(Utf8ToUtf16(Symbol), false),
      [](const TDataBlock<TBlockIco>& block) {
        return SymbolKey(block.Data.Symbol.ToUtf16(), false);
      },
      found);
  return found;
}

bool TIcoChain::GetBySymbol(std::string_view Symbol, TDataBlock<TBlockIco>& Block) {
  Block = GetBySymbol(Symbol);
  return Block.ID != 0;
}

TDataBlock<TBlockIco> TIcoChain::GetLikeBySymbol(std::string_view Symbol) {
  TDataBlock<TBlockIco> found = NewBlock();
  // The query gets its look-alike form from NormalizeSymbol and the stored symbol gets it from
  // SymbolKey. Both must replace the same digits, or "B0T" would stop matching "BOT".
  FByLikeSymbol.Find(
      *this, SymbolKey(Utf8ToUtf16(NormalizeSymbol(Symbol)), false),
      [](const TDataBlock<TBlockIco>& block) {
        return SymbolKey(block.Data.Symbol.ToUtf16(), true);
      },
      found);
  return found;
}

bool TIcoChain::GetLikeBySymbol(std::string_view Symbol, TDataBlock<TBlockIco>& Block) {
  Block = GetLikeBySymbol(Symbol);
  return Block.ID != 0;
}

}  // namespace norvex
