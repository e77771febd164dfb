// Fixed account numbers and amounts of the networks, in one place: who receives service fees,
// who pays referral bonuses, whose requests are dropped, and the per-network staking and
// registration figures.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace norvex {

// The main token: commissions, stakes, service prices and registration grants are paid in it.
inline constexpr std::string_view kMainTokenSymbol = "KOB";

// One whole main token is the commission of a user transfer.
inline constexpr long double kUserTransferCommission = 1.0L;

// Senders whose requests are ignored without a trace.
inline constexpr std::array<int32_t, 2> kDroppedSenders{92253, 92872};

// The network's own account: its crowdsales cost nothing.
inline constexpr int32_t kCrowdsaleFreeAccount = 1;

// Service fees (token creation, contracts, storage) go here on every network.
inline constexpr int64_t kServicePaymentAccount = 3;

// Commission and agent share: AgentFee is in hundredths of a per cent of the commission.
inline constexpr long double kAgentFeeScale = 10000.0L;

struct TNetworkAccount {
  std::string_view Network;
  int64_t AccountID;
};

// The pool that pays referral bonuses on stakes; other networks pay none.
inline constexpr std::array<TNetworkAccount, 3> kReferralPools{{
    {"devnet", 369},
    {"testnet", 4098},
    {"mainnet", 93606},
}};

inline int64_t ReferralPoolAccount(std::string_view Network) {
  for (const auto& pool : kReferralPools)
    if (pool.Network == Network) return pool.AccountID;
  return 0;
}

// Smallest stake in whole main tokens: test networks accept small stakes.
inline long double MinimumStake(std::string_view Network) {
  return Network == "devnet" || Network == "testnet" ? 10.0L : 100000.0L;
}

// Main tokens a new account receives at registration ("mainnet" gives none).
inline long double RegistrationGrant(std::string_view Network) {
  return Network == "mainnet" ? 0.0L : 0.2L;
}

// Referral bonus rate of a stake by its length in days; 0 outside the four terms.
inline long double ReferralRate(int64_t StakeDays) {
  if (StakeDays >= 84 && StakeDays <= 93) return 0.05L;
  if (StakeDays >= 168 && StakeDays <= 186) return 0.075L;
  if (StakeDays >= 336 && StakeDays <= 372) return 0.1L;
  if (StakeDays >= 504 && StakeDays <= 558) return 0.1L;
  return 0.0L;
}

// A request whose time is further than this from the node's clock is refused, so a captured
// request cannot be executed again later; the executed-request memory covers the same window.
inline constexpr int64_t kRequestTimeWindowSeconds = 2 * 60 * 60;

}  // namespace norvex
