/*
 * Creates token definitions and moves amounts between holdings, along with the commissions, stakes
 * and royalties that go with them. DoTransaction parses signed requests for the first group of
 * methods; the second group serves other contracts and takes accounts and symbols. Both work on
 * shared member records, Ico and CommissionIco for definitions and the token members for holdings,
 * so a method must load what it uses and expect a nested call to replace it. The usual order is
 * definition, holdings, available amount, then TransferTo. Indefinite() takes the place of a
 * holding where an amount is issued or destroyed.
 */
#include "contracts/ContractToken.h"

#include <cmath>

#include "blockchain/Blockchain.h"
#include "blockchain/RoyaltyChain.h"
#include "blockchain/StakingChains.h"
#include "contracts/AccountLookup.h"
#include "contracts/LedgerWrite.h"
#include "contracts/NetworkConstants.h"
#include "contracts/ServicePrices.h"
#include "contracts/StoredFloat.h"
#include "lib/Log.h"
#include "lib/NumberFormat.h"
#include "queries/QueriesCore.h"

namespace norvex {

namespace {

const std::string kMainToken(kMainTokenSymbol);

}  // namespace

TContractToken::TContractToken(int64_t AMinerID, const TRequest& ARequest, TBlockchain& ABlockchain,
                               TQueriesCore& AQueriesCore)
    : TContract(AMinerID, ARequest, ABlockchain, AQueriesCore) {
  // The records need the ledger and the request's event time before their first use, so a new
  // member of either type has to join these lists.
  for (TIco* ico : {&Ico, &CommissionIco}) ico->Init(ABlockchain, ARequest.TimeEvent);
  for (TToken* token :
       {&FromToken, &ToToken, &ToAgentToken, &CheckToken, &FromCommissionToken, &ToCommissionToken})
    token->Init(ABlockchain, ARequest.TimeEvent);
}

void TContractToken::DoTransaction() {
  // Direct calls from other contracts, such as the treasury's Forging and Burn, do not pass
  // through here; they meet only the tests inside the methods themselves.
  RequireSigned();
  const std::string& method = Request.Method;
  const std::string& params = Request.Params;
  if (method == "Crowdsale") return Crowdsale(ParamsToDataIco(params));
  if (method == "CrowdsaleCategory") return CrowdsaleCategory(ParamsToDataIcoCategory(params));
  if (method == "SetTokenFee") return SetFee(ParamsToDataIcoFee(params));
  if (method == "SetTokenDetail") return SetDetail(ParamsToDataIcoDetail(params));
  if (method == "Mine") return Mine(ParamsToDataMineToken(params));
  if (method == "Burn") return Burn(ParamsToDataTokenBurn(params));
  if (method == "Forging") return Forging(ParamsToDataTokenForging(params));
  if (method == "Transfer") return Transfer(ParamsToDataTokenTransfer(params));
  if (method == "Royalty") return Royalty(ParamsToDataRoyalty(params));
  if (method == "Stake") return Stake(ParamsToDataStake(params));
  if (method == "Unstake") return Unstake(ParamsToDataUnstake(params));
  RaiseUnknownCall(method);
}

// ---- request methods

void TContractToken::Crowdsale(const TDataIco& Data) {
  CrowdsaleCategory(TDataIcoCategory::FromIco(Data));
}

void TContractToken::CrowdsaleCategory(const TDataIcoCategory& Data) {
  // Add leaves the new definition in Ico, and the lines up to the first TransferTo read owner, ID
  // and supply from there.
  Ico.Add(Request.SenderID, Data);
  FromToken.Indefinite();
  ToToken.Create(0, Ico.Ico.Data.OwnerID, Ico.Ico.ID, Data.Address, kOwnedTokenCrowdsale,
                 Ico.Ico.Data.GetHoldAmount());
  FromToken.TransferTo(ToToken, Ico.Ico.Data.TotalSupply, kTransferPlain, 0);

  if (Sender() == kCrowdsaleFreeAccount) return;
  const std::string currency = GetTokenPriceCurrency(Data.PayCategory);
  const long double price = GetTokenPrice(Data.PayCategory);
  const int64_t receiver = GetTokenPaymentAccount(Blockchain().Network());
  // From here Ico holds the currency of the price, no longer the new token, and both token records
  // are loaded anew for it. Anything still needed from the new definition must be read before this
  // line.
  RequireResult(Ico.Get(currency));
  const TAmount amount = Ico.Ico.Data.ToAmount(price);
  RequireResult(FromToken.Get(0, Sender(), Ico.Ico.ID));
  RequireResult(ToToken.Get(0, receiver, Ico.Ico.ID));
  // Staked amounts are not spendable.
  RequireResult(FromToken.AvailableAmount(amount, 1));
  FromToken.TransferTo(ToToken, amount, kTransferPlain, 0);
}

void TContractToken::SetFee(const TDataIcoFee& Data) {
  RequireResult(Ico.Get(Data.IcoID));
  // The fee account may hand the fee over; before there is one, only the definition's owner.
  const bool feeAccount = Ico.StateIco.Data.ValidLastFee() && Ico.IcoFee.Data.AccountID != 0 &&
                          Ico.IcoFee.Data.AccountID == Sender();
  // The test for zero keeps a sender ID of 0 from passing as the owner of a definition that has
  // none.
  const bool owner =
      Ico.IcoFee.Data.AccountID == 0 && Sender() != 0 && Ico.Ico.Data.OwnerID == Sender();
  Require(feeAccount || owner, "only owner can");
  Ico.SetFee(Data.AccountID, ToStoredFloat(Data.InnerFee), ToStoredFloat(Data.OuterFee));
  ToToken.Create(0, Data.AccountID, Ico.Ico.ID, Data.AccountAddress, kOwnedTokenOrdinary, 0);
}

void TContractToken::SetDetail(const TDataIcoDetail& Data) {
  RequireResult(Ico.Get(Data.IcoID));
  Require(Ico.Ico.Data.OwnerID == Sender(), "only owner can");
  Require(Data.Price >= 0, "wrong amount");
  Ico.SetDetail(Data.Price, Data.FiatCurrency, Data.ImageID);
}

void TContractToken::Mine(const TDataMineToken& Data) {
  // The order matters: the token type is read only after Get has reported a valid definition.
  Require(Ico.Get(Data.IcoID).Valid && Ico.Ico.Data.TokenType == TTokenType::Coin, "unknown coin");
  Require(Ico.Ico.Data.OwnerID == Sender(), "only owner can");
  const TAmount amount = Ico.Ico.Data.ToAmount(Data.Amount);
  FromToken.Indefinite();
  ToToken.Create(Data.ToTokenID, Data.ToClientID, Ico.Ico.ID, Data.ClientAddress,
                 kOwnedTokenOrdinary, 0);
  // ToTokenID comes from the request and may name a holding of another token, where the amount
  // would be credited in the wrong units.
  Require(ToToken.OwnedToken.Data.IcoID == Ico.Ico.ID, "different token");
  FromToken.TransferTo(ToToken, amount, kTransferPlain, 0);
}

void TContractToken::Burn(const TDataTokenBurn& Data) {
  Require(FromToken.Get(Data.FromTokenID, 0, 0).Valid, "unknown token");
  RequireResult(Ico.Get(FromToken.OwnedToken.Data.IcoID));
  const TAmount amount = Ico.Ico.Data.ToAmount(Data.Amount);
  Require(amount != 0, "wrong amount");
  RequireResult(FromToken.AvailableAmount(amount, 1));
  Require(FromToken.OwnedToken.Data.OwnerID != 0, "unknown account");
  Require(FromToken.OwnedToken.Data.IcoID != 0, "unknown ico");
  // Two accounts may burn: the one that owns the holding and the one that owns the token's
  // definition.
  Require(FromToken.OwnedToken.Data.OwnerID == Sender() || Ico.Ico.Data.OwnerID == Sender(),
          "foreign token");
  // The indefinite side receives the amount, so no other holding is credited with it.
  ToToken.Indefinite();
  FromToken.TransferTo(ToToken, amount, kTransferPlain, 0);
}

void TContractToken::Forging(const TDataTokenForging& Data) {
  RequireResult(FromToken.Get(Data.FromTokenID, 0, 0));
  RequireResult(Ico.Get(FromToken.OwnedToken.Data.IcoID));
  Require(Ico.Ico.Data.OwnerID == Sender(), "foreign token");
  const TAmount amount = Ico.Ico.Data.ToAmount(Data.Amount);
  (void)Ico.Ico.Data.ToAmount(Data.Commission);  // only checked for range
  // For a coin the amount is first issued into the source holding and then passed on, so that
  // holding ends where it began: with 5 in it and 20 forged, it goes to 25 and back to 5. Other
  // token types draw on what the holding already has. ToToken serves as the source here and
  // becomes the recipient below.
  if (Ico.Ico.Data.TokenType == TTokenType::Coin) {
    ToToken.Indefinite();
    ToToken.TransferTo(FromToken, amount, kTransferPlain, 0);
  }
  RequireResult(FromToken.AvailableAmount(amount, 1));
  ToToken.Create(Data.ToTokenID, Data.ToClientID, Ico.Ico.ID, Data.ClientAddress,
                 kOwnedTokenOrdinary, 0);
  Require(ToToken.OwnedToken.Data.IcoID == Ico.Ico.ID, "different token");
  FromToken.TransferTo(ToToken, amount, kTransferPlain, 0);
}

void TContractToken::Transfer(const TDataTokenTransfer& Data) {
  Require(FromToken.Get(Data.FromTokenID, 0, 0).Valid, "unknown token");
  Require(FromToken.OwnedToken.Data.OwnerID == Sender(), "foreign token");
  RequireResult(Ico.Get(FromToken.OwnedToken.Data.IcoID));
  const TAmount amount = Ico.Ico.Data.ToAmount(Data.Amount);
  Require(amount != 0, "wrong amount");
  RequireResult(CommissionIco.Get(kMainToken));
  const TAmount fee = CommissionIco.Ico.Data.ToAmount(kUserTransferCommission);

  // The commission moves first so that its block ID can be attached to the main transfer. A miner
  // sending its own tokens would pay itself, so it pays none and the ID stays 0.
  int64_t commissionBlock = 0;
  if (Sender() != MinerID()) {
    TDataBlock<TBlockTransfer> commission;
    // When the main token itself is sent, one holding bears both sums and the same record must
    // make both transfers. The sum is checked before either moves: an amount of 100 with a fee of
    // 1 needs 101.
    if (Ico.Ico.ID == CommissionIco.Ico.ID) {
      RequireResult(FromToken.AvailableAmount(SafeAdd(amount, fee), 1));
      RequireResult(ToCommissionToken.Get(0, MinerID(), CommissionIco.Ico.ID));
      FromToken.TransferTo(ToCommissionToken, fee, kTransferCommission, 0, &commission);
    } else {
      RequireResult(FromCommissionToken.Get(0, Sender(), CommissionIco.Ico.ID));
      RequireResult(ToCommissionToken.Get(0, MinerID(), CommissionIco.Ico.ID));
      RequireResult(FromCommissionToken.AvailableAmount(fee, 1));
      FromCommissionToken.TransferTo(ToCommissionToken, fee, kTransferCommission, 0, &commission);
    }
    commissionBlock = commission.ID;
  }
  // This check also covers the paths that have not tested the amount yet: the miner's, and the one
  // where the commission comes from another holding.
  RequireResult(FromToken.AvailableAmount(amount, 1));
  ToToken.Create(Data.ToTokenID, Data.ToClientID, Ico.Ico.ID, Data.ClientAddress,
                 kOwnedTokenOrdinary, 0);
  Require(FromToken.OwnedToken.Data.OwnerID != 0, "unknown account");
  Require(FromToken.OwnedToken.Data.IcoID != 0, "unknown ico");
  Require(FromToken.OwnedToken.Data.IcoID == ToToken.OwnedToken.Data.IcoID, "different token");
  // Sender and recipient records of one holding would each carry a balance of their own, so a
  // transfer to itself is refused.
  Require(FromToken.ID() != ToToken.ID(), "transfer yourself");
  FromToken.TransferTo(ToToken, amount, kTransferPlain, commissionBlock);
}

void TContractToken::Royalty(const TDataRoyalty& Data) {
  RequireResult(FromToken.Get(Data.TokenID, 0, 0));
  Require(FromToken.OwnedToken.Data.OwnerID == Sender(), "foreign token");
  RequireResult(Ico.Get(FromToken.OwnedToken.Data.IcoID));
  // The whole balance is offered. Award loads Ico and FromToken again from the symbol and account
  // passed here.
  Award(Data.HoldersSymbol, Ico.Ico.Data.Symbol.ToString(), FromToken.OwnedToken.Data.OwnerID,
        Ico.Ico.Data.ToAmountFloat(FromToken.Balance()));
}

void TContractToken::Stake(const TDataStake& Data) {
  const long double minimum = MinimumStake(Blockchain().Network());
  RequireResult(FromToken.Get(Data.TokenID, 0, 0));
  RequireResult(Ico.Get(FromToken.OwnedToken.Data.IcoID));
  // The symbol comes from the loaded definition, so the test does not depend on how a request
  // spells it.
  Require(Ico.Ico.Data.Symbol.ToString() == kMainToken, "invalid token");
  Require(FromToken.OwnedToken.Data.OwnerID == Sender(), "foreign token");
  Require(Data.Amount >= minimum, "insufficient staking size");
  const TAmount amount = Ico.Ico.Data.ToAmount(Data.Amount);
  // An amount too small to make one unit ends here without an error, and without a stake or a
  // bonus.
  if (amount == 0) return;
  RequireResult(FromToken.AvailableAmount(amount, 1));
  FromToken.Stake(amount, Data.DelegateAccountID, static_cast<uint32_t>(Data.StakeDays));
  // The bonus comes last because its transfer reloads FromToken, which the stake is still using
  // until then.
  PayReferralBonus(Data);
}

void TContractToken::PayReferralBonus(const TDataStake& Data) {
  const int32_t referrer = GetAccountReferrer(Blockchain(), Sender());
  if (referrer <= 0) return;
  const long double bonus = Data.Amount * ReferralRate(Data.StakeDays);
  const int64_t pool = ReferralPoolAccount(Blockchain().Network());
  if (Data.StakeDays <= 0 || bonus <= 0 || pool <= 0) return;
  try {
    // The pool pays the bonus, but the commission is charged to the request's sender, the account
    // that stakes. Agent 0 means the fee of 1000 is not used.
    TransferWithCommission(pool, referrer, kMainToken, bonus, kUserTransferCommission, 0, 1000,
                           kTransferReferralReward);
  } catch (const ERequireException& E) {
    // A refused bonus leaves the stake standing without it. A broken ledger or a failed write
    // is not a refusal: committing what it half wrote would damage the ledger, so it fails
    // the whole request.
    Log("staking_ref", Format("Error ReferID=%d AmountRefer=%s", referrer,
                              FloatToStrDigitsInvariant(bonus, 10).c_str()));
    Log("staking_ref", E.what());
  }
}

void TContractToken::Unstake(const TDataUnstake& Data) {
  auto& stakings = Blockchain().Chain<TStakingChain>();
  TDataBlock<TBlockStaking> staking;
  Require(Data.StakingID > 0 && stakings.TryGet(Data.StakingID, staking),
          "invalid staking account");
  // A stake names only its holding, so the right to release it is tested on that holding's owner.
  RequireResult(FromToken.Get(staking.Data.TokenID, 0, 0));
  Require(FromToken.OwnedToken.Data.OwnerID == Sender(), "invalid staking account");
  auto& unstakings = Blockchain().Chain<TUnstakingChain>();
  // The unstakings of a holding form a list that runs backwards through FromBlock until 0. If the
  // last is block 30 and its FromBlock is 12, then 30 and 12 are read. A match means this stake
  // was already released, and doing so again would free the amount twice.
  for (int64_t i = FromToken.StateStaking.Data.LastUnstakingBlock; i != 0;) {
    const auto unstaking = unstakings.Get(i);
    Require(unstaking.Data.StakingBlock != Data.StakingID, "already unstake");
    i = unstaking.Data.FromBlock;
  }
  FromToken.Unstake(staking);
}

// ---- operations for other contracts

void TContractToken::CreateRecipientHolding(int64_t AccountTo) {
  // This reads Ico, so the caller must have loaded the definition of the token being sent;
  // otherwise the holding would be opened for a different token.
  ToToken.Create(0, AccountTo, Ico.Ico.ID, GetAccountAddress(Blockchain(), AccountTo),
                 kOwnedTokenOrdinary, 0);
}

// No commission is taken and the sender is not compared with AccountFrom, so the calling contract
// must have established the right to move the amount.
void TContractToken::Transfer(int64_t AccountFrom, int64_t AccountTo, const std::string& Symbol,
                              long double AmountFloat) {
  RequireResult(Ico.Get(Symbol));
  const TAmount amount = Ico.Ico.Data.ToAmount(AmountFloat);
  // An amount that comes to zero units is passed over quietly, whereas the request method refuses
  // it.
  if (amount == 0) return;
  CreateRecipientHolding(AccountTo);
  RequireResult(FromToken.Get(0, AccountFrom, Ico.Ico.ID));
  RequireResult(ToToken.Get(0, AccountTo, Ico.Ico.ID));
  RequireResult(FromToken.AvailableAmount(amount, 1));
  FromToken.TransferTo(ToToken, amount, kTransferPlain, 0);
}

void TContractToken::TransferWithCommission(int64_t AccountFrom, int64_t AccountTo,
                                            const std::string& Symbol, long double AmountFloat,
                                            long double Commission, int64_t AgentID,
                                            uint32_t AgentFee, uint8_t DataType) {
  // Written as a negated comparison, the test also stops a NaN, for which every ordering
  // comparison is false.
  if (!(AmountFloat > 0)) return;
  // On this path the agent gets no share and DataType is not used: the amount goes out as a plain
  // transfer.
  if (!(Commission > 0) || Sender() == MinerID()) {
    Transfer(AccountFrom, AccountTo, Symbol, AmountFloat);
    return;
  }
  RequireResult(Ico.Get(Symbol));
  const TAmount amount = Ico.Ico.Data.ToAmount(AmountFloat);
  CreateRecipientHolding(AccountTo);

  // The agent's share is taken out of the commission, not added to it. With a commission of 1 and
  // an AgentFee of a quarter of kAgentFeeScale, the miner gets 0.75 and the agent 0.25.
  long double feeFloat = Commission;
  long double agentFloat = 0;
  if (AgentID != 0) {
    const long double share = static_cast<long double>(AgentFee) / kAgentFeeScale;
    feeFloat = (1 - share) * Commission;
    agentFloat = Commission * static_cast<long double>(AgentFee) / kAgentFeeScale;
  }
  RequireResult(CommissionIco.Get(kMainToken));
  const TAmount fee = CommissionIco.Ico.Data.ToAmount(feeFloat);
  const TAmount agent = CommissionIco.Ico.Data.ToAmount(agentFloat);

  TDataBlock<TBlockTransfer> commission;
  // By definition, not by spelling: "kob" is the main token too, and two records of one holding
  // would each write their own balance.
  if (Ico.Ico.ID != CommissionIco.Ico.ID || Sender() != AccountFrom) {
    RequireResult(FromCommissionToken.Get(0, Sender(), CommissionIco.Ico.ID));
    RequireResult(ToCommissionToken.Get(0, MinerID(), CommissionIco.Ico.ID));
    // Fee and agent share are checked as one sum before either moves, since both come from this
    // holding.
    RequireResult(FromCommissionToken.AvailableAmount(SafeAdd(fee, agent), 1));
    FromCommissionToken.TransferTo(ToCommissionToken, fee, kTransferCommission, 0, &commission);
    // Both holdings are loaded only after the commission has moved. If either account is the
    // miner's and the token is the main token, an earlier load would hold a balance from before
    // the commission.
    RequireResult(FromToken.Get(0, AccountFrom, Ico.Ico.ID));
    RequireResult(ToToken.Get(0, AccountTo, Ico.Ico.ID));
    RequireResult(FromToken.AvailableAmount(amount, 1));
    FromToken.TransferTo(ToToken, amount, DataType, commission.ID);
    if (AgentID != 0) {
      RequireResult(ToAgentToken.Get(0, AgentID, CommissionIco.Ico.ID));
      FromCommissionToken.TransferTo(ToAgentToken, agent, DataType, 0);
    }
    return;
  }
  RequireResult(FromToken.Get(0, AccountFrom, CommissionIco.Ico.ID));
  // One holding bears all three sums, so they are checked together: 100 with shares of 0.75 and
  // 0.25 needs 101. FromToken is then kept for all the transfers, so each starts from the balance
  // the last one left.
  RequireResult(FromToken.AvailableAmount(SafeAdd(SafeAdd(amount, fee), agent), 1));
  RequireResult(ToCommissionToken.Get(0, MinerID(), CommissionIco.Ico.ID));
  FromToken.TransferTo(ToCommissionToken, fee, kTransferCommission, 0, &commission);
  // The recipient may be the miner itself, so its holding is loaded after the commission has been
  // credited.
  RequireResult(ToToken.Get(0, AccountTo, CommissionIco.Ico.ID));
  FromToken.TransferTo(ToToken, amount, DataType, commission.ID);
  if (AgentID != 0) {
    RequireResult(ToAgentToken.Get(0, AgentID, CommissionIco.Ico.ID));
    FromToken.TransferTo(ToAgentToken, agent, DataType, 0);
  }
}

// The request's sender pays, whoever the surrounding payment concerns, and a sender who is the
// miner pays nothing. FromToken and ToToken are left as they were.
void TContractToken::TransferCommission(long double Commission) {
  if (Sender() == MinerID()) return;
  RequireResult(CommissionIco.Get(kMainToken));
  const TAmount fee = CommissionIco.Ico.Data.ToAmount(Commission);
  RequireResult(FromCommissionToken.Get(0, Sender(), CommissionIco.Ico.ID));
  RequireResult(ToCommissionToken.Get(0, MinerID(), CommissionIco.Ico.ID));
  RequireResult(FromCommissionToken.AvailableAmount(fee, 1));
  FromCommissionToken.TransferTo(ToCommissionToken, fee, kTransferCommission, 0);
}

void TContractToken::Award(const std::string& HolderSymbol, const std::string& AwardSymbol,
                           int64_t FromAccountID, long double AmountFloat) {
  RequireResult(Ico.Get(AwardSymbol));
  RequireResult(FromToken.Get(0, FromAccountID, Ico.Ico.ID));
  const TAmount amount = Ico.Ico.Data.ToAmount(AmountFloat);
  // The full amount must be available, although truncated shares and a skipped payer can make the
  // sum paid out smaller.
  RequireResult(FromToken.AvailableAmount(amount, 1));

  const auto holders = QueriesCore().Tokens().GetHolders(HolderSymbol);
  TAmount total = 0;
  // The total includes the payer's own holding if it is among the holders. Its share is skipped
  // below and so stays with the payer instead of being spread over the others.
  for (const auto& holder : holders) total = SafeAdd(total, holder.Amount);

  // This starts as the holding's latest transfer, so the royalty record has a block to name even
  // when nothing is distributed; each payout then replaces it.
  TDataBlock<TBlockTransfer> last = FromToken.LastTransfer;
  TAmount distributed = 0;
  if (total != 0) {
    for (const auto& holder : holders) {
      if (holder.AccountID == FromAccountID) continue;
      // Shares are cut to whole units so that rounding up cannot carry their sum past the amount.
      // With 10 units for holders of 3, 3 and 1, the exact shares are 4.28, 4.28 and 1.42; they
      // receive 4, 4 and 1, and 1 unit stays with the payer.
      const long double exact = static_cast<long double>(holder.Amount) /
                                static_cast<long double>(total) * static_cast<long double>(amount);
      const auto share = static_cast<TAmount>(std::trunc(exact));
      if (share == 0) continue;
      ToToken.Create(0, holder.AccountID, Ico.Ico.ID, TAddress{}, kOwnedTokenOrdinary, 0);
      FromToken.TransferTo(ToToken, share, kTransferPlain, 0, &last);
      distributed = SafeAdd(distributed, share);
    }
  }

  auto royalty = TRoyaltyChain::NewBlock();
  royalty.Status = 1;
  royalty.Data.TokenID = FromToken.ID();
  royalty.Data.TransferLastBlock = last.ID;
  // This is what was really paid out, not the amount offered; the record is written even when it
  // is 0.
  royalty.Data.Royalty = distributed;
  royalty.TimeEvent = Request.TimeEvent;
  AppendBlock<TRoyaltyChain>(Blockchain(), royalty);
}

// Moves nothing and throws when the amount is not available. It has a token record of its own, so
// FromToken and ToToken keep their contents, but Ico is replaced by the definition looked up here.
void TContractToken::CheckBalance(int64_t AccountID, const std::string& Symbol,
                                  long double AmountFloat, uint64_t ADiv) {
  RequireResult(Ico.Get(Symbol));
  RequireResult(CheckToken.Get(0, AccountID, Ico.Ico.ID));
  RequireResult(CheckToken.AvailableAmount(Ico.Ico.Data.ToAmount(AmountFloat), ADiv));
}

}  // namespace norvex
