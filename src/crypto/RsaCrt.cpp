#include "crypto/RsaCrt.h"

#include <algorithm>
#include <cstring>

#include "crypto/RsaKeys.h"

namespace norvex {

namespace {

// Splits N with a multiple of Carmichael's function, k = e * d - 1: some base g gives a
// non-trivial square root of 1, and gcd(root - 1, N) is a factor.
bool RecoverPrimes(const TRSAPrivateKey& key, HugeWord& p, HugeWord& q) {
  const HugeWord& n = key.Modulus;
  if (HugeWordIsEven(n) || HugeWordCompareWord32(n, 3) <= 0) return false;
  HugeWord k;
  HugeWordMultiply(k, key.Exponent, key.PublicExponent);
  if (HugeWordIsZero(k)) return false;
  HugeWordDec(k);
  if (HugeWordIsZero(k) || HugeWordIsOdd(k)) return false;
  int32_t t = 0;
  while (HugeWordIsEven(k)) {
    HugeWordShr1(k);
    ++t;
  }
  HugeWord nMinusOne;
  HugeWordAssign(nMinusOne, n);
  HugeWordDec(nMinusOne);
  HugeWord g;
  HugeWord y;
  HugeWord x;
  // For a matching d each base finds a factor with probability at least 1/2.
  for (uint32_t base = 2; base < 42; ++base) {
    HugeWordAssignWord32(g, base);
    HugeWordPowerAndMod(y, g, k, n);
    if (HugeWordIsOne(y) || HugeWordEquals(y, nMinusOne)) continue;
    bool reachedMinusOne = false;
    for (int32_t j = 0; j < t && !reachedMinusOne; ++j) {
      HugeWordMultiply(x, y, y);
      HugeWordMod(x, n, x);
      if (HugeWordIsOne(x)) {
        HugeWordDec(y);
        HugeWordGCD(y, n, p);
        HugeWord rem;
        HugeWordDivide(n, p, q, rem);
        return HugeWordIsZero(rem) && !HugeWordIsOne(p) && !HugeWordIsOne(q);
      }
      reachedMinusOne = HugeWordEquals(x, nMinusOne);
      std::swap(x, y);
    }
    // g^(e d - 1) is not 1: d does not belong to e and N.
    if (!reachedMinusOne) return false;
  }
  return false;
}

bool IsPrimeEnough(const HugeWord& v) { return HugeWordIsPrime(v) != TPrimality::pNotPrime; }

}  // namespace

std::shared_ptr<const TRSACrt> TRSACrt::Create(const TRSAPrivateKey& key) {
  HugeWord p;
  HugeWord q;
  if (!HugeWordIsZero(key.Prime1) && !HugeWordIsZero(key.Prime2)) {
    HugeWordAssign(p, key.Prime1);
    HugeWordAssign(q, key.Prime2);
    HugeWord n;
    HugeWordMultiply(n, p, q);
    if (!HugeWordEquals(n, key.Modulus)) return nullptr;
  } else if (!RecoverPrimes(key, p, q) || !IsPrimeEnough(p) || !IsPrimeEnough(q)) {
    return nullptr;
  }
  if (HugeWordEquals(p, q) || HugeWordIsEven(p) || HugeWordIsEven(q)) return nullptr;
  if (HugeWordCompare(p, q) < 0) std::swap(p, q);
  HugeWord qInv;
  if (!HugeWordModInv(q, p, qInv)) return nullptr;
  if (static_cast<size_t>(key.Modulus.Used + 1) / 2 > TMontgomery::kMaxLimbs) return nullptr;
  return std::shared_ptr<const TRSACrt>(new TRSACrt(p, q, key));
}

TRSACrt::TRSACrt(const HugeWord& p, const HugeWord& q, const TRSAPrivateKey& key) {
  HugeWordAssign(FP, p);
  HugeWordAssign(FQ, q);
  HugeWordAssign(FD, key.Exponent);
  HugeWordAssign(FE, key.PublicExponent);
  HugeWord pm1;
  HugeWordAssign(pm1, p);
  HugeWordDec(pm1);
  HugeWordMod(key.Exponent, pm1, FDP);
  HugeWordAssign(pm1, q);
  HugeWordDec(pm1);
  HugeWordMod(key.Exponent, pm1, FDQ);
  FMontP = std::make_unique<TMontgomery>(FP);
  FMontQ = std::make_unique<TMontgomery>(FQ);
  FMontN = std::make_unique<TMontgomery>(key.Modulus);

  HugeWord qInv;
  HugeWordModInv(q, p, qInv);
  FQInvR = TSecureLimbs(FMontP->Limbs());
  HugeWordToLimbs(qInv, FQInvR.data(), FQInvR.size());
  FMontP->ToMont(FQInvR.data(), FQInvR.data());
}

void TRSACrt::Power(HugeWord& x, const HugeWord& c) const {
  const size_t np = FMontP->Limbs();
  const size_t nq = FMontQ->Limbs();
  const size_t nn = FMontN->Limbs();
  TSecureLimbs scratch(3 * np + nq + 2 * nn);
  uint64_t* m1 = scratch.data();
  uint64_t* m2p = m1 + np;
  uint64_t* h = m2p + np;
  uint64_t* m2 = h + np;
  uint64_t* check = m2 + nq;
  uint64_t* cn = check + nn;

  HugeWord t;
  HugeWordMod(c, FP, t);
  HugeWordToLimbs(t, m1, np);
  FMontP->Power(m1, m1, FDP.Words());
  HugeWordMod(c, FQ, t);
  HugeWordToLimbs(t, m2, nq);
  FMontQ->Power(m2, m2, FDQ.Words());

  // h := (m1 - m2) * q^-1 mod p; m2 < q < p, so one conditional add of p makes it positive.
  std::fill_n(m2p, np, uint64_t{0});
  std::memcpy(m2p, m2, nq * sizeof(uint64_t));
  const uint64_t* pl = FMontP->Modulus();
  uint64_t borrow = 0;
  for (size_t i = 0; i < np; ++i) {
    const uint64_t a = m1[i];
    const uint64_t d = a - m2p[i] - borrow;
    borrow = (a < m2p[i]) | ((a - m2p[i]) < borrow);
    h[i] = d;
  }
  if (borrow != 0) {
    uint64_t carry = 0;
    for (size_t i = 0; i < np; ++i) {
      const uint64_t s = h[i] + pl[i];
      const uint64_t c1 = s < h[i];
      h[i] = s + carry;
      carry = c1 | (h[i] < s);
    }
  }
  FMontP->Mul(h, h, FQInvR.data());

  // x := m2 + h * q, below N.
  HugeWord hw;
  HugeWord m2w;
  HugeWordFromLimbs(hw, h, np);
  HugeWordFromLimbs(m2w, m2, nq);
  HugeWord result;
  HugeWordMultiply(result, hw, FQ);
  HugeWordAdd(result, m2w);

  // Check x^e = c; on a mismatch fall back to the plain power, which needs no secret split.
  std::fill_n(check, nn, uint64_t{0});
  HugeWordToLimbs(result, check, nn);
  FMontN->Power(check, check, FE.Words());
  std::fill_n(cn, nn, uint64_t{0});
  HugeWordToLimbs(c, cn, nn);
  if (std::memcmp(check, cn, nn * sizeof(uint64_t)) != 0) {
    HugeWordToLimbs(c, cn, nn);
    FMontN->Power(cn, cn, FD.Words());
    HugeWordFromLimbs(result, cn, nn);
  }
  x = std::move(result);
}

}  // namespace norvex
