// A contract ledger with the network's system contracts registered by root, and helpers for
// vendor contracts and calls by record number.
#pragma once

#include <cstdint>
#include <string>

#include "ContractLedger.h"
#include "blockchain/Contracts.h"
#include "requests/ContractParams.h"
#include "requests/ParamHelpers.h"

namespace norvex::test {

class TSystemLedger : public TContractLedger {
 public:
  using TContractLedger::TContractLedger;

  // Bootstrap, then the payments contract and the treasury registered by root.
  void BootstrapSystem() {
    Bootstrap();
    Payments = AddContract(kRoot, "system://payments");
    Treasury = AddContract(kRoot, "system://treasury");
  }

  int64_t AddContract(int64_t Owner, const std::string& URI, const std::string& Agent = "",
                      const std::string& Fee = "0") {
    TDataContract data;
    data.Name = "contract " + URI;
    data.URI = URI;
    data.SourceHash = std::string(64, 'a');
    data.Agent = Agent;
    data.Fee = Agent.empty() ? "" : Fee;
    data.Params = Agent.empty() ? "" : "0";
    Send(Owner, "Contract", "AddContract", DataContractToParams(data));
    return Ledger.Chain<TContractsChain>().GetCount() - 1;
  }

  // A call of the system contract under record Number.
  void Call(int64_t Sender, int64_t Number, const std::string& Method, const std::string& Params) {
    Send(Sender, "#" + std::to_string(Number), Method, Params);
  }

  // Opens a vendor payment of Amount Symbol to Receiver, payable by Payer; the payment's ID.
  int64_t NewPayment(int64_t Vendor, int64_t VendorContract, int64_t Payer, int64_t Receiver,
                     long double Amount, const std::string& Symbol = "KOB") {
    TDataPayment data;
    data.ContractID = static_cast<int32_t>(VendorContract);
    data.Payment = 1;
    data.FromClientID = static_cast<int32_t>(Payer);
    data.ToClientID = static_cast<int32_t>(Receiver);
    data.TokenSymbol = Symbol;
    data.Amount = Amount;
    Call(Vendor, Payments, "DoNew", JoinParams({"invoice-1", DataPaymentToParams(data)}));
    return Ledger.Chain<TContractsResultChain>().GetCount() - 1;
  }

  void Settle(int64_t Payer, int64_t PaymentID, int Status) {
    Call(Payer, Payments, "DoPayment",
         JoinParams({"any", std::to_string(PaymentID), std::to_string(Status)}));
  }

  TDataBlock<TBlockContractResult> LastResult() {
    return Ledger.Chain<TContractsResultChain>().GetLastBlock();
  }

  int64_t Payments = 0;
  int64_t Treasury = 0;
};

}  // namespace norvex::test
