// TToken: the current blocks of one account's holding of one token, and the only way contracts
// move amounts. An indefinite record (all blocks zero) is the world outside the ledger: a
// transfer from it mints, a transfer to it burns.
#pragma once

#include <cstdint>

#include "blockchain/DataBlock.h"
#include "blockchain/DynamicBlock.h"
#include "blockchain/StakingChains.h"
#include "blockchain/Token.h"
#include "blockchain/Transfer.h"
#include "crypto/TextValues.h"
#include "lib/Amount.h"
#include "lib/Types.h"
#include "lib/UnixTime.h"

namespace norvex {

class TBlockchain;

// Status of an ordinary holding (kOwnedTokenCrowdsale marks the crowdsale owner's).
inline constexpr uint8_t kOwnedTokenOrdinary = 1;

struct TToken {
  TBlockchain* Blockchain = nullptr;
  TUnixTime TimeEvent{};
  TDataBlock<TBlockOwnedToken> OwnedToken{};
  TDynamicBlock<TBlockStateToken> StateToken{};
  TDataBlock<TBlockTransfer> LastTransfer{};
  TDynamicBlock<TBlockStateStaking> StateStaking{};

  void Init(TBlockchain& ABlockchain, TUnixTime ATimeEvent);

  // Loads the holding, creating it when none exists (a zero Address gets a random one).
  void Create(int64_t TokenID, int64_t AccountID, int64_t IcoID, const TAddress& Address,
              uint8_t Status, TAmount HoldAmount);
  void Indefinite();
  bool IsIndefinite() const noexcept { return StateToken.ID == 0; }
  // By TokenID when it is not 0, else by owner and definition; "token not found".
  TBoolean Get(int64_t TokenID, int64_t AccountID, int64_t IcoID);
  // Whether Amount can be spent: staked amounts stay in the balance but are not spendable.
  TBoolean AvailableAmount(TAmount Amount, uint64_t ADiv) const;
  // Moves Amount to Target. Both records see the new balances, so several transfers between
  // the same records in one request add up. A transfer between two records of the same holding
  // is refused ("transfer yourself"): it would credit more than it debits.
  void TransferTo(TToken& Target, TAmount Amount, uint8_t DataType, int64_t CommissionBlock,
                  TDataBlock<TBlockTransfer>* Transfer = nullptr);
  void Stake(TAmount Amount, int64_t DelegateAccountID, uint32_t StakeDays);
  void Unstake(const TDataBlock<TBlockStaking>& Staking);

  int64_t ID() const noexcept { return OwnedToken.ID; }
  TAmount Balance() const noexcept { return StateToken.Data.Amount; }

 private:
  void LoadState();
};

}  // namespace norvex
