#include "crypto/RsaKeys.h"

#include <algorithm>
#include <vector>

#include "crypto/Montgomery.h"
#include "crypto/RsaCrt.h"
#include "crypto/RsaRandom.h"
#include "crypto/SecureClear.h"
#include "crypto/SecureRandom.h"

namespace norvex {

namespace {

void Assert(bool condition, const char* what) {
  if (!condition) [[unlikely]]
    throw EHugeAssertion(what);
}

bool ValidKeySize(int32_t keySize) noexcept {
  return keySize > 0 && keySize % 32 == 0;
}

void RequireKeySize(int32_t keySize) {
  if (!ValidKeySize(keySize)) throw ERSA("Invalid RSA key size");
}

// The transforms need a modulus as wide as the key: a wider one would give blocks that do not
// fit the key's block size, a narrower one cannot hold a padded block.
void RequireModulus(int32_t keySize, const HugeWord& modulus) {
  RequireKeySize(keySize);
  // Leading zero words of a loaded modulus do not count.
  const int32_t top = HugeWordSetBitScanReverse(modulus);
  if (top < 0 || (top / 32 + 1) * 32 != keySize) throw ERSA("Invalid RSA key size");
}

// Compares values, not word counts: a loaded modulus may carry leading zero words.
bool Below(const HugeWord& x, const HugeWord& modulus) {
  HugeWord n;
  HugeWordAssign(n, modulus);
  HugeWordNormalise(n);
  HugeWord v;
  HugeWordAssign(v, x);
  HugeWordNormalise(v);
  return HugeWordCompare(v, n) < 0;
}

// A fixed-size byte buffer that is wiped when it goes out of scope.
class TSecureBytes {
 public:
  explicit TSecureBytes(size_t size) : FBytes(size) {}
  ~TSecureBytes() { SecureClear(FBytes.data(), static_cast<std::ptrdiff_t>(FBytes.size())); }
  TSecureBytes(const TSecureBytes&) = delete;
  TSecureBytes& operator=(const TSecureBytes&) = delete;
  std::span<uint8_t> Span() noexcept { return FBytes; }
  uint8_t* data() noexcept { return FBytes.data(); }
  size_t size() const noexcept { return FBytes.size(); }

 private:
  std::vector<uint8_t> FBytes;
};

// A random odd candidate of exactly `bits` bits of storage whose top set bit lies in one of
// the 15 highest positions.
void PrimeCandidate(HugeWord& c, int32_t bits) {
  do HugeWordRandom(c, bits / 32);
  while (HugeWordIsZero(c));
  HugeWordSetBit0(c);
  HugeWordSetBit(c, bits - 1 - static_cast<int32_t>(RandomUniform(15)));
  Assert(HugeWordIsOdd(c) && HugeWordGetSizeInBits(c) == bits, "prime candidate");
}

bool MaybePrime(const HugeWord& c) {
  return HugeWordIsPrime(c) != TPrimality::pNotPrime;
}

void GeneratePrimePair(int32_t bits, HugeWord& p1, HugeWord& p2) {
  if (bits <= 0 || bits % 32 != 0) throw ERSA("Invalid RSA key size");
  do {
    PrimeCandidate(p1, bits);
    HugeWordSetBit(p1, bits - 1);
    HugeWordSetBit(p1, bits - 2);
  } while (!MaybePrime(p1));

  const int32_t top = bits / 32 - 1;
  HugeWord bound;
  HugeWord twice;
  for (;;) {
    PrimeCandidate(p2, bits);
    // p1 > p2 + 2^(bits/4 + 1)
    HugeWordAssignZero(bound);
    HugeWordSetBit(bound, bits / 4 + 1);
    HugeWordAdd(bound, p2);
    if (HugeWordCompare(p1, bound) <= 0) continue;
    // p1 > 2 * p2
    HugeWordAssign(twice, p2);
    HugeWordShl1(twice);
    if (HugeWordCompare(p1, twice) <= 0) continue;
    // The top bytes keep the product a full-width modulus.
    if ((p1.Data[top] >> 24) * (p2.Data[top] >> 24) < 256) continue;
    if (MaybePrime(p2)) break;
  }
}

// Big-endian block of the key's width: 00 02 PS 00 M, with PS non-zero random bytes.
void PadPKCS1(int32_t keySize, std::span<const uint8_t> message, HugeWord& x) {
  const size_t k = static_cast<size_t>(keySize / 8);
  if (message.size() + 3 + 8 > k) throw ERSA("RSA message too long");
  const size_t psLen = k - message.size() - 3;
  TSecureBytes block(k);
  block.data()[0] = 0x00;
  block.data()[1] = 0x02;
  RandomBytesNonZero(block.Span().subspan(2, psLen));
  block.data()[2 + psLen] = 0x00;
  std::copy(message.begin(), message.end(), block.data() + 3 + psLen);
  HugeWordFromBigEndian(x, block.Span());
}

// The block is exactly the key's width in bytes, most significant first.
size_t UnpadPKCS1(std::span<const uint8_t> block, std::span<uint8_t> buffer) {
  const size_t k = block.size();
  // The value must fill the key's width: its top 32-bit word is not zero.
  if (k <= 2 || std::all_of(block.begin(), block.begin() + 4, [](uint8_t b) { return b == 0; }))
    throw ERSA("Invalid RSA message");
  const uint8_t* b = block.data();
  if (b[0] != 0x00 || b[1] != 0x02) throw ERSA("Invalid RSA message");
  if (k - 2 <= 8) throw ERSA("Invalid RSA message");
  const uint8_t* end = b + k;
  const uint8_t* zero = std::find(b + 2, end, uint8_t{0});
  if (zero == end) throw ERSA("Invalid RSA message");
  const auto length = static_cast<size_t>(end - (zero + 1));
  std::copy_n(zero + 1, std::min(length, buffer.size()), buffer.begin());
  return length;
}

size_t UnpadPKCS1(int32_t keySize, const HugeWord& x, std::span<uint8_t> buffer) {
  TSecureBytes block(static_cast<size_t>(keySize / 8));
  if (!HugeWordToBigEndian(x, block.Span())) throw ERSA("Invalid RSA message");
  return UnpadPKCS1(block.Span(), buffer);
}

// The public operation with a prepared context: no allocation on the way.
size_t DecryptPrepared(const TRSAPublicKey& key, std::span<const uint8_t> cipher,
                       std::span<uint8_t> buffer) {
  const TMontgomery& mont = *key.Mont;
  const size_t n = mont.Limbs();
  const size_t k = cipher.size();
  uint64_t c[TMontgomery::kMaxLimbs] = {};
  for (size_t i = 0; i < k; ++i)
    c[i / 8] |= static_cast<uint64_t>(cipher[k - 1 - i]) << (8 * (i % 8));
  const uint64_t* m = mont.Modulus();
  size_t top = n;
  while (top > 0 && c[top - 1] == m[top - 1]) --top;
  if (top == 0 || c[top - 1] > m[top - 1]) throw ERSA("Invalid RSA message");
  mont.Power(c, c, key.Exponent.Words());
  uint8_t block[8 * TMontgomery::kMaxLimbs];
  for (size_t i = 0; i < k; ++i) block[k - 1 - i] = static_cast<uint8_t>(c[i / 8] >> (8 * (i % 8)));
  return UnpadPKCS1({block, k}, buffer);
}

void RequireType(TRSAEncryptionType type) {
  // Only block type 2 of PKCS#1 v1.5: the other scheme has no room for a message in a
  // 512-bit block and no caller asks for it.
  if (type != TRSAEncryptionType::rsaetPKCS1) throw ERSA("Invalid RSA encryption type");
}

// The common path of both key records; `power` computes x := value^exponent mod N.
template <typename PowerFn>
size_t Encrypt(TRSAEncryptionType type, int32_t keySize, const HugeWord& modulus,
               std::span<const uint8_t> message, std::span<uint8_t> buffer, PowerFn power) {
  RequireKeySize(keySize);
  if (buffer.empty()) throw ERSA("Invalid RSA buffer size");
  RequireType(type);
  RequireModulus(keySize, modulus);
  HugeWord x;
  PadPKCS1(keySize, message, x);
  if (!Below(x, modulus)) throw ERSA("Invalid RSA message");
  Assert(HugeWordGetSizeInBits(x) == keySize, "padded block width");
  const auto k = static_cast<size_t>(RSABlockSize(keySize));
  if (buffer.size() < k) throw ERSA("Invalid RSA buffer size");
  HugeWord c;
  power(c, x);
  HugeWordToBigEndian(c, buffer.first(k));
  return k;
}

template <typename PowerFn>
size_t Decrypt(TRSAEncryptionType type, int32_t keySize, const HugeWord& modulus,
               std::span<const uint8_t> cipher, std::span<uint8_t> buffer, PowerFn power) {
  RequireKeySize(keySize);
  if (cipher.size() != static_cast<size_t>(RSABlockSize(keySize)))
    throw ERSA("Invalid RSA buffer size");
  RequireType(type);
  RequireModulus(keySize, modulus);
  HugeWord c;
  HugeWordFromBigEndian(c, cipher);
  // c and c + N would open alike; only the canonical value is a signature.
  if (!Below(c, modulus)) throw ERSA("Invalid RSA message");
  HugeWord x;
  power(x, c);
  return UnpadPKCS1(keySize, x, buffer);
}

}  // namespace

namespace {

// x := c^d mod N, blinded with a random r (c r^e, then times r^-1) so that the time of the
// power does not follow c. The prepared form keeps its blinding pair; a key without one draws a
// fresh r each time, and one whose modulus has no invertible r (not an RSA modulus) is powered
// as it is.
void PrivatePower(const TRSAPrivateKey& key, HugeWord& x, const HugeWord& c) {
  if (key.Crt) {
    key.Crt->Power(x, c);
    return;
  }
  const HugeWord& n = key.Modulus;
  HugeWord r;
  HugeWord rInv;
  bool blinded = false;
  if (HugeWordCompareWord32(n, 2) > 0) {
    std::vector<uint8_t> bytes(static_cast<size_t>(n.Used) * 4 + 8);
    for (int attempt = 0; attempt < 8 && !blinded; ++attempt) {
      SecureRandomBytes(bytes);
      HugeWordFromBigEndian(r, bytes);
      HugeWordMod(r, n, r);
      blinded = !HugeWordIsZero(r) && HugeWordModInv(r, n, rInv);
    }
    SecureClear(bytes.data(), static_cast<std::ptrdiff_t>(bytes.size()));
  }
  if (!blinded) {
    HugeWordPowerAndMod(x, c, key.Exponent, n);
    return;
  }
  HugeWord t;
  HugeWord u;
  HugeWordPowerAndMod(t, r, key.PublicExponent, n);
  HugeWordMultiply(u, t, c);
  HugeWordMod(u, n, u);
  HugeWordPowerAndMod(t, u, key.Exponent, n);
  HugeWordMultiply(u, t, rInv);
  HugeWordMod(u, n, t);
  // A d that does not belong to e unblinds to another number: then the plain power of c.
  HugeWordPowerAndMod(u, t, key.PublicExponent, n);
  if (HugeWordEquals(u, c))
    x = std::move(t);
  else
    HugeWordPowerAndMod(x, c, key.Exponent, n);
}

}  // namespace

void RSAPublicKeyInit(TRSAPublicKey& key) noexcept {
  key.KeySize = 0;
  key.Mont.reset();
  HugeWordSecureFinalise(key.Modulus);
  HugeWordSecureFinalise(key.Exponent);
}

void RSAPrivateKeyInit(TRSAPrivateKey& key) noexcept {
  RSAPrivateKeyFinalise(key);
}

void RSAPublicKeyFinalise(TRSAPublicKey& key) noexcept {
  RSAPublicKeyInit(key);
}

void RSAPrivateKeyFinalise(TRSAPrivateKey& key) noexcept {
  key.KeySize = 0;
  for (HugeWord* n : {&key.Modulus, &key.Exponent, &key.PublicExponent, &key.Prime1, &key.Prime2,
                      &key.Phi, &key.Exponent1, &key.Exponent2, &key.Coefficient})
    HugeWordSecureFinalise(*n);
  key.Crt.reset();
}

void RSAGenerateKeys(int32_t keySize, TRSAPrivateKey& key) {
  RequireKeySize(keySize);
  const int32_t half = keySize / 2;
  HugeWord p1;
  HugeWord p2;
  HugeWord n;
  HugeWord e;
  HugeWord d;
  HugeWord g;
  for (;;) {
    GeneratePrimePair(half, p1, p2);
    HugeWordMultiply(n, p1, p2);
    Assert(HugeWordGetSizeInBits(n) == keySize, "modulus width");
    HugeWordAssign(key.Prime1, p1);
    HugeWordAssign(key.Prime2, p2);
    HugeWordDec(p1);
    HugeWordDec(p2);
    HugeWordMultiply(key.Phi, p1, p2);

    bool coprime = false;
    for (int attempt = 0; attempt < 3 && !coprime; ++attempt) {
      HugeWordAssignWord32(e, kRSAPublicExponents[RandomUniform(7)]);
      HugeWordGCD(e, key.Phi, g);
      coprime = HugeWordIsOne(g);
    }
    if (!coprime) continue;
    if (!HugeWordModInv(e, key.Phi, d)) continue;
    break;
  }
  key.KeySize = keySize;
  HugeWordMod(d, p1, key.Exponent1);
  HugeWordMod(d, p2, key.Exponent2);
  HugeWordAssign(key.Modulus, n);
  HugeWordAssign(key.Exponent, d);
  HugeWordAssign(key.PublicExponent, e);
  key.Crt.reset();
}

void RSAPublicKeyFromPrivate(const TRSAPrivateKey& privateKey, TRSAPublicKey& publicKey) {
  RequireKeySize(privateKey.KeySize);
  RSAPublicKeyInit(publicKey);
  publicKey.KeySize = privateKey.KeySize;
  HugeWordAssign(publicKey.Modulus, privateKey.Modulus);
  HugeWordAssign(publicKey.Exponent, privateKey.PublicExponent);
}

int32_t RSABlockSize(int32_t keySize) noexcept {
  return keySize / 8;
}

void RSAPrivateKeyPrepare(TRSAPrivateKey& key) {
  key.Crt.reset();
  // Splitting N costs modular powers of N's width: a key the transforms would refuse (a
  // loaded blob whose modulus is not the key's width) must fail here, not after that work.
  RequireModulus(key.KeySize, key.Modulus);
  key.Crt = TRSACrt::Create(key);
}

void RSAPublicKeyPrepare(TRSAPublicKey& key) {
  key.Mont.reset();
  RequireModulus(key.KeySize, key.Modulus);
  if (HugeWordIsOdd(key.Modulus) &&
      static_cast<size_t>(key.Modulus.Used + 1) / 2 <= TMontgomery::kMaxLimbs)
    key.Mont = std::make_shared<const TMontgomery>(key.Modulus);
}

size_t RSAEncrypt(TRSAEncryptionType type, const TRSAPublicKey& key,
                  std::span<const uint8_t> message, std::span<uint8_t> buffer) {
  return Encrypt(type, key.KeySize, key.Modulus, message, buffer,
                 [&](HugeWord& c, const HugeWord& x) {
                   HugeWordPowerAndMod(c, x, key.Exponent, key.Modulus);
                 });
}

size_t RSAEncrypt(TRSAEncryptionType type, const TRSAPrivateKey& key,
                  std::span<const uint8_t> message, std::span<uint8_t> buffer) {
  return Encrypt(type, key.KeySize, key.Modulus, message, buffer,
                 [&](HugeWord& c, const HugeWord& x) { PrivatePower(key, c, x); });
}

size_t RSADecrypt(TRSAEncryptionType type, const TRSAPublicKey& key,
                  std::span<const uint8_t> cipher, std::span<uint8_t> buffer) {
  if (key.Mont && ValidKeySize(key.KeySize) &&
      cipher.size() == static_cast<size_t>(RSABlockSize(key.KeySize))) {
    RequireType(type);
    return DecryptPrepared(key, cipher, buffer);
  }
  return Decrypt(type, key.KeySize, key.Modulus, cipher, buffer,
                 [&](HugeWord& x, const HugeWord& c) {
                   HugeWordPowerAndMod(x, c, key.Exponent, key.Modulus);
                 });
}

size_t RSADecrypt(TRSAEncryptionType type, const TRSAPrivateKey& key,
                  std::span<const uint8_t> cipher, std::span<uint8_t> buffer) {
  return Decrypt(type, key.KeySize, key.Modulus, cipher, buffer,
                 [&](HugeWord& x, const HugeWord& c) { PrivatePower(key, x, c); });
}

}  // namespace norvex
