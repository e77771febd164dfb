/*
 * Registers the system contracts and wraps contract requests, so that a test can open a payment as
 * the vendor and settle it as the payer. BootstrapSystem has to run first: it stores the record
 * number that NewPayment and Settle call, which is 0 until then. NewPayment returns the ID that
 * Settle expects, and LastResult reads the newest block of the same result chain.
 */
#include "SystemLedger.h"

namespace norvex::test {

void TSystemLedger::BootstrapSystem() {
  Bootstrap();
  Payments = AddContract(kRoot, "system://payments");
  Treasury = AddContract(kRoot, "system://treasury");
}

int64_t TSystemLedger::AddContract(int64_t Owner, const std::string& URI, const std::string& Agent,
                                   const std::string& Fee) {
  const std::lock_guard chainsLock(Ledger.Monitor());
  TDataContract data;
  data.Name = "contract " + URI;
  data.URI = URI;
  data.SourceHash = std::string(64, 'a');
  data.Agent = Agent;
  // Without an agent the fee and parameters are sent empty, so a Fee argument, including the
  // default "0", has no effect.
  data.Fee = Agent.empty() ? "" : Fee;
  data.Params = Agent.empty() ? "" : "0";
  Send(Owner, "Contract", "AddContract", DataContractToParams(data));
  return Ledger.Chain<TContractsChain>().GetCount() - 1;
}

void TSystemLedger::Call(int64_t Sender, int64_t Number, const std::string& Method,
                         const std::string& Params) {
  // The target is the record number after a hash sign: record 5 is called as "#5".
  Send(Sender, "#" + std::to_string(Number), Method, Params);
}

int64_t TSystemLedger::NewPayment(int64_t Vendor, int64_t VendorContract, int64_t Payer,
                                  int64_t Receiver, long double Amount, const std::string& Symbol) {
  // Held across the call so that no other thread can append a result before the count is read.
  const std::lock_guard chainsLock(Ledger.Monitor());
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

void TSystemLedger::Settle(int64_t Payer, int64_t PaymentID, int Status) {
  Call(Payer, Payments, "DoPayment",
       JoinParams({"any", std::to_string(PaymentID), std::to_string(Status)}));
}

TDataBlock<TBlockContractResult> TSystemLedger::LastResult() {
  const std::lock_guard chainsLock(Ledger.Monitor());
  return Ledger.Chain<TContractsResultChain>().GetLastBlock();
}

}  // namespace norvex::test
