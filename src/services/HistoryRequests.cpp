/*
 * Builds the request for each outside coin and performs it. HistoryRequestFor maps a symbol to
 * address and headers without any network use; FetchHistory then sends the result through the
 * caller's client, checks the status and passes the parsed answer to ReadHistory. The same symbol
 * and address must go into both calls, because the answer alone does not tell which reader fits it
 * or which party is the wallet.
 */
#include "services/HistoryRequests.h"

#include <nlohmann/json.hpp>

#include "lib/JsonText.h"

namespace norvex {

namespace {

// Percent-encodes all but the unreserved URL characters, byte by byte, so a multi-byte character
// becomes several escapes. For example '/' (hex 2F) becomes "%2F" and '&' becomes "%26".
std::string Escaped(const std::string& text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    // A plain char may be signed; a byte above 127 would then give a negative index into kDigits.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~') {
      out += c;
    } else {
      out += '%';
      out += kDigits[byte >> 4];
      out += kDigits[byte & 15];
    }
  }
  return out;
}

// Strips trailing slashes because the paths appended below begin with one.
std::string Base(const std::string& host) {
  std::string base = host;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

}  // namespace

std::optional<THistoryRequest> HistoryRequestFor(const THistorySettings& settings,
                                                 const std::string& symbol,
                                                 const std::string& address) {
  const std::string who = Escaped(address);
  const THttpHeaders json = {{"Content-Type", "application/json"}};
  const THttpHeaders form = {{"Content-Type", "application/x-www-form-urlencoded"}};
  if (symbol == "TRX")
    return THistoryRequest{Base(settings.TronGridHost) + "/v1/accounts/" + who + "/transactions",
                           form};
  if (symbol == "TRON_USDT")
    return THistoryRequest{Base(settings.TronGridHost) + "/v1/accounts/" + who +
                               "/transactions/trc20/?contract_address=" + kTronUsdtContract,
                           form};
  if (symbol == "BTC") return THistoryRequest{Base(settings.BitcoinHost) + "/rawaddr/" + who, json};
  if (symbol == "LTC")
    return THistoryRequest{
        // The key travels in a header here, while Etherscan takes its key in the query; both set
        // CarriesKey.
        Base(settings.OKLinkHost) +
            "/api/v5/explorer/address/transaction-list?chainShortName=ltc&address=" + who +
            "&page=1&limit=100",
        {{"Content-Type", "application/json"}, {"Ok-Access-Key", settings.OKLinkAccessKey}},
        true};
  // Asks for one page of at most 100 transactions, newest first, so older ones never reach the
  // rows.
  if (symbol == "ETH")
    return THistoryRequest{Base(settings.EtherscanHost) +
                               "/api?module=account&action=txlist&address=" + who +
                               "&startblock=0&endblock=99999999&page=1&offset=100&sort=desc"
                               "&apikey=" +
                               Escaped(settings.EtherscanApiKey),
                           json, true};
  if (symbol == "USDT" || symbol == "wKOB") {
    const std::string contract = symbol == "USDT" ? kErc20UsdtContract : settings.WKobContract;
    return THistoryRequest{Base(settings.EtherscanHost) +
                               "/api?module=account&action=tokentx&contractaddress=" +
                               Escaped(contract) + "&address=" + who +
                               "&page=1&offset=100&startblock=0&endblock=99999999&sort=desc"
                               "&apikey=" +
                               Escaped(settings.EtherscanApiKey),
                           json, true};
  }
  return std::nullopt;
}

TTransactions FetchHistory(THttpClient& client, const THistoryRequest& request,
                           const std::string& symbol, const std::string& address,
                           const THistoryTexts& texts) {
  // The escaping keeps dots, and the transport would resolve such a segment away, reading
  // another endpoint as if it were the wallet's.
  Require(address != "." && address != "..", "invalid address: " + address);
  const THttpResponse response = client.Get(request.Url, request.Headers);
  // A 401 carries an answer of its own; a reader that finds none of its members fails.
  Require(response.Status == 200 || response.Status == 401,
          std::to_string(response.Status) + " " + response.StatusText);
  // The readers get the address as given, not escaped, since they compare it with the parties in
  // the answer.
  return ReadHistory(symbol, ParseJsonText(response.Body), address, texts);
}

}  // namespace norvex
