/*
 * Finds holdings through two value indexes and overwrites the balance state of a holding. Each
 * lookup hands its index a key and a function that derives the key from a record; both must build
 * it alike, or existing holdings are missed.
 */
#include "blockchain/Token.h"

#include <cstring>
#include <string_view>

namespace norvex {

namespace {

// AccountID fills the upper 32 bits: 1 and 2 give 4294967298. Without the unsigned cast, a
// negative IcoID would sign-extend over the upper half.
uint64_t AccountKey(int32_t AccountID, int32_t IcoID) {
  return uint64_t{static_cast<uint32_t>(AccountID)} << 32 | static_cast<uint32_t>(IcoID);
}

}  // namespace

size_t TOwnedTokenChain::TAddressHash::operator()(const TAddress& Address) const noexcept {
  return std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(Address.Data.data()), Address.Data.size()));
}

bool TOwnedTokenChain::GetTokenByAccount(int32_t AccountID, int32_t IcoID,
                                         TDataBlock<TBlockOwnedToken>& Block) {
  if (AccountID == 0) return false;  // record 0 stands for no holding
  return FByAccount.Find(
      *this, AccountKey(AccountID, IcoID),
      [](const TDataBlock<TBlockOwnedToken>& block) {
        return AccountKey(block.Data.OwnerID, block.Data.IcoID);
      },
      Block);
}

bool TOwnedTokenChain::GetTokenByAddress(std::string_view Address,
                                         TDataBlock<TBlockOwnedToken>& Block) {
  if (Address.empty()) return false;
  return FByAddress.Find(
      *this, TAddress::FromString(Address),
      [](const TDataBlock<TBlockOwnedToken>& block) { return block.Data.Address; }, Block);
}

// Amount replaces the stored balance and is not added to it.
void TStateTokenChain::UpdateBalance(TDynamicBlock<TBlockStateToken>& Block, TAmount Amount,
                                     int64_t LastBlock, TDirect Direct) {
  if (Block.ID == 0) return;
  Block.Data.Amount = Amount;
  Block.Data.LastBlock = LastBlock;
  Block.Data.Direct = Direct;
  Update(Block.ID, Block);
}

}  // namespace norvex
