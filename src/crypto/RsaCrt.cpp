#include "crypto/RsaCrt.h"

#include <algorithm>
#include <cstring>

#include "crypto/RsaKeys.h"
#include "crypto/SecureClear.h"
#include "crypto/SecureRandom.h"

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

bool IsPrimeEnough(const HugeWord& v) {
  return HugeWordIsPrime(v) != TPrimality::pNotPrime;
}

// A random number in 1 .. n-1 (n > 2): as many random bytes as n has, reduced.
void RandomBelow(HugeWord& r, const HugeWord& n) {
  uint8_t bytes[TMontgomery::kMaxLimbs * 8 + 8];
  const size_t count = static_cast<size_t>(n.Used) * 4 + 8;
  do {
    SecureRandomBytes({bytes, count});
    HugeWordFromBigEndian(r, {bytes, count});
    HugeWordMod(r, n, r);
  } while (HugeWordIsZero(r));
  SecureClear(bytes, sizeof(bytes));
}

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
  HugeWordAssign(FN, key.Modulus);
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

void TRSACrt::NewBlinding() const {
  const size_t nn = FMontN->Limbs();
  const HugeWord& n = FN;
  HugeWord r;
  HugeWord u;
  HugeWord ru;
  HugeWord inv;
  // r^-1 = (r u)^-1 u: the inversion, whose time follows its input, only sees the product r u.
  for (;;) {
    RandomBelow(r, n);
    RandomBelow(u, n);
    HugeWordMultiply(ru, r, u);
    HugeWordMod(ru, n, ru);
    if (HugeWordModInv(ru, n, inv)) break;
  }
  HugeWordMultiply(ru, inv, u);
  HugeWordMod(ru, n, inv);
  FBlindA = TSecureLimbs(nn);
  FBlindAi = TSecureLimbs(nn);
  HugeWordToLimbs(r, FBlindA.data(), nn);
  FMontN->Power(FBlindA.data(), FBlindA.data(), FE.Words());
  FMontN->ToMont(FBlindA.data(), FBlindA.data());
  HugeWordToLimbs(inv, FBlindAi.data(), nn);
  FMontN->ToMont(FBlindAi.data(), FBlindAi.data());
  FBlindingUses = 0;
}

void TRSACrt::NextBlinding(uint64_t* a, uint64_t* ai) const {
  const size_t nn = FMontN->Limbs();
  const std::lock_guard lock(FBlindingMutex);
  if (FBlindingUses >= kBlindingUses) {
    NewBlinding();
  } else {
    // (r^2)^e and (r^2)^-1: a new pair for two products, no pair used twice.
    FMontN->Mul(FBlindA.data(), FBlindA.data(), FBlindA.data());
    FMontN->Mul(FBlindAi.data(), FBlindAi.data(), FBlindAi.data());
  }
  ++FBlindingUses;
  std::memcpy(a, FBlindA.data(), nn * sizeof(uint64_t));
  std::memcpy(ai, FBlindAi.data(), nn * sizeof(uint64_t));
}

void TRSACrt::Power(HugeWord& x, const HugeWord& c) const {
  const size_t nn = FMontN->Limbs();
  TSecureLimbs scratch(3 * nn);
  uint64_t* a = scratch.data();
  uint64_t* ai = a + nn;
  uint64_t* v = ai + nn;
  NextBlinding(a, ai);

  // c r^e: a normal number times a Montgomery form is a normal product.
  HugeWordToLimbs(c, v, nn);
  FMontN->Mul(v, v, a);
  HugeWord blinded;
  HugeWordFromLimbs(blinded, v, nn);
  HugeWord result;
  if (!CrtPower(result, blinded)) {
    // A fault, or a d that does not belong to e (then r^e d is not r): the plain power of c,
    // which needs neither the split nor e.
    HugeWordToLimbs(c, v, nn);
    FMontN->Power(v, v, FD.Words());
    HugeWordFromLimbs(x, v, nn);
    return;
  }
  // (c r^e)^d r^-1 = c^d.
  std::fill_n(v, nn, uint64_t{0});
  HugeWordToLimbs(result, v, nn);
  FMontN->Mul(v, v, ai);
  HugeWordFromLimbs(x, v, nn);
}

bool TRSACrt::CrtPower(HugeWord& x, const HugeWord& c) const {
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

  // Check x^e = c: a fault in the split must never leave as a result.
  std::fill_n(check, nn, uint64_t{0});
  HugeWordToLimbs(result, check, nn);
  FMontN->Power(check, check, FE.Words());
  std::fill_n(cn, nn, uint64_t{0});
  HugeWordToLimbs(c, cn, nn);
  if (std::memcmp(check, cn, nn * sizeof(uint64_t)) != 0) return false;
  x = std::move(result);
  return true;
}

}  // namespace norvex
