#include "contracts/ExecutedRequests.h"

#include "blockchain/Blockchain.h"
#include "blockchain/RawTransactionChain.h"
#include "contracts/NetworkConstants.h"

namespace norvex {

namespace {

// Raw blocks carry the executing node's time; a request may be up to one window older than it
// and is refused one window later, and nodes' clocks differ: three windows cover that.
constexpr int64_t kRememberSeconds = 3 * kRequestTimeWindowSeconds;

}  // namespace

void TExecutedRequests::Reset() {
  FEntries.clear();
  FOwn.clear();
  FDataPath.clear();
  FIndexedCount = -1;
  FForgotAt = 0;
}

void TExecutedRequests::Learn(TBlockchain& Ledger, int64_t RawIndex) {
  auto& raw = Ledger.Chain<TRawTransactionChain>();
  TRequestSign envelope;
  try {
    envelope = raw.GetRequestSign(RawIndex);
  } catch (const Exception&) {
    return;  // bytes not readable (not yet applied, or a damaged side file): nothing to learn
  }
  if (envelope.Request.empty()) return;
  const auto block = raw.Get(RawIndex);
  FEntries[TBlockHash::Create(envelope.Request)] = {RawIndex, block.Data.HashRawTx,
                                                    block.TimeEvent.Data};
}

void TExecutedRequests::CatchUp(TBlockchain& Ledger, TUnixTime Now) {
  auto& raw = Ledger.Chain<TRawTransactionChain>();
  const int64_t count = raw.GetCount();
  if (FIndexedCount < 0 || FDataPath != Ledger.DataPath()) {
    FEntries.clear();
    FOwn.clear();
    FDataPath = Ledger.DataPath();
    auto guard = raw.OpenDefer();
    for (int64_t i = count - 1; i > 0; --i) {
      if (raw.Get(i).TimeEvent.Data < Now.Data - kRememberSeconds) break;
      Learn(Ledger, i);
    }
  } else if (count > FIndexedCount) {
    auto guard = raw.OpenDefer();
    for (int64_t i = FIndexedCount; i < count; ++i) {
      const auto own = FOwn.find(i);
      if (own == FOwn.end() || !(raw.Get(i).Data.HashRawTx == own->second)) Learn(Ledger, i);
    }
  }
  if (!FOwn.empty()) std::erase_if(FOwn, [count](const auto& Own) { return Own.first < count; });
  FIndexedCount = count;
  Forget(Now);
}

// A long-running node would otherwise keep every request it ever saw.
void TExecutedRequests::Forget(TUnixTime Now) {
  if (Now.Data - FForgotAt < kRequestTimeWindowSeconds) return;
  FForgotAt = Now.Data;
  std::erase_if(FEntries,
                [&](const auto& Entry) { return Entry.second.Time < Now.Data - kRememberSeconds; });
}

bool TExecutedRequests::Contains(TBlockchain& Ledger, const TBlockHash& RequestHash,
                                 TUnixTime Now) {
  CatchUp(Ledger, Now);
  const auto found = FEntries.find(RequestHash);
  if (found == FEntries.end()) return false;
  auto& raw = Ledger.Chain<TRawTransactionChain>();
  const TEntry& entry = found->second;
  if (entry.RawIndex < raw.GetCount() && raw.Get(entry.RawIndex).Data.HashRawTx == entry.HashRawTx)
    return true;
  FEntries.erase(found);  // its block was rolled back
  return false;
}

void TExecutedRequests::Add(TBlockchain& Ledger, const TBlockHash& RequestHash, int64_t RawIndex) {
  auto& raw = Ledger.Chain<TRawTransactionChain>();
  const auto block = raw.Get(RawIndex);
  FEntries[RequestHash] = {RawIndex, block.Data.HashRawTx, block.TimeEvent.Data};
  // The read mark stays where it is: when this request is rolled back, the block that takes its
  // index next may come from another node and must still be read. Its hash tells the two apart.
  if (FIndexedCount >= 0 && RawIndex >= FIndexedCount) FOwn[RawIndex] = block.Data.HashRawTx;
}

}  // namespace norvex
