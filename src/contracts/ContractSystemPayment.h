// TContractSystemPayment ("system://payments"): invoices and their settlement as contract
// results. Vendors open payments with "DoNew", games, the treasury and markets call AddPayment,
// and the payer settles with "DoPayment". A payment's own record never changes: its state is
// the status of the latest settlement that links to it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "blockchain/Contracts.h"
#include "blockchain/DataBlock.h"
#include "contracts/ContractSystem.h"
#include "contracts/PaidContract.h"
#include "contracts/PaymentTypes.h"

namespace norvex {

class TContractSystemPayment : public TContractSystem {
 public:
  using TContractSystem::TContractSystem;

  // The payment contract for the request that Caller executes; "unknown contract" when the
  // network has none.
  static std::unique_ptr<TContractSystemPayment> ForRequest(const TContract& Caller);

  void DoTransaction() override;

  // Settles a payment: identity, the payment's result ID and the new status.
  void DoPayment(const std::string& Data);
  // Opens a vendor payment.
  void DoNew(const std::string& Params);
  // Appends a payment record; the block comes back as stored.
  TDataBlock<TBlockContractResult> AddPayment(const std::string& Identity, int64_t AccountID,
                                              int32_t PaymentNum, long double AmountFloat,
                                              const std::string& Currency, int64_t LinkID,
                                              int64_t ContractID, const TContractData& ContractData,
                                              uint8_t PaymentStatus);

  // The current status of payment PaymentID (an opening record): its latest settlement's, or its
  // own before the first.
  uint8_t CurrentStatus(const TDataBlock<TBlockContractResult>& Payment);
  // Whether Block is a payment opened under this contract rather than a settlement of one.
  bool IsOpeningPayment(const TDataBlock<TBlockContractResult>& Block);

  TPaidContract ActionPaidContract{MinerID(), Request, Blockchain(), QueriesCore()};

 private:
  void Settle(const TDataBlock<TBlockContractResult>& Payment, const std::string& StatusText,
              uint8_t& NewStatus, uint8_t& FailureStatus, TDataBlock<TBlockContract>& Target);
};

}  // namespace norvex
