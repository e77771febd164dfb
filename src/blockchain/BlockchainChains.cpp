// The chain table made concrete: creating the 44 chains, marking ranges from master records,
// and the discard of the sparse chains.
#include <algorithm>

#include "blockchain/Account.h"
#include "blockchain/Blockchain.h"
#include "blockchain/BlockchainLog.h"
#include "blockchain/Contracts.h"
#include "blockchain/FileChains.h"
#include "blockchain/Master.h"
#include "blockchain/NftChains.h"
#include "blockchain/NftItemChains.h"
#include "blockchain/NodeChains.h"
#include "blockchain/NoteChain.h"
#include "blockchain/PaymentsChain.h"
#include "blockchain/RawTransactionChain.h"
#include "blockchain/RewardChain.h"
#include "blockchain/RoyaltyChain.h"
#include "blockchain/StakingChains.h"
#include "blockchain/StorageChains.h"
#include "blockchain/Ico.h"
#include "blockchain/Token.h"
#include "blockchain/Transfer.h"
#include "blockchain/ValidatorChain.h"
#include "lib/Folder.h"
#include "lib/Types.h"

namespace norvex {

namespace {
// Master records read per pass while marking ranges.
constexpr int64_t kMasterBatch = 50000;
}  // namespace

template <class C>
void TBlockchain::AddChain(C*& Field) {
  const TChainInfo& info = kChainTable[FChains.size()];
  auto chain = std::make_unique<C>(TFolder::Combine(FDataPath, std::string(info.DataName)),
                                   FLightMode);
  chain->SetID(info.ID);
  Field = chain.get();
  FChains.push_back(std::move(chain));
}

void TBlockchain::CreateChains() {
  AddChain(AccountChain);
  AddChain(DetailAccountChain);
  AddChain(KeysAccountChain);
  AddChain(AddressAccountChain);
  AddChain(SignIntoChain);
  AddChain(StateAccountChain);
  AddChain(IcoChain);
  AddChain(IcoFeeChain);
  AddChain(StateIcoChain);
  AddChain(IcoDetailChain);
  AddChain(StateIcoDetailChain);
  AddChain(OwnedTokenChain);
  AddChain(StateTokenChain);
  AddChain(TransferChain);
  AddChain(NodesChain);
  AddChain(NodesUpdateChain);
  AddChain(NodesStateChain);
  AddChain(StoragesChain);
  AddChain(StoragesSettingsChain);
  AddChain(StoragesStateChain);
  AddChain(FilesChain);
  AddChain(FilesLocateChain);
  AddChain(FilesStateChain);
  AddChain(NotesChain);
  AddChain(ContractsChain);
  AddChain(ContractsResultChain);
  AddChain(ContractsAgentsChain);
  AddChain(RoyaltyChain);
  AddChain(StakingChain);
  AddChain(UnstakingChain);
  AddChain(StateStakingChain);
  AddChain(RewardChain);
  AddChain(PaymentsChain);
  AddChain(NftChain);
  AddChain(NftStateChain);
  AddChain(NftItemsChain);
  AddChain(NftConditionsChain);
  AddChain(NftOwnerChain);
  AddChain(NftItemsStateChain);
  AddChain(NftBidsChain);
  AddChain(NftCoAuthorsChain);
  AddChain(RawTransactionChain);
  AddChain(ValidatorChain);
  AddChain(MasterChain);
}

void TBlockchain::MarkMasterRange(int64_t From, int64_t End, bool ToLastRecord) {
  RequireChains();
  ResetRanges();
  TMasterChain& master = *MasterChain;
  const int64_t count = master.Count();
  // An index outside the master chain marks nothing but an empty master range.
  if (From < 0 || From > count) From = End = count;
  master.RangeInclude(From);
  if (ToLastRecord) {
    master.SetRangeEnd(count);
    End = count - 1;
  } else {
    End = std::clamp(End, From, count);
    master.RangeInclude(End);
    End = std::min(End, count - 1);
  }
  for (int64_t start = From; start <= End; start += kMasterBatch) {
    for (const auto& record : master.GetRange(start, std::min(End, start + kMasterBatch - 1)))
      ChainByID(record.Data.ChainID).RangeInclude(record.Data.BlockIndex);
  }
}

void TBlockchain::Discard() {
  std::lock_guard lock(FMonitor);
  if (!FSparse) return;
  RequireChains();
  BlockchainLog("Discard Blockchain");
  MasterChain->Discard();
  SignIntoChain->Discard();
  NodesUpdateChain->Discard();
  ContractsResultChain->DiscardKeepingPayments(*ContractsChain);
}

}  // namespace norvex
