// The core's handlers of the chains' update-block notifications: they mark the light-mode caches
// for reloading when a written block concerns the signed-in account, and end the waits for a
// registration or an imported key. Set after every Open, since closing the ledger frees its chain
// objects.
#include <algorithm>

#include "app/AccountsCore.h"
#include "app/AppRefs.h"
#include "blockchain/Account.h"
#include "blockchain/Blockchain.h"
#include "blockchain/Contracts.h"
#include "blockchain/StakingChains.h"
#include "blockchain/Token.h"
#include "blockchain/Transfer.h"
#include "core/AppCore.h"
#include "net/MainThread.h"

namespace norvex {

void TAppCore::HookChains() {
  const std::lock_guard lock(FBlockchain->Monitor());
  // A chain calls its hook on the thread that writes it, and the part catch-up writes on a
  // worker; the core's fields and the screens belong to the main thread, so a hook from a worker
  // runs there, later, on a copy of the block.
  const auto onMain = [this](auto body) {
    return [this, body](TChain&, const auto& Block) {
      if (IsMainThread()) {
        body(Block);
        return;
      }
      PostToCore([body, Block] { body(Block); });
    };
  };
  const auto holdsToken = [this](int64_t TokenID) {
    return std::any_of(FBalances.begin(), FBalances.end(),
                       [&](const TBalance& balance) { return balance.TokenID == TokenID; });
  };
  FBlockchain->Chain<TTransferChain>().SetOnUpdateBlock(
      onMain([this, holdsToken](const TDataBlock<TBlockTransfer>& Block) {
        if (GetAccountID() == 0) return;
        if (holdsToken(Block.Data.Tkn[0].TokenID) || holdsToken(Block.Data.Tkn[1].TokenID)) {
          FBalancesLoaded = false;
          FTransactionsLoaded = false;
        }
      }));
  FBlockchain->Chain<TAccountChain>().SetOnUpdateBlock(
      [](TChain&, const TDataBlock<TBlockAccount>&) {});
  FBlockchain->Chain<TOwnedTokenChain>().SetOnUpdateBlock(
      onMain([this](const TDataBlock<TBlockOwnedToken>& Block) {
        if (GetAccountID() != 0 && Block.Data.OwnerID == GetAccountID()) {
          FBalancesLoaded = false;
          FTransactionsLoaded = false;
        }
      }));
  FBlockchain->Chain<TContractsResultChain>().SetOnUpdateBlock(
      onMain([this](const TDataBlock<TBlockContractResult>& Block) {
        if (GetAccountID() != 0 && Block.Data.AccountID == GetAccountID()) FPaymentsLoaded = false;
      }));
  FBlockchain->Chain<TStakingChain>().SetOnUpdateBlock(
      onMain([this, holdsToken](const TDataBlock<TBlockStaking>& Block) {
        if (holdsToken(Block.Data.TokenID)) {
          FStakingsLoaded = false;
          FBalancesLoaded = false;
        }
      }));
  FBlockchain->Chain<TUnstakingChain>().SetOnUpdateBlock(
      onMain([this](const TDataBlock<TBlockUnstaking>& Block) {
        if (std::any_of(FStakings.begin(), FStakings.end(), [&](const TStaking& stake) {
              return stake.ID == Block.Data.StakingBlock;
            })) {
          FStakingsLoaded = false;
          FBalancesLoaded = false;
        }
      }));
  // The accounts' chains confirm a registration, a new address and an imported key.
  FBlockchain->Chain<TDetailAccountChain>().SetOnUpdateBlock(
      onMain([this](const TDataBlock<TBlockDetailAccount>& Block) {
        if (Block.Data.Email.ToString() != FAccountsCore->Candidate()) return;
        if (FAccountsCore->DoRegistrationLight(Block.Data) &&
            FWaitData.erase(TWaitItem::WaitRegistration) != 0) {
          UI->WaitCancel();
          UI->ShowCongrats();
          UI->WaitUnlock();
        }
      }));
  FBlockchain->Chain<TAddressAccountChain>().SetOnUpdateBlock(
      onMain([this](const TDataBlock<TBlockAddressAccount>& Block) {
        if (GetAccountID() == 0 || Block.Data.AccountID != GetAccountID()) return;
        FAccountsCore->DoAddressAccountUpdate(Block.Data.Address.ToString());
        FBalancesLoaded = false;
      }));
  // The candidate: the account whose key is being imported, not the signed-in one.
  FBlockchain->Chain<TKeysAccountChain>().SetOnUpdateBlock(
      onMain([this](const TDataBlock<TBlockKeyAccount>& Block) {
        if (Block.Data.AccountID != FAccountsCore->CandidateID() ||
            !FWaitData.contains(TWaitItem::WaitSetKey))
          return;
        FAccountsCore->DoKeyAccountUpdate(Block.Data.PublicKey);
        FWaitData.erase(TWaitItem::WaitSetKey);
        UI->WaitCancel();
        UI->ShowImportKeySuccess();
        UI->WaitUnlock();
      }));
}

}  // namespace norvex
