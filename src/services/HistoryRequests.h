// The explorer requests of the outside-chain history clients: which address each symbol reads
// and one blocking GET that turns the answer into rows.
#pragma once

#include <optional>
#include <string>

#include "net/HttpClient.h"
#include "services/HistoryReaders.h"

namespace norvex {

struct THistorySettings {
  // Scheme and host of each explorer, without a trailing path.
  std::string TronGridHost = "https://api.trongrid.io";
  std::string BitcoinHost = "https://blockchain.info";
  std::string OKLinkHost = "https://www.oklink.com";
  std::string EtherscanHost = "https://api.etherscan.io";
  // A UUID-form key; OKLink refuses requests without one.
  std::string OKLinkAccessKey;
  // 34 upper-case letters and digits.
  std::string EtherscanApiKey;
  // The wrapped main token's ERC-20 contract.
  std::string WKobContract;
  THttpOptions Http;
};

inline constexpr const char* kTronUsdtContract = "TR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLj6t";
inline constexpr const char* kErc20UsdtContract = "0xdAC17F958D2ee523a2206206994597C13D831ec7";

struct THistoryRequest {
  std::string Url;
  THttpHeaders Headers;
  // The request carries an explorer key (a header or a query field): no redirect is followed,
  // so the key never reaches another host.
  bool CarriesKey = false;
};

// None for a symbol no explorer serves. The address and keys are escaped, so an address cannot
// change the path or add query fields.
std::optional<THistoryRequest> HistoryRequestFor(const THistorySettings& settings,
                                                 const std::string& symbol,
                                                 const std::string& address);

// GETs the request and reads the answer with the symbol's reader. Statuses other than 200 and
// 401 raise ERequireException with the code and the status text; transport failures raise
// EHttpError, answers that are no JSON or lack members raise too.
TTransactions FetchHistory(THttpClient& client, const THistoryRequest& request,
                           const std::string& symbol, const std::string& address,
                           const THistoryTexts& texts);

}  // namespace norvex
