#include "blockchain/Contracts.h"

#include "blockchain/ChainLookup.h"
#include "lib/Unicode.h"

namespace norvex {

TBoolean TContractsChain::GetByURI(std::string_view URI, TDataBlock<TBlockContract>& Contract) {
  // Exact UTF-16 comparison: no case folding, trimming or normalisation.
  const std::u16string wanted = Utf8ToUtf16(URI);
  const bool found = FindFirst(*this, Contract, [&](const TDataBlock<TBlockContract>& block) {
    return block.Data.URI.ToUtf16() == wanted;
  });
  if (found) return TBoolean::Ok();
  return TBoolean::Fail("unknown contract \"" + std::string(URI) + "\"");
}

void TContractsResultChain::DiscardKeepingPayments(TContractsChain& Contracts) {
  auto payments = TContractsChain::NewBlock();
  if (!Contracts.GetByURI(kPaymentsContractURI, payments)) return;
  const int64_t paymentsID = payments.ID;
  Discard([paymentsID](const TDataBlock<TBlockContractResult>& block) {
    return block.Data.ContractID == paymentsID;
  });
}

TBoolean TContractsAgentsChain::GetByContract(int64_t Contract, int64_t& Agent) {
  auto found = NewBlock();
  if (!FindFirst(*this, found, [&](const auto& block) { return block.Data.ContractID == Contract; }))
    return TBoolean::Fail("no agent");
  Agent = found.Data.AgentID;
  return TBoolean::Ok();
}

TBoolean TContractsAgentsChain::GetFee(int64_t Contract, uint32_t& Fee) {
  auto found = NewBlock();
  if (!FindFirst(*this, found, [&](const auto& block) { return block.Data.ContractID == Contract; }))
    return TBoolean::Fail("no fee");
  Fee = found.Data.Fee;
  return TBoolean::Ok();
}

}  // namespace norvex
