/*
 * Maps coin symbols to fee tokens, history sources and explorer pages, and holds small helpers for
 * amounts, sorting and text. An explorer address is checked twice, the hash before building and
 * the whole address after, and a failure at either point gives an empty string. The hosts are one
 * shared set that SetExplorerHosts replaces as a whole, so addresses built later use the new ones.
 */
#include "ui/wallet/WalletLogic.h"

#include <QByteArray>
#include <QUrl>
#include <algorithm>
#include <cctype>

#include "app/AppRefs.h"
#include "ui/shell/CoreGuard.h"

namespace norvex::ui {
namespace {

TExplorerHosts& Hosts() {
  // Created with the header's defaults on first use. A reference obtained from ExplorerHosts also
  // shows later changes.
  static TExplorerHosts hosts;
  return hosts;
}

std::string Encoded(const std::string& Hash) {
  return QUrl::toPercentEncoding(QByteArray::fromStdString(Hash)).toStdString();
}

std::string Join(const std::string& Host, const char* Path, const std::string& Hash) {
  if (!IsWebAddress(Host)) return {};
  // Trailing slashes are dropped because each path begins with its own, so a host ending in "//"
  // still gives a single slash before "tx".
  std::string host = Host;
  while (!host.empty() && host.back() == '/') host.pop_back();
  const std::string address = host + Path + Encoded(Hash);
  return IsWebAddress(address) ? address : std::string();
}

}  // namespace

long double MaxTransferAmount(long double Balance, const std::string& Symbol,
                              const std::string& FeeSymbol, long double Fee) {
  const long double fee = (!FeeSymbol.empty() && FeeSymbol == Symbol) ? Fee : 0;
  // A balance of 0.5 with a fee of 1 in the same token would give -0.5 and returns 0; if another
  // token pays the fee, the full 0.5 is returned.
  return std::max<long double>(0, Balance - fee);
}

std::string CoinFeeSymbol(const std::string& Coin) {
  if (Coin == "BTC" || Coin == "LTC" || Coin == "ETH") return Coin;
  if (Coin == "USDT" || Coin == "wKOB") return "ETH";
  // TRX and TRON_USDT end here, so CoinCommission returns 0 for them.
  return {};
}

TCoinHistory CoinHistorySource(const std::string& Coin) {
  if (Coin == "TRX" || Coin == "TRON_USDT") return TCoinHistory::Tron;
  if (Coin == "BTC" || Coin == "LTC" || Coin == "ETH" || Coin == "USDT" || Coin == "wKOB")
    return TCoinHistory::Explorer;
  return TCoinHistory::None;
}

long double CoinCommission(const std::string& Coin, long double CommissionBTC,
                           long double CommissionLTC, long double CommissionETH) {
  const std::string fee = CoinFeeSymbol(Coin);
  if (fee == "BTC") return CommissionBTC;
  if (fee == "LTC") return CommissionLTC;
  if (fee == "ETH") return CommissionETH;
  return 0;
}

void SetExplorerHosts(const TExplorerHosts& Hosts_) {
  Hosts() = Hosts_;
}

const TExplorerHosts& ExplorerHosts() {
  return Hosts();
}

bool IsTransactionHash(const std::string& Hash) {
  std::string_view digits = Hash;
  // A bare "0x" is too short to lose its prefix and then fails on the "x"; "0xAb" is checked as
  // "Ab".
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
    digits.remove_prefix(2);
  return !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char C) {
    return std::isxdigit(static_cast<unsigned char>(C)) != 0;
  });
}

bool IsWebAddress(const std::string& Address) {
  // Strict mode makes QUrl reject a malformed address instead of repairing it.
  const QUrl url(QString::fromStdString(Address), QUrl::StrictMode);
  return url.isValid() && (url.scheme() == "http" || url.scheme() == "https") &&
         !url.host().isEmpty();
}

std::string NetworkExplorerAddress(const std::string& Hash) {
  if (!IsTransactionHash(Hash)) return {};
  const std::string address = CoreOr(std::string(), [&](IAppCore& core) {
    return core.GetExplorerURL("/transactions/" + Encoded(Hash));
  });
  // The core's answer, or the empty fallback, must pass the same check as a built address.
  return IsWebAddress(address) ? address : std::string();
}

std::string ExplorerAddress(const std::string& Token, const std::string& Hash) {
  if (!IsTransactionHash(Hash)) return {};
  const TExplorerHosts& hosts = Hosts();
  if (Token == "BTC") return Join(hosts.BTC, "/btc/transaction/", Hash);
  if (Token == "LTC") return Join(hosts.LTC, "/tx/", Hash);
  if (Token == "ETH" || Token == "USDT" || Token == "wKOB")
    return Join(hosts.Ethereum, "/tx/", Hash);
  if (Token == "TRON_USDT" || Token == "TRX") return Join(hosts.Tron, "/#/transaction/", Hash);
  // Any symbol not named above counts as a network token.
  return NetworkExplorerAddress(Hash);
}

// Takes the list by value, so sorting and cutting leave the caller's list as it was.
TTransactions NewestTransactions(TTransactions Transactions, std::size_t Count) {
  std::stable_sort(Transactions.begin(), Transactions.end(),
                   [](const TTransaction& A, const TTransaction& B) { return A.Date > B.Date; });
  if (Transactions.size() > Count) Transactions.resize(Count);
  return Transactions;
}

std::string Trimmed(const std::string& Text) {
  const auto blank = [](char C) { return std::isspace(static_cast<unsigned char>(C)) != 0; };
  auto begin = std::find_if_not(Text.begin(), Text.end(), blank);
  // The backward search stops at begin, so a text of blanks only gives an empty string.
  auto end = std::find_if_not(Text.rbegin(), std::string::const_reverse_iterator(begin), blank);
  return std::string(begin, end.base());
}

std::vector<std::string> SplitComma(const std::string& Text) {
  std::vector<std::string> parts;
  size_t at = 0;
  while (true) {
    const size_t comma = Text.find(',', at);
    // "a,,b" gives "a", "" and "b"; an empty text gives one empty part.
    parts.push_back(Text.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return parts;
}

}  // namespace norvex::ui
