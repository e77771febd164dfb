/*
 * Exercises signed big integers through the THugeInt class and through the HugeInt functions
 * beneath it. Small values pin the sign rules and the 64-bit limits; random operands check the
 * extended Euclid against OpenSSL and by recomputing its identity. Several tests guard one rule: a
 * zero value has sign 0, never a leftover minus.
 */
#include "crypto/HugeInt.h"

#include <gtest/gtest.h>

#include <random>

#include "BigNumReference.h"
#include "support/Raises.h"

namespace norvex {
namespace {

THugeInt Of(int64_t v) {
  return THugeInt(v);
}

TEST(HugeIntTest, SignsOfDivision) {
  struct Case {
    int64_t a, b, quot, rem;
  };
  // Magnitudes divide; the quotient takes the product of the signs, the remainder is never
  // negative.
  const Case cases[] = {
      {7, 2, 3, 1},   {-7, 2, -3, 1}, {7, -2, -3, 1}, {-7, -2, 3, 1},
      {6, -3, -2, 0}, {0, -5, 0, 0},  {1, -2, 0, 1},
  };
  // For -7 / 2 the magnitudes give 3 remainder 1, so the results are -3 and 1. Rebuilding -3 * 2 +
  // 1 gives -5: with a negative dividend, quotient * divisor + remainder need not return it.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a << " / " << c.b);
    THugeInt q = Of(c.a);
    THugeInt r;
    q.Divide(Of(c.b), r);
    EXPECT_EQ(q.ToInt64(), c.quot);
    EXPECT_EQ(r.ToInt64(), c.rem);
    // 0 / -5 and 1 / -2 both give quotient 0, which must not keep the minus of the divisor.
    EXPECT_EQ(q.IsZero(), q.Sign() == 0);
    THugeInt q2 = Of(c.a);
    EXPECT_EQ(q2.Divide(c.b), c.rem);
    EXPECT_EQ(q2.ToInt64(), c.quot);
  }
  THugeInt r;
  EXPECT_THROW(Of(5).Divide(Of(0), r), EHugeDivByZero);
}

TEST(HugeIntTest, ArithmeticAndLimits) {
  // The magnitude 2^63 fits int64_t only with a minus. One step below INT64_MIN, or one above
  // INT64_MAX, must therefore raise.
  THugeInt a(INT64_MIN);
  EXPECT_EQ(a.ToInt64(), INT64_MIN);
  EXPECT_EQ(a.ToHex(), "-8000000000000000");
  a.Dec();
  EXPECT_RAISES(a.ToInt64(), Exception, "Integer overflow");
  THugeInt m(INT64_MAX);
  m.Inc();
  EXPECT_RAISES(m.ToInt64(), Exception, "Integer overflow");

  THugeInt x(-3);
  x.Power(2);
  EXPECT_EQ(x.ToInt64(), 9);
  x.Assign(-3);
  x.Power(3);
  EXPECT_EQ(x.ToInt64(), -27);
  x.Power(0);
  EXPECT_TRUE(x.IsOne());

  THugeInt s(-5);
  s.Add(5);
  EXPECT_TRUE(s.IsZero());
  EXPECT_EQ(s.Sign(), 0);
  s.Subtract(Of(7));
  EXPECT_EQ(s.ToInt64(), -7);
  s.Multiply(-6);
  EXPECT_EQ(s.ToInt64(), 42);
  // The operand is the object itself, so the product must not overwrite words it still has to
  // read.
  s.Multiply(s);
  EXPECT_EQ(s.ToInt64(), 1764);
  s.ISqrt();
  EXPECT_EQ(s.ToInt64(), 42);
  EXPECT_THROW(Of(-4).ISqrt(), EHugeInvalidOp);

  // ToWord32 gives the magnitude without the sign, so -1 becomes 1 and not 0xFFFFFFFF.
  EXPECT_EQ(Of(-1).ToWord32(), 1u);
  EXPECT_EQ(Of(-1).ToInt32(), -1);
  // The sign decides before the magnitude: -5 is below 3 although 5 is larger. Between two
  // negatives the order of magnitudes turns round.
  EXPECT_EQ(Of(-5).Compare(Of(3)), -1);
  EXPECT_EQ(Of(-5).Compare(-6), 1);
  EXPECT_EQ(Of(-5).Compare(4u), -1);
  EXPECT_TRUE(Of(-5).EqualTo(-5));
}

TEST(HugeIntTest, TextForms) {
  EXPECT_EQ(Of(-5).ToStr(), "-5");
  EXPECT_EQ(Of(0).ToStr(), "0");
  THugeInt t;
  t.AssignStr("-123456789012345678901234567890");
  EXPECT_TRUE(t.IsNegative());
  EXPECT_EQ(t.ToStr(), "-123456789012345678901234567890");
  t.AssignStr("-0");
  EXPECT_EQ(t.Sign(), 0);
  t.AssignHex("-ff");
  EXPECT_EQ(t.ToInt64(), -255);
  for (const char* bad : {"", "-", "--1", "+1"})
    EXPECT_THROW(t.AssignStr(bad), EConvertError) << bad;
}

TEST(HugeIntTest, ExtendedEuclidAgreesWithOpenSsl) {
  std::mt19937_64 rng(5);
  testing::TBnCtx ctx(BN_CTX_new());
  for (int i = 0; i < 300; ++i) {
    HugeWord a;
    HugeWord b;
    testing::RandomOperand(rng, a, static_cast<int32_t>(rng() % 9));
    testing::RandomOperand(rng, b, static_cast<int32_t>(rng() % 9));
    HugeWord g;
    HugeInt x;
    HugeInt y;
    HugeWordExtendedEuclid(a, b, g, x, y);
    auto expected = testing::NewBn();
    BN_gcd(expected.get(), testing::ToBn(a).get(), testing::ToBn(b).get(), ctx.get());
    ASSERT_EQ(testing::Hex(g), testing::Hex(expected.get()));
    // a*x + b*y = g
    HugeInt ha;
    HugeInt hb;
    // One coefficient is usually negative, as in 3 * 2 + 5 * (-1) = 1, so the unsigned operands
    // are moved into signed values before the identity is computed.
    HugeIntAssignHugeWord(ha, a);
    HugeIntAssignHugeWord(hb, b);
    HugeIntMultiply(ha, ha, x);
    HugeIntMultiply(hb, hb, y);
    HugeIntAdd(ha, hb);
    HugeInt hg;
    HugeIntAssignHugeWord(hg, g);
    ASSERT_TRUE(HugeIntEquals(ha, hg));
  }
}

TEST(HugeIntTest, RandomSignFollowsMagnitude) {
  int negative = 0;
  for (int i = 0; i < 200; ++i) {
    THugeInt r;
    r.Random(2);
    ASSERT_EQ(r.IsZero(), HugeWordIsZero(r.Value().Value));
    negative += r.IsNegative() ? 1 : 0;
  }
  // A fair sign gives about 100 negatives in 200 draws with a deviation near 7, so these bounds
  // leave some eight deviations on either side.
  EXPECT_GT(negative, 40);
  EXPECT_LT(negative, 160);
  THugeInt zero;
  zero.Random(0);
  EXPECT_EQ(zero.Sign(), 0);
}

}  // namespace
}  // namespace norvex
