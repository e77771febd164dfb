// What the system games and lotteries write into a contract result's 64 bytes. The records go
// to the chain files byte for byte: their layouts are part of the chain format, padding zero.
// Amounts carry 10 decimals whatever the token's own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "crypto/BinaryValues.h"
#include "crypto/TextValues.h"
#include "lib/Amount.h"

namespace norvex {

// Decimals of every amount in game and lottery records.
inline constexpr uint8_t kGameDecimals = 10;

// The kind byte of a record; coin and dice results share 58 with lottery starts, the block's
// ContractID tells them apart.
inline constexpr uint8_t kLotteryStart = 58;
inline constexpr uint8_t kLotteryStop = 59;
inline constexpr uint8_t kLotteryJackpot = 61;
inline constexpr uint8_t kLotteryWinTicket = 62;
inline constexpr uint8_t kLotteryTicket = 63;
inline constexpr uint8_t kGameResult = 58;

struct TResultCoinData {
  uint8_t WinSide;  // 0 head, 1 tail
  uint8_t ErrorCode;
  uint8_t DataType;
  uint8_t BetChoice;
  uint8_t Reserved[4];
  TAmount BetAmount;
  TAmount WinAmount;
  TCurrency Currency;
  uint8_t Reserved2[2];
};
static_assert(sizeof(TResultCoinData) == 32 && offsetof(TResultCoinData, BetAmount) == 8 &&
              offsetof(TResultCoinData, WinAmount) == 16 &&
              offsetof(TResultCoinData, Currency) == 24);

struct TResultDiceData {
  uint8_t WinNumber;  // face thrown, 1 to 6
  uint8_t ErrorCode;
  uint8_t DataType;
  uint8_t BetChoice;  // bit f - 1 for each face f bet on
  uint8_t Reserved[4];
  TAmount BetAmount;
  TAmount WinAmount;
  TCurrency Currency;
  uint8_t Reserved2[2];
};
static_assert(sizeof(TResultDiceData) == 32 && offsetof(TResultDiceData, BetChoice) == 3 &&
              offsetof(TResultDiceData, BetAmount) == 8 &&
              offsetof(TResultDiceData, Currency) == 24);

// Records in and out of TResultData: the record's bytes first, the rest zero.
template <class T>
TResultData ToResultData(const T& Record) {
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(TResultData));
  TResultData data;
  std::memcpy(data.Data.data(), &Record, sizeof(T));
  return data;
}

template <class T>
T FromResultData(const TResultData& Data) {
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(TResultData));
  T record;
  std::memcpy(&record, Data.Data.data(), sizeof(T));
  return record;
}

// The kind byte of a lottery record.
inline uint8_t LotteryKind(const TResultData& Data) {
  return Data.Data[0];
}

// Zero-filled record with its kind byte set (value-initialised, so padding is zero too).
template <class T>
T NewRecord(uint8_t Kind) {
  T record{};
  std::memset(static_cast<void*>(&record), 0, sizeof(T));
  record.DataType = Kind;
  return record;
}

}  // namespace norvex
