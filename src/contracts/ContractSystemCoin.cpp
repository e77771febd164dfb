/*
 * Plays one coin toss per "DoGame" request. The winning side is drawn before the parameters are
 * looked at; the checks and transfers then run inside PlayGuarded, and a result record is written
 * whether or not they succeed. The local variables filled inside the guarded block, such as the
 * error code, the bet and the payout, carry the outcome to that record. Tev() selects between the
 * two payment schemes and their messages.
 */
#include "contracts/ContractSystemCoin.h"

#include <ctime>
#include <vector>

#include "blockchain/Blockchain.h"
#include "blockchain/Contracts.h"
#include "blockchain/Master.h"
#include "contracts/GameRandom.h"
#include "contracts/GameRules.h"
#include "contracts/GameSupport.h"
#include "contracts/NetworkConstants.h"
#include "lib/Types.h"
#include "requests/ParamHelpers.h"

namespace norvex {

namespace {

// The second (0 .. 59) of the last master record's time, in UTC.
int32_t LastMasterSecond(TBlockchain& Ledger) {
  // Records are numbered from 0, so the newest one is at count - 1.
  auto& master = Ledger.Chain<TMasterChain>();
  const std::time_t time = master.Get(master.GetCount() - 1).TimeEvent.Data;
  std::tm utc{};
  gmtime_r(&time, &utc);
  return utc.tm_sec;
}

// Owner of the commission contract of the Tev game, 0 when the network has none.
int64_t TevCommissionAccount(TBlockchain& Ledger) {
  TDataBlock<TBlockContract> contract;
  if (!Ledger.Chain<TContractsChain>().GetByURI(kCoinTevCommissionURI, contract).Valid) return 0;
  return contract.Data.OwnerID;
}

}  // namespace

void TContractSystemCoin::DoTransaction() {
  if (Request.Method != "DoGame") RaiseUnknownCall(Request.Method);
  DoGame(Request.Params);
}

void TContractSystemCoin::DoGame(const std::string& Data) {
  const int64_t bank = Contract.Data.OwnerID;
  const int32_t sender = Request.SenderID;
  // Added as unsigned numbers, because a sum past the int32 range would be undefined behaviour in
  // signed arithmetic.
  const uint8_t winSide = CoinSideOf(GameRandom(static_cast<int32_t>(
      static_cast<uint32_t>(sender) + static_cast<uint32_t>(LastMasterSecond(Blockchain())))));

  const std::vector<std::string> params = SplitParams(Data, -1);
  // Read outside the guarded block, so the result can carry the identity even when the parameter
  // count is wrong.
  const std::string identity = params.empty() ? std::string() : params[0];
  // Set ahead of each step, so that when a step raises, the code already names it; kGameOk is
  // reached just after the last transfer.
  uint8_t errorCode = kGameWrongParams;
  uint8_t side = 0;
  long double bet = 0;
  bool betRead = false;
  long double payout = 0;
  std::string currency;

  const bool played = PlayGuarded(*this, [&] {
    // The order is identity, side, bet, currency. The currency is checked first because the
    // minimum bet and the balance checks depend on it.
    Require(params.size() == 4, "wrong params count");
    currency = ParamToStr(params[3]);
    Require(!currency.empty() && FitsCurrencyField(currency), "wrong currency");

    errorCode = kGameWrongAmount;
    const char* amountMessage = Tev() ? "wrong amount" : "wrong bet amount";
    betRead = TryParamToFloat(params[2], bet);
    if (!betRead) bet = 0;
    Require(betRead, amountMessage);
    Require(bet >= GetMinBet(currency), Tev() ? "wrong amount" : "wrong min bet");
    ContractToken.CheckBalance(sender, currency, Tev() ? bet : bet + 1.0L, 1);

    errorCode = kGameWrongChoice;
    Require(TryParamToByte(params[1], side), "wrong bet side");

    errorCode = kGameBankBalance;
    ContractToken.CheckBalance(bank, currency, bet, 40);

    if (!Tev()) {
      // For a bet of 100 the fee is 4 and a winner is paid 98, so the player ends 94 up before any
      // transfer commission. A loser pays the bet of 100 and this fee is not charged.
      const long double fee = (bet + bet) * 0.02L;
      if (winSide == side) {
        errorCode = kGameFirstTransfer;
        GameTransfer(ContractToken, sender, kServicePaymentAccount, currency, fee);
        errorCode = kGamePayout;
        payout = bet * 0.98L;
        ContractToken.TransferWithCommission(bank, sender, currency, payout,
                                             kUserTransferCommission, 0, 1000, 0);
      } else {
        errorCode = kGameFirstTransfer;
        ContractToken.TransferWithCommission(sender, bank, currency, bet, kUserTransferCommission,
                                             0, 1000, 0);
      }
    } else {
      const int64_t commissionAccount = TevCommissionAccount(Blockchain());
      // For a bet of 100 a winner pays the fee of 4 and gets 98; on a loss the bank gets 100 and
      // passes 4 on. Without a commission account the fee is 0, but the payout stays at 98.
      const long double fee = commissionAccount != 0 ? 2 * bet * 0.02L : 0.0L;
      if (winSide == side) {
        errorCode = kGameFirstTransfer;
        GameTransfer(ContractToken, sender, commissionAccount, currency, fee);
        errorCode = kGamePayout;
        payout = (2 * bet - bet) - bet * 0.02L;
        GameTransfer(ContractToken, bank, sender, currency, payout);
      } else {
        errorCode = kGameFirstTransfer;
        GameTransfer(ContractToken, sender, bank, currency, bet);
        GameTransfer(ContractToken, bank, commissionAccount, currency, fee);
      }
    }
    errorCode = kGameOk;
  });
  // payout is set before its transfer runs, so a transfer that fails would otherwise leave a win
  // amount in the record.
  if (!played) payout = 0;

  // Not guarded: a bet that cannot be stored rejects the request.
  TResultCoinData result{};
  result.WinSide = winSide;
  result.ErrorCode = errorCode;
  result.DataType = kGameResult;
  result.BetChoice = side;
  if (betRead) SafeSet(result.BetAmount, bet, kGameDecimals);
  SafeSet(result.WinAmount, payout, kGameDecimals);
  result.Currency = TCurrency::FromString(currency);
  WriteGameResult(*this, identity, ToResultData(result));
}

}  // namespace norvex
