/*
 * Reports the chains' record counts and collects the records that a run of master blocks names.
 * The count methods share one template and differ in the chain type they pass. GetChanges holds
 * the monitor from the clamp to the last serialized chain, so the ranges it sets are the ones it
 * reads back.
 */
#include "queries/QueriesLedger.h"

#include <algorithm>

#include "blockchain/Account.h"
#include "blockchain/Blockchain.h"
#include "blockchain/Chain.h"
#include "blockchain/ChainSerializer.h"
#include "blockchain/Contracts.h"
#include "blockchain/Ico.h"
#include "blockchain/Master.h"
#include "blockchain/NftItemChains.h"
#include "queries/ChainReads.h"

namespace norvex {

namespace {

template <class C>
int64_t CountOf(TBlockchain& L) {
  queries::TLedgerLock lock(L.Monitor());
  return L.Chain<C>().Count();
}

}  // namespace

int64_t TQueriesLedger::GetMasterCount() {
  return CountOf<TMasterChain>(Blockchain);
}
int64_t TQueriesLedger::GetAccountCount() {
  return CountOf<TAccountChain>(Blockchain);
}
int64_t TQueriesLedger::GetTokenCount() {
  return CountOf<TIcoChain>(Blockchain);
}
int64_t TQueriesLedger::GetTokenDetailCount() {
  return CountOf<TIcoDetailChain>(Blockchain);
}
int64_t TQueriesLedger::GetContractCount() {
  return CountOf<TContractsChain>(Blockchain);
}
int64_t TQueriesLedger::GetNftItemCount() {
  return CountOf<TNftItemsChain>(Blockchain);
}

queries::TLedgerChanges TQueriesLedger::GetChanges(int64_t From, int64_t Span) {
  queries::TLedgerLock lock(Blockchain.Monitor());
  queries::TLedgerChanges result;
  // Both ends are inclusive, so Span 0 reads one block. With 10 master records, From 8 and Span 5
  // give min(13, 9) = 9; From 10 gives 9 too, which is below From and returns before the ranges
  // are touched.
  result.To = std::min(From + Span, Blockchain.Chain<TMasterChain>().Count() - 1);
  if (result.To < From) return result;
  Blockchain.PrepareGetPartBlocks(From, result.To);
  for (const auto& chain : Blockchain.Chains()) {
    if (!chain->Distributed() || !chain->ExistRangeData()) continue;
    SerializeChain(*chain, AddJSONObject(result.Changes));
  }
  return result;
}

}  // namespace norvex
