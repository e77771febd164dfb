// The chain table made concrete: creating the 44 chains, marking ranges from master records,
// and the discard of the sparse chains.
#include <algorithm>

#include "blockchain/Account.h"
#include "blockchain/Blockchain.h"
#include "blockchain/BlockchainLog.h"
#include "blockchain/Contracts.h"
#include "blockchain/FileChains.h"
#include "blockchain/Ico.h"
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

namespace {

static_assert(TLedgerChainTypes::Count == kChainTable.size());

template <class C>
std::unique_ptr<TChain> MakeChain(const std::string& DataPath, bool LightMode) {
  constexpr TChainInfo info = kChainTable[kChainSlot<C>];
  static_assert(sizeof(typename C::TBlockType) == info.BlockSize, "record size off the table");
  auto chain =
      std::make_unique<C>(TFolder::Combine(DataPath, std::string(info.DataName)), LightMode);
  chain->SetID(info.ID);
  return chain;
}

template <class... C>
void MakeChains(TChainTypes<C...>, const std::string& DataPath, bool LightMode,
                std::vector<std::unique_ptr<TChain>>& Chains) {
  (Chains.push_back(MakeChain<C>(DataPath, LightMode)), ...);
}

}  // namespace

void TBlockchain::CreateChains() {
  std::vector<std::unique_ptr<TChain>> chains;
  chains.reserve(kChainTable.size());
  MakeChains(TLedgerChainTypes{}, FDataPath, FLightMode, chains);
  FChains = std::move(chains);
}

void TBlockchain::MarkMasterRange(int64_t From, int64_t End, bool ToLastRecord) {
  RequireChains();
  ResetRanges();
  TMasterChain& master = Chain<TMasterChain>();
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
  Chain<TMasterChain>().Discard();
  Chain<TSignIntoChain>().Discard();
  Chain<TNodesUpdateChain>().Discard();
  Chain<TContractsResultChain>().DiscardKeepingPayments(Chain<TContractsChain>());
}

}  // namespace norvex
