/*
 * Computes bets, prizes and ticket matches as pure functions: the result depends on the arguments
 * alone and no ledger is touched. Shares are worked out in long double and become amounts through
 * TruncAmount, which also refuses values outside the range. For the lotteries a match count comes
 * first, and the prize or category follows from it.
 */
#include "contracts/GameRules.h"

#include <cmath>

#include "lib/Types.h"

namespace norvex {

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
long double RoundExtended(long double Value) {
  // nearbyint follows the rounding mode, which nothing here changes from to-nearest-even.
  return std::nearbyintl(Value);
}

TAmount TruncAmount(long double Value) {
  const long double value = std::truncl(Value);
  // A NaN fails both comparisons and an infinity fails the upper one, so a division by zero
  // winners ends here as "amount overflow" before the cast, which would be undefined for such
  // values.
  Require(value >= 0 && value <= static_cast<long double>(kAmountMaxValue), "amount overflow");
  return static_cast<TAmount>(value);
}

// Zero entries are empty places and a repeated face sets the same bit again: {1, 3, 6, 3, 0} gives
// 1 + 4 + 32 = 37.
uint8_t DiceFacesToMask(const std::array<uint8_t, 5>& Faces) {
  uint8_t mask = 0;
  for (const uint8_t face : Faces) {
    if (face == 0) continue;
    const uint32_t word = 1u << ((face - 1u) % 32u);
    mask |= static_cast<uint8_t>(word & 0xFFu);
  }
  return mask;
}

// Bits 6 and 7, which faces 7 and 8 would set, are left out of the count: mask 193 counts as one
// face.
int32_t DiceMaskFaceCount(uint8_t Mask) {
  int32_t count = 0;
  for (int bit = 0; bit < 6; ++bit)
    if (Mask & (1u << bit)) ++count;
  return count;
}

TAmount LottoFund(TAmount Total) {
  const auto total = static_cast<long double>(Total);
  const TAmount fund = TruncAmount(RoundExtended(total * 0.6L));
  return fund + TruncAmount(static_cast<long double>(Total - fund) * 0.15L);
}

TAmount LottoWinAmount(int32_t Matches, TAmount TicketAmount, TAmount Fund, TAmount Jackpot,
                       int32_t WinnersOfTier) {
  if (Matches < 2) return 0;
  if (Matches == 2) return TicketAmount;
  const auto fund = static_cast<long double>(Fund);
  const auto winners = static_cast<long double>(WinnersOfTier);
  switch (Matches) {
    case 3:
      // The tiers for 3, 4, 5 and 6 matches get 30, 24, 16 and 30 percent of the fund, split
      // evenly among their winners. A fund of 1000 with 7 winners here gives 300 / 7 = 42.86,
      // rounded to 43.
      return TruncAmount(RoundExtended(fund * 30 / 100 / winners));
    case 4:
      return TruncAmount(RoundExtended(fund * 24 / 100 / winners));
    case 5:
      return TruncAmount(RoundExtended(fund * 16 / 100 / winners));
    default:
      // The fund share and the jackpot share are rounded separately before SafeAdd joins them.
      return SafeAdd(TruncAmount(RoundExtended(fund * 30 / 100 / winners)),
                     TruncAmount(RoundExtended(static_cast<long double>(Jackpot) / winners)));
  }
}

int32_t TessaroCountMatches(const TTessaroNumbers& Ticket, const TTessaroNumbers& Win) {
  int32_t count = 0;
  for (size_t i = 0; i < Ticket.Data.size(); ++i)
    if (Ticket.Data[i] == Win.Data[i]) ++count;
  return count;
}

int32_t FreeTessaroCountMatches(const TFreeTessaroNumbers& Ticket, const TFreeTessaroNumbers& Win) {
  int32_t count = 0;
  for (size_t i = 0; i < Ticket.Data.size(); ++i)
    if (Ticket.Data[i] == Win.Data[i]) ++count;
  return count;
}

TAmount TessaroWinAmount(const TTessaroNumbers& Ticket, const TTessaroNumbers& Win,
                         const TAmount (&Values)[7], uint8_t WinMul, int32_t& Matches) {
  Matches = TessaroCountMatches(Ticket, Win);
  TAmount win = LotteryPrize(Values, Matches);
  // The joker position is also one of the seven counted by TessaroCountMatches, so when it agrees
  // Matches is at least 1. A WinMul of 15 turns a prize of 200 into 300; a fraction is cut off.
  if (Ticket.Data[6] == Win.Data[6])
    win = TruncAmount(static_cast<long double>(WinMul) * static_cast<long double>(win) / 10);
  return win;
}

int32_t DorvitaCommonCount(const TDorvitaNumbers& Ticket, const TDorvitaNumbers& Win) {
  int32_t count = 0;
  for (size_t i = 0; i < 6; ++i) {
    // A number already seen earlier in the ticket is skipped, so repeats cannot raise the count:
    // 4, 4, 5, 6, 7, 8 against a draw holding 4 and 5 counts 2.
    bool repeated = false;
    for (size_t j = 0; j < i; ++j) repeated = repeated || Ticket.Data[j] == Ticket.Data[i];
    if (repeated) continue;
    for (size_t j = 0; j < 6; ++j) {
      if (Win.Data[j] == Ticket.Data[i]) {
        ++count;
        break;
      }
    }
  }
  return count;
}

uint8_t DorvitaWinCategory(const TDorvitaNumbers& Ticket, const TDorvitaNumbers& Win) {
  const int32_t m = DorvitaCommonCount(Ticket, Win);
  const bool s = Ticket.Data[6] == Win.Data[6];
  if (m == 0 && !s) return 0;
  if (m == 6) return s ? 1 : 2;
  if (m == 5) return s ? 3 : 4;
  if (m == 4) return s ? 5 : 6;
  if (m == 3 && s) return 7;
  if (m == 2 && s) return 8;
  // Reached by one common number, by two or three without the symbol, and by the symbol alone;
  // DorvitaMultiplier pays nothing for it.
  return 9;
}

long double DorvitaMultiplier(uint8_t Category) {
  switch (Category) {
    case 1:
      return 1000;
    case 2:
      return 500;
    case 3:
      return 50;
    case 4:
      return 10;
    case 5:
      return 5;
    case 6:
      return 2;
    case 7:
      return 1.6L;
    case 8:
      return 1;
    default:
      return 0;
  }
}

}  // namespace norvex
