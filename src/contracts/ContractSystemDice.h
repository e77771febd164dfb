// TContractSystemDice ("system://dice.games"): one die thrown against the contract's owner, the
// bank. The player bets on a set of faces; the payout shrinks with the number of faces. Played,
// paid and recorded within its own request like the coin games.
#pragma once

#include <string>
#include <string_view>

#include "contracts/ContractSystem.h"

namespace norvex {

inline constexpr std::string_view kDiceGamesURI = "system://dice.games";
// The currency of the seven-parameter form.
inline constexpr std::string_view kDiceDefaultCurrency = "HVN";

class TContractSystemDice : public TContractSystem {
 public:
  using TContractSystem::TContractSystem;

  void DoTransaction() override;
  void DoGame(const std::string& Params);
};

}  // namespace norvex
