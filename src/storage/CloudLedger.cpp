#include "storage/CloudLedger.h"

#include "blockchain/Blockchain.h"
#include "blockchain/Ico.h"
#include "blockchain/Token.h"
#include "blockchain/Transfer.h"
#include "queries/ChainReads.h"

namespace norvex {

int64_t TCloudChainLedger::TransferCount() {
  queries::TLedgerLock lock(FBlockchain.Monitor());
  return FBlockchain.Chain<TTransferChain>().Count();
}

std::vector<TBlockchainTransaction> TCloudChainLedger::Transfers(int64_t from) {
  queries::TLedgerLock lock(FBlockchain.Monitor());
  auto& transfers = FBlockchain.Chain<TTransferChain>();
  auto& owned = FBlockchain.Chain<TOwnedTokenChain>();
  auto& icos = FBlockchain.Chain<TIcoChain>();
  const int64_t count = transfers.Count();
  std::vector<TBlockchainTransaction> result;
  if (from >= count) return result;
  auto ownedOpen = owned.OpenDefer();
  auto icosOpen = icos.OpenDefer();
  queries::ForEachInRange(transfers, from, count - 1, [&](const auto& transfer, int64_t) {
    const int64_t sender = transfer.Data.Tkn[0].TokenID;
    const int64_t receiver = transfer.Data.Tkn[1].TokenID;
    const auto to = owned.Get(receiver).Data;
    // A mint has no sending holding: the token is the receiver's, the sender account 0.
    const auto fromHolding = sender != 0 ? owned.Get(sender).Data : to;
    const auto ico = icos.Get(fromHolding.IcoID).Data;
    result.push_back({transfer.ID, ico.Symbol.ToString(), ico.ToAmountFloat(transfer.Data.Delta),
                      sender != 0 ? fromHolding.OwnerID : 0, to.OwnerID});
  });
  return result;
}

}  // namespace norvex
