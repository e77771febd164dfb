// The members of the hash family: checksums written here, digests and keyed digests over
// OpenSSL. Each digest is stored as the platform stores its value: the 16- and 32-bit sums as
// little-endian integers, the standard digests in their standard byte order.
#pragma once

#include <cstdint>
#include <memory>

#include "crypto/Hash.h"

namespace norvex {

// Keeps the running value of a 32-bit checksum and mirrors it into the digest record.
class TWord32Checksum : public AHash {
 protected:
  void Store(uint32_t value) noexcept;
  void Store16(uint16_t value) noexcept;
  uint32_t FValue = 0;
  int64_t FPosition = 0;
};

class TChecksum32Hash : public TWord32Checksum {
 public:
  int32_t DigestSize() const override { return 4; }

 protected:
  void StartDigest(std::span<const uint8_t> key) override;
  void ProcessBlocks(std::span<const uint8_t> bytes) override;
};

class TXOR8Hash : public TWord32Checksum {
 public:
  int32_t DigestSize() const override { return 1; }

 protected:
  void StartDigest(std::span<const uint8_t> key) override;
  void ProcessBlocks(std::span<const uint8_t> bytes) override;
};

class TXOR32Hash : public TWord32Checksum {
 public:
  int32_t DigestSize() const override { return 4; }

 protected:
  void StartDigest(std::span<const uint8_t> key) override;
  void ProcessBlocks(std::span<const uint8_t> bytes) override;
};

// The XOR fold of TXOR32Hash, its two halves XORed.
class TXOR16Hash : public TXOR32Hash {
 public:
  int32_t DigestSize() const override { return 2; }

 protected:
  void StartDigest(std::span<const uint8_t> key) override;
  void ProcessBlocks(std::span<const uint8_t> bytes) override;
};

// CRC-16/CCITT-FALSE: polynomial 0x1021, MSB first, initial 0xFFFF, no final XOR.
class TCRC16Hash : public TWord32Checksum {
 public:
  int32_t DigestSize() const override { return 2; }

 protected:
  void StartDigest(std::span<const uint8_t> key) override;
  void ProcessBlocks(std::span<const uint8_t> bytes) override;
};

// The CRC-32 register (reflected 0xEDB88320, initial 0xFFFFFFFF) without the final complement.
class TCRC32Hash : public TWord32Checksum {
 public:
  int32_t DigestSize() const override { return 4; }

 protected:
  void StartDigest(std::span<const uint8_t> key) override;
  void ProcessBlocks(std::span<const uint8_t> bytes) override;
};

class TAdler32Hash : public TWord32Checksum {
 public:
  int32_t DigestSize() const override { return 4; }

 protected:
  void StartDigest(std::span<const uint8_t> key) override;
  void ProcessBlocks(std::span<const uint8_t> bytes) override;
};

class TELFHash : public TWord32Checksum {
 public:
  int32_t DigestSize() const override { return 4; }

 protected:
  void StartDigest(std::span<const uint8_t> key) override;
  void ProcessBlocks(std::span<const uint8_t> bytes) override;
};

// A standard digest through OpenSSL's EVP interface.
class TEvpHash : public AHash {
 public:
  ~TEvpHash() override;
  int32_t DigestSize() const override;
  int32_t BlockSize() const override;

 protected:
  explicit TEvpHash(const char* algorithm);
  void StartDigest(std::span<const uint8_t> key) override;
  void ProcessBlocks(std::span<const uint8_t> bytes) override;
  void ProcessFinal(std::span<const uint8_t> bytes, int64_t totalSize) override;

  struct TState;
  std::unique_ptr<TState> FState;
};

class TMD5Hash : public TEvpHash {
 public:
  TMD5Hash() : TEvpHash("MD5") {}
};
class TSHA1Hash : public TEvpHash {
 public:
  TSHA1Hash() : TEvpHash("SHA1") {}
};
class TSHA256Hash : public TEvpHash {
 public:
  TSHA256Hash() : TEvpHash("SHA256") {}
};
class TSHA512Hash : public TEvpHash {
 public:
  TSHA512Hash() : TEvpHash("SHA512") {}
};
class TRipeMD160Hash : public TEvpHash {
 public:
  TRipeMD160Hash() : TEvpHash("RIPEMD160") {}
};

// HMAC (RFC 2104) over a standard digest. The padded key block is kept for the outer pass and
// wiped when the member is destroyed or started again.
class THMACHash : public TEvpHash {
 public:
  ~THMACHash() override;

 protected:
  explicit THMACHash(const char* algorithm) : TEvpHash(algorithm) {}
  void StartDigest(std::span<const uint8_t> key) override;
  void ProcessFinal(std::span<const uint8_t> bytes, int64_t totalSize) override;

 private:
  uint8_t FKey[128] = {};
};

class THMAC_MD5Hash : public THMACHash {
 public:
  THMAC_MD5Hash() : THMACHash("MD5") {}
};
class THMAC_SHA1Hash : public THMACHash {
 public:
  THMAC_SHA1Hash() : THMACHash("SHA1") {}
};
class THMAC_SHA256Hash : public THMACHash {
 public:
  THMAC_SHA256Hash() : THMACHash("SHA256") {}
};
class THMAC_SHA512Hash : public THMACHash {
 public:
  THMAC_SHA512Hash() : THMACHash("SHA512") {}
};

// A new member of the given type.
std::unique_ptr<AHash> CreateHash(THashType type);

}  // namespace norvex
