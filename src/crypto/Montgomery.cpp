#include "crypto/Montgomery.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "crypto/SecureClear.h"

namespace norvex {

namespace {

__extension__ typedef unsigned __int128 u128;

constexpr size_t kMax = TMontgomery::kMaxLimbs;

// One CIOS Montgomery product: r := a * b / 2^(64 N) mod m, for a, b < m. N is a constant for
// the common sizes, so that the loops unroll and the scratch stays in registers.
template <size_t N>
[[gnu::always_inline]] inline void MontMulN(uint64_t* r, const uint64_t* a, const uint64_t* b,
                                            const uint64_t* m, uint64_t inv, size_t n) noexcept {
  if constexpr (N != 0) n = N;
  uint64_t t[(N != 0 ? N : kMax) + 2];
  for (size_t i = 0; i < n + 2; ++i) t[i] = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint64_t bi = b[i];
    uint64_t c = 0;
    for (size_t j = 0; j < n; ++j) {
      const u128 p = static_cast<u128>(a[j]) * bi + t[j] + c;
      t[j] = static_cast<uint64_t>(p);
      c = static_cast<uint64_t>(p >> 64);
    }
    u128 s = static_cast<u128>(t[n]) + c;
    t[n] = static_cast<uint64_t>(s);
    t[n + 1] = static_cast<uint64_t>(s >> 64);

    const uint64_t q = t[0] * inv;
    u128 p = static_cast<u128>(q) * m[0] + t[0];
    c = static_cast<uint64_t>(p >> 64);
    for (size_t j = 1; j < n; ++j) {
      p = static_cast<u128>(q) * m[j] + t[j] + c;
      t[j - 1] = static_cast<uint64_t>(p);
      c = static_cast<uint64_t>(p >> 64);
    }
    s = static_cast<u128>(t[n]) + c;
    t[n - 1] = static_cast<uint64_t>(s);
    t[n] = t[n + 1] + static_cast<uint64_t>(s >> 64);
  }
  // t < 2m: subtract m once when t >= m, choosing by mask rather than by branch.
  uint64_t d[N != 0 ? N : kMax];
  uint64_t borrow = 0;
  for (size_t j = 0; j < n; ++j) {
    const uint64_t x = t[j] - m[j];
    const uint64_t b1 = t[j] < m[j];
    d[j] = x - borrow;
    const uint64_t b2 = x < borrow;
    borrow = b1 | b2;
  }
  // Keep d when there was no borrow or the carry limb absorbs it.
  const uint64_t keepD =
      static_cast<uint64_t>(0) - static_cast<uint64_t>((t[n] != 0) | (borrow == 0));
  for (size_t j = 0; j < n; ++j) r[j] = (d[j] & keepD) | (t[j] & ~keepD);
  // The scratch holds products of secret values: clear it, and keep the stores alive.
  for (size_t j = 0; j < n + 2; ++j) t[j] = 0;
  for (size_t j = 0; j < n; ++j) d[j] = 0;
  __asm__ __volatile__("" : : "r"(t), "r"(d) : "memory");
}

// The file is built without vectorisation (CMakeLists): vector loads of limbs just stored one
// by one stall on store forwarding.
void MontMulDispatch(uint64_t* r, const uint64_t* a, const uint64_t* b, const uint64_t* m,
                     uint64_t inv, size_t n) noexcept {
  switch (n) {
    case 4:
      MontMulN<4>(r, a, b, m, inv, n);
      break;
    case 8:
      MontMulN<8>(r, a, b, m, inv, n);
      break;
    default:
      MontMulN<0>(r, a, b, m, inv, n);
      break;
  }
}

int32_t SignificantWords(const HugeWord& a) noexcept {
  int32_t n = a.Used;
  while (n > 0 && a.Data[n - 1] == 0) --n;
  return n;
}

bool ExponentBit(std::span<const uint32_t> e, size_t i) noexcept {
  return ((e[i / 32] >> (i % 32)) & 1u) != 0;
}

}  // namespace

TSecureLimbs::TSecureLimbs(size_t count) : FData(new uint64_t[count]()), FSize(count) {}

TSecureLimbs& TSecureLimbs::operator=(TSecureLimbs&& other) noexcept {
  if (this != &other) {
    Wipe();
    FData = std::move(other.FData);
    FSize = std::exchange(other.FSize, 0);
  }
  return *this;
}

TSecureLimbs::~TSecureLimbs() {
  Wipe();
}

void TSecureLimbs::Wipe() noexcept {
  if (FData) SecureClear(FData.get(), static_cast<std::ptrdiff_t>(FSize * sizeof(uint64_t)));
}

bool HugeWordToLimbs(const HugeWord& a, uint64_t* out, size_t n) noexcept {
  const auto used = static_cast<size_t>(SignificantWords(a));
  if (used > 2 * n) return false;
  for (size_t i = 0; i < n; ++i) {
    const uint64_t lo = 2 * i < used ? a.Data[2 * i] : 0;
    const uint64_t hi = 2 * i + 1 < used ? a.Data[2 * i + 1] : 0;
    out[i] = lo | (hi << 32);
  }
  return true;
}

void HugeWordFromLimbs(HugeWord& a, const uint64_t* limbs, size_t n) {
  HugeWordSetSizeNoZero(a, static_cast<int32_t>(2 * n));
  for (size_t i = 0; i < n; ++i) {
    a.Data[2 * i] = static_cast<uint32_t>(limbs[i]);
    a.Data[2 * i + 1] = static_cast<uint32_t>(limbs[i] >> 32);
  }
  HugeWordNormalise(a);
}

TMontgomery::TMontgomery(const HugeWord& modulus) {
  const int32_t words = SignificantWords(modulus);
  if (words == 0 || (modulus.Data[0] & 1u) == 0 || (words == 1 && modulus.Data[0] == 1))
    throw EHugeAssertion("Montgomery modulus must be odd and above 1");
  FLimbs = static_cast<size_t>(words + 1) / 2;
  if (FLimbs > kMaxLimbs) throw EHugeAssertion("Montgomery modulus too large");

  FModulus = TSecureLimbs(FLimbs);
  HugeWordToLimbs(modulus, FModulus.data(), FLimbs);

  // m0^-1 mod 2^64 by Newton's iteration: each step doubles the number of correct low bits.
  const uint64_t m0 = FModulus[0];
  uint64_t inv = m0;
  for (int i = 0; i < 6; ++i) inv *= 2 - m0 * inv;
  FInv = static_cast<uint64_t>(0) - inv;

  HugeWord power;
  HugeWord rem;
  const auto rBits = static_cast<int32_t>(64 * FLimbs);
  HugeWordSetBit(power, rBits);
  HugeWordMod(power, modulus, rem);
  FOne = TSecureLimbs(FLimbs);
  HugeWordToLimbs(rem, FOne.data(), FLimbs);

  HugeWordAssignZero(power);
  HugeWordSetBit(power, 2 * rBits);
  HugeWordMod(power, modulus, rem);
  FR2 = TSecureLimbs(FLimbs);
  HugeWordToLimbs(rem, FR2.data(), FLimbs);
}

void TMontgomery::Mul(uint64_t* r, const uint64_t* a, const uint64_t* b) const noexcept {
  MontMulDispatch(r, a, b, FModulus.data(), FInv, FLimbs);
}

void TMontgomery::ToMont(uint64_t* r, const uint64_t* a) const noexcept {
  Mul(r, a, FR2.data());
}

void TMontgomery::FromMont(uint64_t* r, const uint64_t* a) const noexcept {
  uint64_t one[kMax] = {1};
  Mul(r, a, one);
}

void TMontgomery::Power(uint64_t* x, const uint64_t* a, std::span<const uint32_t> e) const {
  uint64_t am[kMax];
  ToMont(am, a);
  PowerMont(am, am, e);
  FromMont(x, am);
  SecureClear(am, static_cast<std::ptrdiff_t>(FLimbs * sizeof(uint64_t)));
}

void TMontgomery::PowerMont(uint64_t* x, const uint64_t* a, std::span<const uint32_t> e) const {
  const size_t n = FLimbs;
  size_t bits = e.size() * 32;
  while (bits > 0 && !ExponentBit(e, bits - 1)) --bits;
  if (bits == 0) {
    std::memcpy(x, One(), n * sizeof(uint64_t));
    return;
  }

  // Left-to-right sliding window over the odd powers a, a^3, ..., a^(2^w - 1).
  const size_t w = bits <= 24 ? 1 : bits <= 96 ? 3 : bits <= 400 ? 4 : 5;
  const size_t tableSize = size_t{1} << (w - 1);
  // On the stack: a power must not cost an allocation. Wiped before returning.
  uint64_t table[16 * kMax];
  uint64_t acc[kMax];
  uint64_t square[kMax];
  std::memcpy(table, a, n * sizeof(uint64_t));
  if (tableSize > 1) {
    Mul(square, a, a);
    for (size_t k = 1; k < tableSize; ++k) Mul(table + k * n, table + (k - 1) * n, square);
  }
  bool started = false;
  size_t i = bits;  // bits still to consume: positions i-1 .. 0
  while (i > 0) {
    const size_t top = i - 1;
    if (!ExponentBit(e, top)) {
      if (started) Mul(acc, acc, acc);
      i = top;
      continue;
    }
    size_t low = top + 1 >= w ? top + 1 - w : 0;
    while (!ExponentBit(e, low)) ++low;
    size_t value = 0;
    for (size_t b = top + 1; b-- > low;) value = (value << 1) | (ExponentBit(e, b) ? 1u : 0u);
    const uint64_t* entry = table + (value >> 1) * n;
    if (started) {
      for (size_t s = low; s <= top; ++s) Mul(acc, acc, acc);
      Mul(acc, acc, entry);
    } else {
      std::memcpy(acc, entry, n * sizeof(uint64_t));
      started = true;
    }
    i = low;
  }
  std::memcpy(x, acc, n * sizeof(uint64_t));
  SecureClear(table, static_cast<std::ptrdiff_t>(tableSize * n * sizeof(uint64_t)));
  SecureClear(acc, static_cast<std::ptrdiff_t>(n * sizeof(uint64_t)));
  SecureClear(square, static_cast<std::ptrdiff_t>(n * sizeof(uint64_t)));
}

}  // namespace norvex
