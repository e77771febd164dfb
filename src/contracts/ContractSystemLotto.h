// TContractSystemLotto ("system://magic.lotto649"): six of 49 in editions. The prize fund is a
// share of the paid tickets; tiers of three to six matches share it, two matches get the price
// back, and what the winners leave raises the next edition's jackpot.
#pragma once

#include <string>
#include <string_view>

#include "contracts/ContractSystemLottery.h"

namespace norvex {

inline constexpr std::string_view kLottoURI = "system://magic.lotto649";

class TContractSystemLotto : public TContractSystemLottery {
 public:
  using TContractSystemLottery::TContractSystemLottery;

  void DoTransaction() override;

  void DoStart(const std::string& Data);
  void DoBuy(const std::string& Data);
  void DoEnd(const std::string& Data);
};

}  // namespace norvex
