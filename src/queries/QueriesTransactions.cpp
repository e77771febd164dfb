#include "queries/QueriesTransactions.h"

#include <map>
#include <unordered_map>

#include "blockchain/Blockchain.h"
#include "blockchain/Token.h"
#include "blockchain/Transfer.h"
#include "queries/ChainReads.h"

namespace norvex {

queries::TAccountsTransactions TQueriesTransactions::GetTransactionsCount(int64_t StartIndex,
                                                                          int64_t& ViewCount) {
  queries::TLedgerLock lock(Blockchain.Monitor());
  auto& transfers = Blockchain.Chain<TTransferChain>();
  ViewCount = transfers.Count();
  std::unordered_map<int64_t, int64_t> perHolding;
  queries::ForEachInRange(transfers, StartIndex, ViewCount - 1, [&](const auto& transfer, int64_t) {
    const int64_t holding = transfer.Data.Tkn[0].TokenID;
    if (holding != 0) ++perHolding[holding];
  });
  // Each holding's record is read once, however many transfers it sent.
  auto& owned = Blockchain.Chain<TOwnedTokenChain>();
  auto ownedOpen = owned.OpenDefer();
  std::map<int64_t, int64_t> perAccount;
  for (const auto& [holding, count] : perHolding)
    perAccount[owned.Get(holding).Data.OwnerID] += count;
  queries::TAccountsTransactions result;
  result.reserve(perAccount.size());
  for (const auto& [account, count] : perAccount) result.push_back({account, count});
  return result;
}

}  // namespace norvex
