// TContractNotes ("Notes"): public notes with hashtags.
#pragma once

#include "contracts/Contract.h"
#include "requests/ContractParams.h"

namespace norvex {

class TContractNotes : public TContract {
 public:
  using TContract::TContract;

  void DoTransaction() override;
  void AddNote(const TDataNote& Data);
};

}  // namespace norvex
