/*
 * Checks the 32-byte block hash from its first stage up to the value types that carry it. The
 * first stage is compared with OpenSSL's SHA-1, the full hash with frozen digests, and the scalar
 * and SHA-NI paths with each other. The scalar path then serves as the reference for the batch
 * function, while the record and value types are held against the dispatched hash. SHA-NI checks
 * run only when the CPU offers the extension, so a run elsewhere does not cover that path.
 */
#include "crypto/BlockHash.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <string>
#include <vector>

#include "crypto/HashValues.h"
#include "crypto/Sha1Mod.h"
#include "lib/Types.h"
#include "support/Hex.h"

namespace norvex {
namespace {

// Bytes start 13, 180, 91. As 167 is odd, the sequence repeats only after 256 bytes, so
// neighbouring 64-byte blocks differ. The frozen hashes rest on this formula: changing it
// invalidates them, except for length 0.
std::vector<uint8_t> Pattern(size_t length) {
  std::vector<uint8_t> bytes(length);
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(i * 167 + 13);
  return bytes;
}

using test::Hex;

// With SHA-1's own constants the first stage must be SHA-1 exactly: this checks padding,
// schedule, rounds and byte order on both paths, independently of the frozen vectors.
TEST(BlockHashTest, FirstStageIsSha1WithStandardConstants) {
  // Padding adds a marker byte and an 8-byte length, so 55 bytes still fit one 64-byte block and
  // 56 need a second. Lengths 0 to 200 cross that boundary at 55/56, 119/120 and 183/184.
  std::vector<size_t> lengths;
  for (size_t n = 0; n <= 200; ++n) lengths.push_back(n);
  for (const size_t n : {1000u, 4248u, 65536u + 7u}) lengths.push_back(n);
  for (const size_t n : lengths) {
    const auto data = Pattern(n);
    std::array<uint8_t, 20> expected;
    SHA1(data.data(), data.size(), expected.data());
    EXPECT_EQ(sha1mod::RunScalar(data, sha1mod::kStandardConstants).Digest, expected) << n;
    if (sha1mod::CpuHasShaNi()) {
      EXPECT_EQ(sha1mod::RunShaNi(data, sha1mod::kStandardConstants).Digest, expected) << n;
    }
  }
}

// Frozen forever: every chain file and every signature depends on these values.
TEST(BlockHashTest, GoldenVectors) {
  const struct {
    size_t Length;
    const char* Hash;
  } kCases[] = {
      // Input byte i is (i * 167 + 13) mod 256.
      {0, "69d73e39821191cb16b521ef41231df6ea0dce2a2e321fd7b64fab16a6097ebf"},
      {1, "d7c66937873a45bbb5e0855cbc829fa5e82f9e1d069e1df42eb21880502b3f80"},
      {55, "ba41a751ae50c36cfbcaec2cb287183e3440c15d88c6d8e7d6c1aa147d6a55ab"},
      {56, "3541d55adfacb536eb763573a7afb0ebcbd97c8b3fd8fa22a6419dcfd048fe9a"},
      {64, "d074802862a6434b3bf6a7a06b06c30a475ef1738e0775b9377b67011a740a05"},
      {104, "7f9167a098187dba850e17e508c1dd6f6a871a5930b434010d14867e96992406"},
      {1000, "dd12fcd489992e080e0bdfbf688d6b24d918645af8b1fa1b1c365d78cc0ab03a"},
      {4248, "fc3afeaf082c364c0e434204a7fbd9e41800f7bb203332ad770fa03eb6263c82"},
  };
  for (const auto& c : kCases) {
    const auto data = Pattern(c.Length);
    EXPECT_EQ(Hex(BlockHashScalar(data)), c.Hash) << "scalar, length " << c.Length;
    if (BlockHashHasShaNi()) {
      EXPECT_EQ(Hex(BlockHashShaNi(data)), c.Hash) << "SHA-NI, length " << c.Length;
    }
    EXPECT_EQ(Hex(BlockHash(data)), c.Hash) << "dispatched, length " << c.Length;
  }
}

TEST(BlockHashTest, PathsAgreeOnEveryLengthAndAlignment) {
  if (!BlockHashHasShaNi()) GTEST_SKIP() << "no SHA extensions on this CPU";
  const auto data = Pattern(700);
  for (size_t offset = 0; offset < 4; ++offset) {
    // The step grows with n: lengths 0 to 16 are all tried, then 18, 20 and so on, so longer
    // lengths are only sampled.
    for (size_t n = 0; n + offset <= data.size(); n += 1 + n / 16) {
      const std::span<const uint8_t> part(data.data() + offset, n);
      ASSERT_EQ(BlockHashScalar(part), BlockHashShaNi(part)) << "offset " << offset << " n " << n;
    }
  }
}

// Runs of records are hashed several at once: each record must still get its own hash,
// whatever the record size (tail of 0, 1, 15, 16, 55 or 56+ bytes) and the count.
TEST(BlockHashTest, RecordRunsHashEachRecordAlone) {
  for (const size_t size : {0u, 1u, 15u, 16u, 17u, 55u, 56u, 63u, 64u, 104u, 120u, 4248u}) {
    for (const size_t count : {0u, 1u, 2u, 3u, 4u, 5u, 7u}) {
      const auto data = Pattern(size * count + 1);
      const uint8_t* records = data.data() + 1;  // unaligned on purpose
      // The extra slot at the end stays zero unless the batch writes past count; with count 0 it
      // is the only slot.
      std::vector<TBlockHashBytes> hashes(count + 1);
      const TBlockHashBytes untouched{};
      BlockHashRecords(records, size, count, hashes.data());
      for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(hashes[i], BlockHashScalar({records + i * size, size}))
            << "size " << size << " record " << i << " of " << count;
      }
      EXPECT_EQ(hashes[count], untouched) << "size " << size << " count " << count;
    }
  }
}

TEST(BlockHashTest, EveryInputByteCounts) {
  // Flipping any single byte, padding-like zeros included, changes the hash.
  std::vector<uint8_t> data(100, 0);
  const auto base = BlockHash(data);
  for (size_t i = 0; i < data.size(); ++i) {
    data[i] = 1;
    EXPECT_NE(BlockHash(data), base) << i;
    // Restored so that the next pass again differs from the base in one byte only.
    data[i] = 0;
  }
}

TEST(BlockHashTest, RecordReplacesItsHashOnEveryUpdate) {
  const auto first = Pattern(77);
  const auto second = Pattern(3);
  THashSHA1_mod record;
  record.Update(first.data(), static_cast<uint32_t>(first.size()));
  record.Update(second.data(), static_cast<uint32_t>(second.size()));
  // The expected value covers the 3 bytes of the second call, not all 80, so Update must start
  // afresh instead of appending.
  const auto expected = BlockHash(second);
  EXPECT_EQ(record.HashAsBytes(), std::vector<uint8_t>(expected.begin(), expected.end()));
  EXPECT_EQ(record.Hash[32], 0);

  // A null pointer with length 0 counts as empty input: the previous hash gives way to the hash of
  // no bytes.
  record.Update(nullptr, 0);
  const auto empty = BlockHash({});
  EXPECT_EQ(record.HashAsBytes(), std::vector<uint8_t>(empty.begin(), empty.end()));
}

TEST(BlockHashValueTest, CreateTextAndEquality) {
  const auto data = Pattern(104);
  const TBlockHash fromSpan = TBlockHash::Create(data);
  const TBlockHash fromMemory = TBlockHash::Create(data.data(), static_cast<uint32_t>(data.size()));
  EXPECT_EQ(fromSpan, fromMemory);
  // The 103-byte pattern is a prefix of the 104-byte one, so only the last byte separates the two
  // inputs.
  EXPECT_NE(fromSpan, TBlockHash::Create(Pattern(103)));
  EXPECT_EQ(fromSpan.ToString(), Hex(BlockHash(data)));
  EXPECT_EQ(fromSpan.ToString().size(), 64u);

  std::vector<uint8_t> bytes = fromSpan.ToBytes();
  ASSERT_EQ(bytes.size(), 32u);
  EXPECT_TRUE(fromSpan == bytes);
  // Equality with a vector needs exactly 32 bytes: 33 with a matching start, and 31 after the
  // resize, both compare unequal.
  bytes.push_back(0);
  EXPECT_FALSE(fromSpan == bytes);
  bytes.resize(31);
  EXPECT_FALSE(fromSpan == bytes);
  EXPECT_TRUE(TBlockHash{} == std::vector<uint8_t>(32, 0));
}

}  // namespace
}  // namespace norvex
