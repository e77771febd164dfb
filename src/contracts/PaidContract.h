// TPaidContract: how the payment contract asks the target of a payment whether it still accepts
// it, and lets the target settle a paid payment itself (the treasury burns what it invoiced).
#pragma once

#include <cstdint>
#include <string>

#include "blockchain/Contracts.h"
#include "blockchain/DataBlock.h"
#include "contracts/Contract.h"

namespace norvex {

class TPaidContract : public TContract {
 public:
  using TContract::TContract;

  // Not a contract of its own: requests never reach it.
  void DoTransaction() override;

  // Raises when the target no longer accepts a payment for EntityIndex (a lottery's edition).
  void CheckOpened(const TDataBlock<TBlockContract>& Contract, int64_t EntityIndex);
  void DoPaid(const TDataBlock<TBlockContract>& Contract, int64_t EntityIndex);
  // False when the target leaves the transfer to the payment contract.
  bool DoHandlePaidTransfer(const TDataBlock<TBlockContract>& Contract, int64_t AccountID,
                            int64_t PaymentID, const std::string& Currency, long double Amount,
                            int64_t EntityIndex);
};

}  // namespace norvex
