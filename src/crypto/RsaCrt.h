// The private RSA operation by the Chinese remainder theorem: two half-size powers instead of
// one full-size power, each in its own Montgomery context. Every result is checked with the
// public exponent, so a fault in the fast path can never leak a prime through a bad signature.
//
// The input is blinded first (c * r^e mod N, unblinded by r^-1 afterwards) with a random r, so
// the time of the private powers does not follow the message an outsider chose.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "crypto/HugeWord.h"
#include "crypto/Montgomery.h"

namespace norvex {

struct TRSAPrivateKey;

class TRSACrt {
 public:
  // From the key's primes when it has them, else from the factors of N recovered from e and d.
  // Null when N is not the product of two distinct odd primes matching d.
  static std::shared_ptr<const TRSACrt> Create(const TRSAPrivateKey& key);

  // x := c^d mod N, for c below N. Safe to call from several threads at once.
  void Power(HugeWord& x, const HugeWord& c) const;

  // A fresh blinding pair is drawn after this many uses; in between the pair is squared.
  static constexpr uint32_t kBlindingUses = 32;

  TRSACrt(const TRSACrt&) = delete;
  TRSACrt& operator=(const TRSACrt&) = delete;

 private:
  TRSACrt(const HugeWord& p, const HugeWord& q, const TRSAPrivateKey& key);

  // Writes the next blinding pair (Montgomery forms of r^e and r^-1 mod N) to a and ai.
  void NextBlinding(uint64_t* a, uint64_t* ai) const;
  void NewBlinding() const;
  // x := c^d mod N by the split; false (x untouched) when x^e is not c.
  bool CrtPower(HugeWord& x, const HugeWord& c) const;

  HugeWord FP;  // the larger prime
  HugeWord FQ;
  HugeWord FDP;  // d mod (p - 1)
  HugeWord FDQ;  // d mod (q - 1)
  HugeWord FN;
  HugeWord FD;
  HugeWord FE;
  std::unique_ptr<TMontgomery> FMontP;
  std::unique_ptr<TMontgomery> FMontQ;
  std::unique_ptr<TMontgomery> FMontN;
  TSecureLimbs FQInvR;  // q^-1 * R mod p: one Montgomery product gives q^-1 * x mod p

  // FBlindingMutex guards the three blinding fields: the key is shared by every signing thread.
  mutable std::mutex FBlindingMutex;
  mutable TSecureLimbs FBlindA;                    // r^e * R mod N
  mutable TSecureLimbs FBlindAi;                   // r^-1 * R mod N
  mutable uint32_t FBlindingUses = kBlindingUses;  // the first use draws a pair
};

}  // namespace norvex
