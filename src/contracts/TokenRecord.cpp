/*
 * Keeps one holding's blocks in step with the ledger while amounts are minted, moved, staked and
 * burned. Init ties the record to a chain and a time and leaves it indefinite; Get or Create then
 * fills it. TransferTo, Stake and Unstake append their block first and afterwards pass its ID to
 * the holding's state. The balance is read from the last transfer block, which the state names
 * together with the side to use.
 */
#include "contracts/TokenRecord.h"

#include "blockchain/Account.h"
#include "contracts/LedgerWrite.h"

namespace norvex {

void TToken::Init(TBlockchain& ABlockchain, TUnixTime ATimeEvent) {
  Blockchain = &ABlockchain;
  TimeEvent = ATimeEvent;
  Indefinite();
}

void TToken::Indefinite() {
  OwnedToken = TOwnedTokenChain::NewBlock();
  StateToken = TStateTokenChain::NewBlock();
  LastTransfer = TTransferChain::NewBlock();
  StateStaking = TStateStakingChain::NewBlock();
}

TBoolean TToken::Get(int64_t TokenID, int64_t AccountID, int64_t IcoID) {
  auto& owned = Blockchain->Chain<TOwnedTokenChain>();
  if (TokenID != 0) {
    // Usable numbers run from 1 to GetCount() - 1: with a count of 5, ID 4 loads and ID 5 fails. A
    // wrong TokenID does not fall back to the owner and definition.
    if (TokenID <= 0 || TokenID >= owned.GetCount()) return TBoolean::Fail("token not found");
    OwnedToken = owned.Get(TokenID);
  } else if (AccountID != 0 && IcoID != 0) {
    // Holdings store 32-bit numbers: a wider one names no holding.
    if (AccountID != static_cast<int32_t>(AccountID) || IcoID != static_cast<int32_t>(IcoID) ||
        !owned.GetTokenByAccount(static_cast<int32_t>(AccountID), static_cast<int32_t>(IcoID),
                                 OwnedToken))
      return TBoolean::Fail("token not found");
  } else {
    return TBoolean::Fail("token not found");
  }
  LoadState();
  return TBoolean::Ok();
}

void TToken::LoadState() {
  StateToken = Blockchain->Chain<TStateTokenChain>().Get(OwnedToken.ID);
  StateStaking = Blockchain->Chain<TStateStakingChain>().Get(OwnedToken.ID);
  LastTransfer = Blockchain->Chain<TTransferChain>().Get(StateToken.Data.LastBlock);
  // One transfer block holds the new balances of both sides, and Direct tells which is this
  // holding's. If the transfer left 70 with the sender and 30 with the recipient, From reads 70
  // and To reads 30.
  const int side = StateToken.Data.Direct == TDirect::From ? 0 : 1;
  StateToken.Data.Amount = LastTransfer.Data.Tkn[side].Amount;
}

void TToken::Create(int64_t TokenID, int64_t AccountID, int64_t IcoID, const TAddress& Address,
                    uint8_t Status, TAmount HoldAmount) {
  // An existing holding is taken as it stands: Address, Status and HoldAmount count only when a
  // new one is made. The checks below therefore guard creation alone.
  if (Get(TokenID, AccountID, IcoID)) return;
  Require(AccountID > 0 && AccountID < Blockchain->Chain<TAccountChain>().GetCount() &&
              AccountID == static_cast<int32_t>(AccountID),
          "unknown account");
  Require(IcoID != 0 && IcoID == static_cast<int32_t>(IcoID), "unknown ico");

  OwnedToken = TOwnedTokenChain::NewBlock();
  OwnedToken.Status = Status;
  OwnedToken.Data.OwnerID = static_cast<int32_t>(AccountID);
  OwnedToken.Data.IcoID = static_cast<int32_t>(IcoID);
  OwnedToken.Data.Address = Address.ToString().empty() ? TAddress::GenerateNew() : Address;
  OwnedToken.Data.HoldAmount = HoldAmount;
  OwnedToken.TimeEvent = TimeEvent;
  // The holding is appended before its two states because both are filed under OwnedToken.ID.
  AppendBlock<TOwnedTokenChain>(*Blockchain, OwnedToken);

  StateToken = TStateTokenChain::NewBlock();
  StateToken.Status = 1;
  StateToken.Data.Direct = TDirect::To;
  AppendState<TStateTokenChain>(*Blockchain, StateToken, OwnedToken.ID);

  StateStaking = TStateStakingChain::NewBlock();
  StateStaking.Status = 1;
  AppendState<TStateStakingChain>(*Blockchain, StateStaking, OwnedToken.ID);

  LastTransfer = TTransferChain::NewBlock();
}

TBoolean TToken::AvailableAmount(TAmount Amount, uint64_t ADiv) const {
  // Only the balance is divided by ADiv, so Amount and the staked sum must already be in the
  // divided units. With a balance of 1000, ADiv 10 and 30 staked, an Amount of 70 passes and 71
  // fails.
  const TAmount needed = SafeAdd(Amount, StateStaking.Data.Amount);
  if (StateToken.Data.Amount / ADiv >= needed) return TBoolean::Ok();
  return TBoolean::Fail("insufficient funds");
}

// Staked amounts are not looked at here, so a caller that must spare them asks AvailableAmount
// first.
void TToken::TransferTo(TToken& Target, TAmount Amount, uint8_t DataType, int64_t CommissionBlock,
                        TDataBlock<TBlockTransfer>* Transfer) {
  Require(IsIndefinite() || Target.IsIndefinite() || ID() != Target.ID(), "transfer yourself");
  // Another record of the same holding may have moved its balance since this one was loaded.
  if (!IsIndefinite()) LoadState();
  if (!Target.IsIndefinite()) Target.LoadState();
  // A mint has no source balance to draw on, so it is taken to be Amount itself and the source
  // side ends at 0.
  const TAmount balance = IsIndefinite() ? Amount : StateToken.Data.Amount;

  auto block = TTransferChain::NewBlock();
  block.Status = 1;
  block.Data.DataType = DataType;
  block.Data.Delta = Amount;
  // Each side keeps its new balance and the block that held its previous one, which links a
  // holding's transfers backwards. Moving 30 from a balance of 100 to one of 5 writes 70 and 35,
  // with Delta 30.
  block.Data.Tkn[0] = {ID(), SafeSub(balance, Amount), StateToken.Data.LastBlock};
  block.Data.Tkn[1] = {Target.ID(), SafeAdd(Target.StateToken.Data.Amount, Amount),
                       Target.StateToken.Data.LastBlock};
  block.Data.CommissionBlock = CommissionBlock;
  block.TimeEvent = TimeEvent;
  AppendBlock<TTransferChain>(*Blockchain, block);

  auto& state = Blockchain->Chain<TStateTokenChain>();
  state.UpdateBalance(StateToken, block.Data.Tkn[0].Amount, block.ID, TDirect::From);
  state.UpdateBalance(Target.StateToken, block.Data.Tkn[1].Amount, block.ID, TDirect::To);
  if (!IsIndefinite()) LastTransfer = block;
  if (!Target.IsIndefinite()) Target.LastTransfer = block;
  if (Transfer != nullptr) *Transfer = block;
}

// No transfer is written. FromBlock links to the holding's previous stake and is filled before the
// state is given the new block's ID.
void TToken::Stake(TAmount Amount, int64_t DelegateAccountID, uint32_t StakeDays) {
  auto block = TStakingChain::NewBlock();
  block.Status = 1;
  block.Data.TokenID = ID();
  block.Data.Amount = Amount;
  block.Data.DelegateAccountID = DelegateAccountID;
  block.Data.StakeDays = StakeDays;
  block.Data.FromBlock = StateStaking.Data.LastStakingBlock;
  block.TimeEvent = TimeEvent;
  AppendBlock<TStakingChain>(*Blockchain, block);
  Blockchain->Chain<TStateStakingChain>().UpdateStaking(StateStaking, Amount, block.ID);
}

void TToken::Unstake(const TDataBlock<TBlockStaking>& Staking) {
  auto block = TUnstakingChain::NewBlock();
  block.Status = 1;
  block.Data.StakingBlock = Staking.ID;
  block.Data.FromBlock = StateStaking.Data.LastUnstakingBlock;
  block.TimeEvent = TimeEvent;
  AppendBlock<TUnstakingChain>(*Blockchain, block);
  // The amount released is the one in the stake block passed in, so the caller must pass a stake
  // of this holding that is still open.
  Blockchain->Chain<TStateStakingChain>().UpdateUnstaking(StateStaking, Staking.Data.Amount,
                                                          block.ID);
}

}  // namespace norvex
