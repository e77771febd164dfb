// The coin games: a toss against the contract's owner, the bank, decided, paid and recorded
// within its own request ("#" + the record's number, method "DoGame").
//
// TContractSystemCoin ("system://coin.games") pays its fee to the fee account and settles with
// the miner's commission; TContractSystemCoinTev ("system://coin.tev") pays the fee to the owner
// of "system://coin.commission.tev", or none without it, and settles with plain transfers.
// A failed toss undoes its own changes and is recorded with the code of the step it reached; the
// request itself succeeds.
#pragma once

#include <cstdint>
#include <string>

#include "contracts/ContractSystem.h"

namespace norvex {

inline constexpr std::string_view kCoinGamesURI = "system://coin.games";
inline constexpr std::string_view kCoinTevURI = "system://coin.tev";
inline constexpr std::string_view kCoinTevCommissionURI = "system://coin.commission.tev";

// Error codes of the coin and dice results: the step that failed.
enum TGameError : uint8_t {
  kGameOk = 0,
  kGameWrongParams = 1,
  kGameWrongAmount = 2,
  kGameWrongChoice = 3,
  kGameFirstTransfer = 4,
  kGamePayout = 5,
  kGameBankBalance = 6,
};

class TContractSystemCoin : public TContractSystem {
 public:
  using TContractSystem::TContractSystem;

  void DoTransaction() override;
  void DoGame(const std::string& Data);

 protected:
  // What differs between the two coin contracts.
  virtual bool Tev() const { return false; }
};

class TContractSystemCoinTev : public TContractSystemCoin {
 public:
  using TContractSystemCoin::TContractSystemCoin;

 protected:
  bool Tev() const override { return true; }
};

}  // namespace norvex
