#include "blockchain/Token.h"

#include "blockchain/ChainLookup.h"

namespace norvex {

bool TOwnedTokenChain::GetTokenByAccount(int32_t AccountID, int32_t IcoID,
                                         TDataBlock<TBlockOwnedToken>& Block) {
  if (AccountID == 0) return false;  // record 0 stands for no holding
  return FindFirst(*this, Block, [&](const TDataBlock<TBlockOwnedToken>& block) {
    return block.Data.Owned(AccountID, IcoID);
  });
}

bool TOwnedTokenChain::GetTokenByAddress(std::string_view Address,
                                         TDataBlock<TBlockOwnedToken>& Block) {
  if (Address.empty()) return false;
  const TAddress wanted = TAddress::FromString(Address);
  return FindFirst(*this, Block, [&](const TDataBlock<TBlockOwnedToken>& block) {
    return block.Data.Address == wanted;
  });
}

void TStateTokenChain::UpdateBalance(TDynamicBlock<TBlockStateToken>& Block, TAmount Amount,
                                     int64_t LastBlock, TDirect Direct) {
  if (Block.ID == 0) return;
  Block.Data.Amount = Amount;
  Block.Data.LastBlock = LastBlock;
  Block.Data.Direct = Direct;
  Update(Block.ID, Block);
}

}  // namespace norvex
