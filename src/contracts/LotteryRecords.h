// The records of a lottery edition in the contract-result chain: start, stop, prize table
// (jackpot), tickets, and the invoice data of the lotteries' payments. Layouts are part of the
// chain format; amounts carry 10 decimals.
#pragma once

#include <cstddef>
#include <cstdint>

#include "contracts/GameRecords.h"
#include "contracts/LotteryNumbers.h"

namespace norvex {

// HashLen of a start: bit 7 set means the low seven bits count the enciphered winning bytes at
// offset 23; 0 means the winning numbers stand there in plain.
inline constexpr uint8_t kHashLenCiphered = 0x80;
inline constexpr size_t kWinNumberHashSize = 33;
// A Lotto start keeps at most this much of a Base64 commitment.
inline constexpr size_t kCommitmentSize = 32;

struct TLottoStartData {
  uint8_t DataType;
  uint8_t Reserved[3];
  int32_t Edition;
  TAmount Jackpot;
  TCurrency Currency;
  uint8_t HashLen;
  uint8_t WinNumberHash[kWinNumberHashSize];
};
static_assert(sizeof(TLottoStartData) == 56 && offsetof(TLottoStartData, Edition) == 4 &&
              offsetof(TLottoStartData, Currency) == 16 &&
              offsetof(TLottoStartData, HashLen) == 22 &&
              offsetof(TLottoStartData, WinNumberHash) == 23);

// Starts of the digit and symbol lotteries: the value at offset 8 and the winning numbers'
// type differ, the layout does not.
template <class TNumbers>
struct TLinkedStartData {
  uint8_t DataType;
  uint8_t Reserved[3];
  int32_t Edition;
  int64_t JackpotLink;  // Dorvita: Reserved, always 0
  TCurrency Currency;
  uint8_t HashLen;
  union {
    uint8_t WinNumberHash[kWinNumberHashSize]{};
    TNumbers WinNumbers;
  };
};
using TFreeTessaroStartData = TLinkedStartData<TFreeTessaroNumbers>;
using TTessaroStartData = TLinkedStartData<TTessaroNumbers>;
using TDorvitaStartData = TLinkedStartData<TDorvitaNumbers>;
static_assert(sizeof(TTessaroStartData) == 56 && offsetof(TTessaroStartData, JackpotLink) == 8 &&
              offsetof(TTessaroStartData, HashLen) == 22 &&
              offsetof(TTessaroStartData, WinNumbers) == 23 &&
              offsetof(TTessaroStartData, WinNumberHash) == 23);
static_assert(sizeof(TFreeTessaroStartData) == 56 && sizeof(TDorvitaStartData) == 56);

template <class TNumbers>
struct TLotteryStopData {
  static_assert(sizeof(TNumbers) <= 10);
  uint8_t DataType;
  uint8_t Reserved[3];
  int32_t Edition;
  TAmount Amount;      // total of the paid tickets
  TAmount GameAmount;  // Lotto: prize fund plus jackpot; the others 0
  TCurrency Currency;
  TNumbers WinNumbers;
  uint8_t Reserved2[10 - sizeof(TNumbers)];
  TAmount WinAmount;
  uint32_t WinCount;
  uint8_t Reserved3[4];
};
using TLottoStopData = TLotteryStopData<TLottoNumbers>;
using TFreeTessaroStopData = TLotteryStopData<TFreeTessaroNumbers>;
using TTessaroStopData = TLotteryStopData<TTessaroNumbers>;
using TDorvitaStopData = TLotteryStopData<TDorvitaNumbers>;
static_assert(sizeof(TLottoStopData) == 56 && sizeof(TTessaroStopData) == 56 &&
              offsetof(TLottoStopData, Amount) == 8 && offsetof(TLottoStopData, GameAmount) == 16 &&
              offsetof(TLottoStopData, Currency) == 24 &&
              offsetof(TLottoStopData, WinNumbers) == 30 &&
              offsetof(TTessaroStopData, WinAmount) == 40 &&
              offsetof(TLottoStopData, WinCount) == 48);

// Prize table: Values[0] for matching every position, then one position fewer each.
template <size_t N>
struct TLotteryJackpotData {
  uint8_t DataType;
  uint8_t Reserved[7];
  TAmount Values[N];
};
using TFreeTessaroJackpotData = TLotteryJackpotData<6>;
using TTessaroJackpotData = TLotteryJackpotData<7>;
static_assert(sizeof(TFreeTessaroJackpotData) == 56 && sizeof(TTessaroJackpotData) == 64 &&
              offsetof(TTessaroJackpotData, Values) == 8);

// Tickets of Lotto, Tessaro and Dorvita share their layout up to the byte at 46, which holds the
// match count, the win multiplier or the prize category.
#define NORVEX_TICKET_HEAD(TNumbers)                                                       \
  uint8_t DataType;                                                                        \
  uint8_t Error; /* 1: the draw could not pay this ticket */                               \
  uint8_t Reserved[6];                                                                     \
  int64_t Link; /* the invoice's block ID when bought, the start's index after the draw */ \
  int32_t Edition;                                                                         \
  int32_t Num;                                                                             \
  TNumbers Numbers;                                                                        \
  uint8_t Reserved2[8 - sizeof(TNumbers)];                                                 \
  TAmount Amount;                                                                          \
  TCurrency Currency;

struct TLottoTicketData {
  NORVEX_TICKET_HEAD(TLottoNumbers)
  uint8_t WinCount;
  uint8_t Reserved3;
  TAmount WinAmount;
};
struct TTessaroTicketData {
  NORVEX_TICKET_HEAD(TTessaroNumbers)
  uint8_t WinMul;  // ten times the purchase's win multiplier
  uint8_t WinCount;
  TAmount WinAmount;
};
struct TDorvitaTicketData {
  NORVEX_TICKET_HEAD(TDorvitaNumbers)
  uint8_t WinCategory;
  uint8_t Reserved3;
  TAmount WinAmount;
};
#undef NORVEX_TICKET_HEAD
static_assert(sizeof(TLottoTicketData) == 56 && sizeof(TTessaroTicketData) == 56 &&
              sizeof(TDorvitaTicketData) == 56);
static_assert(offsetof(TLottoTicketData, Link) == 8 && offsetof(TLottoTicketData, Edition) == 16 &&
              offsetof(TLottoTicketData, Num) == 20 && offsetof(TLottoTicketData, Numbers) == 24 &&
              offsetof(TLottoTicketData, Amount) == 32 &&
              offsetof(TLottoTicketData, Currency) == 40 &&
              offsetof(TLottoTicketData, WinCount) == 46 &&
              offsetof(TLottoTicketData, WinAmount) == 48);
static_assert(offsetof(TTessaroTicketData, WinMul) == 46 &&
              offsetof(TTessaroTicketData, WinCount) == 47 &&
              offsetof(TDorvitaTicketData, WinCategory) == 46);

struct TFreeTessaroTicketData {
  uint8_t DataType;
  uint8_t Error;
  uint8_t Reserved[6];
  int64_t Link;
  int32_t Edition;
  int32_t Num;
  TFreeTessaroNumbers WinNumbers;  // filled in by the draw
  TFreeTessaroNumbers Numbers;
  uint8_t Reserved2[4];
  TAmount Amount;
  TCurrency Currency;
  uint8_t WinCount;
  uint8_t Reserved3;
  TAmount WinAmount;
};
static_assert(sizeof(TFreeTessaroTicketData) == 64 &&
              offsetof(TFreeTessaroTicketData, WinNumbers) == 24 &&
              offsetof(TFreeTessaroTicketData, Numbers) == 30 &&
              offsetof(TFreeTessaroTicketData, Amount) == 40 &&
              offsetof(TFreeTessaroTicketData, Currency) == 48 &&
              offsetof(TFreeTessaroTicketData, WinCount) == 54 &&
              offsetof(TFreeTessaroTicketData, WinAmount) == 56);

// ContractData of the invoices a lottery creates through the payment contract.
struct TPaymentLotteryData {
  int32_t Edition;
};
using TPaymentLottoData = TPaymentLotteryData;
using TPaymentFreeTessaroData = TPaymentLotteryData;
using TPaymentTessaroData = TPaymentLotteryData;
using TPaymentDorvitaData = TPaymentLotteryData;
static_assert(sizeof(TPaymentLotteryData) == 4);

}  // namespace norvex
