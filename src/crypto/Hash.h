// A family of checksums, hashes and keyed hashes behind one abstract class, AHash.
//
// A member writes into the caller's digest record (Init), takes whole blocks (HashBuf without
// the final flag) and finishes with the rest (HashBuf with it). Of the family the system itself
// needs only SecureClear (crypto/SecureClear.h); the standard members are thin layers over
// OpenSSL.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "lib/Types.h"

namespace norvex {

union T128BitDigest {
  uint8_t Bytes[16];
  uint16_t Words16[8];
  uint32_t Longs[4];
  uint64_t Words64[2];
};
union T160BitDigest {
  uint8_t Bytes[20];
  uint16_t Words16[10];
  uint32_t Longs[5];
};
union T224BitDigest {
  uint8_t Bytes[28];
  uint16_t Words16[14];
  uint32_t Longs[7];
};
union T256BitDigest {
  uint8_t Bytes[32];
  uint16_t Words16[16];
  uint32_t Longs[8];
};
union T384BitDigest {
  uint8_t Bytes[48];
  uint16_t Words16[24];
  uint32_t Longs[12];
  uint64_t Words64[6];
};
union T512BitDigest {
  uint8_t Bytes[64];
  uint16_t Words16[32];
  uint32_t Longs[16];
  uint64_t Words64[8];
};
union Word64 {
  uint8_t Bytes[8];
  uint16_t Words16[4];
  uint32_t Longs[2];
};
using T512BitBuf = uint8_t[64];
using T1024BitBuf = uint8_t[128];

enum class THashType {
  hashChecksum32,
  hashXOR8,
  hashXOR16,
  hashXOR32,
  hashCRC16,
  hashCRC32,
  hashAdler32,
  hashELF,
  hashMD5,
  hashSHA1,
  hashSHA256,
  hashSHA512,
  hashRipeMD160,
  hashHMAC_MD5,
  hashHMAC_SHA1,
  hashHMAC_SHA256,
  hashHMAC_SHA512
};

// Errors of the family; without a text, codes 1 to 13 carry their standard text.
class EHashError : public Exception {
 public:
  explicit EHashError(uint32_t code, const std::string& message = {});
  uint32_t ErrorCode() const noexcept { return FErrorCode; }

 private:
  uint32_t FErrorCode;
};

class AHash {
 public:
  AHash() = default;
  AHash(const AHash&) = delete;
  AHash& operator=(const AHash&) = delete;
  virtual ~AHash() = default;

  // digest must point at a record of DigestSize() bytes; keyed members take the key.
  void Init(void* digest, std::span<const uint8_t> key = {});
  // The key as the bytes of its UTF-8 text.
  void Init(void* digest, const std::string& key);
  // Without the final flag the length must be a whole number of blocks.
  void HashBuf(std::span<const uint8_t> bytes, bool final);
  // Hashes a file from offset (negative: from the end) for at most maxCount bytes (negative:
  // to the end), in chunks of at most 8,192 bytes. Init first.
  void HashFile(const std::string& fileName, int64_t offset = 0, int64_t maxCount = -1);

  virtual int32_t DigestSize() const = 0;
  virtual int32_t BlockSize() const { return -1; }

 protected:
  virtual void StartDigest(std::span<const uint8_t> key) = 0;
  virtual void ProcessBlocks(std::span<const uint8_t> bytes) = 0;
  virtual void ProcessFinal(std::span<const uint8_t> bytes, int64_t /*totalSize*/) {
    ProcessBlocks(bytes);
  }

  void* FDigest = nullptr;
  int64_t FTotalSize = 0;
};

}  // namespace norvex
