/*
 * Finds contracts by URI and agents by contract through the chains' value indexes, each given a
 * function that extracts the key from a record. The selective discard of results relies on the URI
 * lookup to learn which contract ID to spare.
 */
#include "blockchain/Contracts.h"

#include "lib/Unicode.h"

namespace norvex {

TBoolean TContractsChain::GetByURI(std::string_view URI, TDataBlock<TBlockContract>& Contract) {
  // Exact UTF-16 comparison: no case folding, trimming or normalisation.
  const auto uriOf = [](const TDataBlock<TBlockContract>& block) {
    return std::u16string(block.Data.URI.ToUtf16());
  };
  if (FByURI.Find(*this, Utf8ToUtf16(URI), uriOf, Contract)) return TBoolean::Ok();
  return TBoolean::Fail("unknown contract \"" + std::string(URI) + "\"");
}

void TContractsResultChain::DiscardKeepingPayments(TContractsChain& Contracts) {
  auto payments = TContractsChain::NewBlock();
  // Without a registered payments contract there is no ID to spare, so nothing is discarded.
  if (!Contracts.GetByURI(kPaymentsContractURI, payments)) return;
  const int64_t paymentsID = payments.ID;
  // The predicate selects what stays: with paymentsID 7, a result of contract 7 is kept and one of
  // contract 8 goes.
  Discard([paymentsID](const TDataBlock<TBlockContractResult>& block) {
    return block.Data.ContractID == paymentsID;
  });
}

bool TContractsAgentsChain::FindAgent(int64_t Contract, TDataBlock<TBlockContractAgent>& Agent) {
  return FByContract.Find(
      *this, Contract,
      [](const TDataBlock<TBlockContractAgent>& block) { return block.Data.ContractID; }, Agent);
}

TBoolean TContractsAgentsChain::GetByContract(int64_t Contract, int64_t& Agent) {
  auto found = NewBlock();
  if (!FindAgent(Contract, found)) return TBoolean::Fail("no agent");
  Agent = found.Data.AgentID;
  return TBoolean::Ok();
}

TBoolean TContractsAgentsChain::GetFee(int64_t Contract, uint32_t& Fee) {
  auto found = NewBlock();
  if (!FindAgent(Contract, found)) return TBoolean::Fail("no fee");
  // Copied only after a hit; 250 means 2.5 percent.
  Fee = found.Data.Fee;
  return TBoolean::Ok();
}

}  // namespace norvex
