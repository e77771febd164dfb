// The core's handlers of the chains' update-block notifications: they mark the light-mode caches
// for reloading when a written block concerns the signed-in account. Set after every Open, since
// closing the ledger frees its chain objects.
#include <algorithm>

#include "blockchain/Account.h"
#include "blockchain/Blockchain.h"
#include "blockchain/Contracts.h"
#include "blockchain/StakingChains.h"
#include "blockchain/Token.h"
#include "blockchain/Transfer.h"
#include "core/AppCore.h"

namespace norvex {

void TAppCore::HookChains() {
  const auto holdsToken = [this](int64_t TokenID) {
    return std::any_of(FBalances.begin(), FBalances.end(),
                       [&](const TBalance& balance) { return balance.TokenID == TokenID; });
  };
  FBlockchain->Chain<TTransferChain>().SetOnUpdateBlock(
      [this, holdsToken](TChain&, const TDataBlock<TBlockTransfer>& Block) {
        if (GetAccountID() == 0) return;
        if (holdsToken(Block.Data.Tkn[0].TokenID) || holdsToken(Block.Data.Tkn[1].TokenID)) {
          FBalancesLoaded = false;
          FTransactionsLoaded = false;
        }
      });
  FBlockchain->Chain<TAccountChain>().SetOnUpdateBlock(
      [](TChain&, const TDataBlock<TBlockAccount>&) {});
  FBlockchain->Chain<TOwnedTokenChain>().SetOnUpdateBlock(
      [this](TChain&, const TDataBlock<TBlockOwnedToken>& Block) {
        if (GetAccountID() != 0 && Block.Data.OwnerID == GetAccountID()) {
          FBalancesLoaded = false;
          FTransactionsLoaded = false;
        }
      });
  FBlockchain->Chain<TContractsResultChain>().SetOnUpdateBlock(
      [this](TChain&, const TDataBlock<TBlockContractResult>& Block) {
        if (GetAccountID() != 0 && Block.Data.AccountID == GetAccountID()) FPaymentsLoaded = false;
      });
  FBlockchain->Chain<TStakingChain>().SetOnUpdateBlock(
      [this, holdsToken](TChain&, const TDataBlock<TBlockStaking>& Block) {
        if (holdsToken(Block.Data.TokenID)) {
          FStakingsLoaded = false;
          FBalancesLoaded = false;
        }
      });
  FBlockchain->Chain<TUnstakingChain>().SetOnUpdateBlock(
      [this](TChain&, const TDataBlock<TBlockUnstaking>& Block) {
        if (std::any_of(FStakings.begin(), FStakings.end(), [&](const TStaking& stake) {
              return stake.ID == Block.Data.StakingBlock;
            })) {
          FStakingsLoaded = false;
          FBalancesLoaded = false;
        }
      });
}

}  // namespace norvex
