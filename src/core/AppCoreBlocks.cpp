// The block event: every batch of new blocks fans out from here to the services and the screens.
#include "app/AccountsCore.h"
#include "app/AppRefs.h"
#include "app/BalancesCore.h"
#include "app/ContractsResultCore.h"
#include "app/StakingCore.h"
#include "app/StakingRewardTask.h"
#include "core/AppCore.h"
#include "net/MainThread.h"
#include "nft/NftCore.h"
#include "queries/QueriesCore.h"
#include "services/DEXNode.h"
#include "storage/StorageCore.h"

namespace norvex {

// Runs the services in a fixed order, each in its own step. An exception ends only the rest of its
// own step, so calls that depend on each other share one.
void TAppCore::BlocksReceived() {
  if (!Started()) return;
  // One failing service is reported and the others still hear of the blocks.
  const auto step = [this](const auto& Run) {
    try {
      Run();
    } catch (...) {
      HandleException(std::current_exception());
    }
  };
  if (FNodeMode && GetAccountID() != 0)
    step([this] {
      PushWalletBalances();
      PushLastTransactions();
      DoUpdatePayments();
    });
  // Entered only for the first batch. Later batches skip it because the flag stays true.
  if (!FBlocksReceived) {
    FBlocksReceived = true;
    UI->HideWaitingBlockchain();
    if (FAfterBlocksReceivedProc) {
      // Queued behind the events already waiting, so the screens settle first.
      PostToCore(std::move(FAfterBlocksReceivedProc));
      // A moved-from std::function has an unspecified state, so it is emptied explicitly.
      FAfterBlocksReceivedProc = nullptr;
    }
  }
  step([this] {
    if (!FAccountsCore->DoRegistration()) return;
    // One successful DoRegistration serves both a registration and a key import. erase tests and
    // removes the mark in one go, so each message appears once for each request.
    if (FWaitData.erase(TWaitItem::WaitRegistration) > 0) {
      UI->WaitCancel();
      UI->ShowCongrats();
      UI->WaitUnlock();
    }
    if (FWaitData.erase(TWaitItem::WaitSetKey) > 0) {
      UI->WaitCancel();
      UI->ShowImportKeySuccess();
      UI->WaitUnlock();
    }
  });
  step([this] {
    // DoSetAddress is asked only while an address is awaited. If it is not there yet, the mark
    // stays and the next batch asks again.
    if (FWaitData.count(TWaitItem::WaitSetAddress) == 0 || !FAccountsCore->DoSetAddress()) return;
    FWaitData.erase(TWaitItem::WaitSetAddress);
    FBalancesCore->DoSetAddress();
    const std::string address = FAccountsCore->Address();
    UI->DoCreatedAccountAddress(address);
    UI->DoSetAccountAddress(address);
  });
  step([this] {
    const int64_t icoDetails = FQueriesCore->Ledger().GetTokenDetailCount();
    const int64_t icos = FQueriesCore->Ledger().GetTokenCount();
    // Either count may trigger the update. With 12 and 40 remembered, a ledger at 12 and 41 counts
    // as changed.
    if (icoDetails == IcoDetailChainCount && icos == IcoChainCount) return;
    IcoDetailChainCount = icoDetails;
    IcoChainCount = icos;
    // The cache is dropped before the screens hear of the change, so a screen that reads at once
    // does not get the old tokens.
    FQueriesCore->Tokens().ResetCache();
    UI->DoTokensChange();
  });
  step([this] {
    const int64_t contracts = FQueriesCore->Ledger().GetContractCount();
    if (contracts == ContractsChainCount) return;
    ContractsChainCount = contracts;
    UI->DoContractsChange();
  });
  step([this] { DoUpdateBalances(); });
  if (!FNodeMode) step([this] { FContractsResultCore->DoContractsResult(); });
  step([this] {
    // The upload follows the storage change in the same step and is skipped if that change throws.
    FStorageCore->ChangeStorage();
    FStorageCore->Upload();
  });
  step([this] {
    if (FNodeMode)
      UpdateLightStakings();
    else
      FStakingCore->DoStaking();
  });
  step([this] { FStakingRewardTask->UpdateTimer(); });
  step([this] { FCloudCore->BlocksReceived(); });
  step([this] { FDEXNode->BlocksReceived(); });
  step([this] { FNftCore->Update(); });
}

}  // namespace norvex
