/*
 * Answers the light node's HTTP requests with JSON built from the query layer. LightNodeAnswer
 * picks a builder by path; the builders read their parameters through shared helpers, resolve the
 * account and shape the rows they find. Bad parameters leave by an exception that becomes a 400
 * answer, whereas an unknown account is a normal 200 answer with zeros or empty fields. Payments
 * and stakes come from service objects created for the single request.
 */
#include "app/LightNodeApi.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/ContractsResultCore.h"
#include "app/HeadlessUI.h"
#include "app/StakingCore.h"
#include "lib/Encodings.h"
#include "queries/QueriesAccount.h"
#include "queries/QueriesContracts.h"
#include "queries/QueriesCore.h"
#include "queries/QueriesTokens.h"
#include "queries/QueriesTransactions.h"

namespace norvex {

namespace {

using nlohmann::json;

// As many rows per holding as the full node's own history shows.
constexpr std::size_t kRowsPerHolding = 20;

// Has no base class, so handlers for Exception or std::exception do not catch it on its way to
// LightNodeAnswer.
struct EBadRequest {
  std::string Text;
};

// The result refers into Params and lives only as long as the map. An empty value passes; only a
// missing or overlong one is refused.
const std::string& Param(const std::map<std::string, std::string>& Params, const char* Name) {
  const auto found = Params.find(Name);
  if (found == Params.end()) throw EBadRequest{std::string("missing ") + Name};
  if (found->second.size() > kMaxLightApiParam) throw EBadRequest{std::string("long ") + Name};
  return found->second;
}

// The whole text has to be a decimal number, with a minus sign allowed but no plus sign or leading
// space. "12a" fails because parsing stops at the letter, and a number beyond 64 bits fails too.
// Value may have been changed even when the result is false.
bool ParseNumber(const std::string& Text, int64_t& Value) {
  if (Text.empty()) return false;
  const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  return error == std::errc() && end == Text.data() + Text.size();
}

// Takes numbers only, not addresses, and does not check that the account exists; the builders do
// that.
int64_t AccountParam(const std::map<std::string, std::string>& Params) {
  int64_t account = 0;
  if (!ParseNumber(Param(Params, "account"), account)) throw EBadRequest{"wrong account"};
  return account;
}

// An account named by its number or its address; 0 for none.
int64_t ResolveAccount(TQueriesCore& Q, const std::string& Text) {
  // Text that parses as a number is never tried as an address. So "2147483648", one above
  // INT32_MAX, gives 0 without a query, and an unused number gives 0 as well.
  int64_t number = 0;
  if (ParseNumber(Text, number))
    return number <= INT32_MAX && Q.Account().Exists(number) ? number : 0;
  if (Text.empty()) return 0;
  return Q.Account().GetByAddress(Text);
}

json AccountJson(TQueriesCore& Q, const queries::TAccount& Account) {
  // The same keys are present for an unknown account, with 0 and empty strings, so a client can
  // read the answer without testing for missing fields.
  json answer = {{"account", Account.AccountID},
                 {"address", ""},
                 {"passhash", ""},
                 {"key", ""},
                 {"email", Account.Email}};
  if (Account.AccountID == 0) return answer;
  answer["address"] = Account.Address;
  answer["passhash"] = Q.Account().GetPasswordHash(Account.AccountID);
  answer["key"] = BytesToBase64(Q.Account().GetPublicKey(Account.AccountID), false);
  return answer;
}

json AccountData(TQueriesCore& Q, const std::map<std::string, std::string>& Params) {
  const std::string& email = Param(Params, "email");
  queries::TAccount account = Q.Account().GetByEmail(email);
  // An unknown email is echoed back, while the account number stays 0.
  if (account.AccountID == 0) account.Email = email;
  json answer = AccountJson(Q, account);
  // The referrer is optional: when it is missing or too long the id is 0, where the required
  // parameters would cause a 400 answer.
  const auto referrer = Params.find("referrer");
  answer["referrerid"] = referrer == Params.end() || referrer->second.size() > kMaxLightApiParam
                             ? 0
                             : ResolveAccount(Q, referrer->second);
  return answer;
}

json PubKeyData(TQueriesCore& Q, const std::map<std::string, std::string>& Params) {
  std::string text = Param(Params, "pubkey");
  // Turns the URL form of Base64 into the standard one before decoding: "a-b_" becomes "a+b/".
  // Text already in the standard form is unchanged.
  for (char& c : text) {
    if (c == '-') c = '+';
    if (c == '_') c = '/';
  }
  const std::vector<uint8_t> key = Base64ToBytes(text);
  queries::TAccount account;
  // An empty key is not looked up, so the answer is the one for an unknown account.
  if (!key.empty()) account = Q.Account().GetByPublicKey(key);
  return AccountJson(Q, account);
}

json TokenData(TQueriesCore& Q, const std::map<std::string, std::string>& Params) {
  const std::string& symbol = Param(Params, "symbol");
  const int64_t account = ResolveAccount(Q, Param(Params, "address"));
  // Without an account there is no token lookup. The account id is returned even when the token is
  // 0, so a client can tell an unknown address from a token that was not found.
  const int64_t token = account == 0 ? 0 : Q.Tokens().GetTokenBy(account, symbol);
  return {{"tokenid", token}, {"accountid", account}};
}

// The coin game's contract of the currency and its bank's limit, as a full node finds them.
json CoinGameData(TQueriesCore& Q, const std::map<std::string, std::string>& Params) {
  const std::string& symbol = Param(Params, "symbol");
  // "TEV" has a contract of its own; all other symbols share the second one.
  const queries::TContract contract = Q.Contracts().GetContract(
      symbol == "TEV" ? "system://coin.tev" : "system://coin.games", false);
  int64_t maxBet = 0;
  // The limit is a fortieth of what the contract's owner holds in this currency, cut to a whole
  // number: 1000 gives 25, and 999 gives 24 from 24.975. With no contract it stays 0.
  if (contract.ID != 0)
    maxBet =
        static_cast<int64_t>(std::trunc(Q.Tokens().GetToken(contract.OwnerID, symbol).Amount / 40));
  return {{"coingamemaxbet", maxBet}, {"coingamecontractid", contract.ID}};
}

// Gives one entry per token of the account, each with its own list of at most kRowsPerHolding
// transfers. A token without transfers still appears with an empty list, and account 0 gives empty
// data.
json History(TQueriesCore& Q, int64_t Account) {
  json data = json::array();
  if (Account != 0)
    for (const queries::TToken& token : Q.Tokens().GetTokensBy(static_cast<int32_t>(Account))) {
      json rows = json::array();
      for (const auto& row : Q.Transactions().GetHoldingTransfers(token.TokenID, kRowsPerHolding))
        rows.push_back({{"amount", static_cast<double>(row.Amount)},
                        {"address", row.Address},
                        {"time", row.Time.ToString()},
                        {"hash", row.Hash}});
      data.push_back({{"token", token.Symbol}, {"transactions", std::move(rows)}});
    }
  return {{"data", std::move(data)}};
}

json Balances(TQueriesCore& Q, int64_t Account) {
  json balances = json::array();
  if (Account != 0) {
    // The address is the same for all of the account's tokens, so it is read once before the loop.
    const std::string address = Q.Account().Get(Account).Address;
    for (const queries::TToken& token : Q.Tokens().GetTokensBy(static_cast<int32_t>(Account))) {
      const queries::TIco ico = Q.Tokens().GetIco(static_cast<int32_t>(token.IcoID));
      // Staked coins count in "amount" but not here: 100 with 30 staked leaves 70 available. The
      // subtraction is done in long double, and only the result is narrowed to double for JSON.
      const long double available = token.Amount - Q.Tokens().GetStaked(token.TokenID);
      balances.push_back({{"name", ico.Name},
                          {"shortname", ico.ShortName},
                          {"token", token.Symbol},
                          {"amount", static_cast<double>(token.Amount)},
                          {"availableamount", static_cast<double>(available)},
                          {"address", address},
                          {"tokenid", token.TokenID}});
    }
  }
  return {{"balances", std::move(balances)}};
}

// The account's payments as a full node shows them to the account itself: the contract results
// service run for it, with screens that hear nothing; and the payment contract the light node
// addresses its answers to.
json PaymentsData(TQueriesCore& Q, IAppCore& Core, int64_t Account) {
  // Declared before the service that gets a reference to it, so it is destroyed after that
  // service.
  THeadlessUI silent;
  silent.KeepCalls = false;
  TContractsResultCore results(Q.Blockchain(), Q, Core, silent);
  // The number comes straight from the request, so the range and existence checks of
  // ResolveAccount are repeated here. For an unknown account the service simply keeps its initial
  // state.
  if (Account <= INT32_MAX && Q.Account().Exists(Account)) results.SetAccount(Account);
  // The update has to follow SetAccount and come before Payments() is read, so that it works for
  // the right account.
  results.DoUpdatePayments();
  json payments = json::array();
  for (const TPayment& p : results.Payments())
    payments.push_back({{"id", p.ID},
                        {"paymentidentity", p.PaymentIdentity},
                        {"status", static_cast<int>(p.Status)},
                        {"statustext", p.StatusText},
                        {"contractid", p.ContractID},
                        {"invoice", p.Invoice},
                        {"detail", p.Detail},
                        {"sellerid", p.SellerID},
                        {"amount", static_cast<double>(p.Amount)},
                        {"currencysymbol", p.CurrencySymbol},
                        {"paymentdate", p.PaymentDate},
                        {"changedate", p.ChangeDate},
                        {"paymentcontractid", p.PaymentContractID},
                        {"paymentcontractName", p.PaymentContractName},
                        {"waiting", p.Waiting},
                        {"canpay", p.CanPay}});
  return {{"payments", std::move(payments)},
          {"contractpaymentsuriid", Q.Contracts().GetContract("system://payments", false).ID}};
}

// The stakes and figures a full node shows the account itself: the staking service run for it,
// with screens that hear nothing.
json StakingsData(TQueriesCore& Q, int64_t Account) {
  THeadlessUI silent;
  silent.KeepCalls = false;
  TStakingCore staking(Q.Blockchain(), Q, silent);
  // Same guard as for payments. No update call follows here: the stakes and totals are read
  // directly after the account is set.
  if (Account <= INT32_MAX && Q.Account().Exists(Account)) staking.SetAccount(Account);
  json items = json::array();
  // JSON keys are case-sensitive, and these mix "id" and "num" with capitalised names, so a client
  // has to use them exactly as written.
  for (const TStaking& s : staking.Stakings())
    items.push_back({{"id", s.ID},
                     {"num", s.Num},
                     {"StakeDays", s.StakeDays},
                     {"DelegateAccountID", s.DelegateAccountID},
                     {"Amount", static_cast<double>(s.Amount)},
                     {"Symbol", s.Symbol},
                     {"StakeDate", s.StakeDate},
                     {"UnstakeDate", s.UnstakeDate},
                     {"Unstaked", s.Unstaked},
                     {"Waiting", s.Waiting},
                     {"Profit", static_cast<double>(s.Profit)},
                     {"DailyProfit", static_cast<double>(s.DailyProfit)},
                     {"APY", static_cast<double>(s.APY)}});
  return {{"Amount", static_cast<double>(staking.StakingAmount())},
          {"DailyProfit", static_cast<double>(staking.DailyProfit())},
          {"TotalProfit", static_cast<double>(staking.TotalProfit())},
          {"APY", static_cast<double>(staking.APY())},
          {"ProfitLeftDays", staking.ProfitLeftDays()},
          {"items", std::move(items)}};
}

json AccountAnswer(TQueriesCore& Q, const std::string& Who,
                   const std::map<std::string, std::string>& Params) {
  // Who comes from the path and not from Params, so the length limit that Param applies has to be
  // repeated for it.
  if (Who.size() > kMaxLightApiParam) throw EBadRequest{"long account"};
  const std::string& type = Param(Params, "type");
  // An account that is not found gives 0 and thereby an empty list; only a wrong type is an error.
  const int64_t account = ResolveAccount(Q, Who);
  if (type == "transactions") return History(Q, account);
  if (type == "balance") return Balances(Q, account);
  throw EBadRequest{"wrong type"};
}

}  // namespace

// Only EBadRequest is turned into an answer here; other exceptions from the queries or services go
// on to the caller.
TLightApiAnswer LightNodeAnswer(TQueriesCore& Queries, IAppCore& Core, const std::string& Path,
                                const std::map<std::string, std::string>& Params) {
  static const std::string kAccount = "/api/account/";
  try {
    json answer;
    // Fixed paths must match exactly. The account path needs a name that is not empty and has no
    // further slash: "/api/account/7" asks for "7", while "/api/account/" and "/api/account/7/x"
    // end in the 404 answer.
    if (Path == "/api/v")
      answer = {{"api", "lightnode"}};
    else if (Path == "/api/lightnode/accountdata")
      answer = AccountData(Queries, Params);
    else if (Path == "/api/lightnode/pubkeydata")
      answer = PubKeyData(Queries, Params);
    else if (Path == "/api/lightnode/tokendata")
      answer = TokenData(Queries, Params);
    else if (Path == "/api/lightnode/coingamedata")
      answer = CoinGameData(Queries, Params);
    else if (Path == "/api/lightnode/paymentsdata")
      answer = PaymentsData(Queries, Core, AccountParam(Params));
    else if (Path == "/api/lightnode/stakingsdata")
      answer = StakingsData(Queries, AccountParam(Params));
    else if (Path.starts_with(kAccount) && Path.size() > kAccount.size() &&
             Path.find('/', kAccount.size()) == std::string::npos)
      answer = AccountAnswer(Queries, Path.substr(kAccount.size()), Params);
    else
      return {404, R"({"error":"not found"})"};
    return {200, answer.dump()};
  } catch (const EBadRequest& e) {
    return {400, json{{"error", e.Text}}.dump()};
  }
}

}  // namespace norvex
