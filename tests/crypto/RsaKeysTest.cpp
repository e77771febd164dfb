#include "crypto/RsaKeys.h"

#include <gtest/gtest.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "BigNumReference.h"
#include "crypto/RsaCrt.h"
#include "crypto/RsaRandom.h"
#include "support/Raises.h"

namespace norvex {
namespace {

using Bytes = std::vector<uint8_t>;

// One generated key shared by the tests of this file: generation is the slow part.
const TRSAPrivateKey& SharedKey() {
  static const TRSAPrivateKey* key = [] {
    auto* k = new TRSAPrivateKey;
    RSAGenerateKeys(512, *k);
    return k;
  }();
  return *key;
}

void PublicOf(const TRSAPrivateKey& key, TRSAPublicKey& pub) {
  RSAPublicKeyFromPrivate(key, pub);
}

// The raw block behind a signature: c^e mod N, as 64 big-endian bytes.
Bytes RawOpen(const TRSAPrivateKey& key, const Bytes& cipher) {
  HugeWord c;
  HugeWord x;
  HugeWordFromBigEndian(c, cipher);
  HugeWordPowerAndMod(x, c, key.PublicExponent, key.Modulus);
  Bytes block(64);
  EXPECT_TRUE(HugeWordToBigEndian(x, block));
  return block;
}

// The signature of a raw block: x^d mod N.
Bytes RawSign(const TRSAPrivateKey& key, const Bytes& block) {
  HugeWord x;
  HugeWord c;
  HugeWordFromBigEndian(x, block);
  HugeWordPowerAndMod(c, x, key.Exponent, key.Modulus);
  Bytes cipher(64);
  EXPECT_TRUE(HugeWordToBigEndian(c, cipher));
  return cipher;
}

TEST(RsaKeysTest, GenerateRejectsInvalidSizes) {
  for (const int32_t size : {0, -32, 100, 96}) {
    TRSAPrivateKey key;
    EXPECT_RAISES(RSAGenerateKeys(size, key), ERSA, "Invalid RSA key size") << size;
  }
}

TEST(RsaKeysTest, GeneratedKeysHaveTheirProperties) {
  testing::TBnCtx ctx(BN_CTX_new());
  for (int i = 0; i < 3; ++i) {
    TRSAPrivateKey key;
    RSAGenerateKeys(512, key);
    EXPECT_EQ(key.KeySize, 512);
    EXPECT_EQ(key.Modulus.Used, 16);
    ASSERT_EQ(key.PublicExponent.Used, 1);
    EXPECT_TRUE(std::ranges::count(kRSAPublicExponents, key.PublicExponent.Data[0]) == 1);
    HugeWord ed;
    HugeWord r;
    HugeWordMultiply(ed, key.Exponent, key.PublicExponent);
    HugeWordMod(ed, key.Phi, r);
    EXPECT_TRUE(HugeWordIsOne(r));
    EXPECT_TRUE(HugeWordIsBitSet(key.Prime1, 255));
    EXPECT_TRUE(HugeWordIsBitSet(key.Prime1, 254));
    HugeWord twice;
    HugeWordAssign(twice, key.Prime2);
    HugeWordShl1(twice);
    EXPECT_GT(HugeWordCompare(key.Prime1, twice), 0);
    EXPECT_TRUE(HugeWordIsZero(key.Coefficient));
    HugeWord n;
    HugeWordMultiply(n, key.Prime1, key.Prime2);
    EXPECT_TRUE(HugeWordEquals(n, key.Modulus));
    EXPECT_EQ(BN_check_prime(testing::ToBn(key.Prime1).get(), ctx.get(), nullptr), 1);
    EXPECT_EQ(BN_check_prime(testing::ToBn(key.Prime2).get(), ctx.get(), nullptr), 1);
  }
}

TEST(RsaKeysTest, PaddingRoomAndLength) {
  const TRSAPrivateKey& key = SharedKey();
  Bytes cipher(64);
  struct Case {
    size_t length;
    const char* error;
  };
  for (const Case c : {Case{53, ""}, Case{32, ""}, Case{0, ""}, Case{54, "RSA message too long"}}) {
    const Bytes message(c.length, 0xAB);
    if (*c.error != 0) {
      EXPECT_RAISES(RSAEncrypt(TRSAEncryptionType::rsaetPKCS1, key, message, cipher), ERSA,
                    c.error);
      continue;
    }
    RSAEncrypt(TRSAEncryptionType::rsaetPKCS1, key, message, cipher);
    const Bytes block = RawOpen(key, cipher);
    const size_t psLen = 64 - c.length - 3;
    EXPECT_EQ(block[0], 0x00);
    EXPECT_EQ(block[1], 0x02);
    EXPECT_TRUE(std::all_of(block.begin() + 2, block.begin() + 2 + static_cast<ptrdiff_t>(psLen),
                            [](uint8_t b) { return b != 0; }));
    EXPECT_EQ(block[2 + psLen], 0x00);
    EXPECT_TRUE(std::equal(message.begin(), message.end(),
                           block.begin() + 3 + static_cast<ptrdiff_t>(psLen)));
  }
}

TEST(RsaKeysTest, BufferAndTypeChecks) {
  const TRSAPrivateKey& key = SharedKey();
  TRSAPublicKey pub;
  PublicOf(key, pub);
  const Bytes message(32, 1);
  Bytes out(64);
  const auto bad = static_cast<TRSAEncryptionType>(7);
  EXPECT_RAISES(RSAEncrypt(bad, key, message, out), ERSA, "Invalid RSA encryption type");
  EXPECT_RAISES(RSADecrypt(bad, pub, Bytes(64, 1), out), ERSA, "Invalid RSA encryption type");
  Bytes small(63);
  EXPECT_RAISES(RSAEncrypt(TRSAEncryptionType::rsaetPKCS1, key, message, small), ERSA,
                "Invalid RSA buffer size");
  EXPECT_RAISES(RSAEncrypt(TRSAEncryptionType::rsaetPKCS1, key, message, std::span<uint8_t>{}),
                ERSA, "Invalid RSA buffer size");
  for (const size_t length : {0u, 63u, 65u})
    EXPECT_RAISES(RSADecrypt(TRSAEncryptionType::rsaetPKCS1, pub, Bytes(length, 1), out), ERSA,
                  "Invalid RSA buffer size");
  // A key size that is not a positive multiple of 32, or a modulus of another width.
  TRSAPublicKey sizeless;
  EXPECT_RAISES(RSADecrypt(TRSAEncryptionType::rsaetPKCS1, sizeless, Bytes(64, 1), out), ERSA,
                "Invalid RSA key size");
  TRSAPublicKey narrow;
  narrow.KeySize = 32;
  HugeWordAssignWord32(narrow.Exponent, 3);
  EXPECT_RAISES(RSADecrypt(TRSAEncryptionType::rsaetPKCS1, narrow, Bytes(4, 1), out), ERSA,
                "Invalid RSA key size");  // zero modulus
  TRSAPublicKey wide;
  PublicOf(key, wide);
  wide.KeySize = 480;
  EXPECT_RAISES(RSADecrypt(TRSAEncryptionType::rsaetPKCS1, wide, Bytes(60, 1), out), ERSA,
                "Invalid RSA key size");
}

// The generic public path and the prepared one (Montgomery context kept with the key) agree.
TEST(RsaKeysTest, MalformedBlocksAreInvalidMessages) {
  const TRSAPrivateKey& key = SharedKey();
  TRSAPublicKey plain;
  TRSAPublicKey prepared;
  PublicOf(key, plain);
  PublicOf(key, prepared);
  RSAPublicKeyPrepare(prepared);
  ASSERT_TRUE(prepared.Mont);
  auto block = [](std::initializer_list<uint8_t> head, uint8_t fill) {
    Bytes b(64, fill);
    std::copy(head.begin(), head.end(), b.begin());
    return b;
  };
  const Bytes cases[] = {
      block({0x01, 0x02}, 0x11),        // no leading zero byte
      block({0x00, 0x01}, 0x11),        // block type 1
      block({0x00, 0x02}, 0x11),        // no separator
      block({0x00, 0x00, 0x02}, 0x11),  // top word zero: narrower than the key
  };
  Bytes modulus(64);
  HugeWordToBigEndian(key.Modulus, modulus);
  for (const TRSAPublicKey* pub : {&plain, &prepared}) {
    SCOPED_TRACE(pub->Mont ? "prepared" : "plain");
    Bytes out(64);
    for (const Bytes& b : cases)
      EXPECT_RAISES(RSADecrypt(TRSAEncryptionType::rsaetPKCS1, *pub, RawSign(key, b), out), ERSA,
                    "Invalid RSA message");

    // The separator may come right after the type or last: the whole rest, or nothing.
    Bytes all = block({0x00, 0x02, 0x00}, 0x33);
    EXPECT_EQ(RSADecrypt(TRSAEncryptionType::rsaetPKCS1, *pub, RawSign(key, all), out), 61u);
    EXPECT_EQ(out[60], 0x33);
    Bytes none = block({0x00, 0x02}, 0x33);
    none[63] = 0;
    EXPECT_EQ(RSADecrypt(TRSAEncryptionType::rsaetPKCS1, *pub, RawSign(key, none), out), 0u);

    // A value at or above the modulus is not a signature, even when it would open.
    EXPECT_RAISES(RSADecrypt(TRSAEncryptionType::rsaetPKCS1, *pub, modulus, out), ERSA,
                  "Invalid RSA message");
    EXPECT_RAISES(RSADecrypt(TRSAEncryptionType::rsaetPKCS1, *pub, Bytes(64, 0xFF), out), ERSA,
                  "Invalid RSA message");
    for (const size_t length : {0u, 63u, 65u})
      EXPECT_RAISES(RSADecrypt(TRSAEncryptionType::rsaetPKCS1, *pub, Bytes(length, 1), out), ERSA,
                    "Invalid RSA buffer size");
  }
}

// The fast private path must give exactly the plain power: with the primes at hand, with primes
// recovered from N, e and d, and without them.
TEST(RsaKeysTest, CrtMatchesPlainPower) {
  const TRSAPrivateKey& shared = SharedKey();
  TRSAPrivateKey withPrimes;
  TRSAPrivateKey recovered;
  TRSAPrivateKey plain;
  for (TRSAPrivateKey* k : {&withPrimes, &recovered, &plain}) {
    k->KeySize = shared.KeySize;
    HugeWordAssign(k->Modulus, shared.Modulus);
    HugeWordAssign(k->Exponent, shared.Exponent);
    HugeWordAssign(k->PublicExponent, shared.PublicExponent);
  }
  HugeWordAssign(withPrimes.Prime1, shared.Prime1);
  HugeWordAssign(withPrimes.Prime2, shared.Prime2);
  RSAPrivateKeyPrepare(withPrimes);
  RSAPrivateKeyPrepare(recovered);
  ASSERT_TRUE(withPrimes.Crt);
  ASSERT_TRUE(recovered.Crt);
  ASSERT_FALSE(plain.Crt);

  TRSAPublicKey pub;
  PublicOf(shared, pub);
  for (int i = 0; i < 50; ++i) {
    Bytes message(static_cast<size_t>(i % 54));
    for (uint8_t& b : message) b = RandomByte();
    Bytes cipher(64);
    RSAEncrypt(TRSAEncryptionType::rsaetPKCS1, pub, message, cipher);
    for (const TRSAPrivateKey* k : {&withPrimes, &recovered, &plain}) {
      Bytes out(64);
      const size_t n = RSADecrypt(TRSAEncryptionType::rsaetPKCS1, *k, cipher, out);
      ASSERT_EQ(Bytes(out.begin(), out.begin() + static_cast<ptrdiff_t>(n)), message);
    }
    Bytes signature(64);
    RSAEncrypt(TRSAEncryptionType::rsaetPKCS1, recovered, message, signature);
    Bytes out(64);
    ASSERT_EQ(RSADecrypt(TRSAEncryptionType::rsaetPKCS1, pub, signature, out), message.size());
  }

  // A key whose d does not match e cannot be split and keeps the plain power.
  TRSAPrivateKey broken;
  broken.KeySize = 512;
  HugeWordAssign(broken.Modulus, shared.Modulus);
  HugeWordAssign(broken.Exponent, shared.Exponent);
  HugeWordAssignWord32(broken.PublicExponent, 65539);
  RSAPrivateKeyPrepare(broken);
  EXPECT_FALSE(broken.Crt);
}

// The private power is blinded with a pair that is squared after each use and drawn anew after
// a run of uses: every result, across several runs and from several keys' views (CRT with its
// primes, a d that does not belong to e, no split at all), must be exactly c^d mod N.
TEST(RsaKeysTest, BlindedPowerIsExact) {
  const TRSAPrivateKey& shared = SharedKey();
  TRSAPrivateKey matching;
  TRSAPrivateKey otherE;  // primes given, but e does not match d: the split's check fails
  TRSAPrivateKey unsplit;
  for (TRSAPrivateKey* k : {&matching, &otherE, &unsplit}) {
    k->KeySize = shared.KeySize;
    HugeWordAssign(k->Modulus, shared.Modulus);
    HugeWordAssign(k->Exponent, shared.Exponent);
    HugeWordAssign(k->PublicExponent, shared.PublicExponent);
  }
  for (TRSAPrivateKey* k : {&matching, &otherE}) {
    HugeWordAssign(k->Prime1, shared.Prime1);
    HugeWordAssign(k->Prime2, shared.Prime2);
  }
  HugeWordAssignWord32(otherE.PublicExponent,
                       HugeWordCompareWord32(shared.PublicExponent, 3) == 0 ? 5 : 3);
  HugeWordAssignWord32(unsplit.PublicExponent,
                       HugeWordCompareWord32(shared.PublicExponent, 3) == 0 ? 5 : 3);
  RSAPrivateKeyPrepare(matching);
  RSAPrivateKeyPrepare(otherE);
  RSAPrivateKeyPrepare(unsplit);
  ASSERT_TRUE(matching.Crt);
  ASSERT_TRUE(otherE.Crt);
  ASSERT_FALSE(unsplit.Crt);

  for (uint32_t i = 0; i < 3 * TRSACrt::kBlindingUses + 1; ++i) {
    Bytes block(64);
    for (uint8_t& b : block) b = RandomByte();
    block[0] = 0;                                              // below N
    if (i == 0) std::fill(block.begin() + 1, block.end(), 0);  // c = 0
    if (i == 1) block.back() = 1;                              // c = 1 in the low byte
    const Bytes want = RawSign(shared, block);
    HugeWord c;
    HugeWordFromBigEndian(c, block);
    for (const TRSAPrivateKey* k : {&matching, &otherE}) {
      HugeWord x;
      k->Crt->Power(x, c);
      Bytes got(64);
      ASSERT_TRUE(HugeWordToBigEndian(x, got));
      ASSERT_EQ(got, want) << i;
    }
    if (i % 8 == 0) {  // the unsplit path is the slow one
      Bytes got(64);
      Bytes message(5, static_cast<uint8_t>(i));
      RSAEncrypt(TRSAEncryptionType::rsaetPKCS1, unsplit, message, got);
      // Opened with the true e, the block is the padded message again.
      const Bytes opened = RawOpen(shared, got);
      ASSERT_EQ(opened[1], 2);
      ASSERT_EQ(Bytes(opened.end() - 5, opened.end()), message);
    }
  }
}

// Signing threads share one prepared key and so its blinding pair: each use must still get a
// pair of its own and the exact result.
TEST(RsaKeysTest, BlindedPowerFromSeveralThreads) {
  TRSAPrivateKey key;
  const TRSAPrivateKey& shared = SharedKey();
  key.KeySize = shared.KeySize;
  HugeWordAssign(key.Modulus, shared.Modulus);
  HugeWordAssign(key.Exponent, shared.Exponent);
  HugeWordAssign(key.PublicExponent, shared.PublicExponent);
  HugeWordAssign(key.Prime1, shared.Prime1);
  HugeWordAssign(key.Prime2, shared.Prime2);
  RSAPrivateKeyPrepare(key);
  ASSERT_TRUE(key.Crt);
  std::vector<Bytes> blocks;
  std::vector<Bytes> wanted;
  for (int i = 0; i < 16; ++i) {
    Bytes block(64);
    for (uint8_t& b : block) b = RandomByte();
    block[0] = 0;
    wanted.push_back(RawSign(shared, block));
    blocks.push_back(std::move(block));
  }
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (uint32_t i = 0; i < 2 * TRSACrt::kBlindingUses; ++i) {
        const size_t k = (i + static_cast<uint32_t>(t) * 5) % blocks.size();
        HugeWord c;
        HugeWord x;
        HugeWordFromBigEndian(c, blocks[k]);
        key.Crt->Power(x, c);
        Bytes got(64);
        if (!HugeWordToBigEndian(x, got) || got != wanted[k]) ++wrong;
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

// A loaded key whose modulus is not the key's width is refused before the split of N is tried:
// with a modulus of a few thousand words that split alone would run for hours.
TEST(RsaKeysTest, PrepareRefusesAModulusOfAnotherWidth) {
  const TRSAPrivateKey& shared = SharedKey();
  struct TCase {
    const char* name;
    int32_t shift;  // bits the real modulus is moved by
  };
  for (const TCase& c : {TCase{"wider by a word", 32}, TCase{"wider by 64 words", 2048},
                         TCase{"narrower by a word", -32}}) {
    SCOPED_TRACE(c.name);
    TRSAPrivateKey key;
    key.KeySize = 512;
    HugeWordAssign(key.Modulus, shared.Modulus);
    HugeWordShl(key.Modulus, c.shift);
    HugeWordSetBit0(key.Modulus);
    HugeWordAssign(key.Exponent, shared.Modulus);  // d as wide as N
    HugeWordAssign(key.PublicExponent, shared.PublicExponent);
    EXPECT_RAISES(RSAPrivateKeyPrepare(key), ERSA, "Invalid RSA key size");
    EXPECT_FALSE(key.Crt);
  }
}

TEST(RsaKeysTest, LeadingZeroBytesAreKept) {
  const TRSAPrivateKey& key = SharedKey();
  TRSAPrivateKey prepared;
  prepared.KeySize = key.KeySize;
  HugeWordAssign(prepared.Modulus, key.Modulus);
  HugeWordAssign(prepared.Exponent, key.Exponent);
  HugeWordAssign(prepared.PublicExponent, key.PublicExponent);
  RSAPrivateKeyPrepare(prepared);
  TRSAPublicKey pub;
  PublicOf(key, pub);
  const Bytes message(32, 0x5A);
  Bytes signature(64);
  bool found = false;
  for (int i = 0; i < 20000 && !found; ++i) {
    ASSERT_EQ(RSAEncrypt(TRSAEncryptionType::rsaetPKCS1, prepared, message, signature), 64u);
    found = signature[0] == 0;
  }
  ASSERT_TRUE(found);
  Bytes out(64);
  EXPECT_EQ(RSADecrypt(TRSAEncryptionType::rsaetPKCS1, pub, signature, out), 32u);
}

// Our signatures open with OpenSSL's raw public operation, and OpenSSL's raw private operation
// over a padded block opens with ours.
TEST(RsaKeysTest, InteroperatesWithOpenSslRawRsa) {
  const TRSAPrivateKey& key = SharedKey();
  TRSAPublicKey pub;
  PublicOf(key, pub);
  RSA* rsa = RSA_new();
  ASSERT_TRUE(RSA_set0_key(rsa, testing::ToBn(key.Modulus).release(),
                           testing::ToBn(key.PublicExponent).release(),
                           testing::ToBn(key.Exponent).release()));
  for (int i = 0; i < 20; ++i) {
    Bytes hash(32);
    for (uint8_t& b : hash) b = RandomByte();
    Bytes signature(64);
    RSAEncrypt(TRSAEncryptionType::rsaetPKCS1, key, hash, signature);
    Bytes block(64);
    ASSERT_EQ(RSA_public_decrypt(64, signature.data(), block.data(), rsa, RSA_NO_PADDING), 64);
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(block[1], 2);
    EXPECT_EQ(block[31], 0);
    EXPECT_TRUE(std::equal(hash.begin(), hash.end(), block.begin() + 32));

    Bytes theirs(64);
    ASSERT_EQ(RSA_private_encrypt(64, block.data(), theirs.data(), rsa, RSA_NO_PADDING), 64);
    Bytes out(64);
    ASSERT_EQ(RSADecrypt(TRSAEncryptionType::rsaetPKCS1, pub, theirs, out), 32u);
    EXPECT_TRUE(std::equal(hash.begin(), hash.end(), out.begin()));
  }
  RSA_free(rsa);
}

}  // namespace
}  // namespace norvex
