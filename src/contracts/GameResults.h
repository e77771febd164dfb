// Coin and dice outcomes as the screens and the contract results service see them, made from the
// stored result records.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "contracts/GameRecords.h"
#include "lib/UnixTime.h"

namespace norvex {

enum class TGameStatus : uint8_t { WIN = 0, LOSE = 1, ERROR = 2 };
enum class TCoinSide : uint8_t { Head = 0, Tail = 1 };

// A text of the interface's text table by its number, in the current language.
using TGameTextSource = std::function<std::string(int32_t Id)>;
// The English texts of the game errors (ids 418 to 423).
std::string EnglishGameText(int32_t Id);

// ID, ContractID and GameTime stay 0 for the caller to fill.
struct TCoinResult {
  int64_t ID = 0;
  TGameStatus Status = TGameStatus::WIN;
  std::string StatusText;
  int64_t ContractID = 0;
  std::string CurrencySymbol;
  TUnixTime GameTime{};
  TCoinSide WinSide = TCoinSide::Head;
  TCoinSide BetSide = TCoinSide::Head;
  long double BetAmount = 0;
  long double WinAmount = 0;

  static TCoinResult From(const TResultCoinData& Data,
                          const TGameTextSource& GetText = EnglishGameText);
};

struct TDiceResult {
  int64_t ID = 0;
  TGameStatus Status = TGameStatus::WIN;
  std::string StatusText;
  int64_t ContractID = 0;
  std::string CurrencySymbol;
  TUnixTime GameTime{};
  uint8_t WinNumber = 0;
  std::vector<uint8_t> BetChoice;  // the faces bet on, ascending
  long double BetAmount = 0;
  long double WinAmount = 0;

  static TDiceResult From(const TResultDiceData& Data,
                          const TGameTextSource& GetText = EnglishGameText);
};

}  // namespace norvex
