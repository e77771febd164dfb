/*
 * Does signed arithmetic by pairing a sign with the unsigned routines of HugeWord. An operation
 * settles the sign from the operands' signs, lets the magnitude routine do the work, and resets
 * the sign when the result is zero. Comparisons rely on that pairing: they look at the sign first
 * and expect magnitudes without leading zero words. The 64-bit variants of the arithmetic widen
 * their argument to a HugeInt and reuse the general routine. The extended Euclid at the end needs
 * signed numbers because its coefficients turn negative.
 */
#include "crypto/HugeInt.h"

#include <utility>

#include "crypto/RsaRandom.h"

namespace norvex {

namespace {

// Negates in unsigned arithmetic, where wrapping is defined: INT64_MIN gives 2^63, which int64_t
// cannot hold.
uint64_t Magnitude(int64_t v) noexcept {
  return v < 0 ? static_cast<uint64_t>(0) - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

// Gives a zero magnitude the sign 0. It normalises first because HugeWordIsZero looks only at the
// word count.
void FixZero(HugeInt& a) noexcept {
  HugeWordNormalise(a.Value);
  if (HugeWordIsZero(a.Value)) a.Sign = 0;
}

HugeInt FromInt64(int64_t v) {
  HugeInt r;
  HugeIntAssignInt64(r, v);
  return r;
}

}  // namespace

void HugeIntAssignZero(HugeInt& a) noexcept {
  a.Sign = 0;
  HugeWordAssignZero(a.Value);
}

void HugeIntAssignOne(HugeInt& a) {
  a.Sign = 1;
  HugeWordAssignOne(a.Value);
}

void HugeIntAssignMinusOne(HugeInt& a) {
  a.Sign = -1;
  HugeWordAssignOne(a.Value);
}

void HugeIntAssignInt32(HugeInt& a, int32_t b) {
  HugeIntAssignInt64(a, b);
}

void HugeIntAssignInt64(HugeInt& a, int64_t b) {
  HugeWordAssignInt64(a.Value, Magnitude(b));
  a.Sign = static_cast<int8_t>(b < 0 ? -1 : b > 0 ? 1 : 0);
}

void HugeIntAssignHugeWord(HugeInt& a, const HugeWord& b) {
  HugeWordAssign(a.Value, b);
  a.Sign = 1;
  FixZero(a);
}

void HugeIntAssign(HugeInt& a, const HugeInt& b) {
  if (&a == &b) return;
  HugeWordAssign(a.Value, b.Value);
  a.Sign = b.Sign;
}

bool HugeIntIsZero(const HugeInt& a) noexcept {
  return a.Sign == 0;
}
bool HugeIntIsNegative(const HugeInt& a) noexcept {
  return a.Sign < 0;
}
bool HugeIntIsPositive(const HugeInt& a) noexcept {
  return a.Sign > 0;
}
bool HugeIntIsOne(const HugeInt& a) noexcept {
  return a.Sign > 0 && HugeWordIsOne(a.Value);
}
bool HugeIntIsMinusOne(const HugeInt& a) noexcept {
  return a.Sign < 0 && HugeWordIsOne(a.Value);
}
bool HugeIntIsOdd(const HugeInt& a) noexcept {
  return HugeWordIsOdd(a.Value);
}
bool HugeIntIsEven(const HugeInt& a) noexcept {
  return HugeWordIsEven(a.Value);
}
int HugeIntSign(const HugeInt& a) noexcept {
  return a.Sign;
}
void HugeIntNegate(HugeInt& a) noexcept {
  a.Sign = static_cast<int8_t>(-a.Sign);
}
void HugeIntAbs(HugeInt& a) noexcept {
  if (a.Sign < 0) a.Sign = 1;
}

uint32_t HugeIntToWord32(const HugeInt& a) noexcept {
  return a.Value.Used == 0 ? 0 : a.Value.Data[0];
}

int32_t HugeIntToInt32(const HugeInt& a) noexcept {
  const uint32_t w = HugeIntToWord32(a);
  return static_cast<int32_t>(a.Sign < 0 ? 0u - w : w);
}

int64_t HugeIntToInt64(const HugeInt& a) {
  if (a.Sign == 0) return 0;
  if (a.Value.Used > 2) throw Exception("Integer overflow");
  const uint64_t m = a.Value.Used == 1
                         ? a.Value.Data[0]
                         : (static_cast<uint64_t>(a.Value.Data[1]) << 32) | a.Value.Data[0];
  // The negative side reaches one further than the positive: 2^63 overflows with sign +1 but is
  // INT64_MIN with sign -1. That value is returned by name, since 2^63 cannot be held as a
  // positive int64_t and then negated.
  constexpr uint64_t kLimit = uint64_t{1} << 63;
  if (a.Sign > 0) {
    if (m >= kLimit) throw Exception("Integer overflow");
    return static_cast<int64_t>(m);
  }
  if (m > kLimit) throw Exception("Integer overflow");
  return m == kLimit ? INT64_MIN : -static_cast<int64_t>(m);
}

int HugeIntCompare(const HugeInt& a, const HugeInt& b) noexcept {
  if (a.Sign != b.Sign) return a.Sign > b.Sign ? 1 : -1;
  // With equal signs the magnitudes decide, and two negatives reverse the order: for -7 and -3 the
  // magnitudes give 1, so the result is -1.
  const int c = HugeWordCompare(a.Value, b.Value);
  return a.Sign < 0 ? -c : c;
}

int HugeIntCompareWord32(const HugeInt& a, uint32_t b) noexcept {
  if (a.Sign < 0) return -1;
  return HugeWordCompareWord32(a.Value, b);
}

int HugeIntCompareInt64(const HugeInt& a, int64_t b) {
  return HugeIntCompare(a, FromInt64(b));
}

bool HugeIntEquals(const HugeInt& a, const HugeInt& b) noexcept {
  return HugeIntCompare(a, b) == 0;
}

void HugeIntAdd(HugeInt& a, const HugeInt& b) {
  if (b.Sign == 0) return;
  if (a.Sign == 0) return HugeIntAssign(a, b);
  if (a.Sign == b.Sign) {
    HugeWordAdd(a.Value, b.Value);
    return;
  }
  // Opposite signs: the larger magnitude keeps its sign.
  const int c = HugeWordSubtract(a.Value, b.Value);
  // The subtraction has left the absolute difference in a and tells which side was larger. For 3 +
  // (-5) it leaves 2 and returns -1, so a takes b's sign and becomes -2.
  if (c == 0)
    a.Sign = 0;
  else if (c < 0)
    a.Sign = b.Sign;
}

void HugeIntSubtract(HugeInt& a, const HugeInt& b) {
  if (&a == &b) return HugeIntAssignZero(a);
  HugeInt negated;
  HugeIntAssign(negated, b);
  HugeIntNegate(negated);
  HugeIntAdd(a, negated);
}

void HugeIntAddInt64(HugeInt& a, int64_t b) {
  HugeIntAdd(a, FromInt64(b));
}
void HugeIntSubtractInt64(HugeInt& a, int64_t b) {
  HugeInt t = FromInt64(b);
  HugeIntSubtract(a, t);
}
void HugeIntInc(HugeInt& a) {
  HugeIntAddInt64(a, 1);
}
void HugeIntDec(HugeInt& a) {
  HugeIntAddInt64(a, -1);
}

void HugeIntMultiply(HugeInt& res, const HugeInt& a, const HugeInt& b) {
  const auto sign = static_cast<int8_t>(a.Sign * b.Sign);
  HugeWordMultiply(res.Value, a.Value, b.Value);
  res.Sign = sign;
  FixZero(res);
}

void HugeIntMultiplyInt64(HugeInt& a, int64_t b) {
  HugeIntMultiply(a, a, FromInt64(b));
}
void HugeIntSqr(HugeInt& a) {
  HugeIntMultiply(a, a, a);
}

// Dividing -7 by 2 gives quotient -3 and remainder 1, so quot * b + rem does not rebuild a
// negative a unless the remainder is zero.
void HugeIntDivide(const HugeInt& a, const HugeInt& b, HugeInt& quot, HugeInt& rem) {
  const auto sign = static_cast<int8_t>(a.Sign * b.Sign);
  HugeWord q;
  HugeWord r;
  HugeWordDivide(a.Value, b.Value, q, r);
  quot.Value = std::move(q);
  quot.Sign = sign;
  FixZero(quot);
  rem.Value = std::move(r);
  rem.Sign = 1;
  FixZero(rem);
}

int64_t HugeIntDivideInt64(HugeInt& a, int64_t b) {
  HugeInt rem;
  HugeIntDivide(a, FromInt64(b), a, rem);
  // The remainder is below |b|, so at most 2^63 - 1, and this conversion cannot overflow.
  return HugeIntToInt64(rem);
}

void HugeIntPower(HugeInt& a, uint32_t n) {
  HugeWordPower(a.Value, n);
  // An odd power keeps a negative sign: (-2)^3 is -8 but (-2)^2 is 4. The power 0 gives 1 even for
  // a zero a, whose sign must then become 1.
  if (n == 0)
    a.Sign = 1;
  else if (a.Sign < 0 && n % 2 == 0)
    a.Sign = 1;
  FixZero(a);
}

void HugeIntISqrt(HugeInt& a) {
  if (a.Sign < 0) throw EHugeInvalidOp();
  HugeWordISqrt(a.Value);
}

std::string HugeIntToDecimal(const HugeInt& a) {
  return (a.Sign < 0 ? "-" : "") + HugeWordToDecimal(a.Value);
}

std::string HugeIntToHex(const HugeInt& a) {
  return (a.Sign < 0 ? "-" : "") + HugeWordToHex(a.Value);
}

namespace {

// Parses the digits after an optional minus into a local magnitude, so a text the reader rejects
// leaves a untouched. A lone "-" hands on an empty text, which both readers refuse, and "-0" ends
// with sign 0 through FixZero.
template <typename Reader>
void FromSignedText(HugeInt& a, const std::string& text, Reader read) {
  const bool negative = !text.empty() && text[0] == '-';
  HugeWord magnitude;
  read(magnitude, negative ? text.substr(1) : text);
  a.Value = std::move(magnitude);
  a.Sign = negative ? -1 : 1;
  FixZero(a);
}

}  // namespace

void HugeIntFromDecimal(HugeInt& a, const std::string& text) {
  FromSignedText(a, text, HugeWordFromDecimal);
}

void HugeIntFromHex(HugeInt& a, const std::string& text) {
  FromSignedText(a, text, HugeWordFromHex);
}

void HugeIntRandom(HugeInt& a, int32_t words) {
  HugeWordRandom(a.Value, words);
  a.Sign = HugeWordIsZero(a.Value) ? 0 : RandomBoolean() ? 1 : -1;
}

void HugeWordExtendedEuclid(const HugeWord& a, const HugeWord& b, HugeWord& g, HugeInt& x,
                            HugeInt& y) {
  HugeInt dividend;
  HugeInt divisor;
  HugeIntAssignHugeWord(dividend, a);
  HugeIntAssignHugeWord(divisor, b);
  HugeInt px;
  HugeInt cx;
  HugeInt py;
  HugeInt cy;
  // The rounds keep dividend = px * a + py * b and divisor = cx * a + cy * b, starting from (1, 0)
  // and (0, 1). For a = 10 and b = 6 the quotients are 1, 1, 2, and the result is g = 2, x = -1, y
  // = 2, as 10 * -1 + 6 * 2 = 2.
  HugeIntAssignOne(px);
  HugeIntAssignOne(cy);
  HugeInt q;
  HugeInt r;
  HugeInt t;
  while (!HugeIntIsZero(divisor)) {
    HugeIntDivide(dividend, divisor, q, r);
    std::swap(dividend, divisor);
    std::swap(divisor, r);
    // (px, cx) := (cx, px - q * cx), and the same for y.
    HugeIntMultiply(t, q, cx);
    HugeIntSubtract(px, t);
    std::swap(px, cx);
    HugeIntMultiply(t, q, cy);
    HugeIntSubtract(py, t);
    std::swap(py, cy);
  }
  g = std::move(dividend.Value);
  HugeIntAssign(x, px);
  HugeIntAssign(y, py);
}

}  // namespace norvex
