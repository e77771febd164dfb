/*
 * Checks the hash members against known checksums, OpenSSL's digests and HMACs, and each other's
 * results. Digest makes a member from its type value, hands Init the output buffer and the
 * optional key, and feeds all data in one HashBuf call marked final. The block and file tests
 * drive concrete classes directly; there too the digest lands in the buffer given to Init, so that
 * buffer must stay in place until hashing ends.
 */
#include "crypto/HashMembers.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "crypto/SecureClear.h"
#include "support/TempDir.h"

namespace norvex {
namespace {

using Bytes = std::vector<uint8_t>;

// The buffer gets its full size from DigestSize before Init sees its address, so it does not move
// while the hash still writes to it.
Bytes Digest(THashType type, std::span<const uint8_t> data, std::span<const uint8_t> key = {}) {
  const auto hash = CreateHash(type);
  Bytes digest(static_cast<size_t>(hash->DigestSize()));
  hash->Init(digest.data(), key);
  hash->HashBuf(data, true);
  return digest;
}

// Holds digests of at most 4 bytes; a longer one would overrun v. Shorter ones leave the other
// bytes zero, so on a little-endian machine the single byte 0x31 reads as 0x31.
uint32_t Value(const Bytes& digest) {
  uint32_t v = 0;
  std::memcpy(&v, digest.data(), digest.size());
  return v;
}

std::span<const uint8_t> Text(const char* s) {
  return {reinterpret_cast<const uint8_t*>(s), std::strlen(s)};
}

TEST(HashTest, ChecksumsOfTheCheckString) {
  struct Case {
    THashType type;
    uint32_t expected;
  };
  // The characters are 0x31 to 0x39. Their sum is 477, and Adler's low half is that sum plus 1,
  // 0x01DE. In the 16-bit XOR the odd ninth byte joins the low half: 0x31^0x33^0x35^0x37^0x39 =
  // 0x39, and 0x32^0x34^0x36^0x38 = 0x08.
  const Case cases[] = {
      {THashType::hashChecksum32, 477},     {THashType::hashXOR8, 0x31},
      {THashType::hashXOR16, 0x0839},       {THashType::hashXOR32, 0x0C04043D},
      {THashType::hashCRC16, 0x29B1},       {THashType::hashCRC32, 0x340BC6D9},
      {THashType::hashAdler32, 0x091E01DE}, {THashType::hashELF, 0x0678AEE9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Value(Digest(c.type, Text("123456789"))), c.expected) << static_cast<int>(c.type);
  }
}

// The standard members equal OpenSSL's one-shot digests and HMACs, also across several blocks
// and with keys longer than a block.
TEST(HashTest, StandardMembersMatchOpenSsl) {
  Bytes data(1000);
  // 7 is odd, so the values repeat only after 256 bytes and neighbouring blocks differ; a block
  // skipped or hashed twice would show.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7 + 1);
  struct Case {
    THashType plain;
    THashType keyed;
    const EVP_MD* md;
  };
  const Case cases[] = {
      {THashType::hashMD5, THashType::hashHMAC_MD5, EVP_md5()},
      {THashType::hashSHA1, THashType::hashHMAC_SHA1, EVP_sha1()},
      {THashType::hashSHA256, THashType::hashHMAC_SHA256, EVP_sha256()},
      {THashType::hashSHA512, THashType::hashHMAC_SHA512, EVP_sha512()},
      {THashType::hashRipeMD160, THashType::hashRipeMD160, EVP_ripemd160()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EVP_MD_get0_name(c.md));
    // 55 bytes is the most that fits one 64-byte block with its padding (55 + 1 + 8 = 64); 64
    // pushes the padding into a block of its own.
    for (const size_t length : {0u, 55u, 64u, 100u, 1000u}) {
      const std::span<const uint8_t> part(data.data(), length);
      Bytes expected(static_cast<size_t>(EVP_MD_get_size(c.md)));
      ASSERT_EQ(EVP_Digest(part.data(), part.size(), expected.data(), nullptr, c.md, nullptr), 1);
      EXPECT_EQ(Digest(c.plain, part), expected) << length;
      // The same type in both columns marks a member without a keyed partner in this table.
      if (c.keyed == c.plain) continue;
      // 200 exceeds even SHA-512's 128-byte block, so every member here must shorten that key
      // first.
      for (const size_t keyLength : {0u, 20u, 200u}) {
        const Bytes key(keyLength, 0x0B);
        unsigned int size = 0;
        HMAC(c.md, key.data(), static_cast<int>(key.size()), part.data(), part.size(),
             expected.data(), &size);
        EXPECT_EQ(Digest(c.keyed, part, key), expected) << length << " key " << keyLength;
      }
    }
  }
}

TEST(HashTest, BlocksAndFinalBuffer) {
  Bytes data(100, 0x61);
  TSHA256Hash hash;
  T256BitDigest digest;
  hash.Init(&digest);
  try {
    hash.HashBuf(data, false);
    FAIL();
  } catch (const EHashError& e) {
    EXPECT_STREQ(e.what(), "Non final buffer must be multiple of block size");
    EXPECT_EQ(e.ErrorCode(), 4u);
  }
  // Whole blocks first, then the rest, give the digest of the whole.
  hash.Init(&digest);
  // 64 bytes are one whole SHA-256 block, so the call may be non-final; the remaining 36 need the
  // final flag.
  hash.HashBuf({data.data(), 64}, false);
  hash.HashBuf({data.data() + 64, 36}, true);
  EXPECT_EQ(Bytes(digest.Bytes, digest.Bytes + 32), Digest(THashType::hashSHA256, data));
}

TEST(HashTest, ErrorTexts) {
  EXPECT_STREQ(EHashError(11).what(), "Not a keyed hash type");
  EXPECT_STREQ(EHashError(14).what(), "");
  EXPECT_STREQ(EHashError(3, "own text").what(), "own text");
}

TEST(HashTest, HashFileReadsTheAskedRange) {
  test::TempDir dir;
  const std::string path = dir / "data.bin";
  Bytes data(20000);
  // Mixing in the high byte makes each 256-byte stretch differ: byte 0 is 0 but byte 256 is 1. A
  // read from a wrong offset then changes the checksum.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i ^ (i >> 8));
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(data.data(), 1, data.size(), f);
  std::fclose(f);

  struct Case {
    int64_t offset;
    int64_t maxCount;
    size_t from;
    size_t length;
  };
  // A negative offset counts from the end, so -50 starts at 20000 - 50 = 19950. A count of -1
  // reads to the end, while 0 reads nothing.
  const Case cases[] = {
      {0, -1, 0, 20000}, {100, 8192, 100, 8192}, {-50, -1, 19950, 50}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    TCRC32Hash hash;
    uint32_t digest = 0;
    hash.Init(&digest);
    hash.HashFile(path, c.offset, c.maxCount);
    EXPECT_EQ(digest, Value(Digest(THashType::hashCRC32, {data.data() + c.from, c.length})))
        << c.offset << " " << c.maxCount;
  }
  TCRC32Hash hash;
  uint32_t digest = 0;
  hash.Init(&digest);
  EXPECT_THROW(hash.HashFile(""), EHashError);
  try {
    hash.HashFile(dir / "missing");
    FAIL();
  } catch (const EHashError& e) {
    EXPECT_EQ(e.ErrorCode(), 8u);
  }
}

// Zero and negative counts are no-ops. A count of 4 clears indexes 0 to 3, so index 4 must keep
// its 5.
TEST(HashTest, SecureClearWritesOnlyWhatIsAsked) {
  uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  SecureClear(bytes, 0);
  SecureClear(bytes, -3);
  EXPECT_EQ(bytes[0], 1);
  SecureClear(bytes, 4);
  EXPECT_EQ(bytes[3], 0);
  EXPECT_EQ(bytes[4], 5);
}

}  // namespace
}  // namespace norvex
