/*
 * Rolls one die per "DoGame" request and pays the player if the face is among those chosen. Both
 * parameter forms are reduced to the same bet and bit mask of faces, after which they share one
 * path: bank check, transfers, result record. As in the coin game, the error code is set before
 * each step inside PlayGuarded, and the result is written afterwards even for a failed game.
 */
#include "contracts/ContractSystemDice.h"

#include <array>
#include <vector>

#include "contracts/ContractSystemCoin.h"
#include "contracts/GameRandom.h"
#include "contracts/GameRules.h"
#include "contracts/GameSupport.h"
#include "contracts/NetworkConstants.h"
#include "lib/Types.h"
#include "requests/ParamHelpers.h"

namespace norvex {

void TContractSystemDice::DoTransaction() {
  if (Request.Method != "DoGame") RaiseUnknownCall(Request.Method);
  DoGame(Request.Params);
}

void TContractSystemDice::DoGame(const std::string& Params) {
  const int64_t bank = Contract.Data.OwnerID;
  const int32_t sender = Request.SenderID;
  const auto face = static_cast<uint8_t>(GameRandomRange(1, 6));

  uint8_t errorCode = kGameWrongParams;
  // Stays in force for the seven-parameter form, which has no currency of its own.
  std::string currency(kDiceDefaultCurrency);
  const std::vector<std::string> params = SplitParams(Params, -1);
  const std::string identity = params.empty() ? std::string() : params[0];
  uint8_t mask = 0;
  long double bet = 0;
  bool betRead = false;
  long double payout = 0;

  // The bet and the player's cover of it: a player who cannot lose the bet must not play.
  const auto readBet = [&](const std::string& Text) {
    betRead = TryParamToFloat(Text, bet);
    if (!betRead) bet = 0;
    Require(betRead, "wrong amount");
    Require(bet >= GetMinBet(currency), "wrong amount");
    ContractToken.CheckBalance(sender, currency, bet, 1);
  };

  const bool played = PlayGuarded(*this, [&] {
    // Long form: identity, five faces, bet. The short form below has identity, ready-made mask,
    // bet, currency.
    if (params.size() == 7) {
      errorCode = kGameWrongAmount;
      readBet(params[6]);
      errorCode = kGameWrongChoice;
      std::array<uint8_t, 5> faces{};
      for (size_t i = 0; i < faces.size(); ++i)
        Require(TryParamToByte(params[i + 1], faces[i]), "wrong bet choice");
      mask = DiceFacesToMask(faces);
    } else if (params.size() == 4) {
      errorCode = kGameWrongAmount;
      // Has to be set before readBet, which uses it for the minimum bet and the balance check.
      currency = ParamToStr(params[3]);
      Require(!currency.empty() && FitsCurrencyField(currency), "wrong currency");
      readBet(params[2]);
      errorCode = kGameWrongChoice;
      Require(TryParamToByte(params[1], mask), "wrong bet choice");
    } else {
      RaiseError("wrong params count");
    }
    Require(mask != 0, "wrong bet choice");

    errorCode = kGameBankBalance;
    ContractToken.CheckBalance(bank, currency, bet, 40);

    // Face n is bit n - 1: a mask of 5 covers faces 1 and 3. A match means at least one face is
    // chosen, so the division below has a non-zero count.
    if (mask & (1u << (face - 1))) {
      // A bet of 10 on three faces gives a gross of 20: the player pays a fee of 0.4 and receives
      // 10 - 0.2 = 9.8.
      const long double gross = bet * 6 / DiceMaskFaceCount(mask);
      errorCode = kGameFirstTransfer;
      GameTransfer(ContractToken, sender, kServicePaymentAccount, currency, gross * 0.02L);
      errorCode = kGamePayout;
      payout = (gross - bet) - bet * 0.02L;
      GameTransfer(ContractToken, bank, sender, currency, payout);
    } else {
      errorCode = kGameFirstTransfer;
      // The bet reaches the bank before the bank pays the fee; for a bet of 10 that fee is 0.2.
      GameTransfer(ContractToken, sender, bank, currency, bet);
      GameTransfer(ContractToken, bank, kServicePaymentAccount, currency, bet * 0.02L);
    }
    errorCode = kGameOk;
  });
  // A failed game must not be recorded with the win amount it had already computed.
  if (!played) payout = 0;

  TResultDiceData result{};
  result.WinNumber = face;
  result.ErrorCode = errorCode;
  result.DataType = kGameResult;
  result.BetChoice = mask;
  if (betRead) SafeSet(result.BetAmount, bet, kGameDecimals);
  SafeSet(result.WinAmount, payout, kGameDecimals);
  result.Currency = TCurrency::FromString(currency);
  WriteGameResult(*this, identity, ToResultData(result));
}

}  // namespace norvex
