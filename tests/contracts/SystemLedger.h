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
  void BootstrapSystem();

  int64_t AddContract(int64_t Owner, const std::string& URI, const std::string& Agent = "",
                      const std::string& Fee = "0");

  // A call of the system contract under record Number.
  void Call(int64_t Sender, int64_t Number, const std::string& Method, const std::string& Params);

  // Opens a vendor payment of Amount Symbol to Receiver, payable by Payer; the payment's ID.
  int64_t NewPayment(int64_t Vendor, int64_t VendorContract, int64_t Payer, int64_t Receiver,
                     long double Amount, const std::string& Symbol = "KOB");

  void Settle(int64_t Payer, int64_t PaymentID, int Status);

  TDataBlock<TBlockContractResult> LastResult();

  int64_t Payments = 0;
  int64_t Treasury = 0;
};

}  // namespace norvex::test
