/*
 * Turns the stored coin and dice records into results for display. Each From copies the fields
 * peculiar to its game, then hands over to FillCommon for the currency, amounts and status.
 * Failure texts come through GetText, so the caller picks the language and EnglishGameText is the
 * fallback.
 */
#include "contracts/GameResults.h"

namespace norvex {

namespace {

// The text of a game error; unknown codes show the code after Separator.
std::string ErrorText(uint8_t ErrorCode, const char* Separator, const TGameTextSource& GetText) {
  switch (ErrorCode) {
    case 1:
      return GetText(423);
    case 2:
      return GetText(418);
    case 3:
      return GetText(419);
    case 4:
    case 5:
      return GetText(420);
    case 6:
      return GetText(421);
    default:
      // With code 9 a coin result reads "Unknown error 9" and a dice result "Unknown error: 9".
      return GetText(422) + Separator + std::to_string(ErrorCode);
  }
}

template <class TResult, class TData>
void FillCommon(TResult& Result, const TData& Data, const char* Separator,
                const TGameTextSource& GetText) {
  Result.CurrencySymbol = Data.Currency.ToString();
  Result.BetAmount = SafeGet(Data.BetAmount, kGameDecimals);
  Result.WinAmount = SafeGet(Data.WinAmount, kGameDecimals);
  // The error code is tested first, so a failed play is ERROR whatever its WinAmount; a zero win
  // means LOSE just when there was no error.
  if (Data.ErrorCode != 0) {
    Result.Status = TGameStatus::ERROR;
    Result.StatusText = ErrorText(Data.ErrorCode, Separator, GetText);
  } else {
    Result.Status = Data.WinAmount == 0 ? TGameStatus::LOSE : TGameStatus::WIN;
  }
}

}  // namespace

std::string EnglishGameText(int32_t Id) {
  switch (Id) {
    case 418:
      return "Wrong amount";
    case 419:
      return "Wrong user choice";
    case 420:
      return "Error in transfer method";
    case 421:
      return "Your bid cannot raise balance";
    case 422:
      return "Unknown error";
    case 423:
      return "Wrong parameters";
    default:
      return {};
  }
}

TCoinResult TCoinResult::From(const TResultCoinData& Data, const TGameTextSource& GetText) {
  TCoinResult result;
  result.WinSide = static_cast<TCoinSide>(Data.WinSide);
  result.BetSide = static_cast<TCoinSide>(Data.BetChoice);
  FillCommon(result, Data, " ", GetText);
  return result;
}

TDiceResult TDiceResult::From(const TResultDiceData& Data, const TGameTextSource& GetText) {
  TDiceResult result;
  result.WinNumber = Data.WinNumber;
  // Undoes DiceFacesToMask: mask 37 (bits 0, 2 and 5) gives faces 1, 3 and 6.
  for (int bit = 0; bit < 8; ++bit)
    if (Data.BetChoice & (1u << bit)) result.BetChoice.push_back(static_cast<uint8_t>(bit + 1));
  FillCommon(result, Data, ": ", GetText);
  return result;
}

}  // namespace norvex
