/*
 * Exercises the account key blobs and the RSA operations on them, with 512-bit keys generated at
 * run time. A public blob is derived from a private one, the private one signs a 32-byte hash into
 * 64 bytes, and the public one opens that back to the hash. Many tests damage copies of valid
 * blobs at fixed offsets, so they depend on the layout that BlobLayouts pins down. The generated
 * keys are shared between tests and must be copied before any change.
 */
#include "crypto/Rsa.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "crypto/KeyBlob.h"
#include "crypto/RsaKeys.h"
#include "crypto/RsaRandom.h"
#include "support/Raises.h"

namespace norvex {
namespace {

using Bytes = std::vector<uint8_t>;

// Generated on first use and kept for the whole run, so the tests share the cost of one key and
// results from separate calls can be compared.
const Bytes& PrivateBlob() {
  static const Bytes blob = GenerateAccountKey();
  return blob;
}

const Bytes& OtherPrivateBlob() {
  static const Bytes blob = GenerateAccountKey();
  return blob;
}

Bytes RandomHash() {
  Bytes hash(32);
  for (uint8_t& b : hash) b = RandomByte();
  return hash;
}

// Copying the bytes in host order avoids an unaligned or wrongly typed read. The caller must make
// sure that offset + 4 does not pass the end.
int32_t Int32At(const Bytes& b, size_t offset) {
  int32_t v;
  std::memcpy(&v, b.data() + offset, 4);
  return v;
}

// Overwrites in place and does not grow the vector, so a caller that appends has to resize first.
void PutInt32At(Bytes& b, size_t offset, int32_t v) {
  std::memcpy(b.data() + offset, &v, 4);
}

TEST(RsaTest, ChecksumVectors) {
  struct Case {
    Bytes bytes;
    uint16_t expected;
  };
  const Case cases[] = {
      {{}, 0},
      {{1, 2, 3}, 13},
      {Bytes(65, 0x01), 2079},
      {Bytes(66, 0x01), 2077},
      {Bytes(64, 0xFF), 5857},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyBlobChecksum(c.bytes), c.expected) << c.bytes.size();
}

// A number blob reads back as the number written, zero (a lone 00 byte) included.
TEST(RsaTest, NumberBlobsRoundTrip) {
  struct Case {
    uint64_t value;
    size_t size;
  };
  // A non-zero number takes an 8-byte header plus 4 bytes per 32-bit word: 0xFFFFFFFF fits one
  // word, giving 8 + 4 = 12, while 0x100000000 needs two, giving 16.
  const Case cases[] = {{0, 1}, {1, 12}, {0xFFFFFFFF, 12}, {0x100000000, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    HugeWord a;
    HugeWordAssignInt64(a, c.value);
    const Bytes blob = HugeWordToBytes(a);
    EXPECT_EQ(blob.size(), c.size);
    HugeWord b;
    HugeWordAssignWord32(b, 77);  // overwritten by the read
    HugeWordFromBytes(b, blob);
    EXPECT_TRUE(HugeWordEquals(b, a));
    EXPECT_EQ(b.Alloc, b.Used);
  }
  HugeWord b;
  // Below the header's 8 bytes only a lone 00 is a number, so an empty blob, a lone 01 and seven
  // zero bytes are all refused.
  for (const Bytes& bad : {Bytes{}, Bytes{1}, Bytes(7, 0)})
    EXPECT_RAISES(HugeWordFromBytes(b, bad), Exception, "Invalid key blob") << bad.size();
}

TEST(RsaTest, BlobLayouts) {
  const Bytes& priv = PrivateBlob();
  const Bytes pub = DerivePublicKey(priv);
  // The key size takes 4 bytes, the modulus 4 + 72 and the exponent 4 + 12, which makes 96. Each
  // part is a length followed by its number blob, and 72 is the header plus 16 words.
  ASSERT_EQ(pub.size(), 96u);
  EXPECT_EQ(Int32At(pub, 0), 512);
  EXPECT_EQ(Int32At(pub, 4), 72);
  EXPECT_EQ(Int32At(pub, 8), 16);   // Used
  EXPECT_EQ(Int32At(pub, 12), 16);  // Alloc = Used
  EXPECT_EQ(Int32At(pub, 80), 12);
  EXPECT_EQ(Int32At(pub, 84), 1);
  EXPECT_EQ(Int32At(pub, 88), 1);

  // 174 bytes with a 16-word private exponent, 4 fewer per word fewer.
  const int32_t dWords = Int32At(priv, 84);
  // The full size is 4 + 76 + 76 + 16 + 2 = 174. A private exponent of 15 words gives 174 - 4 =
  // 170, so the size has to follow the word count of the key at hand.
  EXPECT_EQ(priv.size(), 174u - 4u * static_cast<size_t>(16 - dWords));
  EXPECT_EQ(Int32At(priv, 0), 512);
  EXPECT_EQ(Int32At(priv, 4), 72);
  // The checksum covers everything before its own two bytes and is stored low byte first.
  const uint16_t sum = KeyBlobChecksum({priv.data(), priv.size() - 2});
  EXPECT_EQ(priv[priv.size() - 2], sum & 0xFF);
  EXPECT_EQ(priv[priv.size() - 1], sum >> 8);
}

TEST(RsaTest, SignatureOpensToTheSignedHash) {
  const Bytes pub = DerivePublicKey(PrivateBlob());
  const Bytes hash = RandomHash();
  const Bytes s1 = SignWithPrivateKey(PrivateBlob(), hash);
  const Bytes s2 = SignWithPrivateKey(PrivateBlob(), hash);
  ASSERT_EQ(s1.size(), 64u);
  EXPECT_NE(s1, s2);  // random padding
  EXPECT_EQ(OpenWithPublicKey(pub, s1), hash);
  EXPECT_EQ(OpenWithPublicKey(pub, s2), hash);

  // Under another account's key a signature fails or opens to something else.
  const Bytes otherPub = DerivePublicKey(OtherPrivateBlob());
  // Both outcomes pass, because opening with the wrong key gives an unpredictable block that can
  // by chance still look well padded.
  try {
    EXPECT_NE(OpenWithPublicKey(otherPub, s1), hash);
  } catch (const ERSA& e) {
    EXPECT_STREQ(e.what(), "Invalid RSA message");
  }
  Bytes damaged = s1;
  damaged[40] ^= 1;
  try {
    EXPECT_NE(OpenWithPublicKey(pub, damaged), hash);
  } catch (const ERSA& e) {
    EXPECT_STREQ(e.what(), "Invalid RSA message");
  }
}

// An empty key is no error and yields an empty result, which is why the truncation loops further
// down start at one byte.
TEST(RsaTest, EmptyKeyBlobGivesEmptyResult) {
  EXPECT_TRUE(DerivePublicKey({}).empty());
  EXPECT_TRUE(SignWithPrivateKey({}, RandomHash()).empty());
  EXPECT_TRUE(OpenWithPublicKey({}, Bytes(64, 1)).empty());
}

TEST(RsaTest, PassesTransformErrorsThrough) {
  const Bytes pub = DerivePublicKey(PrivateBlob());
  EXPECT_RAISES(SignWithPrivateKey(PrivateBlob(), Bytes(54, 1)), ERSA, "RSA message too long");
  EXPECT_RAISES(OpenWithPublicKey(pub, Bytes(63, 1)), ERSA, "Invalid RSA buffer size");
  EXPECT_RAISES(OpenWithPublicKey(pub, {}), ERSA, "Invalid RSA buffer size");
}

TEST(RsaTest, ChecksumIsNotVerified) {
  Bytes priv = PrivateBlob();
  // Each mask is non-zero, so both stored checksum bytes are certain to be wrong while the key
  // parts stay intact.
  priv[priv.size() - 1] ^= 0xFF;
  priv[priv.size() - 2] ^= 0x55;
  EXPECT_EQ(DerivePublicKey(priv), DerivePublicKey(PrivateBlob()));
  const Bytes hash = RandomHash();
  EXPECT_EQ(OpenWithPublicKey(DerivePublicKey(priv), SignWithPrivateKey(priv, hash)), hash);
}

TEST(RsaTest, PrivateBlobOfAnotherSizeIsRejected) {
  Bytes priv = PrivateBlob();
  PutInt32At(priv, 0, 1024);
  // The blob's own check, a plain error.
  EXPECT_RAISES(DerivePublicKey(priv), Exception, "Invalid key size");
  EXPECT_RAISES(SignWithPrivateKey(priv, RandomHash()), Exception, "Invalid key size");
}

// Public keys come from peers: only a well-formed 512-bit account key opens anything.
TEST(RsaTest, MalformedPublicBlobsAreRejected) {
  const Bytes pub = DerivePublicKey(PrivateBlob());
  const Bytes signature = SignWithPrivateKey(PrivateBlob(), RandomHash());
  // Gives each case a fresh copy of the valid blob, so changes do not add up from one case to the
  // next.
  auto with = [&](auto change) {
    Bytes b = pub;
    change(b);
    return b;
  };
  Bytes padded = pub;
  padded.resize(200, 0);  // the ledger's zero-padded field still reads
  EXPECT_EQ(OpenWithPublicKey(padded, signature).size(), 32u);
  // Alloc is ignored on reading.
  EXPECT_EQ(OpenWithPublicKey(with([](Bytes& b) { PutInt32At(b, 12, 999); }), signature).size(),
            32u);

  struct Case {
    const char* name;
    Bytes blob;
  };
  // Offsets follow the public layout: 4 and 80 hold the part lengths, 8 and 84 the word counts, 76
  // the modulus's top word and 92 the exponent. A length of 13 at 80 would end at 84 + 13 = 97,
  // one past the 96 bytes. A count of 0x7FFFFFFF times 4 does not fit 32 bits, so a size check
  // must not wrap.
  const Case cases[] = {
      {"key size 1024", with([](Bytes& b) { PutInt32At(b, 0, 1024); })},
      {"201 bytes", with([](Bytes& b) { b.resize(201, 0); })},
      {"huge exponent", with([](Bytes& b) {
         b.resize(96 + 100, 0);
         PutInt32At(b, 80, 8 + 4 * 27);
         PutInt32At(b, 84, 27);
         std::fill(b.begin() + 92, b.end(), 0xFF);
       })},
      {"exponent not in table", with([](Bytes& b) { PutInt32At(b, 92, 65539); })},
      {"even exponent", with([](Bytes& b) { PutInt32At(b, 92, 4); })},
      {"15-word modulus", with([](Bytes& b) { PutInt32At(b, 8, 15); })},
      {"modulus top word zero", with([](Bytes& b) { PutInt32At(b, 76, 0); })},
      {"negative length", with([](Bytes& b) { PutInt32At(b, 4, -1); })},
      {"length past the end", with([](Bytes& b) { PutInt32At(b, 80, 13); })},
      {"word count past the part", with([](Bytes& b) { PutInt32At(b, 8, 0x7FFFFFFF); })},
      {"negative word count", with([](Bytes& b) { PutInt32At(b, 8, -5); })},
      {"short number blob", with([](Bytes& b) { PutInt32At(b, 80, 4); })},
      {"eight bytes", Bytes(pub.begin(), pub.begin() + 8)},
      {"fifteen bytes", Bytes(pub.begin(), pub.begin() + 15)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(OpenWithPublicKey(c.blob, signature), Exception);
  }
  // Every truncation fails cleanly.
  for (size_t n = 1; n < pub.size(); ++n)
    EXPECT_THROW(
        OpenWithPublicKey(Bytes(pub.begin(), pub.begin() + static_cast<ptrdiff_t>(n)), signature),
        Exception)
        << n;
}

// No number of a key is ever zero: a lone 00 byte (the writer's zero, shorter than a number
// blob's header) or a zero word count in any of the three places holds no key, and must not sign.
TEST(RsaTest, PrivateBlobWithAZeroNumberIsRefused) {
  const Bytes& priv = PrivateBlob();
  // The three parts of the blob, each a length and its number blob.
  std::vector<Bytes> parts;
  // Starts behind the key size and steps over each length and its part. With a 16-word private
  // exponent the positions are 4, 80 and 156, and the walk ends at 172, just before the checksum.
  for (size_t pos = 4; parts.size() < 3;) {
    const auto length = static_cast<size_t>(Int32At(priv, pos));
    parts.emplace_back(priv.begin() + static_cast<ptrdiff_t>(pos + 4),
                       priv.begin() + static_cast<ptrdiff_t>(pos + 4 + length));
    pos += 4 + length;
  }
  // Rebuilds the private blob with one part replaced. Lengths and checksum are computed anew, so
  // the number itself is the only thing wrong with the result.
  auto blobWith = [&](size_t which, const Bytes& number) {
    Bytes b(4);
    PutInt32At(b, 0, 512);
    for (size_t i = 0; i < 3; ++i) {
      const Bytes& part = i == which ? number : parts[i];
      const size_t at = b.size();
      b.resize(at + 4);
      PutInt32At(b, at, static_cast<int32_t>(part.size()));
      b.insert(b.end(), part.begin(), part.end());
    }
    const uint16_t sum = KeyBlobChecksum(b);
    b.push_back(static_cast<uint8_t>(sum));
    b.push_back(static_cast<uint8_t>(sum >> 8));
    return b;
  };
  // Index 3 matches no part, so nothing is replaced. Without this check a mistake in the
  // rebuilding could make the refusals below pass for the wrong reason.
  ASSERT_EQ(blobWith(3, {}), priv);  // the rebuilt blob is the original one
  const Bytes zeroByte{0};
  const Bytes zeroWords(8, 0);                               // a header with no words
  const Bytes zeroWord{1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};  // one word, zero
  for (size_t which = 0; which < 3; ++which) {
    for (const Bytes* number : {&zeroByte, &zeroWords, &zeroWord}) {
      SCOPED_TRACE(::testing::Message() << "part " << which << ", " << number->size() << " bytes");
      const Bytes bad = blobWith(which, *number);
      EXPECT_THROW(SignWithPrivateKey(bad, RandomHash()), Exception);
      EXPECT_THROW(DerivePublicKey(bad), Exception);
    }
  }
}

TEST(RsaTest, MalformedPrivateBlobsFailCleanly) {
  const Bytes& priv = PrivateBlob();
  // Stops before size - 2, since that cut would remove only the checksum, which is not verified.
  for (size_t n = 1; n < priv.size() - 2; ++n)
    EXPECT_THROW(DerivePublicKey(Bytes(priv.begin(), priv.begin() + static_cast<ptrdiff_t>(n))),
                 Exception)
        << n;
  // Random damage never reads out of bounds (the sanitizer build checks) nor escapes the
  // system's exception classes.
  std::mt19937_64 rng(11);
  for (int i = 0; i < 300; ++i) {
    Bytes b = priv;
    // A position can be drawn twice and a byte can be replaced by its own value, so some copies
    // may remain usable. Success and Exception therefore both pass, while an exception of another
    // type fails the test.
    for (int k = 0; k < 3; ++k) b[rng() % b.size()] = static_cast<uint8_t>(rng());
    try {
      const Bytes pub = DerivePublicKey(b);
      (void)SignWithPrivateKey(b, Bytes(32, 7));
    } catch (const Exception&) {
    }
  }
}

}  // namespace
}  // namespace norvex
