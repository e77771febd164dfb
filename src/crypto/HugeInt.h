// Signed big numbers: a sign (-1, 0, +1) and a HugeWord magnitude; zero exactly when the sign
// is 0. They carry the extended Euclidean algorithm; THugeInt offers the same as methods.
//
// Division works on magnitudes: the quotient is |a| div |b|, negative when exactly one operand
// is, and the remainder is |a| mod |b|, never negative.
#pragma once

#include <cstdint>
#include <string>

#include "crypto/HugeWord.h"

namespace norvex {

// The integer square root of a negative number ("Invalid operation").
class EHugeInvalidOp : public Exception {
 public:
  EHugeInvalidOp() : Exception("Invalid operation") {}
};

struct HugeInt {
  int8_t Sign = 0;
  HugeWord Value;
};

void HugeIntAssignZero(HugeInt& a) noexcept;
void HugeIntAssignOne(HugeInt& a);
void HugeIntAssignMinusOne(HugeInt& a);
void HugeIntAssignInt32(HugeInt& a, int32_t b);
void HugeIntAssignInt64(HugeInt& a, int64_t b);             // INT64_MIN included
void HugeIntAssignHugeWord(HugeInt& a, const HugeWord& b);  // as a positive number
void HugeIntAssign(HugeInt& a, const HugeInt& b);

bool HugeIntIsZero(const HugeInt& a) noexcept;
bool HugeIntIsNegative(const HugeInt& a) noexcept;
bool HugeIntIsPositive(const HugeInt& a) noexcept;
bool HugeIntIsOne(const HugeInt& a) noexcept;
bool HugeIntIsMinusOne(const HugeInt& a) noexcept;
bool HugeIntIsOdd(const HugeInt& a) noexcept;
bool HugeIntIsEven(const HugeInt& a) noexcept;
int HugeIntSign(const HugeInt& a) noexcept;
void HugeIntNegate(HugeInt& a) noexcept;
void HugeIntAbs(HugeInt& a) noexcept;

uint32_t HugeIntToWord32(const HugeInt& a) noexcept;  // lowest word of the magnitude
int32_t HugeIntToInt32(const HugeInt& a) noexcept;    // lowest word with the sign applied
// Raises Exception("Integer overflow") outside the signed 64-bit range.
int64_t HugeIntToInt64(const HugeInt& a);

int HugeIntCompareWord32(const HugeInt& a, uint32_t b) noexcept;
int HugeIntCompareInt64(const HugeInt& a, int64_t b);
int HugeIntCompare(const HugeInt& a, const HugeInt& b) noexcept;
bool HugeIntEquals(const HugeInt& a, const HugeInt& b) noexcept;

void HugeIntAddInt64(HugeInt& a, int64_t b);
void HugeIntAdd(HugeInt& a, const HugeInt& b);
void HugeIntSubtractInt64(HugeInt& a, int64_t b);
void HugeIntSubtract(HugeInt& a, const HugeInt& b);
void HugeIntInc(HugeInt& a);
void HugeIntDec(HugeInt& a);
void HugeIntMultiplyInt64(HugeInt& a, int64_t b);
// res may be a or b.
void HugeIntMultiply(HugeInt& res, const HugeInt& a, const HugeInt& b);
void HugeIntSqr(HugeInt& a);
// a := a div b; returns the remainder. Raises EHugeDivByZero.
int64_t HugeIntDivideInt64(HugeInt& a, int64_t b);
// quot and rem may coincide with a or b (not with each other). Raises EHugeDivByZero.
void HugeIntDivide(const HugeInt& a, const HugeInt& b, HugeInt& quot, HugeInt& rem);
void HugeIntPower(HugeInt& a, uint32_t n);
void HugeIntISqrt(HugeInt& a);  // raises EHugeInvalidOp for a negative a

std::string HugeIntToDecimal(const HugeInt& a);
void HugeIntFromDecimal(HugeInt& a, const std::string& text);
std::string HugeIntToHex(const HugeInt& a);
void HugeIntFromHex(HugeInt& a, const std::string& text);
// A random magnitude of `words` words and a random sign (0 for a zero magnitude).
void HugeIntRandom(HugeInt& a, int32_t words);

// g := gcd(a, b), and x, y with a*x + b*y = g.
void HugeWordExtendedEuclid(const HugeWord& a, const HugeWord& b, HugeWord& g, HugeInt& x,
                            HugeInt& y);

// The signed arithmetic as methods on one held value.
class THugeInt {
 public:
  THugeInt() = default;
  explicit THugeInt(int64_t value) { HugeIntAssignInt64(FValue, value); }
  THugeInt(const THugeInt& other) { HugeIntAssign(FValue, other.FValue); }
  THugeInt& operator=(const THugeInt& other) {
    HugeIntAssign(FValue, other.FValue);
    return *this;
  }

  void AssignZero() noexcept { HugeIntAssignZero(FValue); }
  void AssignOne() { HugeIntAssignOne(FValue); }
  void AssignMinusOne() { HugeIntAssignMinusOne(FValue); }
  void Assign(int64_t value) { HugeIntAssignInt64(FValue, value); }
  void Assign(const THugeInt& value) { HugeIntAssign(FValue, value.FValue); }

  bool IsZero() const noexcept { return HugeIntIsZero(FValue); }
  bool IsNegative() const noexcept { return HugeIntIsNegative(FValue); }
  bool IsPositive() const noexcept { return HugeIntIsPositive(FValue); }
  bool IsOne() const noexcept { return HugeIntIsOne(FValue); }
  bool IsMinusOne() const noexcept { return HugeIntIsMinusOne(FValue); }
  bool IsOdd() const noexcept { return HugeIntIsOdd(FValue); }
  bool IsEven() const noexcept { return HugeIntIsEven(FValue); }
  int Sign() const noexcept { return HugeIntSign(FValue); }
  void Negate() noexcept { HugeIntNegate(FValue); }
  void Abs() noexcept { HugeIntAbs(FValue); }
  uint32_t ToWord32() const noexcept { return HugeIntToWord32(FValue); }
  int32_t ToInt32() const noexcept { return HugeIntToInt32(FValue); }
  int64_t ToInt64() const { return HugeIntToInt64(FValue); }

  bool EqualTo(uint32_t value) const noexcept { return HugeIntCompareWord32(FValue, value) == 0; }
  bool EqualTo(int32_t value) const { return HugeIntCompareInt64(FValue, value) == 0; }
  bool EqualTo(int64_t value) const { return HugeIntCompareInt64(FValue, value) == 0; }
  bool EqualTo(const THugeInt& value) const noexcept { return HugeIntEquals(FValue, value.FValue); }
  int Compare(uint32_t value) const noexcept { return HugeIntCompareWord32(FValue, value); }
  int Compare(int32_t value) const { return HugeIntCompareInt64(FValue, value); }
  int Compare(int64_t value) const { return HugeIntCompareInt64(FValue, value); }
  int Compare(const THugeInt& value) const noexcept { return HugeIntCompare(FValue, value.FValue); }

  void Add(int64_t value) { HugeIntAddInt64(FValue, value); }
  void Add(const THugeInt& value) { HugeIntAdd(FValue, value.FValue); }
  void Inc() { HugeIntInc(FValue); }
  void Subtract(int64_t value) { HugeIntSubtractInt64(FValue, value); }
  void Subtract(const THugeInt& value) { HugeIntSubtract(FValue, value.FValue); }
  void Dec() { HugeIntDec(FValue); }
  void Multiply(int64_t value) { HugeIntMultiplyInt64(FValue, value); }
  void Multiply(const THugeInt& value) { HugeIntMultiply(FValue, FValue, value.FValue); }
  void Sqr() { HugeIntSqr(FValue); }
  // Divides in place; returns or fills the remainder.
  int64_t Divide(int64_t value) { return HugeIntDivideInt64(FValue, value); }
  void Divide(const THugeInt& value, THugeInt& remainder) {
    HugeIntDivide(FValue, value.FValue, FValue, remainder.FValue);
  }
  void Power(uint32_t n) { HugeIntPower(FValue, n); }
  void ISqrt() { HugeIntISqrt(FValue); }

  std::string ToStr() const { return HugeIntToDecimal(FValue); }
  std::string ToHex() const { return HugeIntToHex(FValue); }
  void AssignStr(const std::string& text) { HugeIntFromDecimal(FValue, text); }
  void AssignHex(const std::string& text) { HugeIntFromHex(FValue, text); }
  void Random(int32_t words) { HugeIntRandom(FValue, words); }

  const HugeInt& Value() const noexcept { return FValue; }

 private:
  HugeInt FValue;
};

}  // namespace norvex
