#include "services/DEXNodeLedger.h"

#include "blockchain/Account.h"
#include "blockchain/Blockchain.h"
#include "blockchain/Ico.h"
#include "blockchain/Token.h"
#include "blockchain/Transfer.h"
#include "queries/QueriesAccount.h"
#include "queries/QueriesCore.h"

namespace norvex {

int64_t TDEXNodeChainLedger::TransferCount() {
  const std::lock_guard lock(FBlockchain.Monitor());
  return FBlockchain.Chain<TTransferChain>().GetCount();
}

void TDEXNodeChainLedger::ReadTransfers(
    int64_t from, int64_t count,
    const std::function<void(int64_t, const TDEXNodeTransfer&, const TDEXNodeHolding&,
                             const TDEXNodeHolding&)>& visit) {
  const std::lock_guard lock(FBlockchain.Monitor());
  auto& transfers = FBlockchain.Chain<TTransferChain>();
  auto& holdings = FBlockchain.Chain<TOwnedTokenChain>();
  const auto transfersOpen = transfers.OpenDefer();
  const auto holdingsOpen = holdings.OpenDefer();
  for (int64_t i = from; i < count; ++i) {
    const auto transfer = transfers.Get(i);
    const auto sender = holdings.Get(transfer.Data.Tkn[0].TokenID);
    const auto receiver = holdings.Get(transfer.Data.Tkn[1].TokenID);
    visit(i, {transfer.Data.Delta, transfer.Data.Tkn[0].TokenID, transfer.Data.Tkn[1].TokenID},
          {sender.Data.OwnerID, sender.Data.IcoID}, {receiver.Data.OwnerID, receiver.Data.IcoID});
  }
}

std::optional<std::string> TDEXNodeChainLedger::PasswordHash(int64_t accountID) {
  const std::lock_guard lock(FBlockchain.Monitor());
  auto& details = FBlockchain.Chain<TDetailAccountChain>();
  const auto open = details.OpenDefer();
  const int64_t count = details.GetCount();
  for (int64_t i = 0; i < count; ++i) {
    const auto detail = details.Get(i);
    if (detail.ID == accountID) return detail.Data.PasswordHash.ToString();
  }
  return std::nullopt;
}

std::optional<TDEXNodeToken> TDEXNodeChainLedger::FindToken(int64_t ownerID,
                                                            const std::string& symbol) {
  const std::lock_guard lock(FBlockchain.Monitor());
  auto& icos = FBlockchain.Chain<TIcoChain>();
  const auto open = icos.OpenDefer();
  const int64_t count = icos.GetCount();
  for (int64_t i = 0; i < count; ++i) {
    const auto ico = icos.Get(i);
    if (ico.Data.OwnerID == ownerID && ico.Data.Symbol.ToString() == symbol)
      return TDEXNodeToken{ico.ID, static_cast<int64_t>(ico.Data.TotalSupply), ico.Data.Decimals,
                           ico.Data.RegDate};
  }
  return std::nullopt;
}

int32_t TDEXNodeChainLedger::AccountByAddress(const std::string& address) {
  return FQueries.Account().GetByAddress(address);
}

}  // namespace norvex
