/*
 * Answers the node feed's ledger questions by passing each one to the transactions, account or
 * tokens queries and reshaping the results into the feed's own structs.
 */
#include "services/DEXNodeLedger.h"

#include "queries/QueriesAccount.h"
#include "queries/QueriesCore.h"
#include "queries/QueriesTokens.h"
#include "queries/QueriesTransactions.h"

namespace norvex {

int64_t TDEXNodeChainLedger::TransferCount() {
  return FQueries.Transactions().GetTransferCount();
}

void TDEXNodeChainLedger::ReadTransfers(
    int64_t from, int64_t count,
    const std::function<void(int64_t, const TDEXNodeTransfer&, const TDEXNodeHolding&,
                             const TDEXNodeHolding&)>& visit) {
  FQueries.Transactions().ReadTransfers(
      from, count, [&](int64_t i, const queries::TTransferHoldings& transfer) {
        // The braces fill the structs by position: amount, sending and receiving holding, then
        // owner and IcoID of either side. Reordering the fields in the header could swap values
        // unnoticed.
        visit(i, {transfer.Amount, transfer.FromHolding, transfer.ToHolding},
              {transfer.FromOwner, transfer.FromIco}, {transfer.ToOwner, transfer.ToIco});
      });
}

std::optional<std::string> TDEXNodeChainLedger::PasswordHash(int64_t accountID) {
  return FQueries.Account().GetDetailPasswordHash(accountID);
}

std::optional<TDEXNodeToken> TDEXNodeChainLedger::FindToken(int64_t ownerID,
                                                            const std::string& symbol) {
  const auto token = FQueries.Tokens().FindOwnedToken(ownerID, symbol);
  if (!token) return std::nullopt;
  // Filled by position too; the supply is cast because TDEXNodeToken keeps it as a signed number.
  return TDEXNodeToken{token->ID, static_cast<int64_t>(token->TotalSupply), token->Decimals,
                       token->RegDate};
}

int32_t TDEXNodeChainLedger::AccountByAddress(const std::string& address) {
  return FQueries.Account().GetByAddress(address);
}

}  // namespace norvex
