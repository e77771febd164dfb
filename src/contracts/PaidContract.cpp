#include "contracts/PaidContract.h"

#include "contracts/ContractNft.h"
#include "contracts/ContractSystem.h"
#include "contracts/ContractSystemTreasury.h"
#include "queries/ContractTypes.h"

namespace norvex {

void TPaidContract::DoTransaction() {
  RaiseUnknownCall(Request.Method);
}

void TPaidContract::CheckOpened(const TDataBlock<TBlockContract>& Contract, int64_t EntityIndex) {
  const std::string uri = Contract.Data.URI.ToString();
  if (uri.starts_with(queries::kMarketplaceURIPrefix)) {
    TContractNft nft(MinerID(), Request, Blockchain(), QueriesCore());
    nft.CheckOpened(EntityIndex);
    return;
  }
  // The lotteries sell tickets of editions that close; a FreeTessaro invoice too, or it could
  // be paid after its draw.
  if (uri != queries::kLotto649URI && uri != queries::kTessaroURI && uri != queries::kDorvitaURI &&
      uri != queries::kFreeTessaroURI)
    return;
  auto target = CreateSystemContractFor(Contract, MinerID(), Request, Blockchain(), QueriesCore());
  if (target != nullptr) target->CheckOpened(EntityIndex);
}

void TPaidContract::DoPaid(const TDataBlock<TBlockContract>&, int64_t) {}

bool TPaidContract::DoHandlePaidTransfer(const TDataBlock<TBlockContract>& Contract,
                                         int64_t AccountID, int64_t PaymentID,
                                         const std::string& Currency, long double Amount,
                                         int64_t EntityIndex) {
  // A marketplace's sale splits the price itself; its other payments go to its owner.
  if (Contract.Data.URI.ToString().starts_with(queries::kMarketplaceURIPrefix)) {
    TContractNft nft(MinerID(), Request, Blockchain(), QueriesCore());
    return nft.DoPaid(AccountID, PaymentID, Currency, Amount, EntityIndex);
  }
  if (Contract.Data.URI.ToString() != kTreasuryURI) return false;
  TContractSystemTreasury treasury(Contract, MinerID(), Request, Blockchain(), QueriesCore());
  treasury.DoPaid(AccountID, Currency, Amount);
  return true;
}

}  // namespace norvex
