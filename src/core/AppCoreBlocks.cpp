// The block event: every batch of new blocks fans out from here to the services and the screens.
#include "app/AccountsCore.h"
#include "app/AppRefs.h"
#include "app/BalancesCore.h"
#include "app/ContractsResultCore.h"
#include "app/StakingCore.h"
#include "app/StakingRewardTask.h"
#include "blockchain/Blockchain.h"
#include "blockchain/Contracts.h"
#include "blockchain/Ico.h"
#include "core/AppCore.h"
#include "net/MainThread.h"
#include "nft/NftCore.h"
#include "queries/QueriesCore.h"
#include "services/DEXNode.h"
#include "storage/StorageCore.h"

namespace norvex {

// The balance refresh and the light-mode pushes join the fan-out once their operations exist.
void TAppCore::BlocksReceived() {
  if (!FBlocksReceived) {
    FBlocksReceived = true;
    UI->HideWaitingBlockchain();
    if (FAfterBlocksReceivedProc) {
      // Queued behind the events already waiting, so the screens settle first.
      PostToMain(std::move(FAfterBlocksReceivedProc));
      FAfterBlocksReceivedProc = nullptr;
    }
  }
  if (FAccountsCore->DoRegistration()) {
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
  }
  if (FWaitData.count(TWaitItem::WaitSetAddress) > 0 && FAccountsCore->DoSetAddress()) {
    FWaitData.erase(TWaitItem::WaitSetAddress);
    FBalancesCore->DoSetAddress();
    const std::string address = FAccountsCore->Address();
    UI->DoCreatedAccountAddress(address);
    UI->DoSetAccountAddress(address);
  }
  const int64_t icoDetails = FBlockchain->Chain<TIcoDetailChain>().Count();
  const int64_t icos = FBlockchain->Chain<TIcoChain>().Count();
  if (icoDetails != IcoDetailChainCount || icos != IcoChainCount) {
    IcoDetailChainCount = icoDetails;
    IcoChainCount = icos;
    FQueriesCore->Tokens().ResetCache();
    UI->DoTokensChange();
  }
  const int64_t contracts = FBlockchain->Chain<TContractsChain>().Count();
  if (contracts != ContractsChainCount) {
    ContractsChainCount = contracts;
    UI->DoContractsChange();
  }
  if (!FNodeMode) FContractsResultCore->DoContractsResult();
  FStorageCore->ChangeStorage();
  FStorageCore->Upload();
  if (!FNodeMode) FStakingCore->DoStaking();
  FStakingRewardTask->UpdateTimer();
  FCloudCore->BlocksReceived();
  FDEXNode->BlocksReceived();
  FNftCore->Update();
}

}  // namespace norvex
