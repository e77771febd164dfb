// The arithmetic of the games and lotteries, apart from the ledger: sides, dice masks, prize
// funds and tiers, digit matches, Dorvita categories. All in extended precision with long double
// constants: a double 0.15 is just below 0.15, and a fund of 660 from 1000 would come out one
// unit short.
#pragma once

#include <array>
#include <cstdint>

#include "contracts/LotteryNumbers.h"
#include "lib/Amount.h"

namespace norvex {

// Round: to the nearest integer, ties to even. Trunc: toward zero.
long double RoundExtended(long double Value);
// An amount computed in extended precision, cut toward zero; "amount overflow" beyond the range.
TAmount TruncAmount(long double Value);

// ---- coin

// Thrown side of a GameRandom value: odd head (0), even tail (1).
inline uint8_t CoinSideOf(uint32_t Value) {
  return (Value & 1u) != 0 ? 0 : 1;
}

// ---- dice

// Faces 1 .. 8 set bits 0 .. 7; faces 9 .. 32 add nothing; the pattern repeats every 32 places.
uint8_t DiceFacesToMask(const std::array<uint8_t, 5>& Faces);
// How many of the faces 1 .. 6 the mask bets on.
int32_t DiceMaskFaceCount(uint8_t Mask);

// ---- Lotto

// Round(Total x 0.6), then plus Trunc((Total - Fund) x 0.15).
TAmount LottoFund(TAmount Total);
// The win of a ticket with Matches matching numbers; WinnersOfTier counts the tickets of its
// tier. Below two matches nothing; two give the ticket's own price back.
TAmount LottoWinAmount(int32_t Matches, TAmount TicketAmount, TAmount Fund, TAmount Jackpot,
                       int32_t WinnersOfTier);

// ---- Tessaro and FreeTessaro

// Equal characters at equal positions.
int32_t TessaroCountMatches(const TTessaroNumbers& Ticket, const TTessaroNumbers& Win);
int32_t FreeTessaroCountMatches(const TFreeTessaroNumbers& Ticket, const TFreeTessaroNumbers& Win);
// prize[k] = Values[N - k]; no match wins nothing.
template <size_t N>
TAmount LotteryPrize(const TAmount (&Values)[N], int32_t Matches) {
  if (Matches <= 0 || Matches > static_cast<int32_t>(N)) return 0;
  return Values[N - static_cast<size_t>(Matches)];
}
// The joker (the seventh position) multiplies the prize by WinMul / 10.
TAmount TessaroWinAmount(const TTessaroNumbers& Ticket, const TTessaroNumbers& Win,
                         const TAmount (&Values)[7], uint8_t WinMul, int32_t& Matches);

// ---- Dorvita

// How many distinct numbers of the ticket's six occur among the winning six.
int32_t DorvitaCommonCount(const TDorvitaNumbers& Ticket, const TDorvitaNumbers& Win);
// 0: no common number and no symbol; 1 .. 8 by the prize table; 9 any other case.
uint8_t DorvitaWinCategory(const TDorvitaNumbers& Ticket, const TDorvitaNumbers& Win);
// Multiple of the ticket's price for a category (0 for 0 and 9).
long double DorvitaMultiplier(uint8_t Category);

// ---- payouts

// The share of a computed win the holder receives: the draw keeps 10 %.
inline constexpr long double kWinnerShare = 0.9L;

}  // namespace norvex
