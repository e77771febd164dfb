// Token holdings: one record per pair of an account and a token ("tokens-owned", append-only)
// and, at the same index, its balance and last transfer ("tokens-state", rewritten in place).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "blockchain/ChainLookup.h"
#include "blockchain/DataChain.h"
#include "blockchain/DynamicChain.h"
#include "crypto/TextValues.h"
#include "crypto/TokenCodes.h"
#include "lib/Amount.h"

namespace norvex {

// Status of a holding created by the crowdsale category operation (others are 1).
inline constexpr uint8_t kOwnedTokenCrowdsale = 2;

struct TBlockOwnedToken {
  int32_t OwnerID;     // the account
  int32_t IcoID;       // the token
  TAddress Address;    // the holding's deposit address
  TAmount HoldAmount;  // held back; non-zero only in a crowdsale holding

  bool Owned(int32_t AccountID, int32_t AIcoID) const {
    return OwnerID == AccountID && IcoID == AIcoID;
  }
};
static_assert(sizeof(TBlockOwnedToken) == 48 && alignof(TBlockOwnedToken) == 8);
static_assert(offsetof(TBlockOwnedToken, IcoID) == 4 && offsetof(TBlockOwnedToken, Address) == 8 &&
              offsetof(TBlockOwnedToken, HoldAmount) == 40);

struct TBlockStateToken {
  TAmount Amount;     // the balance
  int64_t LastBlock;  // the last transfer that changed it, 0 for none
  TDirect Direct;     // the side of that transfer this holding stood on
  uint8_t Padding[7];
  int64_t Reserved;
};
static_assert(sizeof(TBlockStateToken) == 32 && alignof(TBlockStateToken) == 8);
static_assert(offsetof(TBlockStateToken, LastBlock) == 8 &&
              offsetof(TBlockStateToken, Direct) == 16 &&
              offsetof(TBlockStateToken, Reserved) == 24);

static_assert(sizeof(TDataBlock<TBlockOwnedToken>) == 104 &&
              offsetof(TDataBlock<TBlockOwnedToken>, Data) == 48 &&
              offsetof(TDataBlock<TBlockOwnedToken>, TimeEvent) == 96);
static_assert(sizeof(TDynamicBlock<TBlockStateToken>) == 48 &&
              offsetof(TDynamicBlock<TBlockStateToken>, Data) == 16);

// Compiled once, each in its file of instances/ (named after the chain).
extern template class TBaseChain<TDataBlock<TBlockOwnedToken>>;
extern template class TDataChain<TBlockOwnedToken>;
extern template class TBaseChain<TDynamicBlock<TBlockStateToken>>;
extern template class TDynamicChain<TBlockStateToken>;

// Lookups by account and by address are answered from value indexes kept in step with the chain.
class TOwnedTokenChain : public TIndexedChain<TDataChain<TBlockOwnedToken>, TOwnedTokenChain> {
 public:
  static constexpr bool kResident = true;  // read by every transfer
  using TIndexedChain::TIndexedChain;

  // The lowest-indexed holding of that account and token. AccountID 0 finds nothing without
  // touching the chain; a miss leaves Block as it was.
  bool GetTokenByAccount(int32_t AccountID, int32_t IcoID, TDataBlock<TBlockOwnedToken>& Block);
  // The lowest-indexed holding whose 32 address bytes equal Address as a TAddress. The empty
  // text finds nothing without touching the chain; a miss leaves Block as it was.
  bool GetTokenByAddress(std::string_view Address, TDataBlock<TBlockOwnedToken>& Block);

 private:
  friend TIndexedChain;
  void ForgetIndexed(int64_t Count) {
    FByAccount.Forget(Count);
    FByAddress.Forget(Count);
  }

  struct TAddressHash {
    size_t operator()(const TAddress& Address) const noexcept;
  };
  // Key: OwnerID in the high half, IcoID in the low half.
  TChainValueIndex<uint64_t> FByAccount;
  TChainValueIndex<TAddress, TAddressHash> FByAddress;
};

class TStateTokenChain : public TDynamicChain<TBlockStateToken> {
 public:
  static constexpr bool kResident = true;  // read by every transfer
  using TDynamicChain::TDynamicChain;

  // Sets the three values in Block and writes it back at Block.ID. Record 0 stands for no
  // holding: it is left alone.
  void UpdateBalance(TDynamicBlock<TBlockStateToken>& Block, TAmount Amount, int64_t LastBlock,
                     TDirect Direct);
};

}  // namespace norvex
