// Unsigned big numbers of 32-bit words, least significant first.
//
// The word layout (Used, Alloc, words) is also a stored format: key blobs keep it word for word.
// After every arithmetic operation a number is normalised (Used is 0 or the top word is not
// zero); only the raw size setters and the byte loaders leave leading zero words. The size of a
// number in bits is Used * 32, the width of its significant words.
//
// A HugeWord owns its storage; copies go through HugeWordAssign only. Storage is always
// overwritten with zeros before it is released (destruction, growth, finalisation), so key
// material never lingers in freed memory.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "lib/ConvertError.h"
#include "lib/Types.h"

namespace norvex {

struct HugeWord {
  int32_t Used = 0;
  int32_t Alloc = 0;
  uint32_t* Data = nullptr;

  HugeWord() noexcept = default;
  HugeWord(const HugeWord&) = delete;
  HugeWord& operator=(const HugeWord&) = delete;
  HugeWord(HugeWord&& other) noexcept;
  HugeWord& operator=(HugeWord&& other) noexcept;
  ~HugeWord();

  std::span<const uint32_t> Words() const noexcept { return {Data, static_cast<size_t>(Used)}; }
};

// Raised for a zero divisor ("Division by zero").
class EHugeDivByZero : public Exception {
 public:
  EHugeDivByZero() : Exception("Division by zero") {}
};
// Raised for a violated precondition: a programming error, not bad input.
class EHugeAssertion : public Exception {
 public:
  explicit EHugeAssertion(const char* what)
      : Exception(std::string("Assertion failure: ") + what) {}
};

enum class TPrimality { pPotentialPrime, pNotPrime, pPrime };

// Storage.
void HugeWordInit(HugeWord& a) noexcept;
void HugeWordFinalise(HugeWord& a) noexcept;
void HugeWordSecureFinalise(HugeWord& a) noexcept;
// Sets Used to n words; new words between the old and the new Used are zero.
void HugeWordSetSize(HugeWord& a, int32_t n);
// Sets Used to n words; new words are left as they are (the caller overwrites them).
void HugeWordSetSizeNoZero(HugeWord& a, int32_t n);
void HugeWordNormalise(HugeWord& a) noexcept;

// Assignment.
void HugeWordAssignZero(HugeWord& a) noexcept;
void HugeWordAssignOne(HugeWord& a);
void HugeWordAssignWord32(HugeWord& a, uint32_t b);
void HugeWordAssignInt64(HugeWord& a, uint64_t b);
void HugeWordAssign(HugeWord& a, const HugeWord& b);

// Tests and element access.
bool HugeWordIsZero(const HugeWord& a) noexcept;
bool HugeWordIsOne(const HugeWord& a) noexcept;
bool HugeWordIsOdd(const HugeWord& a) noexcept;
bool HugeWordIsEven(const HugeWord& a) noexcept;
int32_t HugeWordGetSizeInBits(const HugeWord& a) noexcept;
uint32_t HugeWordGetElement(const HugeWord& a, int32_t i);
void HugeWordSetElement(HugeWord& a, int32_t i, uint32_t w);

// Comparison: first by Used, then word by word from the top. Result -1, 0 or 1.
int HugeWordCompare(const HugeWord& a, const HugeWord& b) noexcept;
int HugeWordCompareWord32(const HugeWord& a, uint32_t b) noexcept;
// A negative b is smaller than every number.
int HugeWordCompareInt64(const HugeWord& a, int64_t b) noexcept;
bool HugeWordEquals(const HugeWord& a, const HugeWord& b) noexcept;

// Bits.
bool HugeWordIsBitSet(const HugeWord& a, int32_t n) noexcept;
void HugeWordSetBit(HugeWord& a, int32_t n);
void HugeWordSetBit0(HugeWord& a);
int32_t HugeWordSetBitScanReverse(const HugeWord& a) noexcept;
void HugeWordShl(HugeWord& a, int32_t n);
void HugeWordShr(HugeWord& a, int32_t n);
void HugeWordShl1(HugeWord& a);
void HugeWordShr1(HugeWord& a);

// Arithmetic. Results go to the first argument unless an output is named.
void HugeWordAdd(HugeWord& a, const HugeWord& b);
void HugeWordAddWord32(HugeWord& a, uint32_t w);
// a := |a - b|; returns 1 when a was larger, 0 when equal, -1 when b was larger.
int HugeWordSubtract(HugeWord& a, const HugeWord& b);
int HugeWordSubtractWord32(HugeWord& a, uint32_t w);
void HugeWordDec(HugeWord& a);
void HugeWordMultiplyWord32(HugeWord& a, uint32_t w);
// res may be a or b.
void HugeWordMultiply(HugeWord& res, const HugeWord& a, const HugeWord& b);
void HugeWordSqr(HugeWord& res, const HugeWord& a);
// quot and rem may coincide with a or b (not with each other). Raises EHugeDivByZero.
void HugeWordDivide(const HugeWord& a, const HugeWord& b, HugeWord& quot, HugeWord& rem);
void HugeWordMod(const HugeWord& a, const HugeWord& b, HugeWord& rem);
// a := a div w; returns a mod w. Raises EHugeDivByZero.
uint32_t HugeWordDivideWord32(HugeWord& a, uint32_t w);
uint32_t HugeWordModWord32(const HugeWord& a, uint32_t w);
void HugeWordGCD(const HugeWord& a, const HugeWord& b, HugeWord& res);
void HugeWordPower(HugeWord& a, uint32_t n);
// res := a^e mod m (1 when e is zero). Montgomery with a sliding window for an odd m.
void HugeWordPowerAndMod(HugeWord& res, const HugeWord& a, const HugeWord& e, const HugeWord& m);
// When gcd(a, n) = 1: res := the inverse of a modulo n in 0 .. n-1 and true; otherwise false
// and res untouched.
bool HugeWordModInv(const HugeWord& a, const HugeWord& n, HugeWord& res);
void HugeWordISqrt(HugeWord& a);

// a := n words from the secure random source, then normalised.
void HugeWordRandom(HugeWord& a, int32_t n);
TPrimality HugeWordIsPrime(const HugeWord& a);

// Text forms (readers raise EConvertError "Convert error"): decimal, and 8 upper-case hexadecimal
// digits per word, top word first.
std::string HugeWordToDecimal(const HugeWord& a);
void HugeWordFromDecimal(HugeWord& a, const std::string& text);
std::string HugeWordToHex(const HugeWord& a);
void HugeWordFromHex(HugeWord& a, const std::string& text);

// Big-endian bytes: the loader keeps every word of the input (ceil(size / 4) words, leading
// zero words included); the writer fills the whole output, with leading zero bytes, and
// returns false when the number does not fit.
void HugeWordFromBigEndian(HugeWord& a, std::span<const uint8_t> bytes);
bool HugeWordToBigEndian(const HugeWord& a, std::span<uint8_t> out) noexcept;

}  // namespace norvex
