// The wallet screens' rules that do not need a widget: the MAX amount, the fee token of each
// outside coin, explorer addresses and the newest-first cut of a history.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/BalanceTypes.h"

namespace norvex::ui {

// The fee of a network transfer: one main token.
inline constexpr const char* kMainTokenSymbol = "KOB";
inline constexpr long double kNetworkTransferFee = 1;

// The most that can be sent: a fee is taken off only when it is paid in the sent token; never
// below 0.
long double MaxTransferAmount(long double Balance, const std::string& Symbol,
                              const std::string& FeeSymbol, long double Fee);

// The outside coins held with the cloud exchange.
enum class TCoinHistory { None, Tron, Explorer };
// The token the coin's withdrawal fee is paid in; empty: no fee row.
std::string CoinFeeSymbol(const std::string& Coin);
TCoinHistory CoinHistorySource(const std::string& Coin);
// The fee of the dynamic commission that applies to the coin (0 without a fee row).
long double CoinCommission(const std::string& Coin, long double CommissionBTC,
                           long double CommissionLTC, long double CommissionETH);

// The explorers of the outside chains (settings; the path follows the host).
struct TExplorerHosts {
  std::string BTC = "https://www.blockchain.com/explorer";
  std::string LTC = "https://litecoinspace.org";
  std::string Ethereum = "https://etherscan.io";
  std::string Tron = "https://tronscan.org";
};
void SetExplorerHosts(const TExplorerHosts& Hosts);
const TExplorerHosts& ExplorerHosts();

// Hex digits with an optional "0x": the only hashes an address is built from.
bool IsTransactionHash(const std::string& Hash);
// http or https with a host.
bool IsWebAddress(const std::string& Address);
// The explorer page of a transaction; empty when the hash or the resulting address is not
// sound. Network tokens ask the core for the current network's explorer.
std::string ExplorerAddress(const std::string& Token, const std::string& Hash);
// The shared form: the network explorer's page of the hash, for every token.
std::string NetworkExplorerAddress(const std::string& Hash);

// The newest Count transactions, newest first (stable for equal times).
TTransactions NewestTransactions(TTransactions Transactions, std::size_t Count);

// Strips the blanks and line breaks a paste brings along.
std::string Trimmed(const std::string& Text);

// The parts of a comma-separated list as stored (the hidden wallets), empty ones kept.
std::vector<std::string> SplitComma(const std::string& Text);

}  // namespace norvex::ui
