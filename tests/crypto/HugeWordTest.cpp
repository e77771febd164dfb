/*
 * Checks the unsigned big-number functions in two ways: fixed cases pin the edges, and seeded
 * random operands run through the same operation in OpenSSL. ToBn carries an operand over to
 * OpenSSL, and Hex brings both results to one text form for comparison. Other tests cover what
 * callers rely on besides the arithmetic: outputs that are also inputs, growth of storage, strict
 * text parsing, and outputs left alone when no result exists.
 */
#include "crypto/HugeWord.h"

#include <gtest/gtest.h>

#include <random>

#include "BigNumReference.h"

namespace norvex {
namespace {

using testing::Hex;
using testing::NewBn;
using testing::RandomOperand;
using testing::ToBn;

HugeWord FromHex(const std::string& text) {
  HugeWord a;
  HugeWordFromHex(a, text);
  return a;
}

HugeWord FromU64(uint64_t v) {
  HugeWord a;
  HugeWordAssignInt64(a, v);
  return a;
}

TEST(HugeWordTest, PrimalityTable) {
  struct Case {
    const char* hex;
    TPrimality expected;
  };
  // There are two positive answers. pPrime is definite and given to small primes, here up to
  // 62,477; pPotentialPrime means the candidate passed the tests without a proof. Code that wants
  // a plain yes or no should compare with pNotPrime, as the OpenSSL comparison below does.
  const Case cases[] = {
      {"0", TPrimality::pNotPrime},
      {"1", TPrimality::pNotPrime},
      {"2", TPrimality::pPrime},
      {"3", TPrimality::pPrime},
      {"FB", TPrimality::pPrime},    // 251
      {"F40D", TPrimality::pPrime},  // 62,477
      {"4", TPrimality::pNotPrime},
      {"9", TPrimality::pNotPrime},
      {"F619", TPrimality::pNotPrime},             // 63,001 = 251^2
      {"10001", TPrimality::pPotentialPrime},      // 65,537: beyond the table's reach
      {"10000000F", TPrimality::pPotentialPrime},  // 2^32 + 15
      {"100000011", TPrimality::pNotPrime},        // 2^32 + 17 = 3 * 1,431,655,771
      // 2^255 - 19, a 256-bit prime
      {"7FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFED",
       TPrimality::pPotentialPrime},
      {"7FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", TPrimality::pPotentialPrime},  // 2^127 - 1
      // (2^127 - 1)^2: no factor in the table, so Miller-Rabin must catch it
      {"3FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF00000000000000000000000000000001", TPrimality::pNotPrime},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    EXPECT_EQ(HugeWordIsPrime(FromHex(c.hex)), c.expected);
  }
}

// Numbers wider than the fast modular arithmetic holds are tested too, not refused.
TEST(HugeWordTest, PrimalityOfVeryWideNumbers) {
  // 257^513: 4,107 bits and no factor in the table, so Miller-Rabin must catch it.
  HugeWord a;
  HugeWordAssignWord32(a, 257);
  HugeWordPower(a, 513);
  // The scan returns the index of the top set bit, counted from 0, so 4,107 bits give 4106. The
  // check makes sure the operand really is wider than 4096 bits.
  ASSERT_GT(HugeWordSetBitScanReverse(a), 4096);
  EXPECT_EQ(HugeWordIsPrime(a), TPrimality::pNotPrime);
}

TEST(HugeWordTest, MillerRabinAgreesWithOpenSsl) {
  std::mt19937_64 rng(7);
  testing::TBnCtx ctx(BN_CTX_new());
  int primes = 0;
  for (int i = 0; i < 400; ++i) {
    HugeWord a;
    RandomOperand(rng, a, 1 + static_cast<int32_t>(i % 8));
    // Even candidates would nearly all be composite at a glance; odd ones make the later stages of
    // the test work.
    HugeWordSetBit0(a);
    const bool ours = HugeWordIsPrime(a) != TPrimality::pNotPrime;
    const bool reference = BN_check_prime(ToBn(a).get(), ctx.get(), nullptr) == 1;
    EXPECT_EQ(ours, reference) << HugeWordToHex(a);
    primes += reference;
  }
  // Without enough primes among the candidates, a function that always answered composite could
  // still agree with OpenSSL.
  EXPECT_GT(primes, 5);
}

// Multiply, divide, power and inverse against OpenSSL on a few thousand operands of mixed shape.
TEST(HugeWordTest, ArithmeticAgreesWithOpenSsl) {
  std::mt19937_64 rng(20261216);
  testing::TBnCtx ctx(BN_CTX_new());
  for (int i = 0; i < 3000; ++i) {
    HugeWord a;
    HugeWord b;
    RandomOperand(rng, a, static_cast<int32_t>(rng() % 34));
    RandomOperand(rng, b, 1 + static_cast<int32_t>(rng() % 18));
    // b serves as divisor and as the source of the modulus, and a zero divisor raises
    // EHugeDivByZero.
    if (HugeWordIsZero(b)) HugeWordAssignWord32(b, 0xFFFFFFFFu);
    const auto ba = ToBn(a);
    const auto bb = ToBn(b);
    auto expected = NewBn();
    auto expected2 = NewBn();

    HugeWord product;
    HugeWordMultiply(product, a, b);
    BN_mul(expected.get(), ba.get(), bb.get(), ctx.get());
    ASSERT_EQ(Hex(product), Hex(expected.get()));

    HugeWord q;
    HugeWord r;
    HugeWordDivide(a, b, q, r);
    BN_div(expected.get(), expected2.get(), ba.get(), bb.get(), ctx.get());
    ASSERT_EQ(Hex(q), Hex(expected.get())) << Hex(a) << " / " << Hex(b);
    ASSERT_EQ(Hex(r), Hex(expected2.get())) << Hex(a) << " % " << Hex(b);

    // Powers modulo odd moduli take the Montgomery path, even ones the plain one.
    HugeWord e;
    RandomOperand(rng, e, 1 + static_cast<int32_t>(rng() % 9));
    HugeWord m;
    HugeWordAssign(m, b);
    // Two rounds in three force an odd modulus. The third keeps b's own parity, which is how even
    // moduli get in.
    if (i % 3 != 0) HugeWordSetBit0(m);
    // Modulo 1 every residue is 0, a degenerate case that 3 replaces here.
    if (HugeWordIsOne(m)) HugeWordAssignWord32(m, 3);
    HugeWord power;
    HugeWordPowerAndMod(power, a, e, m);
    BN_mod_exp(expected.get(), ba.get(), ToBn(e).get(), ToBn(m).get(), ctx.get());
    if (HugeWordIsZero(e)) BN_one(expected.get());  // E = 0 gives 1
    ASSERT_EQ(Hex(power), Hex(expected.get())) << Hex(a) << " ^ " << Hex(e) << " mod " << Hex(m);

    HugeWord inverse;
    BIGNUM* refInverse = BN_mod_inverse(expected.get(), ba.get(), ToBn(m).get(), ctx.get());
    // A missing inverse is an ordinary outcome here, but OpenSSL records it as an error; clearing
    // keeps the queue from filling over the rounds.
    ERR_clear_error();
    const bool ours = HugeWordModInv(a, m, inverse);
    ASSERT_EQ(ours, refInverse != nullptr) << Hex(a) << " mod " << Hex(m);
    // Without an inverse neither side has a value to compare; only the yes or no must match.
    if (ours) {
      ASSERT_EQ(Hex(inverse), Hex(expected.get()));
    }
  }
}

TEST(HugeWordTest, OutputsMayAliasInputs) {
  HugeWord a = FromHex("123456789ABCDEF0123456789");
  HugeWord b = FromHex("FEDCBA987");
  HugeWord q;
  HugeWord r;
  // This call with separate outputs supplies the reference for the aliased call below.
  HugeWordDivide(a, b, q, r);
  HugeWord a2 = FromHex("123456789ABCDEF0123456789");
  HugeWordDivide(a2, b, a2, b);  // quotient over the dividend, remainder over the divisor
  EXPECT_TRUE(HugeWordEquals(a2, q));
  EXPECT_TRUE(HugeWordEquals(b, r));

  HugeWord x = FromHex("FFFFFFFFFFFFFFFF");
  // All three arguments are one object. (2^64 - 1)^2 = 2^128 - 2^65 + 1, which is the text
  // expected below.
  HugeWordMultiply(x, x, x);
  EXPECT_EQ(Hex(x), "FFFFFFFFFFFFFFFE0000000000000001");
}

TEST(HugeWordTest, SmallCases) {
  HugeWord a = FromU64(5);
  // The type has no sign, so Subtract stores the absolute difference and returns its sign: 5 - 7
  // leaves 2 and returns -1, and equal operands leave zero and return 0.
  EXPECT_EQ(HugeWordSubtract(a, FromU64(7)), -1);
  EXPECT_EQ(Hex(a), "2");
  a = FromU64(7);
  EXPECT_EQ(HugeWordSubtract(a, FromU64(7)), 0);
  EXPECT_TRUE(HugeWordIsZero(a));

  // More words is larger, whatever the words hold.
  EXPECT_EQ(HugeWordCompare(FromU64(0x100000000ull), FromU64(0xFFFFFFFFu)), 1);
  // The right side is signed: -1 lies below zero and is not read as 2^64 - 1.
  EXPECT_EQ(HugeWordCompareInt64(FromU64(0), -1), 1);

  HugeWord q;
  HugeWord r;
  EXPECT_THROW(HugeWordDivide(FromU64(5), HugeWord(), q, r), EHugeDivByZero);
  HugeWordDivide(FromHex("123456789ABCDEF"), FromU64(1), q, r);
  EXPECT_EQ(Hex(q), "123456789ABCDEF");
  EXPECT_TRUE(HugeWordIsZero(r));

  HugeWord p;
  // A default HugeWord is zero, so this is 12345^0.
  HugeWordPowerAndMod(p, FromU64(12345), HugeWord(), FromU64(1000));
  EXPECT_TRUE(HugeWordIsOne(p));

  HugeWord inv;
  // 3 * 5 = 15 = 2 * 7 + 1, so 5 is the inverse. 2 and 4 share the factor 2, so the second call
  // finds none and must leave inv as it was.
  EXPECT_TRUE(HugeWordModInv(FromU64(3), FromU64(7), inv));
  EXPECT_EQ(Hex(inv), "5");
  EXPECT_FALSE(HugeWordModInv(FromU64(2), FromU64(4), inv));
  EXPECT_EQ(Hex(inv), "5");  // untouched

  HugeWord bit;
  // Setting a bit beyond the end grows the number: 40 = 32 + 8 is bit 8 of the second 32-bit word,
  // 0x100.
  HugeWordSetBit(bit, 40);
  EXPECT_EQ(bit.Used, 2);
  EXPECT_EQ(HugeWordSetBitScanReverse(bit), 40);
  EXPECT_EQ(HugeWordToHex(bit), "0000010000000000");
}

TEST(HugeWordTest, StoragePolicy) {
  struct Step {
    int32_t size;
    int32_t used;
    int32_t alloc;
  };
  // Exact first allocation, then doubling (or the asked size when larger); shrinking keeps it.
  const Step steps[] = {{3, 3, 3}, {4, 4, 6}, {20, 20, 20}, {2, 2, 20}, {0, 0, 20}};
  HugeWord a;
  // One object takes the steps in order, because each capacity depends on the last. Size 4 doubles
  // 3 to 6; size 20 is more than the doubled 12, so it is taken as asked; sizes 2 and 0 keep 20.
  for (const Step& s : steps) {
    HugeWordSetSize(a, s.size);
    EXPECT_EQ(a.Used, s.used);
    EXPECT_EQ(a.Alloc, s.alloc);
  }
  // Finalising releases the storage but leaves an empty number that can be used again, as the next
  // assignment shows.
  HugeWordSecureFinalise(a);
  EXPECT_EQ(a.Alloc, 0);
  EXPECT_EQ(a.Data, nullptr);
  // Grown words read as zero.
  HugeWordAssignWord32(a, 7);
  HugeWordSetSize(a, 3);
  EXPECT_EQ(HugeWordGetElement(a, 2), 0u);
  // Valid indexes end at Used - 1: with three words, 2 reads and 3 raises.
  EXPECT_THROW(HugeWordGetElement(a, 3), EHugeAssertion);
}

TEST(HugeWordTest, TextForms) {
  HugeWord a;
  // ToHex writes whole words of eight digits, and zero still takes one word. The Hex helper drops
  // leading zeros, so the two texts are not interchangeable.
  EXPECT_EQ(HugeWordToHex(a), "00000000");
  EXPECT_EQ(HugeWordToDecimal(a), "0");
  HugeWordAssignOne(a);
  EXPECT_EQ(HugeWordToHex(a), "00000001");

  HugeWordFromDecimal(a, "340282366920938463463374607431768211457");  // 2^128 + 1
  EXPECT_EQ(HugeWordToHex(a), "0000000100000000000000000000000000000001");
  EXPECT_EQ(HugeWordToDecimal(a), "340282366920938463463374607431768211457");
  HugeWordFromHex(a, "abcdef0123");
  EXPECT_EQ(HugeWordToHex(a), "000000ABCDEF0123");

  // Parsing is strict: the decimal reader accepts no sign or leading blank, the hexadecimal one no
  // 0x prefix, and neither takes empty text.
  for (const char* bad : {"", "12a", "-1", " 1"})
    EXPECT_THROW(HugeWordFromDecimal(a, bad), EConvertError) << bad;
  for (const char* bad : {"", "0x10", "G"})
    EXPECT_THROW(HugeWordFromHex(a, bad), EConvertError) << bad;
}

TEST(HugeWordTest, ShiftsAndSquareRoots) {
  std::mt19937_64 rng(3);
  testing::TBnCtx ctx(BN_CTX_new());
  for (int i = 0; i < 300; ++i) {
    HugeWord a;
    RandomOperand(rng, a, 1 + static_cast<int32_t>(rng() % 12));
    // Counts from 0 to 99 cover shifts inside a word, across a word boundary and by up to three
    // whole words.
    const int32_t n = static_cast<int32_t>(rng() % 100);
    HugeWord l;
    HugeWordAssign(l, a);
    HugeWordShl(l, n);
    HugeWord back;
    HugeWordAssign(back, l);
    HugeWordShr(back, n);
    ASSERT_TRUE(HugeWordEquals(back, a));
    auto expected = NewBn();
    BN_lshift(expected.get(), ToBn(a).get(), n);
    ASSERT_EQ(Hex(l), Hex(expected.get()));

    // floor(sqrt(a)): s^2 <= a < (s + 1)^2
    HugeWord s;
    HugeWordAssign(s, a);
    HugeWordISqrt(s);
    HugeWord sq;
    HugeWordSqr(sq, s);
    ASSERT_LE(HugeWordCompare(sq, a), 0);
    // The root alone could be too small and still pass the first check; the square of the next
    // integer must exceed a as well.
    HugeWordAddWord32(s, 1);
    HugeWordSqr(sq, s);
    ASSERT_GT(HugeWordCompare(sq, a), 0);
  }
  HugeWord big;
  HugeWordAssignOne(big);
  // A count equal to the word width needs its own handling, since C++ leaves a 32-bit shift by 32
  // undefined.
  HugeWordShr(big, 32);
  EXPECT_TRUE(HugeWordIsZero(big));

  // A negative count shifts the other way, the most negative one included.
  HugeWord v = FromHex("123456789ABCDEF0");
  HugeWordShl(v, -4);
  EXPECT_EQ(HugeWordToHex(v), "0123456789ABCDEF");
  // Shifting left by 8 moves the top set bit from 56 to 64, so a third word appears.
  HugeWordShr(v, -8);
  EXPECT_EQ(HugeWordToHex(v), "0000000123456789ABCDEF00");
  // Negating INT32_MIN overflows int32_t. Its magnitude, 2^31, moves every bit out to the right,
  // while the zero below has no bits to move left.
  HugeWordShl(v, INT32_MIN);
  EXPECT_TRUE(HugeWordIsZero(v));
  HugeWord zero;
  HugeWordShr(zero, INT32_MIN);
  EXPECT_TRUE(HugeWordIsZero(zero));
}

}  // namespace
}  // namespace norvex
