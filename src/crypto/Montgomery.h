// Montgomery arithmetic modulo an odd number, on 64-bit limbs (least significant first).
//
// The modular powers of the RSA transform and of the primality test run here: one context per
// modulus holds the limbs, -m^-1 mod 2^64 and R^2 mod m (R = 2^(64 n)); a power uses a sliding
// window over the exponent. Every limb buffer is wiped when released, since moduli and
// exponents may be secret (the primes of a key).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "crypto/HugeWord.h"

namespace norvex {

// A heap array of limbs that is zeroed before it is freed.
class TSecureLimbs {
 public:
  TSecureLimbs() = default;
  explicit TSecureLimbs(size_t count);
  TSecureLimbs(TSecureLimbs&& other) noexcept = default;
  TSecureLimbs& operator=(TSecureLimbs&& other) noexcept;
  ~TSecureLimbs();

  uint64_t* data() noexcept { return FData.get(); }
  const uint64_t* data() const noexcept { return FData.get(); }
  size_t size() const noexcept { return FSize; }
  uint64_t& operator[](size_t i) noexcept { return FData[i]; }
  uint64_t operator[](size_t i) const noexcept { return FData[i]; }

 private:
  void Wipe() noexcept;
  std::unique_ptr<uint64_t[]> FData;
  size_t FSize = 0;
};

// The limbs of a number: out receives exactly n limbs (zero-extended). False when a does not fit.
bool HugeWordToLimbs(const HugeWord& a, uint64_t* out, size_t n) noexcept;
// a := the n limbs, normalised.
void HugeWordFromLimbs(HugeWord& a, const uint64_t* limbs, size_t n);

class TMontgomery {
 public:
  // Largest modulus handled, in limbs (4096 bits); larger ones use plain division.
  static constexpr size_t kMaxLimbs = 64;

  // modulus must be odd and greater than 1, and fit in kMaxLimbs limbs.
  explicit TMontgomery(const HugeWord& modulus);

  size_t Limbs() const noexcept { return FLimbs; }
  const uint64_t* Modulus() const noexcept { return FModulus.data(); }

  // r := a * b / R mod m; inputs below m; r may alias a or b.
  void Mul(uint64_t* r, const uint64_t* a, const uint64_t* b) const noexcept;
  // Montgomery form and back; a below m.
  void ToMont(uint64_t* r, const uint64_t* a) const noexcept;
  void FromMont(uint64_t* r, const uint64_t* a) const noexcept;
  // R mod m: the Montgomery form of 1.
  const uint64_t* One() const noexcept { return FOne.data(); }

  // x := a^e mod m in normal form, for a below m; e as 32-bit words. x may alias a.
  void Power(uint64_t* x, const uint64_t* a, std::span<const uint32_t> e) const;
  // The same in Montgomery form: a and x are Montgomery forms.
  void PowerMont(uint64_t* x, const uint64_t* a, std::span<const uint32_t> e) const;

 private:
  size_t FLimbs = 0;
  uint64_t FInv = 0;  // -m^-1 mod 2^64
  TSecureLimbs FModulus;
  TSecureLimbs FR2;   // R^2 mod m
  TSecureLimbs FOne;  // R mod m
};

}  // namespace norvex
