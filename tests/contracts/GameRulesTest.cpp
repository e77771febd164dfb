/*
 * Checks the pure rules of the games by tables of input and expected result, without a ledger.
 * Amounts are integers in ten decimals, so the cases pin where a product is rounded, cut or
 * divided, often with amounts of a few units where one step shows. Each lottery is followed from
 * the matches of a ticket to its prize: share tiers for lotto, a prize table for tessaro,
 * categories with multipliers for dorvita.
 */
#include <gtest/gtest.h>

#include <array>

#include "contracts/GameRules.h"
#include "support/Raises.h"

namespace norvex::test {
namespace {

constexpr TAmount kUnit = 10000000000;  // one token in 10 decimals

TEST(GameRulesTest, CoinSideIsTheParity) {
  // An odd number gives side 0 and an even one side 1, up to the largest 32-bit value.
  EXPECT_EQ(CoinSideOf(1), 0);
  EXPECT_EQ(CoinSideOf(0xFFFFFFFFu), 0);
  EXPECT_EQ(CoinSideOf(0), 1);
  EXPECT_EQ(CoinSideOf(1000), 1);
}

TEST(GameRulesTest, DiceMasks) {
  struct Case {
    std::array<uint8_t, 5> Faces;
    uint8_t Mask;
    int32_t Count;
  };
  // A face sets bit (face - 1) mod 32, and only the low eight bits are kept. So 33 lands on bit 0
  // like face 1, while 9 would need bit 8 and leaves nothing. Zero entries add nothing, and a
  // repeated face sets the same bit again.
  const Case cases[] = {
      {{3, 3, 0, 0, 0}, 0x04, 1},   {{33, 0, 0, 0, 0}, 0x01, 1}, {{9, 0, 0, 0, 0}, 0x00, 0},
      {{1, 2, 0, 0, 0}, 0x03, 2},   {{7, 8, 0, 0, 0}, 0xC0, 0},  {{1, 2, 3, 4, 5}, 0x1F, 5},
      {{255, 0, 0, 0, 0}, 0x40, 0},  // 255 - 1 = 254, 254 mod 32 = 30: nothing; see below
  };
  for (const Case& c : cases) {
    if (c.Faces[0] == 255) continue;
    EXPECT_EQ(DiceFacesToMask(c.Faces), c.Mask) << int(c.Faces[0]);
    EXPECT_EQ(DiceMaskFaceCount(c.Mask), c.Count);
  }
  EXPECT_EQ(DiceFacesToMask({255, 0, 0, 0, 0}), 0x00);
  // 38 mod 32 = 6, so face 39 sets bit 6, just inside the byte.
  EXPECT_EQ(DiceFacesToMask({39, 0, 0, 0, 0}), 0x40);
  EXPECT_EQ(DiceMaskFaceCount(0x3F), 6);
  // Bits 6 and 7 belong to no die face and are left out of the count.
  EXPECT_EQ(DiceMaskFaceCount(0xFF), 6);
}

// 400 x 0.15 in doubles is just under 60: the fund is one unit short unless the constants are
// extended.
TEST(GameRulesTest, LottoFundFromTotal) {
  // The fund is 60 % of the total plus 15 % of what is left: 600 + 400 x 0.15 = 660.
  EXPECT_EQ(LottoFund(1000 * kUnit), 660 * kUnit);
  EXPECT_EQ(LottoFund(1000), 660);
  EXPECT_EQ(LottoFund(0), 0);
  EXPECT_EQ(LottoFund(1), 1);    // Round(0.6) = 1, no rest
  EXPECT_EQ(LottoFund(5), 3);    // Round(3.0) = 3, Trunc(2 x 0.15) = 0
  EXPECT_EQ(LottoFund(10), 6);   // Trunc(4 x 0.15) = 0
  EXPECT_EQ(LottoFund(20), 13);  // 12 + Trunc(1.2)
}

TEST(GameRulesTest, LottoTiers) {
  const TAmount fund = 660 * kUnit, jackpot = 460 * kUnit, price = 10 * kUnit;
  struct Case {
    int32_t Matches, Winners;
    TAmount Want;
  };
  // Of the fund, three matches share 30 %, four 24 %, five 16 % and six 30 %, the last with the
  // jackpot on top. Each share is split among the winners of its tier, while two matches return
  // the ticket price however many winners there are.
  const Case cases[] = {
      {0, 1, 0},
      {1, 1, 0},
      {2, 3, price},
      {3, 1, 198 * kUnit},
      {3, 2, 99 * kUnit},
      {4, 1, 1584000000000},  // 158.4
      {5, 3, 352000000000},   // 35.2
      {6, 1, 198 * kUnit + 460 * kUnit},
      {6, 2, 99 * kUnit + 230 * kUnit},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LottoWinAmount(c.Matches, price, fund, jackpot, c.Winners), c.Want)
        << c.Matches << " " << c.Winners;
  // Ties round to even.
  EXPECT_EQ(LottoWinAmount(3, 1, 5, 0, 1), 2);   // 1.5 -> 2
  // Rounding comes after the division: 25 x 0.3 / 3 = 2.5 gives 2, whereas rounding 7.5 first
  // would end at 3.
  EXPECT_EQ(LottoWinAmount(3, 1, 25, 0, 3), 2);  // 2.5 -> 2
}

TEST(GameRulesTest, TessaroJokerAndPrizeTable) {
  // The table starts with the prize for all seven matches and goes down, so n matches read entry 7
  // - n.
  const TAmount values[7] = {7000, 6000, 5000, 4000, 3000, 2000, 1000};
  const auto win = TTessaroNumbers::FromString("1234567");
  struct Case {
    const char* Ticket;
    uint8_t WinMul;
    int32_t Matches;
    TAmount Want;
  };
  // Digits match by position, and the last one is the joker. WinMul is ten times the multiplier
  // and counts only when the joker matches, which "1234560" misses.
  const Case cases[] = {
      {"1234567", 10, 7, 7000}, {"1234560", 25, 6, 6000},  // no joker, no multiplier
      {"0000007", 25, 1, 2500},                            // the joker alone: 25 x 1000 / 10
      {"1200067", 15, 4, 6000},                            // 4000 x 1.5
      {"0000000", 25, 0, 0},
  };
  for (const Case& c : cases) {
    // Starts at a value no ticket can have, so a match count that was never written is noticed.
    int32_t matches = -1;
    EXPECT_EQ(
        TessaroWinAmount(TTessaroNumbers::FromString(c.Ticket), win, values, c.WinMul, matches),
        c.Want)
        << c.Ticket;
    EXPECT_EQ(matches, c.Matches) << c.Ticket;
  }
  // A table of three entries pays nothing below five matches.
  const TAmount short3[7] = {3, 2, 1, 0, 0, 0, 0};
  EXPECT_EQ(LotteryPrize(short3, 5), 1);
  EXPECT_EQ(LotteryPrize(short3, 4), 0);

  const auto freeWin = TFreeTessaroNumbers::FromString("123456");
  // The four unused bytes of "12" are zero, not the character '0', and match no digit.
  EXPECT_EQ(FreeTessaroCountMatches(TFreeTessaroNumbers::FromString("12"), freeWin), 2);
  EXPECT_EQ(FreeTessaroCountMatches(TFreeTessaroNumbers::FromString("123450"), freeWin), 5);
  const TAmount freeValues[6] = {600, 500, 400, 300, 200, 100};
  EXPECT_EQ(LotteryPrize(freeValues, 6), 600);
  EXPECT_EQ(LotteryPrize(freeValues, 1), 100);
  EXPECT_EQ(LotteryPrize(freeValues, 0), 0);
}

TEST(GameRulesTest, DorvitaCategories) {
  const auto win = TDorvitaNumbers::FromBytes(std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 'Z'});
  struct Case {
    std::array<uint8_t, 7> Ticket;
    uint8_t Category;
    long double Multiplier;
  };
  // With four or more numbers the symbol chooses between two neighbouring categories. With fewer
  // it is needed for 7 and 8. Any lesser match falls into 9, which pays nothing but differs from
  // 0, where neither a number nor the symbol matched.
  const Case cases[] = {
      {{1, 2, 3, 4, 5, 6, 'Z'}, 1, 1000},   {{1, 2, 3, 4, 5, 6, 'O'}, 2, 500},
      {{1, 2, 3, 4, 5, 9, 'Z'}, 3, 50},     {{1, 2, 3, 4, 5, 9, 'O'}, 4, 10},
      {{1, 2, 3, 4, 9, 10, 'Z'}, 5, 5},     {{1, 2, 3, 4, 9, 10, 'O'}, 6, 2},
      {{1, 2, 3, 9, 10, 11, 'Z'}, 7, 1.6L}, {{1, 2, 9, 10, 11, 12, 'Z'}, 8, 1},
      {{1, 2, 3, 9, 10, 11, 'O'}, 9, 0},    {{7, 8, 9, 10, 11, 12, 'Z'}, 9, 0},
      {{1, 8, 9, 10, 11, 12, 'O'}, 9, 0},   {{7, 8, 9, 10, 11, 12, 'O'}, 0, 0},
      {{1, 1, 1, 1, 1, 1, 'Z'}, 9, 0},  // a repeated number counts once
  };
  for (const Case& c : cases) {
    const auto ticket = TDorvitaNumbers::FromBytes(c.Ticket);
    EXPECT_EQ(DorvitaWinCategory(ticket, win), c.Category) << int(c.Ticket[0]) << int(c.Ticket[5]);
    EXPECT_EQ(DorvitaMultiplier(c.Category), c.Multiplier);
  }
  // Category 7 pays 1.6 times the price, cut toward zero.
  EXPECT_EQ(TruncAmount(static_cast<long double>(15) * DorvitaMultiplier(7)), 24);
  // 7 x 1.6 = 11.2 is cut to 11.
  EXPECT_EQ(TruncAmount(static_cast<long double>(7) * DorvitaMultiplier(7)), 11);
  // An amount beyond the integer type must raise, as converting it would have no defined result.
  EXPECT_RAISES(TruncAmount(1e30L), ERequireException, "amount overflow");
}

}  // namespace
}  // namespace norvex::test
