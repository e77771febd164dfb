/*
 * Implements unsigned big-number arithmetic on arrays of 32-bit words, lowest word first; Used
 * counts the words in play, Alloc those owned. Tests and comparisons rest on normalised values,
 * without zero words on top: zero is then Used = 0, and a longer number is larger. Routines such
 * as multiplication and division build results in locals where outputs may overlap inputs. Arrays
 * are wiped when released. Division carries the modulus, GCD, inverse, square root and decimal
 * output, while modular powers and the primality test use a Montgomery context when the modulus is
 * odd and fits one.
 */
#include "crypto/HugeWord.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "crypto/Montgomery.h"
#include "crypto/RsaRandom.h"
#include "crypto/SecureClear.h"

namespace norvex {

namespace {

// Wipes the whole allocation, not just the used words, since a number that shrank leaves old words
// beyond Used.
void ReleaseWords(uint32_t* data, int32_t alloc) noexcept {
  if (data == nullptr) return;
  SecureClear(data, static_cast<std::ptrdiff_t>(alloc) * 4);
  delete[] data;
}

void Check(bool condition, const char* what) {
  if (!condition) [[unlikely]]
    throw EHugeAssertion(what);
}

size_t Size(const HugeWord& a) noexcept {
  return static_cast<size_t>(a.Used);
}

int32_t SignificantWords(const HugeWord& a) noexcept {
  int32_t n = a.Used;
  while (n > 0 && a.Data[n - 1] == 0) --n;
  return n;
}

// Compares the values, whatever leading zero words either holds.
int CompareValues(const HugeWord& a, const HugeWord& b) noexcept {
  const int32_t na = SignificantWords(a);
  const int32_t nb = SignificantWords(b);
  if (na != nb) return na > nb ? 1 : -1;
  for (int32_t i = na - 1; i >= 0; --i)
    if (a.Data[i] != b.Data[i]) return a.Data[i] > b.Data[i] ? 1 : -1;
  return 0;
}

// Knuth's algorithm D on 32-bit digits: q (m - n + 1 words) and r (n words) of u (m words) by
// v (n >= 2 words, top word not zero). Scratch buffers are wiped: operands may be key material.
void DivideWords(const uint32_t* u, size_t m, const uint32_t* v, size_t n, uint32_t* q,
                 uint32_t* r) {
  // Shifting both numbers left until the divisor's top bit is set leaves the quotient unchanged
  // and keeps the digit estimates below close to the true digits.
  const int s = std::countl_zero(v[n - 1]);
  HugeWord scratch;
  // Holds the shifted dividend, one word longer for the bits pushed out on top, followed by the
  // shifted divisor.
  HugeWordSetSize(scratch, static_cast<int32_t>(m + 1 + n));
  uint32_t* un = scratch.Data;
  uint32_t* vn = scratch.Data + m + 1;
  // The case s = 0 stands apart because shifting a 32-bit word by 32 is undefined.
  for (size_t i = n - 1; i > 0; --i) vn[i] = s == 0 ? v[i] : (v[i] << s) | (v[i - 1] >> (32 - s));
  vn[0] = v[0] << s;
  un[m] = s == 0 ? 0 : u[m - 1] >> (32 - s);
  for (size_t i = m - 1; i > 0; --i) un[i] = s == 0 ? u[i] : (u[i] << s) | (u[i - 1] >> (32 - s));
  un[0] = u[0] << s;

  constexpr uint64_t b = uint64_t{1} << 32;
  for (size_t j = m - n + 1; j-- > 0;) {
    const uint64_t num = (static_cast<uint64_t>(un[j + n]) << 32) | un[j + n - 1];
    uint64_t qhat = num / vn[n - 1];
    uint64_t rhat = num % vn[n - 1];
    // The second divisor word corrects the estimate before the long subtraction. Testing qhat >= b
    // first keeps the product within 64 bits. Once rhat reaches 2^32 the condition can no longer
    // hold, and leaving there also keeps rhat << 32 from overflowing.
    while (qhat >= b || qhat * vn[n - 2] > ((rhat << 32) | un[j + n - 2])) {
      --qhat;
      rhat += vn[n - 1];
      if (rhat >= b) break;
    }
    // un[j .. j+n] -= qhat * vn
    uint64_t borrow = 0;
    uint64_t carry = 0;
    for (size_t i = 0; i < n; ++i) {
      const uint64_t p = qhat * vn[i] + carry;
      carry = p >> 32;
      // A result below zero wraps, so bit 32 shows the borrow: 3 - 5 leaves 0xFFFFFFFE in the low
      // half and a set bit above it.
      const uint64_t sub = static_cast<uint64_t>(un[i + j]) - (p & 0xFFFFFFFFu) - borrow;
      un[i + j] = static_cast<uint32_t>(sub);
      borrow = (sub >> 32) & 1u;
    }
    const uint64_t top = static_cast<uint64_t>(un[j + n]) - carry - borrow;
    un[j + n] = static_cast<uint32_t>(top);
    if ((top >> 32) != 0) {
      // qhat was one too large: add the divisor back.
      --qhat;
      uint64_t c = 0;
      for (size_t i = 0; i < n; ++i) {
        const uint64_t t = static_cast<uint64_t>(un[i + j]) + vn[i] + c;
        un[i + j] = static_cast<uint32_t>(t);
        c = t >> 32;
      }
      // The carry out of this word cancels the earlier borrow and is dropped.
      un[j + n] = static_cast<uint32_t>(un[j + n] + c);
    }
    q[j] = static_cast<uint32_t>(qhat);
  }
  // The remainder is still scaled by 2^s, so it is shifted back. Reading un[n] for the last word
  // stays in range because m >= n and un has m + 1 words.
  for (size_t i = 0; i < n; ++i) r[i] = s == 0 ? un[i] : (un[i] >> s) | (un[i + 1] << (32 - s));
}

// Schoolbook multiplication. The target must not be an operand, as it is cleared before they are
// read. The inner sum cannot overflow: (2^32 - 1)^2 plus two values of 2^32 - 1 is exactly 2^64 -
// 1.
void MultiplyInto(HugeWord& res, const HugeWord& a, const HugeWord& b) {
  const size_t na = Size(a);
  const size_t nb = Size(b);
  if (na == 0 || nb == 0) {
    HugeWordAssignZero(res);
    return;
  }
  HugeWordSetSizeNoZero(res, static_cast<int32_t>(na + nb));
  std::fill_n(res.Data, na + nb, 0u);
  for (size_t j = 0; j < nb; ++j) {
    const uint64_t bj = b.Data[j];
    uint64_t carry = 0;
    for (size_t i = 0; i < na; ++i) {
      const uint64_t t = a.Data[i] * bj + res.Data[i + j] + carry;
      res.Data[i + j] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    res.Data[j + na] = static_cast<uint32_t>(carry);
  }
  HugeWordNormalise(res);
}

// Square-and-multiply with a division after every product: for even or very large moduli.
void PowerAndModPlain(HugeWord& res, const HugeWord& a, const HugeWord& e, const HugeWord& m) {
  // The base is reduced once; then each exponent bit, from the top, squares the result, and a set
  // bit also multiplies by x. Exponent 5, binary 101, runs through a, a^2, a^4, a^5, each modulo
  // m.
  HugeWord x;
  HugeWord t;
  HugeWordMod(a, m, x);
  HugeWordAssignOne(res);
  const int32_t top = HugeWordSetBitScanReverse(e);
  for (int32_t i = top; i >= 0; --i) {
    HugeWordSqr(t, res);
    HugeWordMod(t, m, res);
    if (HugeWordIsBitSet(e, i)) {
      HugeWordMultiply(t, res, x);
      HugeWordMod(t, m, res);
    }
  }
}

constexpr uint32_t kSmallPrimes[54] = {
    2,   3,   5,   7,   11,  13,  17,  19,  23,  29,  31,  37,  41,  43,  47,  53,  59,  61,
    67,  71,  73,  79,  83,  89,  97,  101, 103, 107, 109, 113, 127, 131, 137, 139, 149, 151,
    157, 163, 167, 173, 179, 181, 191, 193, 197, 199, 211, 223, 227, 229, 233, 239, 241, 251};

uint32_t ISqrt64(uint64_t v) noexcept {
  uint64_t x = static_cast<uint64_t>(__builtin_sqrt(static_cast<double>(v)));
  while (x * x > v) --x;
  while ((x + 1) * (x + 1) <= v) ++x;
  return static_cast<uint32_t>(x);
}

// The witnesses of MillerRabin with a division after every product, for numbers wider than a
// Montgomery context holds. a - 1 = d * 2^s with d odd; a is far above every witness.
bool MillerRabinPlain(const HugeWord& a, const HugeWord& d, int32_t s, int witnesses) {
  HugeWord minusOne;
  HugeWordAssign(minusOne, a);
  HugeWordDec(minusOne);
  HugeWord w;
  HugeWord x;
  HugeWord t;
  for (int k = 0; k < witnesses; ++k) {
    HugeWordAssignWord32(w, kSmallPrimes[k]);
    HugeWordPowerAndMod(x, w, d, a);
    if (HugeWordIsOne(x) || HugeWordEquals(x, minusOne)) continue;
    bool passed = false;
    for (int32_t i = 1; i < s && !passed; ++i) {
      HugeWordSqr(t, x);
      HugeWordMod(t, a, x);
      // Reaching 1 without first meeting a - 1 exposes a square root of 1 other than 1 and -1,
      // which exists only modulo a composite.
      if (HugeWordIsOne(x)) return false;
      passed = HugeWordEquals(x, minusOne);
    }
    if (!passed) return false;
  }
  return true;
}

// Requires an odd number above 1: a - 1 is then even and not zero, so the halving loop ends with
// an odd d. For 13 it finds 12 = 3 * 2^2, so d = 3 and s = 2.
bool MillerRabin(const HugeWord& a) {
  const int32_t length = HugeWordSetBitScanReverse(a) + 1;
  // The witnesses are the leading entries of kSmallPrimes, so these counts must stay within its 54
  // entries.
  const int witnesses = length >= 1024 ? 4 : length >= 512 ? 8 : length >= 256 ? 17 : 25;

  HugeWord d;
  HugeWordAssign(d, a);
  HugeWordDec(d);
  int32_t s = 0;
  while (HugeWordIsEven(d)) {
    HugeWordShr1(d);
    ++s;
  }

  // A limb takes two 32-bit words, rounded up: 3 words need 2 limbs.
  if (static_cast<size_t>(a.Used + 1) / 2 > TMontgomery::kMaxLimbs)
    return MillerRabinPlain(a, d, s, witnesses);

  const TMontgomery mont(a);
  const size_t n = mont.Limbs();
  // One buffer holds four values of n limbs: the running power, a - 1, the current witness and 1.
  // Comparisons are made in Montgomery form, so nothing has to be converted back.
  TSecureLimbs scratch(4 * n);
  uint64_t* x = scratch.data();
  uint64_t* minusOne = x + n;  // Montgomery form of a - 1
  uint64_t* w = x + 2 * n;
  uint64_t* one = x + 3 * n;
  HugeWord am1;
  HugeWordAssign(am1, a);
  HugeWordDec(am1);
  HugeWordToLimbs(am1, w, n);
  mont.ToMont(minusOne, w);
  std::memcpy(one, mont.One(), n * sizeof(uint64_t));

  auto equals = [n](const uint64_t* p, const uint64_t* q) {
    return std::memcmp(p, q, n * sizeof(uint64_t)) == 0;
  };
  for (int k = 0; k < witnesses; ++k) {
    HugeWord wit;
    HugeWordAssignWord32(wit, kSmallPrimes[k]);
    if (HugeWordCompare(wit, a) >= 0) HugeWordMod(wit, a, wit);
    std::fill_n(w, n, 0);
    HugeWordToLimbs(wit, w, n);
    mont.ToMont(w, w);
    mont.PowerMont(x, w, d.Words());
    // With 13, d = 3 and s = 2, witness 2 gives 2^3 = 8, which is neither; one squaring gives 64
    // mod 13 = 12 = a - 1, so the witness passes.
    if (equals(x, one) || equals(x, minusOne)) continue;
    bool passed = false;
    for (int32_t i = 1; i < s; ++i) {
      mont.Mul(x, x, x);
      if (equals(x, one)) return false;
      if (equals(x, minusOne)) {
        passed = true;
        break;
      }
    }
    if (!passed) return false;
  }
  return true;
}

}  // namespace

// Leaves the source as a valid zero without storage, so its destructor has nothing to release.
HugeWord::HugeWord(HugeWord&& other) noexcept
    : Used(std::exchange(other.Used, 0)),
      Alloc(std::exchange(other.Alloc, 0)),
      Data(std::exchange(other.Data, nullptr)) {}

HugeWord& HugeWord::operator=(HugeWord&& other) noexcept {
  if (this != &other) {
    ReleaseWords(Data, Alloc);
    Used = std::exchange(other.Used, 0);
    Alloc = std::exchange(other.Alloc, 0);
    Data = std::exchange(other.Data, nullptr);
  }
  return *this;
}

HugeWord::~HugeWord() {
  ReleaseWords(Data, Alloc);
}

void HugeWordInit(HugeWord& a) noexcept {
  // A record is never without an owner here, so storage it still holds is released.
  HugeWordSecureFinalise(a);
}

void HugeWordFinalise(HugeWord& a) noexcept {
  // Zeroing costs little next to the risk of leaving a key behind.
  HugeWordSecureFinalise(a);
}

// Leaves a valid zero, so a number can be finalised twice or used again.
void HugeWordSecureFinalise(HugeWord& a) noexcept {
  ReleaseWords(a.Data, a.Alloc);
  a.Used = 0;
  a.Alloc = 0;
  a.Data = nullptr;
}

// Changes the size and keeps the words already there. Words gained within the existing capacity
// may hold remains of a longer, earlier value, so a caller must write them or use HugeWordSetSize.
// Outgrowing an array at least doubles the capacity and replaces the array, which invalidates
// pointers into Data.
void HugeWordSetSizeNoZero(HugeWord& a, int32_t n) {
  Check(n >= 0, "negative size");
  if (n > a.Alloc) {
    const int32_t alloc = a.Alloc == 0 ? n : std::max(2 * a.Alloc, n);
    auto* data = new uint32_t[static_cast<size_t>(alloc)]();
    if (a.Used > 0) std::memcpy(data, a.Data, Size(a) * 4);
    ReleaseWords(a.Data, a.Alloc);
    a.Data = data;
    a.Alloc = alloc;
  }
  a.Used = n;
}

void HugeWordSetSize(HugeWord& a, int32_t n) {
  const int32_t old = a.Used;
  HugeWordSetSizeNoZero(a, n);
  if (n > old) std::fill(a.Data + old, a.Data + n, 0u);
}

void HugeWordNormalise(HugeWord& a) noexcept {
  while (a.Used > 0 && a.Data[a.Used - 1] == 0) --a.Used;
}

void HugeWordAssignZero(HugeWord& a) noexcept {
  a.Used = 0;
}
void HugeWordAssignOne(HugeWord& a) {
  HugeWordAssignWord32(a, 1);
}

void HugeWordAssignWord32(HugeWord& a, uint32_t b) {
  if (b == 0) {
    a.Used = 0;
    return;
  }
  HugeWordSetSizeNoZero(a, 1);
  a.Data[0] = b;
}

void HugeWordAssignInt64(HugeWord& a, uint64_t b) {
  HugeWordSetSizeNoZero(a, 2);
  a.Data[0] = static_cast<uint32_t>(b);
  a.Data[1] = static_cast<uint32_t>(b >> 32);
  HugeWordNormalise(a);
}

void HugeWordAssign(HugeWord& a, const HugeWord& b) {
  if (&a == &b) return;
  // A zero b may have no array, and memcpy must not be given a null pointer even for no bytes.
  if (b.Used == 0) {
    a.Used = 0;
    return;
  }
  HugeWordSetSizeNoZero(a, b.Used);
  std::memcpy(a.Data, b.Data, Size(b) * 4);
}

bool HugeWordIsZero(const HugeWord& a) noexcept {
  return a.Used == 0;
}
bool HugeWordIsOne(const HugeWord& a) noexcept {
  return a.Used == 1 && a.Data[0] == 1;
}
bool HugeWordIsOdd(const HugeWord& a) noexcept {
  return a.Used > 0 && (a.Data[0] & 1u) != 0;
}
bool HugeWordIsEven(const HugeWord& a) noexcept {
  return !HugeWordIsOdd(a);
}
int32_t HugeWordGetSizeInBits(const HugeWord& a) noexcept {
  return a.Used * 32;
}

uint32_t HugeWordGetElement(const HugeWord& a, int32_t i) {
  Check(i >= 0 && i < a.Used, "word index out of range");
  return a.Data[i];
}

void HugeWordSetElement(HugeWord& a, int32_t i, uint32_t w) {
  Check(i >= 0 && i < a.Used, "word index out of range");
  a.Data[i] = w;
}

// Both numbers must be normalised, since the longer one counts as larger without a look at its
// words.
int HugeWordCompare(const HugeWord& a, const HugeWord& b) noexcept {
  if (a.Used != b.Used) return a.Used > b.Used ? 1 : -1;
  if (a.Data == b.Data) return 0;
  for (int32_t i = a.Used - 1; i >= 0; --i)
    if (a.Data[i] != b.Data[i]) return a.Data[i] > b.Data[i] ? 1 : -1;
  return 0;
}

int HugeWordCompareWord32(const HugeWord& a, uint32_t b) noexcept {
  if (a.Used > 1) return 1;
  const uint32_t v = a.Used == 0 ? 0 : a.Data[0];
  return v == b ? 0 : v > b ? 1 : -1;
}

int HugeWordCompareInt64(const HugeWord& a, int64_t b) noexcept {
  if (b < 0 || a.Used > 2) return 1;
  const uint64_t v = a.Used == 0   ? 0
                     : a.Used == 1 ? a.Data[0]
                                   : (static_cast<uint64_t>(a.Data[1]) << 32) | a.Data[0];
  const auto u = static_cast<uint64_t>(b);
  return v == u ? 0 : v > u ? 1 : -1;
}

bool HugeWordEquals(const HugeWord& a, const HugeWord& b) noexcept {
  return HugeWordCompare(a, b) == 0;
}

bool HugeWordIsBitSet(const HugeWord& a, int32_t n) noexcept {
  if (n < 0 || n >= a.Used * 32) return false;
  return ((a.Data[n / 32] >> (n % 32)) & 1u) != 0;
}

void HugeWordSetBit(HugeWord& a, int32_t n) {
  if (n < 0) return;
  // Grows through HugeWordSetSize because the words between the old top and the new bit must be
  // zero.
  if (n / 32 >= a.Used) HugeWordSetSize(a, n / 32 + 1);
  a.Data[n / 32] |= 1u << (n % 32);
}

void HugeWordSetBit0(HugeWord& a) {
  HugeWordSetBit(a, 0);
}

// Gives the index of the highest set bit, or -1 for zero, and skips zero words on top. A top word
// 5 at index 1 has 29 leading zeros and gives 32 + 31 - 29 = 34.
int32_t HugeWordSetBitScanReverse(const HugeWord& a) noexcept {
  for (int32_t i = a.Used - 1; i >= 0; --i)
    if (a.Data[i] != 0) return i * 32 + 31 - std::countl_zero(a.Data[i]);
  return -1;
}

void HugeWordShl(HugeWord& a, int32_t n) {
  if (n < 0) {
    // -INT32_MIN does not exist; a right shift that far clears every number.
    if (n == INT32_MIN) return HugeWordAssignZero(a);
    return HugeWordShr(a, -n);
  }
  if (n == 0 || a.Used == 0) return;
  const int32_t words = n / 32;
  const int bits = n % 32;
  const int32_t old = a.Used;
  HugeWordSetSizeNoZero(a, old + words + 1);
  // Runs downwards because each word is built from lower ones that must still be unshifted. For n
  // = 35, words is 1 and bits is 3, so word i takes word i - 1 shifted up by 3 and the top 3 bits
  // of word i - 2.
  for (int32_t i = old - 1 + words + 1; i >= 0; --i) {
    const int32_t src = i - words;
    const uint32_t hi = src >= 0 && src < old ? a.Data[src] : 0;
    const uint32_t lo = src - 1 >= 0 && src - 1 < old ? a.Data[src - 1] : 0;
    a.Data[i] = bits == 0 ? hi : (hi << bits) | (lo >> (32 - bits));
  }
  HugeWordNormalise(a);
}

void HugeWordShr(HugeWord& a, int32_t n) {
  if (n < 0) {
    if (n == INT32_MIN) {  // -INT32_MIN does not exist: two left shifts
      HugeWordShl(a, INT32_MAX);
      return HugeWordShl(a, 1);
    }
    return HugeWordShl(a, -n);
  }
  if (n == 0) return;
  if (n >= a.Used * 32) {
    a.Used = 0;
    return;
  }
  const int32_t words = n / 32;
  const int bits = n % 32;
  const int32_t count = a.Used - words;
  // Runs upwards, as each word draws on itself or on higher words not yet overwritten.
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t lo = a.Data[i + words];
    const uint32_t hi = i + words + 1 < a.Used ? a.Data[i + words + 1] : 0;
    a.Data[i] = bits == 0 ? lo : (lo >> bits) | (hi << (32 - bits));
  }
  a.Used = count;
  HugeWordNormalise(a);
}

void HugeWordShl1(HugeWord& a) {
  HugeWordShl(a, 1);
}
void HugeWordShr1(HugeWord& a) {
  HugeWordShr(a, 1);
}

void HugeWordAdd(HugeWord& a, const HugeWord& b) {
  const size_t nb = Size(b);
  const size_t n = std::max(Size(a), nb);
  // Adding a number to itself works too: the array is not replaced then, and each word is read
  // before it is overwritten.
  HugeWordSetSize(a, static_cast<int32_t>(n));
  uint64_t carry = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint64_t t = static_cast<uint64_t>(a.Data[i]) + (i < nb ? b.Data[i] : 0) + carry;
    a.Data[i] = static_cast<uint32_t>(t);
    carry = t >> 32;
  }
  if (carry != 0) {
    HugeWordSetSize(a, static_cast<int32_t>(n + 1));
    a.Data[n] = 1;
  }
  HugeWordNormalise(a);
}

void HugeWordAddWord32(HugeWord& a, uint32_t w) {
  HugeWord b;
  HugeWordAssignWord32(b, w);
  HugeWordAdd(a, b);
}

// Leaves the absolute difference in a and returns the sign of a - b: 3 minus 5 leaves 2 and
// returns -1. A caller that needs a plain subtraction must make sure that a is not below b, or
// look at the result.
int HugeWordSubtract(HugeWord& a, const HugeWord& b) {
  HugeWordNormalise(a);
  const int c = CompareValues(a, b);
  if (c == 0) {
    a.Used = 0;
    return 0;
  }
  const size_t n = std::max(Size(a), Size(b));
  const size_t na = Size(a);
  const size_t nb = Size(b);
  HugeWordSetSize(a, static_cast<int32_t>(n));
  uint64_t borrow = 0;
  for (size_t i = 0; i < n; ++i) {
    // x comes from the larger number and y from the smaller, so no borrow is left after the last
    // word.
    const uint64_t x = c > 0 ? a.Data[i] : (i < nb ? b.Data[i] : 0);
    const uint64_t y = c > 0 ? (i < nb ? b.Data[i] : 0) : (i < na ? a.Data[i] : 0);
    const uint64_t t = x - y - borrow;
    a.Data[i] = static_cast<uint32_t>(t);
    borrow = (t >> 32) & 1u;
  }
  HugeWordNormalise(a);
  return c;
}

int HugeWordSubtractWord32(HugeWord& a, uint32_t w) {
  HugeWord b;
  HugeWordAssignWord32(b, w);
  return HugeWordSubtract(a, b);
}

// Expects a positive number: on zero it leaves 1, the magnitude of -1.
void HugeWordDec(HugeWord& a) {
  HugeWordSubtractWord32(a, 1);
}

void HugeWordMultiplyWord32(HugeWord& a, uint32_t w) {
  uint64_t carry = 0;
  for (size_t i = 0; i < Size(a); ++i) {
    const uint64_t t = static_cast<uint64_t>(a.Data[i]) * w + carry;
    a.Data[i] = static_cast<uint32_t>(t);
    carry = t >> 32;
  }
  if (carry != 0) {
    const int32_t n = a.Used;
    HugeWordSetSize(a, n + 1);
    a.Data[n] = static_cast<uint32_t>(carry);
  }
  HugeWordNormalise(a);
}

void HugeWordMultiply(HugeWord& res, const HugeWord& a, const HugeWord& b) {
  if (&res == &a || &res == &b) {
    HugeWord t;
    MultiplyInto(t, a, b);
    res = std::move(t);
    return;
  }
  MultiplyInto(res, a, b);
}

void HugeWordSqr(HugeWord& res, const HugeWord& a) {
  HugeWordMultiply(res, a, a);
}

// Chooses by length: a one-word divisor takes the simple word division, a dividend with fewer
// words is its own remainder, and the rest goes to DivideWords. That routine needs a non-zero top
// divisor word, hence the significant words are counted instead of reading Used.
void HugeWordDivide(const HugeWord& a, const HugeWord& b, HugeWord& quot, HugeWord& rem) {
  Check(&quot != &rem, "quotient and remainder share storage");
  const int32_t nb = SignificantWords(b);
  if (nb == 0) throw EHugeDivByZero();
  const int32_t ma = SignificantWords(a);
  // The results are built apart from the operands, so quot or rem may be the same object as a or
  // b.
  HugeWord q;
  HugeWord r;
  if (nb == 1) {
    HugeWordAssign(q, a);
    HugeWordAssignWord32(r, HugeWordDivideWord32(q, b.Data[0]));
  } else if (ma < nb) {
    HugeWordAssign(r, a);
  } else {
    HugeWordSetSizeNoZero(q, ma - nb + 1);
    HugeWordSetSizeNoZero(r, nb);
    DivideWords(a.Data, static_cast<size_t>(ma), b.Data, static_cast<size_t>(nb), q.Data, r.Data);
  }
  HugeWordNormalise(q);
  HugeWordNormalise(r);
  quot = std::move(q);
  rem = std::move(r);
}

void HugeWordMod(const HugeWord& a, const HugeWord& b, HugeWord& rem) {
  HugeWord q;
  HugeWordDivide(a, b, q, rem);
}

// Long division from the top word down, leaving the quotient in a. As rem stays below w, cur / w
// fits in 32 bits.
uint32_t HugeWordDivideWord32(HugeWord& a, uint32_t w) {
  if (w == 0) throw EHugeDivByZero();
  uint64_t rem = 0;
  for (int32_t i = a.Used - 1; i >= 0; --i) {
    const uint64_t cur = (rem << 32) | a.Data[i];
    a.Data[i] = static_cast<uint32_t>(cur / w);
    rem = cur % w;
  }
  HugeWordNormalise(a);
  return static_cast<uint32_t>(rem);
}

uint32_t HugeWordModWord32(const HugeWord& a, uint32_t w) {
  if (w == 0) throw EHugeDivByZero();
  uint64_t rem = 0;
  for (int32_t i = a.Used - 1; i >= 0; --i) rem = ((rem << 32) | a.Data[i]) % w;
  return static_cast<uint32_t>(rem);
}

// Euclid's algorithm: (x, y) becomes (y, x mod y) until y is zero. For 12 and 18 the pairs are
// (12, 18), (18, 12), (12, 6), (6, 0), giving 6; with b zero the result is a.
void HugeWordGCD(const HugeWord& a, const HugeWord& b, HugeWord& res) {
  HugeWord x;
  HugeWord y;
  HugeWord r;
  HugeWordAssign(x, a);
  HugeWordAssign(y, b);
  HugeWordNormalise(x);
  HugeWordNormalise(y);
  while (!HugeWordIsZero(y)) {
    HugeWordMod(x, y, r);
    std::swap(x, y);
    std::swap(y, r);
  }
  res = std::move(x);
}

void HugeWordPower(HugeWord& a, uint32_t n) {
  if (n == 0) return HugeWordAssignOne(a);
  if (HugeWordIsZero(a) || HugeWordIsOne(a) || n == 1) return;
  HugeWord base;
  HugeWord t;
  std::swap(base, a);
  HugeWordAssignOne(a);
  for (int bit = 31 - std::countl_zero(n); bit >= 0; --bit) {
    HugeWordSqr(t, a);
    std::swap(a, t);
    if ((n >> bit) & 1u) {
      HugeWordMultiply(t, a, base);
      std::swap(a, t);
    }
  }
}

void HugeWordPowerAndMod(HugeWord& res, const HugeWord& a, const HugeWord& e, const HugeWord& m) {
  HugeWord mod;
  HugeWordAssign(mod, m);
  HugeWordNormalise(mod);
  if (HugeWordIsZero(mod)) throw EHugeDivByZero();
  HugeWord result;
  if (HugeWordSetBitScanReverse(e) < 0) {
    HugeWordAssignOne(result);
  } else if (HugeWordIsOne(mod)) {
    HugeWordAssignZero(result);
  } else if (HugeWordIsOdd(mod) &&
             static_cast<size_t>(mod.Used + 1) / 2 <= TMontgomery::kMaxLimbs) {
    const TMontgomery mont(mod);
    const size_t n = mont.Limbs();
    TSecureLimbs limbs(n);
    HugeWord base;
    // The base must be below the modulus to fit in the n limbs of the context.
    HugeWordMod(a, mod, base);
    HugeWordToLimbs(base, limbs.data(), n);
    mont.Power(limbs.data(), limbs.data(), e.Words());
    HugeWordFromLimbs(result, limbs.data(), n);
  } else {
    PowerAndModPlain(result, a, e, mod);
  }
  res = std::move(result);
}

bool HugeWordModInv(const HugeWord& a, const HugeWord& n, HugeWord& res) {
  // Euclid on (n, a mod n), carrying the coefficient of a modulo n: every value stays
  // non-negative, and the inverse comes out already in 0 .. n-1.
  HugeWord mod;
  HugeWordAssign(mod, n);
  HugeWordNormalise(mod);
  if (HugeWordIsZero(mod)) throw EHugeDivByZero();
  HugeWord r0;
  HugeWord r1;
  HugeWord x0;  // r0 = x0 * a (mod n)
  HugeWord x1;  // r1 = x1 * a (mod n)
  HugeWord q;
  HugeWord r2;
  HugeWord t;
  HugeWordAssign(r0, mod);
  HugeWordMod(a, mod, r1);
  HugeWordAssignOne(x1);
  while (!HugeWordIsZero(r1)) {
    HugeWordDivide(r0, r1, q, r2);
    // x2 := (x0 - q * x1) mod n
    HugeWordMultiply(t, q, x1);
    HugeWordMod(t, mod, t);
    // Subtracts modulo n without going negative: when t is larger, n - (t - x0) is the same
    // residue. With n = 7, x0 = 0 and t = 2 this gives 5.
    if (HugeWordCompare(x0, t) >= 0) {
      HugeWordSubtract(x0, t);
    } else {
      HugeWordSubtract(t, x0);  // t := t - x0
      HugeWordAssign(x0, mod);
      HugeWordSubtract(x0, t);
    }
    std::swap(x0, x1);  // x1 := x2, x0 := old x1
    std::swap(r0, r1);
    std::swap(r1, r2);  // r0 := old r1, r1 := remainder
  }
  // The last non-zero remainder is the gcd, and an inverse exists only when it is 1; otherwise res
  // keeps its value. For a = 3 and n = 7, x0 ends as 5, and 3 * 5 = 15 leaves 1 modulo 7.
  if (!HugeWordIsOne(r0)) return false;
  HugeWordMod(x0, mod, res);
  return true;
}

void HugeWordISqrt(HugeWord& a) {
  HugeWordNormalise(a);
  if (HugeWordCompareWord32(a, 1) <= 0) return;
  // Newton's iteration from above: x := (x + a div x) div 2 until it stops decreasing.
  HugeWord x;
  HugeWord y;
  HugeWord q;
  HugeWord r;
  // The start must not lie below the root, or the stop test could fire too early. With top bit t,
  // a is below 2^(t + 1), so 2^(t / 2 + 1) exceeds the root. For a = 10, x goes from 4 to 3, and
  // the next value is 3 again, which ends the loop.
  HugeWordSetBit(x, HugeWordSetBitScanReverse(a) / 2 + 1);
  for (;;) {
    HugeWordDivide(a, x, q, r);
    HugeWordAssign(y, x);
    HugeWordAdd(y, q);
    HugeWordShr1(y);
    if (HugeWordCompare(y, x) >= 0) break;
    std::swap(x, y);
  }
  a = std::move(x);
}

void HugeWordRandom(HugeWord& a, int32_t n) {
  HugeWordSetSizeNoZero(a, n);
  for (int32_t i = 0; i < n; ++i) a.Data[i] = static_cast<uint32_t>(RandomUniform());
  HugeWordNormalise(a);
}

// Trial division removes numbers with small factors before the costly test. For one-word numbers
// it can also settle the matter and give pPrime, while numbers that pass MillerRabin are reported
// as pPotentialPrime.
TPrimality HugeWordIsPrime(const HugeWord& value) {
  HugeWord a;
  HugeWordAssign(a, value);
  HugeWordNormalise(a);
  if (HugeWordIsZero(a)) return TPrimality::pNotPrime;
  if (a.Used == 1) {
    const uint32_t v = a.Data[0];
    if (v == 1) return TPrimality::pNotPrime;
    if (v == 2) return TPrimality::pPrime;
    if ((v & 1u) == 0) return TPrimality::pNotPrime;
    const uint32_t limit = ISqrt64(v) + 1;
    for (size_t i = 1; i < std::size(kSmallPrimes); ++i) {
      const uint32_t p = kSmallPrimes[i];
      // Once p exceeds the root of v, no divisor can be left: for v = 101 the limit is 11, and 13
      // ends the loop.
      if (limit < p) return TPrimality::pPrime;
      if (v % p == 0) return TPrimality::pNotPrime;
    }
  } else {
    if (HugeWordIsEven(a)) return TPrimality::pNotPrime;
    for (size_t i = 1; i < std::size(kSmallPrimes); ++i)
      if (HugeWordModWord32(a, kSmallPrimes[i]) == 0) return TPrimality::pNotPrime;
  }
  return MillerRabin(a) ? TPrimality::pPotentialPrime : TPrimality::pNotPrime;
}

std::string HugeWordToDecimal(const HugeWord& a) {
  HugeWord t;
  HugeWordAssign(t, a);
  HugeWordNormalise(t);
  if (HugeWordIsZero(t)) return "0";
  std::string digits;
  while (!HugeWordIsZero(t)) {
    // Takes nine digits at a time, as 10^9 is the highest power of ten within 32 bits. Each chunk
    // is written with all nine digits, lowest first, which keeps inner zeros: 1000000005 yields
    // the chunks 5 and 1. Spare zeros on top are stripped before the reversal.
    uint32_t chunk = HugeWordDivideWord32(t, 1000000000u);
    for (int i = 0; i < 9; ++i) {
      digits.push_back(static_cast<char>('0' + chunk % 10));
      chunk /= 10;
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return {digits.rbegin(), digits.rend()};
}

// Builds the value in a local, so a bad character leaves a unchanged. Signs and spaces are
// refused.
void HugeWordFromDecimal(HugeWord& a, const std::string& text) {
  if (text.empty()) throw EConvertError("Convert error");
  HugeWord r;
  for (const char c : text) {
    if (c < '0' || c > '9') throw EConvertError("Convert error");
    HugeWordMultiplyWord32(r, 10);
    HugeWordAddWord32(r, static_cast<uint32_t>(c - '0'));
  }
  a = std::move(r);
}

// Prints whole words and keeps leading zeros: 255 becomes 000000FF. Zero has no words, so it needs
// its own text.
std::string HugeWordToHex(const HugeWord& a) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  if (a.Used == 0) return "00000000";
  std::string text;
  text.reserve(Size(a) * 8);
  for (int32_t i = a.Used - 1; i >= 0; --i)
    for (int shift = 28; shift >= 0; shift -= 4)
      text.push_back(kDigits[(a.Data[i] >> shift) & 15u]);
  return text;
}

void HugeWordFromHex(HugeWord& a, const std::string& text) {
  if (text.empty()) throw EConvertError("Convert error");
  const size_t words = (text.size() + 7) / 8;
  HugeWord r;
  HugeWordSetSize(r, static_cast<int32_t>(words));
  // Reads from the last character, so digit i belongs in word i / 8 at bit 4 * (i % 8). In a
  // nine-digit text the first character is i = 8 and lands in the low bits of word 1.
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[text.size() - 1 - i];
    uint32_t digit;
    if (c >= '0' && c <= '9')
      digit = static_cast<uint32_t>(c - '0');
    else if (c >= 'A' && c <= 'F')
      digit = static_cast<uint32_t>(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f')
      digit = static_cast<uint32_t>(c - 'a' + 10);
    else
      throw EConvertError("Convert error");
    r.Data[i / 8] |= digit << (4 * (i % 8));
  }
  HugeWordNormalise(r);
  a = std::move(r);
}

void HugeWordFromBigEndian(HugeWord& a, std::span<const uint8_t> bytes) {
  const size_t words = (bytes.size() + 3) / 4;
  // Shrinking to zero first makes the next call clear every word, which the OR below relies on.
  // The result is not normalised: leading zero bytes can leave zero words on top.
  HugeWordSetSize(a, 0);
  HugeWordSetSize(a, static_cast<int32_t>(words));
  for (size_t i = 0; i < bytes.size(); ++i)
    a.Data[i / 4] |= static_cast<uint32_t>(bytes[bytes.size() - 1 - i]) << (8 * (i % 4));
}

bool HugeWordToBigEndian(const HugeWord& a, std::span<uint8_t> out) noexcept {
  const int32_t top = HugeWordSetBitScanReverse(a);
  // The highest byte needed has index top / 8: for 256, top is 8, so index 1 must exist, and a
  // one-byte span is refused and left untouched. Shorter values get zero bytes in front.
  if (top >= 0 && static_cast<size_t>(top / 8) >= out.size()) return false;
  for (size_t i = 0; i < out.size(); ++i) {
    const size_t word = i / 4;
    out[out.size() - 1 - i] =
        word < Size(a) ? static_cast<uint8_t>(a.Data[word] >> (8 * (i % 4))) : uint8_t{0};
  }
  return true;
}

}  // namespace norvex
