// The private RSA operation by the Chinese remainder theorem: two half-size powers instead of
// one full-size power, each in its own Montgomery context. Every result is checked with the
// public exponent, so a fault in the fast path can never leak a prime through a bad signature.
#pragma once

#include <memory>

#include "crypto/HugeWord.h"
#include "crypto/Montgomery.h"

namespace norvex {

struct TRSAPrivateKey;

class TRSACrt {
 public:
  // From the key's primes when it has them, else from the factors of N recovered from e and d.
  // Null when N is not the product of two distinct odd primes matching d.
  static std::shared_ptr<const TRSACrt> Create(const TRSAPrivateKey& key);

  // x := c^d mod N, for c below N.
  void Power(HugeWord& x, const HugeWord& c) const;

  TRSACrt(const TRSACrt&) = delete;
  TRSACrt& operator=(const TRSACrt&) = delete;

 private:
  TRSACrt(const HugeWord& p, const HugeWord& q, const TRSAPrivateKey& key);

  HugeWord FP;  // the larger prime
  HugeWord FQ;
  HugeWord FDP;  // d mod (p - 1)
  HugeWord FDQ;  // d mod (q - 1)
  HugeWord FD;
  HugeWord FE;
  std::unique_ptr<TMontgomery> FMontP;
  std::unique_ptr<TMontgomery> FMontQ;
  std::unique_ptr<TMontgomery> FMontN;
  TSecureLimbs FQInvR;  // q^-1 * R mod p: one Montgomery product gives q^-1 * x mod p
};

}  // namespace norvex
