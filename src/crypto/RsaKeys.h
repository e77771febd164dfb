// RSA key records, key generation and the RSA transforms with PKCS#1 v1.5 block-type-2
// padding. Account keys are 512-bit keys; a signature is the padded message transformed with
// the private exponent, opened with the public one.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "crypto/HugeWord.h"
#include "lib/Types.h"

namespace norvex {

// Every failure of the key records and transforms.
class ERSA : public Exception {
 public:
  explicit ERSA(const std::string& message) : Exception(message) {}
};

enum class TRSAEncryptionType : uint8_t { rsaetPKCS1, rsaetOAEP };

// The public exponents key generation draws from, in table order.
inline constexpr uint32_t kRSAPublicExponents[7] = {3, 5, 7, 11, 17, 257, 65537};

class TMontgomery;
class TRSACrt;

struct TRSAPublicKey {
  int32_t KeySize = 0;  // bits; valid when positive and a multiple of 32
  HugeWord Modulus;
  HugeWord Exponent;  // e
  // Derived context for fast public operations (RSAPublicKeyPrepare); never stored.
  std::shared_ptr<const TMontgomery> Mont;
};

struct TRSAPrivateKey {
  int32_t KeySize = 0;
  HugeWord Modulus;         // N = Prime1 * Prime2
  HugeWord Exponent;        // d, the inverse of e modulo Phi
  HugeWord PublicExponent;  // e
  HugeWord Prime1;
  HugeWord Prime2;
  HugeWord Phi;          // (Prime1 - 1) * (Prime2 - 1)
  HugeWord Exponent1;    // d mod (Prime1 - 1)
  HugeWord Exponent2;    // d mod (Prime2 - 1)
  HugeWord Coefficient;  // never computed: stays zero
  // Derived form for fast private operations (RSAPrivateKeyPrepare); never stored.
  std::shared_ptr<const TRSACrt> Crt;
};

void RSAPublicKeyInit(TRSAPublicKey& key) noexcept;
void RSAPrivateKeyInit(TRSAPrivateKey& key) noexcept;
// Every number is overwritten with zeros, then released.
void RSAPublicKeyFinalise(TRSAPublicKey& key) noexcept;
void RSAPrivateKeyFinalise(TRSAPrivateKey& key) noexcept;

// A new key pair of keySize bits (positive, and each prime a whole number of 32-bit words).
void RSAGenerateKeys(int32_t keySize, TRSAPrivateKey& key);
void RSAPublicKeyFromPrivate(const TRSAPrivateKey& privateKey, TRSAPublicKey& publicKey);
int32_t RSABlockSize(int32_t keySize) noexcept;

// Makes the private operation of the key use the Chinese remainder theorem: from Prime1 and
// Prime2 when the key has them, else from the factors recovered from N, e and d. A key that
// does not factor into two primes keeps the plain modular power. Results are identical.
// Raises ERSA "Invalid RSA key size" when the modulus is not the key's width.
void RSAPrivateKeyPrepare(TRSAPrivateKey& key);
// Keeps the Montgomery context of the modulus with the key, for keys used again and again.
void RSAPublicKeyPrepare(TRSAPublicKey& key);

// Pads the message and transforms it with the key's exponent (e for a public key, d for a
// private one); writes RSABlockSize bytes and returns their number.
size_t RSAEncrypt(TRSAEncryptionType type, const TRSAPublicKey& key,
                  std::span<const uint8_t> message, std::span<uint8_t> buffer);
size_t RSAEncrypt(TRSAEncryptionType type, const TRSAPrivateKey& key,
                  std::span<const uint8_t> message, std::span<uint8_t> buffer);
// Transforms exactly RSABlockSize bytes and removes the padding; copies at most buffer.size()
// message bytes and returns the message length.
size_t RSADecrypt(TRSAEncryptionType type, const TRSAPublicKey& key,
                  std::span<const uint8_t> cipher, std::span<uint8_t> buffer);
size_t RSADecrypt(TRSAEncryptionType type, const TRSAPrivateKey& key,
                  std::span<const uint8_t> cipher, std::span<uint8_t> buffer);

}  // namespace norvex
