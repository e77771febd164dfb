/*
 * Implements the hash family in two groups and creates members by type. The checksums keep a
 * running 32-bit value and copy it to the caller's digest after each run of bytes, so the digest
 * is current between calls. The OpenSSL digests gather state in a context and write the digest in
 * ProcessFinal alone. The keyed members use that context for the inner pass and add an outer one.
 * StartDigest must precede input in both groups, as it resets the state left by an earlier run.
 */
#include "crypto/HashMembers.h"

#include <openssl/evp.h>

#include <array>
#include <cstring>

#include "crypto/SecureClear.h"

namespace norvex {

// ---- checksums

void TWord32Checksum::Store(uint32_t value) noexcept {
  // Keeps all 32 bits for the next call, while the digest gets the first DigestSize() bytes in
  // memory, the low ones on a little-endian machine; that size must not exceed 4.
  FValue = value;
  std::memcpy(FDigest, &value, static_cast<size_t>(DigestSize()));
}

void TWord32Checksum::Store16(uint16_t value) noexcept {
  std::memcpy(FDigest, &value, 2);
}

void TChecksum32Hash::StartDigest(std::span<const uint8_t>) {
  Store(0);
}
void TChecksum32Hash::ProcessBlocks(std::span<const uint8_t> bytes) {
  uint32_t v = FValue;
  for (const uint8_t b : bytes) v += b;
  Store(v);
}

void TXOR8Hash::StartDigest(std::span<const uint8_t>) {
  Store(0);
}
void TXOR8Hash::ProcessBlocks(std::span<const uint8_t> bytes) {
  uint32_t v = FValue;
  for (const uint8_t b : bytes) v ^= b;
  Store(v);
}

void TXOR32Hash::StartDigest(std::span<const uint8_t>) {
  FPosition = 0;
  Store(0);
}
void TXOR32Hash::ProcessBlocks(std::span<const uint8_t> bytes) {
  uint32_t v = FValue;
  // Byte n goes to lane n mod 4, and FPosition lives on between calls so that splitting the input
  // does not change the result.
  for (const uint8_t b : bytes) v ^= static_cast<uint32_t>(b) << (8 * (FPosition++ % 4));
  Store(v);
}

void TXOR16Hash::StartDigest(std::span<const uint8_t> key) {
  TXOR32Hash::StartDigest(key);
}
void TXOR16Hash::ProcessBlocks(std::span<const uint8_t> bytes) {
  uint32_t v = FValue;
  for (const uint8_t b : bytes) v ^= static_cast<uint32_t>(b) << (8 * (FPosition++ % 4));
  FValue = v;
  // Folds the two halves: bytes 1, 2, 3, 4 give 0x04030201, and 0x0403 xor 0x0201 is 0x0602.
  // FValue keeps the unfolded value for later bytes.
  Store16(static_cast<uint16_t>((v >> 16) ^ (v & 0xFFFFu)));
}

void TCRC16Hash::StartDigest(std::span<const uint8_t>) {
  FValue = 0xFFFF;
  Store16(0xFFFF);
}
void TCRC16Hash::ProcessBlocks(std::span<const uint8_t> bytes) {
  auto crc = static_cast<uint16_t>(FValue);
  for (const uint8_t b : bytes) {
    // Takes the byte in at the top, as bits leave from the high end; the casts to 16 bits drop
    // those shifted out.
    crc = static_cast<uint16_t>(crc ^ (b << 8));
    for (int i = 0; i < 8; ++i)
      crc = static_cast<uint16_t>((crc & 0x8000u) != 0 ? (crc << 1) ^ 0x1021u : crc << 1);
  }
  FValue = crc;
  Store16(crc);
}

namespace {

const std::array<uint32_t, 256>& Crc32Table() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      // Eight steps from the low bit: entry 128 shifts down to 1 in seven, and the eighth turns it
      // into 0xEDB88320.
      for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  return table;
}

}  // namespace

void TCRC32Hash::StartDigest(std::span<const uint8_t>) {
  Store(0xFFFFFFFFu);
}
void TCRC32Hash::ProcessBlocks(std::span<const uint8_t> bytes) {
  const auto& table = Crc32Table();
  uint32_t reg = FValue;
  for (const uint8_t b : bytes) reg = table[(reg ^ b) & 0xFFu] ^ (reg >> 8);
  Store(reg);
}

void TAdler32Hash::StartDigest(std::span<const uint8_t>) {
  Store(1);
}
void TAdler32Hash::ProcessBlocks(std::span<const uint8_t> bytes) {
  constexpr uint32_t kMod = 65521;
  uint32_t a = FValue & 0xFFFFu;
  uint32_t b = FValue >> 16;
  for (const uint8_t byte : bytes) {
    // Reducing at each byte keeps both sums below 65,521, so each fits its 16-bit half. From the
    // start value 1, the byte 97 makes a and b 98, stored as 0x00620062.
    a = (a + byte) % kMod;
    b = (b + a) % kMod;
  }
  Store((b << 16) | a);
}

void TELFHash::StartDigest(std::span<const uint8_t>) {
  Store(0);
}
void TELFHash::ProcessBlocks(std::span<const uint8_t> bytes) {
  uint32_t h = FValue;
  for (const uint8_t b : bytes) {
    h = (h << 4) + b;
    // Folds the top four bits back into bits 4 to 7 and clears them, so h stays within 28 bits:
    // 0x10000000 becomes 0x10.
    const uint32_t g = h & 0xF0000000u;
    if (g != 0) h ^= g >> 24;
    h &= ~g;
  }
  Store(h);
}

// ---- digests over OpenSSL

struct TEvpHash::TState {
  const EVP_MD* Md = nullptr;
  EVP_MD_CTX* Context = nullptr;
  EVP_MD_CTX* Outer = nullptr;  // the outer pass of a keyed member
  // Freeing a null context does nothing, so a half-filled state can be destroyed.
  ~TState() {
    EVP_MD_CTX_free(Context);
    EVP_MD_CTX_free(Outer);
  }
};

namespace {

const EVP_MD* DigestByName(const char* name) {
  if (std::strcmp(name, "MD5") == 0) return EVP_md5();
  if (std::strcmp(name, "SHA1") == 0) return EVP_sha1();
  if (std::strcmp(name, "SHA256") == 0) return EVP_sha256();
  if (std::strcmp(name, "SHA512") == 0) return EVP_sha512();
  // Any other name selects RIPEMD-160, so a new algorithm needs its own line above.
  return EVP_ripemd160();
}

void Check(int ok) {
  if (ok != 1) throw EHashError(1);
}

}  // namespace

TEvpHash::TEvpHash(const char* algorithm) : FState(std::make_unique<TState>()) {
  FState->Md = DigestByName(algorithm);
  FState->Context = EVP_MD_CTX_new();
  FState->Outer = EVP_MD_CTX_new();
  // FState is already built here, so its destructor frees the contexts when this throws.
  if (FState->Md == nullptr || FState->Context == nullptr || FState->Outer == nullptr)
    throw EHashError(1);
}

TEvpHash::~TEvpHash() = default;

int32_t TEvpHash::DigestSize() const {
  return EVP_MD_get_size(FState->Md);
}
int32_t TEvpHash::BlockSize() const {
  return EVP_MD_get_block_size(FState->Md);
}

void TEvpHash::StartDigest(std::span<const uint8_t>) {
  Check(EVP_DigestInit_ex(FState->Context, FState->Md, nullptr));
}

void TEvpHash::ProcessBlocks(std::span<const uint8_t> bytes) {
  Check(EVP_DigestUpdate(FState->Context, bytes.data(), bytes.size()));
}

void TEvpHash::ProcessFinal(std::span<const uint8_t> bytes, int64_t) {
  ProcessBlocks(bytes);
  Check(EVP_DigestFinal_ex(FState->Context, static_cast<unsigned char*>(FDigest), nullptr));
}

THMACHash::~THMACHash() {
  SecureClear128(FKey);
}

void THMACHash::StartDigest(std::span<const uint8_t> key) {
  const auto block = static_cast<size_t>(BlockSize());
  // Wipes the previous key and supplies the zero padding for one shorter than the block.
  SecureClear128(FKey);
  // With a 64-byte block, a 65-byte key is replaced by its digest and a 64-byte key is used as it
  // is.
  if (key.size() > block) {
    Check(EVP_Digest(key.data(), key.size(), FKey, nullptr, FState->Md, nullptr));
  } else if (!key.empty()) {
    std::memcpy(FKey, key.data(), key.size());
  }
  uint8_t pad[128];
  for (size_t i = 0; i < block; ++i) pad[i] = FKey[i] ^ 0x36;
  Check(EVP_DigestInit_ex(FState->Context, FState->Md, nullptr));
  Check(EVP_DigestUpdate(FState->Context, pad, block));
  SecureClear128(pad);
}

void THMACHash::ProcessFinal(std::span<const uint8_t> bytes, int64_t) {
  const auto block = static_cast<size_t>(BlockSize());
  uint8_t inner[EVP_MAX_MD_SIZE];
  unsigned int innerSize = 0;
  Check(EVP_DigestUpdate(FState->Context, bytes.data(), bytes.size()));
  Check(EVP_DigestFinal_ex(FState->Context, inner, &innerSize));
  uint8_t pad[128];
  for (size_t i = 0; i < block; ++i) pad[i] = FKey[i] ^ 0x5C;
  // The outer pass hashes the key xor 0x5C and then the inner digest, so FKey must survive until
  // here.
  Check(EVP_DigestInit_ex(FState->Outer, FState->Md, nullptr));
  Check(EVP_DigestUpdate(FState->Outer, pad, block));
  Check(EVP_DigestUpdate(FState->Outer, inner, innerSize));
  Check(EVP_DigestFinal_ex(FState->Outer, static_cast<unsigned char*>(FDigest), nullptr));
  SecureClear128(pad);
  SecureClear(inner, sizeof inner);
}

std::unique_ptr<AHash> CreateHash(THashType type) {
  switch (type) {
    case THashType::hashChecksum32:
      return std::make_unique<TChecksum32Hash>();
    case THashType::hashXOR8:
      return std::make_unique<TXOR8Hash>();
    case THashType::hashXOR16:
      return std::make_unique<TXOR16Hash>();
    case THashType::hashXOR32:
      return std::make_unique<TXOR32Hash>();
    case THashType::hashCRC16:
      return std::make_unique<TCRC16Hash>();
    case THashType::hashCRC32:
      return std::make_unique<TCRC32Hash>();
    case THashType::hashAdler32:
      return std::make_unique<TAdler32Hash>();
    case THashType::hashELF:
      return std::make_unique<TELFHash>();
    case THashType::hashMD5:
      return std::make_unique<TMD5Hash>();
    case THashType::hashSHA1:
      return std::make_unique<TSHA1Hash>();
    case THashType::hashSHA256:
      return std::make_unique<TSHA256Hash>();
    case THashType::hashSHA512:
      return std::make_unique<TSHA512Hash>();
    case THashType::hashRipeMD160:
      return std::make_unique<TRipeMD160Hash>();
    case THashType::hashHMAC_MD5:
      return std::make_unique<THMAC_MD5Hash>();
    case THashType::hashHMAC_SHA1:
      return std::make_unique<THMAC_SHA1Hash>();
    case THashType::hashHMAC_SHA256:
      return std::make_unique<THMAC_SHA256Hash>();
    case THashType::hashHMAC_SHA512:
      return std::make_unique<THMAC_SHA512Hash>();
  }
  // Reached when type holds a value outside the enumerators, such as one cast from an integer.
  throw EHashError(2);
}

}  // namespace norvex
