// TContractSystemDorvita ("system://magic.dorvita"): six numbers of 1 to 16 and one symbol of
// "ZORB". A winning ticket is paid a multiple of its own price by its prize category; there is no
// fund, jackpot or carry-over.
#pragma once

#include <string>
#include <string_view>

#include "contracts/ContractSystemLottery.h"

namespace norvex {

inline constexpr std::string_view kDorvitaURI = "system://magic.dorvita";

class TContractSystemDorvita : public TContractSystemLottery {
 public:
  using TContractSystemLottery::TContractSystemLottery;

  void DoTransaction() override;

  void DoStart(const std::string& Data);
  void DoBuy(const std::string& Data);
  void DoDraw(const std::string& Data);
};

}  // namespace norvex
