// The chain table made concrete: creating the 44 chains (each in its file of instances/), marking
// ranges from master records, and the discard of the sparse chains.
#include <algorithm>

#include "blockchain/Account.h"
#include "blockchain/Blockchain.h"
#include "blockchain/BlockchainLog.h"
#include "blockchain/ChainFactory.h"
#include "blockchain/Contracts.h"
#include "blockchain/Master.h"
#include "blockchain/NodeChains.h"
#include "lib/Types.h"

namespace norvex {

namespace {
// Master records read per pass while marking ranges.
constexpr int64_t kMasterBatch = 50000;
}  // namespace

namespace {

static_assert(TLedgerChainTypes::Count == kChainTable.size());

template <class... C>
void MakeChains(TChainTypes<C...>, const std::string& DataPath, bool LightMode,
                std::vector<std::unique_ptr<TChain>>& Chains) {
  (Chains.push_back(NewLedgerChain<C>(DataPath, LightMode)), ...);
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
  // The state is made durable before the records it was built from go.
  SyncStateFiles();
  Chain<TMasterChain>().Discard();
  Chain<TSignIntoChain>().Discard();
  Chain<TNodesUpdateChain>().Discard();
  Chain<TContractsResultChain>().DiscardKeepingPayments(Chain<TContractsChain>());
  FStateSyncedPerBatch = StateOutlivesItsRecords();
}

bool TBlockchain::StateOutlivesItsRecords() const {
  // The replay reads these two of the discarded chains (sign-ins and node updates).
  return Chain<TSignIntoChain>().DiscardCount() > 0 ||
         Chain<TNodesUpdateChain>().DiscardCount() > 0;
}

}  // namespace norvex
