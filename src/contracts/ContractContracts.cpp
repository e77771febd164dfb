/*
 * Registers contract records and forwards requests addressed by record number to the system
 * contract behind them. AddContract does its URI checks before its first append, then writes the
 * contract, an optional agent record and, for vendor payment URIs, a price transfer. DoSource
 * looks up the record, creates the contract object matching it and passes on the signature results
 * before running it.
 */
#include "contracts/ContractContracts.h"

#include "blockchain/Blockchain.h"
#include "blockchain/Contracts.h"
#include "contracts/ContractSystem.h"
#include "contracts/ContractToken.h"
#include "contracts/LedgerWrite.h"
#include "contracts/NetworkConstants.h"
#include "contracts/ServicePrices.h"
#include "lib/Types.h"
#include "queries/ContractTypes.h"
#include "requests/ParamHelpers.h"

namespace norvex {

namespace {

// Text that is not an integer fails the request with a message quoting it.
int32_t ContractParamToInt(const std::string& Text) {
  int32_t value = 0;
  Require(TryParamToInt(Text, value), "'" + Text + "' is not a valid integer value");
  return value;
}

}  // namespace

bool IsReservedContractURI(std::string_view URI) {
  return URI.starts_with(kSystemURIPrefix) && !URI.starts_with(kVendorPaymentsURIPrefix) &&
         !URI.starts_with(queries::kMarketplaceURIPrefix);
}

void TContractContracts::DoTransaction() {
  RequireSigned();
  // Tested before the method, because the method of a "#" request belongs to the addressed
  // contract and even "AddContract" must not be handled here.
  if (Request.Contract.starts_with('#')) return DoSource();
  if (Request.Method == "AddContract") return AddContract(ParamsToDataContract(Request.Params));
  RaiseUnknownCall(Request.Method);
}

void TContractContracts::AddContract(const TDataContract& Data) {
  auto& contracts = Blockchain().Chain<TContractsChain>();
  // The stored URI is cut to its capacity; uniqueness holds for what is stored.
  const auto uri = TString<101>::FromString(Data.URI);
  const std::string storedURI = uri.ToString();
  bool duplicate = false;
  // An empty URI is looked for by scanning the records from 1, and the scan stops at the first
  // hit; only other URIs go through the index. Either way, at most one record may have an empty
  // URI.
  if (storedURI.empty()) {
    for (int64_t i = 1; i < contracts.GetCount() && !duplicate; ++i)
      duplicate = contracts.Get(i).Data.URI.ToString().empty();
  } else {
    TDataBlock<TBlockContract> found{};
    duplicate = contracts.GetByURI(storedURI, found).Valid && found.ID > 0;
  }
  Require(!duplicate, "duplicate source");
  // The games and payments pay the owners of these records.
  Require(!IsReservedContractURI(storedURI) || Request.SenderID == kCrowdsaleFreeAccount,
          "reserved contract uri");

  auto block = TContractsChain::NewBlock();
  block.Status = 1;
  block.TimeEvent = Request.TimeEvent;
  block.Data.OwnerID = Request.SenderID;
  block.Data.Name = TString<255>::FromString(Data.Name);
  block.Data.URI = uri;
  block.Data.SourceHash = TFileHash::FromHex(Data.SourceHash);
  const int64_t contractID = AppendBlock<TContractsChain>(Blockchain(), block);

  if (!Data.Agent.empty()) {
    auto agent = TContractsAgentsChain::NewBlock();
    agent.Status = 1;
    agent.Data.ContractID = contractID;
    int64_t agentID = 0;
    TryParamToInt64(Data.Agent, agentID);  // the leading number; no error
    agent.Data.AgentID = agentID;
    // Fee and Params must parse as integers, whereas Agent is read leniently.
    agent.Data.Fee = static_cast<uint32_t>(ContractParamToInt(Data.Fee));
    agent.Data.Params = ContractParamToInt(Data.Params);
    agent.TimeEvent = Request.TimeEvent;
    AppendBlock<TContractsAgentsChain>(Blockchain(), agent);
  }

  const int64_t paymentAccount = GetContractPaymentAccount(Blockchain().Network());
  // Only vendor payment URIs cost the price. The free account is exempt, and the payment account
  // would merely be paying itself.
  if (Request.SenderID != kCrowdsaleFreeAccount && Request.SenderID != paymentAccount &&
      storedURI.starts_with(kVendorPaymentsURIPrefix)) {
    TContractToken money(MinerID(), Request, Blockchain(), QueriesCore());
    // Transfer is called directly, not through the token contract's dispatcher, since this
    // request's signature was already required above.
    money.Transfer(Request.SenderID, paymentAccount, GetContractPriceCurrency(),
                   GetContractPrice());
  }
}

// "#12" gives 12 and loads record 12. Text that does not parse becomes 0 and is reported as
// indefinite, while a negative number or one without a record is reported as unknown.
void TContractContracts::DoSource() {
  int64_t number = 0;
  if (!TryParamToInt64(std::string_view(Request.Contract).substr(1), number)) number = 0;
  Require(number != 0, "indefinite contract");
  TDataBlock<TBlockContract> record{};
  Require(number > 0 && Blockchain().Chain<TContractsChain>().TryGet(number, record),
          "unknown contract " + std::to_string(number));
  std::unique_ptr<TContractSystem> contract =
      CreateSystemContractFor(record, MinerID(), Request, Blockchain(), QueriesCore());
  // A record can exist for a URI that no system contract implements, and such a request ends here.
  Require(contract != nullptr, "not implemented contract " + record.Data.URI.ToString());
  // The new object starts with ValidSigned false and no keys, so these must be copied before
  // DoTransaction, or its signature check would reject the request.
  contract->ValidSigned = ValidSigned;
  contract->AccountPublicKey = AccountPublicKey;
  contract->RequestPublicKey = RequestPublicKey;
  contract->DoTransaction();
}

}  // namespace norvex
