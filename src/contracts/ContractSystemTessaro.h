// The digit lotteries with a fixed prize table (the edition's JACKPOT record):
// TContractSystemTessaro ("system://magic.tessaro"), seven digits whose seventh, the joker,
// multiplies a win by the multiplier bought with the ticket, and TContractSystemFreeTessaro
// ("system://magic.freetessaro"), six digits, whose start creates the whole edition, tickets
// included, under one invoice.
#pragma once

#include <string>
#include <string_view>

#include "contracts/ContractSystemLottery.h"

namespace norvex {

inline constexpr std::string_view kTessaroURI = "system://magic.tessaro";
inline constexpr std::string_view kFreeTessaroURI = "system://magic.freetessaro";

class TContractSystemTessaro : public TContractSystemLottery {
 public:
  using TContractSystemLottery::TContractSystemLottery;

  void DoTransaction() override;

  void DoStart(const std::string& Data);
  void DoBuy(const std::string& Data);
  void DoDraw(const std::string& Data);
};

class TContractSystemFreeTessaro : public TContractSystemLottery {
 public:
  using TContractSystemLottery::TContractSystemLottery;

  void DoTransaction() override;

  void DoStart(const std::string& Data);
  void DoDraw(const std::string& Data);
  void DoEnd(int64_t EditionIndex);
};

}  // namespace norvex
