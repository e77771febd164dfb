/*
 * Reads the local chain's transfers through a query object made afresh for each call and copies
 * each row, in query order, into the record type the cloud side uses.
 */
#include "storage/CloudLedger.h"

#include "queries/QueriesTransactions.h"

namespace norvex {

int64_t TCloudChainLedger::TransferCount() {
  return TQueriesTransactions(FBlockchain).GetTransferCount();
}

std::vector<TBlockchainTransaction> TCloudChainLedger::Transfers(int64_t from) {
  std::vector<TBlockchainTransaction> result;
  for (auto& transfer : TQueriesTransactions(FBlockchain).GetTransfers(from))
    result.push_back({transfer.ID, std::move(transfer.Symbol), transfer.Amount,
                      transfer.AccountFrom, transfer.AccountTo});
  return result;
}

}  // namespace norvex
