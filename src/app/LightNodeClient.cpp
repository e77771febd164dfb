#include "app/LightNodeClient.h"

#include <nlohmann/json.hpp>

#include "app/IAppCore.h"
#include "lib/JsonText.h"
#include "lib/Log.h"
#include "lib/Types.h"
#include "lib/UnixTime.h"
#include "net/HostResolve.h"
#include "net/MainThread.h"
#include "net/Timer.h"
#include "net/WorkerThread.h"
#include "queries/ChainReads.h"

namespace norvex {

namespace {

using nlohmann::json;

// Parameter values go into the path as URL components.
std::string PercentEncode(const std::string& Text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : Text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

const json& Key(const json& Object, const char* Name) {
  Require(Object.is_object(), std::string("wrong ") + Name);
  const auto found = Object.find(Name);
  Require(found != Object.end(), std::string("missing ") + Name);
  return *found;
}

int64_t Int(const json& Object, const char* Name) {
  const json& value = Key(Object, Name);
  Require(value.is_number_integer(), std::string("wrong ") + Name);
  return value.get<int64_t>();
}

long double Number(const json& Object, const char* Name) {
  const json& value = Key(Object, Name);
  Require(value.is_number(), std::string("wrong ") + Name);
  return static_cast<long double>(value.get<double>());
}

std::string Str(const json& Object, const char* Name) {
  const json& value = Key(Object, Name);
  Require(value.is_string(), std::string("wrong ") + Name);
  return value.get<std::string>();
}

bool Bool(const json& Object, const char* Name) {
  const json& value = Key(Object, Name);
  Require(value.is_boolean(), std::string("wrong ") + Name);
  return value.get<bool>();
}

const json& Array(const json& Object, const char* Name) {
  const json& value = Key(Object, Name);
  Require(value.is_array(), std::string("wrong ") + Name);
  return value;
}

}  // namespace

void LightNodeLog(const std::string& Text) {
  Log("lightnode", Text);
}

TLightNodeClient::TLightNodeClient(IAppCore& ACore, TLightNodeSettings Settings)
    : Core(ACore), FSettings(std::move(Settings)), FRandom(std::random_device{}()) {
  FSettings.Http.AllowHttp = true;
  FPort = FSettings.Port;
  FProbeWait = std::make_unique<TTimer>(static_cast<int>(FSettings.ProbeWait.count()), true);
  FProbeWait->SetOnTimer([this] { RunAfterProbe(); });
}

TLightNodeClient::~TLightNodeClient() {
  FAlive.reset();
  FProbeWait.reset();
  LightNodeLog("Client destroyed");
}

std::vector<std::string> TLightNodeClient::Servers() const {
  std::lock_guard guard(FServers->Lock);
  return FServers->Items;
}

// ---- Parsing ----

void TLightNodeClient::ParseAccountData(const std::string& Body, bool WithReferrer,
                                        TAccountData& Into) {
  const json root = ParsePlainJsonText(Body);
  Into.Account = Int(root, "account");
  Into.Address = Str(root, "address");
  Into.PassHash = Str(root, "passhash");
  Into.PubKey = Str(root, "key");
  Into.Email = Str(root, "email");
  if (WithReferrer) Into.Referrer = Int(root, "referrerid");
}

void TLightNodeClient::ParseTokenData(const std::string& Body, TTokenData& Into) {
  const json root = ParsePlainJsonText(Body);
  Into.TokenID = Int(root, "tokenid");
  Into.AccountID = Int(root, "accountid");
}

void TLightNodeClient::ParseCoinGameData(const std::string& Body, TLightCoinData& Into) {
  const json root = ParsePlainJsonText(Body);
  Into.MaxBet = Int(root, "coingamemaxbet");
  Into.ContractID = Int(root, "coingamecontractid");
}

TTransactions TLightNodeClient::ParseTransactions(const std::string& Body) {
  const json root = ParsePlainJsonText(Body);
  TTransactions rows;
  for (const json& token : Array(root, "data")) {
    const std::string symbol = Str(token, "token");
    for (const json& row : Array(token, "transactions")) {
      TTransaction item;
      item.Amount = Number(row, "amount");
      item.Token = symbol;
      item.Date = queries::UnixToLocalDateTime(TUnixTime::FromIso8601(Str(row, "time")));
      item.Address = Str(row, "address");
      item.Hash = Str(row, "hash");
      rows.push_back(std::move(item));
    }
  }
  return rows;
}

TBalances TLightNodeClient::ParseBalances(const std::string& Body) {
  const json root = ParsePlainJsonText(Body);
  TBalances balances;
  for (const json& row : Array(root, "balances")) {
    TBalance item;
    item.Name = Str(row, "name");
    item.ShortName = Str(row, "shortname");
    item.Symbol = Str(row, "token");
    item.Amount = Number(row, "amount");
    item.AvailableAmount = Number(row, "availableamount");
    item.Address = Str(row, "address");
    item.TokenID = Int(row, "tokenid");
    balances.push_back(std::move(item));
  }
  return balances;
}

std::pair<TPayments, int64_t> TLightNodeClient::ParsePayments(const std::string& Body) {
  const json root = ParsePlainJsonText(Body);
  TPayments payments;
  for (const json& row : Array(root, "payments")) {
    TPayment item;
    item.ID = Int(row, "id");
    item.PaymentIdentity = Str(row, "paymentidentity");
    const int64_t status = Int(row, "status");
    Require(status >= 0 && status <= 3, "wrong status");
    item.Status = static_cast<TPaymentStatus>(status);
    item.StatusText = Str(row, "statustext");
    item.ContractID = Int(row, "contractid");
    item.Invoice = static_cast<int32_t>(Int(row, "invoice"));
    item.Detail = Str(row, "detail");
    item.SellerID = Int(row, "sellerid");
    item.Amount = Number(row, "amount");
    item.CurrencySymbol = Str(row, "currencysymbol");
    item.PaymentDate = static_cast<TDateTime>(Number(row, "paymentdate"));
    item.ChangeDate = static_cast<TDateTime>(Number(row, "changedate"));
    item.PaymentContractID = Int(row, "paymentcontractid");
    item.PaymentContractName = Str(row, "paymentcontractName");
    item.Waiting = Bool(row, "waiting");
    item.CanPay = Bool(row, "canpay");
    payments.push_back(std::move(item));
  }
  return {std::move(payments), Int(root, "contractpaymentsuriid")};
}

std::pair<TStakings, TStakingInfo> TLightNodeClient::ParseStakings(const std::string& Body) {
  const json root = ParsePlainJsonText(Body);
  TStakingInfo info;
  info.Amount = Number(root, "Amount");
  info.DailyProfit = Number(root, "DailyProfit");
  info.TotalProfit = Number(root, "TotalProfit");
  info.APY = Number(root, "APY");
  info.ProfitLeftDays = static_cast<int32_t>(Int(root, "ProfitLeftDays"));
  TStakings stakings;
  for (const json& row : Array(root, "items")) {
    TStaking item;
    item.ID = static_cast<int32_t>(Int(row, "id"));
    item.Num = static_cast<int32_t>(Int(row, "num"));
    item.StakeDays = static_cast<int32_t>(Int(row, "StakeDays"));
    item.DelegateAccountID = Int(row, "DelegateAccountID");
    item.Amount = Number(row, "Amount");
    item.Symbol = Str(row, "Symbol");
    item.StakeDate = static_cast<TDateTime>(Number(row, "StakeDate"));
    item.UnstakeDate = static_cast<TDateTime>(Number(row, "UnstakeDate"));
    item.Unstaked = Bool(row, "Unstaked");
    item.Waiting = Bool(row, "Waiting");
    item.Profit = Number(row, "Profit");
    item.DailyProfit = Number(row, "DailyProfit");
    item.APY = Number(row, "APY");
    stakings.push_back(std::move(item));
  }
  return {std::move(stakings), info};
}

// ---- Network switch and probe ----

void TLightNodeClient::SetConfiguredHosts(std::optional<std::vector<std::string>> Hosts,
                                          std::optional<uint16_t> Port) {
  FConfiguredHosts = std::move(Hosts);
  FPort = Port.value_or(FSettings.Port);
}

void TLightNodeClient::DoSwitchNetwork(const std::string& NetworkName) {
  if (FThreadStarted) return;
  FTransactions.clear();
  FBalances.clear();
  FPayments.clear();
  FNetworkName.clear();
  FAddress.clear();
  {
    std::lock_guard guard(FServers->Lock);
    FServers->Items.clear();
  }
  FNetworkName = NetworkName;
  const auto hosts = FSettings.Hosts.find(NetworkName);
  URL_API_NET = FConfiguredHosts                 ? *FConfiguredHosts
                : hosts != FSettings.Hosts.end() ? hosts->second
                                                 : FSettings.OtherHosts;
  if (URL_API_NET.empty()) {
    LightNodeLog("Error of switching Network to " + NetworkName);
    return;
  }
  LightNodeLog("Success switch Network to " + NetworkName);
  FThreadStarted = true;
  const std::vector<std::string> hostList = URL_API_NET;
  const bool devnet = IsDevnet();
  const std::string port = std::to_string(FPort);
  const THttpOptions options = FSettings.Http;
  // The worker holds the server list, not the client, so a freed client leaves it harmless.
  std::shared_ptr<TServerList> servers = FServers;
  std::weak_ptr<bool> alive = FAlive;
  TWorkerThread::Start(
      [servers, hostList, devnet, port, options] {
        std::size_t answered = 0;
        for (const std::string& host : hostList) {
          const std::string address = IPv4ToText(ResolveHostIPv4(host));
          const std::string url = "http://" + address + ":" + port + "/api/v";
          try {
            if (devnet) LightNodeLog("GET: " + url);
            THttpClient client(options);
            if (client.Get(url).Status != 200) continue;
            ++answered;
            // Early account checks may already pick it.
            std::lock_guard guard(servers->Lock);
            servers->Items.push_back(address);
          } catch (const std::exception& e) {
            LightNodeLog(host + " server (IP: " + address +
                         ") is not working. Exception: " + e.what());
          }
        }
        if (answered > 0)
          LightNodeLog(std::to_string(answered) + " service nodes are vailable");
        else
          LightNodeLog("All service nodes are unavailable");
      },
      [this, alive](std::exception_ptr Error) {
        if (alive.expired()) return;
        ProbeEnded(Error);
      });
}

void TLightNodeClient::ProbeEnded(std::exception_ptr Error) {
  FThreadStarted = false;
  if (Error) LightNodeLog("Exception of SwitchNetwork: " + ExceptionMessage(Error));
  if (IsDevnet()) LightNodeLog("SwitchNetwork thread terminate");
  RunAfterProbe();
}

void TLightNodeClient::AfterProbe(std::function<void()> Request) {
  if (!FThreadStarted) {
    Request();
    return;
  }
  FAfterProbe.push_back(std::move(Request));
  FProbeWait->SetEnabled(true);
}

void TLightNodeClient::RunAfterProbe() {
  FProbeWait->SetEnabled(false);
  auto waiting = std::move(FAfterProbe);
  FAfterProbe.clear();
  for (auto& request : waiting) request();
}

// ---- Requests ----

std::string TLightNodeClient::PickServer() {
  std::lock_guard guard(FServers->Lock);
  if (FServers->Items.empty()) return {};
  std::uniform_int_distribution<std::size_t> pick(0, FServers->Items.size() - 1);
  return FServers->Items[pick(FRandom)];
}

void TLightNodeClient::Start(const std::string& Name, const std::string& Path, TParse Parse,
                             TEnd End) {
  const std::string url = "http://" + PickServer() + ":" + std::to_string(FPort) + Path;
  if (IsDevnet()) LightNodeLog("GET: " + url);
  const THttpOptions options = FSettings.Http;
  std::weak_ptr<bool> alive = FAlive;
  TWorkerThread::Start(
      [url, options, Parse = std::move(Parse)] {
        THttpClient client(options);
        const THttpResponse response = client.Get(url, {{"Content-Type", "application/json"}});
        Require(response.Status == 200,
                std::to_string(response.Status) + " " + response.StatusText);
        Parse(response.Body);
      },
      [this, alive, Name, End = std::move(End)](std::exception_ptr Error) {
        if (alive.expired()) return;
        if (Error) LightNodeLog("Exception of " + Name + ": " + ExceptionMessage(Error));
        End(Error != nullptr);
      });
}

namespace {

// The five record answers: on success the worker's copy replaces the field; on failure the
// field keeps what the request set, marked with Error.
template <class TRecord>
void ApplyRecord(TRecord& Field, const TRecord& Answer, bool Failed) {
  if (Failed) {
    Field.Error = true;
  } else {
    Field = Answer;
    Field.Error = false;
  }
}

}  // namespace

void TLightNodeClient::CheckAccountData(const std::string& Email, const std::string& Password,
                                        const std::string& PassPhrase,
                                        const std::string& Referrer) {
  AfterProbe([this, Email, Password, PassPhrase, Referrer] {
    FAccountData.Email = Email;
    FAccountData.Password = Password;
    FAccountData.PassPhrase = PassPhrase;
    FReferrer = Referrer.empty() ? "0" : Referrer;
    if (Servers().empty()) {
      FAccountData.Account = 0;
      FAccountData.Address.clear();
      FAccountData.PassHash.clear();
      FAccountData.PubKey.clear();
      Core.DoLightAccountData(FAccountData);
      return;
    }
    auto answer = std::make_shared<TAccountData>(FAccountData);
    Start(
        "CheckAccountData",
        "/api/lightnode/accountdata?email=" + PercentEncode(Email) +
            "&referrer=" + PercentEncode(FReferrer),
        [answer](const std::string& Body) { ParseAccountData(Body, true, *answer); },
        [this, answer](bool Failed) {
          ApplyRecord(FAccountData, *answer, Failed);
          if (IsDevnet()) LightNodeLog("CheckAccountData thread terminate");
          Core.DoLightAccountData(FAccountData);
        });
  });
}

void TLightNodeClient::CheckAccountRegistration(const std::string& Email) {
  AfterProbe([this, Email] {
    FAccountData.Email = Email;
    FAccountData.Password.clear();
    FAccountData.PassPhrase.clear();
    FAccountData.Referrer = 1;
    if (Servers().empty()) {
      FAccountData.Account = 0;
      FAccountData.Address.clear();
      FAccountData.PassHash.clear();
      FAccountData.PubKey.clear();
      Core.DoLightAccountRegistration(FAccountData);
      return;
    }
    auto answer = std::make_shared<TAccountData>(FAccountData);
    Start(
        "CheckAccountRegistration",
        "/api/lightnode/accountdata?email=" + PercentEncode(Email) + "&referrer=0",
        [answer](const std::string& Body) { ParseAccountData(Body, false, *answer); },
        [this, answer](bool Failed) {
          ApplyRecord(FAccountData, *answer, Failed);
          if (IsDevnet()) LightNodeLog("CheckAccountRegistration thread terminate");
          Core.DoLightAccountRegistration(FAccountData);
        });
  });
}

void TLightNodeClient::CheckPubKeyData(const std::string& PubKey) {
  FAccountData.PubKey = PubKey;
  FAccountData.Email.clear();
  FAccountData.Password.clear();
  FAccountData.PassPhrase.clear();
  FAccountData.Referrer = 1;
  if (Servers().empty()) {
    FAccountData.Account = 0;
    FAccountData.Address.clear();
    FAccountData.PassHash.clear();
    FAccountData.PubKey.clear();
    Core.DoLightPubKeyData(FAccountData);
    return;
  }
  auto answer = std::make_shared<TAccountData>(FAccountData);
  Start(
      "GetPubKeyData", "/api/lightnode/pubkeydata?pubkey=" + PercentEncode(PubKey),
      [answer](const std::string& Body) { ParseAccountData(Body, false, *answer); },
      [this, answer](bool Failed) {
        ApplyRecord(FAccountData, *answer, Failed);
        if (IsDevnet()) LightNodeLog("GetPubKeyData thread terminate");
        Core.DoLightPubKeyData(FAccountData);
      });
}

void TLightNodeClient::GetTokenID(const std::string& Symbol, const std::string& Address,
                                  long double Amount) {
  FTokenData.Symbol = Symbol;
  FTokenData.Address = Address;
  FTokenData.Amount = Amount;
  if (Servers().empty()) {
    FTokenData.TokenID = 0;
    FTokenData.AccountID = 0;
    Core.DoLightTokenData(FTokenData);
    return;
  }
  auto answer = std::make_shared<TTokenData>(FTokenData);
  Start(
      "GetTokenID",
      "/api/lightnode/tokendata?symbol=" + PercentEncode(Symbol) +
          "&address=" + PercentEncode(Address),
      [answer](const std::string& Body) { ParseTokenData(Body, *answer); },
      [this, answer](bool Failed) {
        ApplyRecord(FTokenData, *answer, Failed);
        if (IsDevnet()) LightNodeLog("GetTokenID thread terminate");
        Core.DoLightTokenData(FTokenData);
      });
}

void TLightNodeClient::GetLightCoinGameData(const TLightCoinData& LightCoinData) {
  FLightCoinData = LightCoinData;
  if (Servers().empty()) {
    FLightCoinData.MaxBet = 0;
    Core.DoLightCoinData(FLightCoinData);
    return;
  }
  auto answer = std::make_shared<TLightCoinData>(FLightCoinData);
  Start(
      "GetCoinGameData",
      "/api/lightnode/coingamedata?symbol=" + PercentEncode(LightCoinData.Currency),
      [answer](const std::string& Body) { ParseCoinGameData(Body, *answer); },
      [this, answer](bool Failed) {
        ApplyRecord(FLightCoinData, *answer, Failed);
        if (IsDevnet()) LightNodeLog("GetCoinGameData thread terminate");
        Core.DoLightCoinData(FLightCoinData);
      });
}

void TLightNodeClient::GetTokenTransactions(const std::string& AAddress) {
  FAddress = AAddress;
  if (Servers().empty() || AAddress.empty() || AAddress == "0") return;
  auto answer = std::make_shared<TTransactions>();
  Start(
      "GetTokenTransactions", "/api/account/" + PercentEncode(AAddress) + "?type=transactions",
      [answer](const std::string& Body) { *answer = ParseTransactions(Body); },
      [this, answer](bool Failed) {
        if (Failed) return;
        FTransactions = std::move(*answer);
        if (IsDevnet()) LightNodeLog("GetTokenTransactions thread terminate");
        Core.DoLightTransactionsData(FTransactions);
      });
}

void TLightNodeClient::GetBalances(const std::string& AAddress) {
  FAddress = AAddress;
  if (Servers().empty()) return;
  auto answer = std::make_shared<TBalances>();
  Start(
      "GetBalances", "/api/account/" + PercentEncode(AAddress) + "?type=balance",
      [answer](const std::string& Body) { *answer = ParseBalances(Body); },
      [this, answer](bool Failed) {
        if (Failed) return;
        FBalances = std::move(*answer);
        if (IsDevnet()) LightNodeLog("GetBalances thread terminate");
        Core.DoLightBalancesData(FBalances);
      });
}

void TLightNodeClient::GetPayments(int64_t Account) {
  FAccount = Account;
  if (Servers().empty()) return;
  auto answer = std::make_shared<std::pair<TPayments, int64_t>>();
  Start(
      "GetPayments", "/api/lightnode/paymentsdata?account=" + std::to_string(Account),
      [answer](const std::string& Body) { *answer = ParsePayments(Body); },
      [this, answer](bool Failed) {
        if (Failed) return;
        FPayments = std::move(answer->first);
        FContractID = answer->second;
        if (IsDevnet()) LightNodeLog("GetPayments thread terminate");
        Core.DoLightPaymentsData(FPayments, FContractID);
      });
}

void TLightNodeClient::GetStakings(int64_t Account) {
  FAccount = Account;
  if (Servers().empty()) return;
  auto answer = std::make_shared<std::pair<TStakings, TStakingInfo>>();
  Start(
      "GetStakings", "/api/lightnode/stakingsdata?account=" + std::to_string(Account),
      [answer](const std::string& Body) { *answer = ParseStakings(Body); },
      [this, answer](bool Failed) {
        if (Failed) return;
        FStakings = std::move(answer->first);
        FStakingInfo = answer->second;
        if (IsDevnet()) LightNodeLog("GetStakings thread terminate");
        Core.DoLightStakingsData(FStakings, FStakingInfo);
      });
}

}  // namespace norvex
