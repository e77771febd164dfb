/*
 * Issues and takes back tokens, and records both as payments of the payment contract. DoMint moves
 * the tokens at once and adds a payment that is already paid. DoBurn only adds an unpaid one; the
 * tokens are destroyed in DoPaid, from the payer's own holding. A direction byte in the payment's
 * contract data tells the two kinds apart.
 */
#include "contracts/ContractSystemTreasury.h"

#include "blockchain/Blockchain.h"
#include "blockchain/Ico.h"
#include "blockchain/Token.h"
#include "contracts/ContractSystemPayment.h"
#include "contracts/PaymentTypes.h"
#include "lib/Types.h"
#include "requests/ParamHelpers.h"
#include "requests/TokenParams.h"

namespace norvex {

namespace {

std::pair<std::string, std::string> SplitIdentity(const std::string& Params) {
  const size_t at = Params.find(kParamSeparator);
  Require(at != std::string::npos, "invalid data");
  return {Params.substr(0, at), Params.substr(at + 1)};
}

TContractData TreasuryData(uint8_t Direction) {
  TContractData data{};
  // Only the first byte carries the direction; the others stay zero from the initialization above.
  data[0] = TPaymentTreasuryData{Direction}.Direction;
  return data;
}

}  // namespace

void TContractSystemTreasury::DoTransaction() {
  if (Request.Method == "DoMint") return DoMint(Request.Params);
  if (Request.Method == "DoBurn") return DoBurn(Request.Params);
  RaiseUnknownCall(Request.Method);
}

void TContractSystemTreasury::DoMint(const std::string& Params) {
  const auto [identity, rest] = SplitIdentity(Params);
  const TDataTokenBuy data = ParamsToDataTokenBuy(rest);
  TDataBlock<TBlockOwnedToken> holding{};
  // The request names a holding, not a token: the holding leads to the token definition, and that
  // definition's owner is the one who may mint.
  Require(data.FromTokenID > 0 &&
              Blockchain().Chain<TOwnedTokenChain>().TryGet(data.FromTokenID, holding),
          "invalid token");
  TDataBlock<TBlockIco> ico{};
  Require(holding.Data.IcoID > 0 && Blockchain().Chain<TIcoChain>().TryGet(holding.Data.IcoID, ico),
          "invalid ico");
  Require(Request.SenderID == ico.Data.OwnerID, "sender is not ico owner");

  // The tokens move first, so a refused Forging throws before a paid payment is recorded.
  ContractToken.Forging(data.ToForging());
  auto payments = TContractSystemPayment::ForRequest(*this);
  payments->AddPayment(identity, data.ToClientID, data.Payment, data.Amount,
                       ico.Data.Symbol.ToString(), 0, Contract.ID, TreasuryData(kTreasuryMint),
                       kPaymentPaid);
}

void TContractSystemTreasury::DoBurn(const std::string& Params) {
  const auto [identity, rest] = SplitIdentity(Params);
  const TDataTokenSell data = ParamsToDataTokenSell(rest);
  TDataBlock<TBlockIco> ico{};
  // The lookup also supplies the symbol as the definition spells it, which is what the payment
  // stores instead of the request's text.
  Require(Blockchain().Chain<TIcoChain>().GetBySymbol(data.TokenSymbol, ico), "invalid ico symbol");
  auto payments = TContractSystemPayment::ForRequest(*this);
  // An open invoice: the account burns when it pays.
  payments->AddPayment(identity, data.ToClientID, data.Payment, data.Amount,
                       ico.Data.Symbol.ToString(), 0, Contract.ID, TreasuryData(kTreasuryBurn),
                       kPaymentUnpaid);
}

void TContractSystemTreasury::DoPaid(int64_t AccountID, const std::string& Currency,
                                     long double Amount) {
  TDataBlock<TBlockIco> ico{};
  Require(Blockchain().Chain<TIcoChain>().GetBySymbol(Currency, ico), "invalid ico");
  // The payment knows only account and currency, while Burn needs a holding ID, so the holding is
  // looked up by account and definition.
  TDataBlock<TBlockOwnedToken> holding{};
  Require(Blockchain().Chain<TOwnedTokenChain>().GetTokenByAccount(
              static_cast<int32_t>(AccountID), static_cast<int32_t>(ico.ID), holding),
          "unknown token");
  TDataTokenBurn burn;
  burn.FromTokenID = static_cast<int32_t>(holding.ID);
  burn.Amount = Amount;
  // Burn applies its own tests of ownership and available amount; the commission is charged only
  // once it has succeeded.
  ContractToken.Burn(burn);
  ContractToken.TransferCommission(1.0L);
}

}  // namespace norvex
