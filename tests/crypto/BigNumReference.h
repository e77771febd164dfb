// OpenSSL BIGNUM as the reference for our big numbers in tests.
#pragma once

#include <openssl/bn.h>
#include <openssl/err.h>

#include <memory>
#include <random>
#include <string>

#include "crypto/HugeWord.h"

namespace norvex::testing {

struct TBnFree {
  void operator()(BIGNUM* bn) const { BN_free(bn); }
};
using TBn = std::unique_ptr<BIGNUM, TBnFree>;

struct TBnCtxFree {
  void operator()(BN_CTX* ctx) const { BN_CTX_free(ctx); }
};
using TBnCtx = std::unique_ptr<BN_CTX, TBnCtxFree>;

inline TBn NewBn() {
  return TBn(BN_new());
}

inline TBn ToBn(const HugeWord& a) {
  BIGNUM* bn = nullptr;
  BN_hex2bn(&bn, HugeWordToHex(a).c_str());
  return TBn(bn);
}

inline std::string BnHex(const BIGNUM* bn) {
  char* text = BN_bn2hex(bn);
  std::string s(text);
  OPENSSL_free(text);
  return s;
}

// Our hex without leading zero digits, in OpenSSL's spelling ("0" for zero).
inline std::string Hex(const HugeWord& a) {
  std::string s = HugeWordToHex(a);
  const size_t first = s.find_first_not_of('0');
  return first == std::string::npos ? "0" : s.substr(first);
}

inline std::string Hex(const BIGNUM* bn) {
  std::string s = BnHex(bn);
  const size_t first = s.find_first_not_of('0');
  return first == std::string::npos ? "0" : s.substr(first);
}

// Random operands of up to `words` words with runs of 0 and 0xFFFFFFFF words, which steer the
// division into its rare correction steps.
inline void RandomOperand(std::mt19937_64& rng, HugeWord& a, int32_t words) {
  HugeWordSetSize(a, 0);
  HugeWordSetSize(a, words);
  const auto style = rng() % 4;
  for (int32_t i = 0; i < words; ++i) {
    const uint64_t r = rng();
    uint32_t w = static_cast<uint32_t>(r);
    if (style == 1 && (r >> 32) % 3 == 0) w = 0xFFFFFFFFu;
    if (style == 2 && (r >> 32) % 3 == 0) w = 0;
    if (style == 3 && i == words - 1) w = 0x80000000u | (w & 1u);
    a.Data[i] = w;
  }
  HugeWordNormalise(a);
}

}  // namespace norvex::testing
