// The application's one connection to the cloud exchange service: requests run one at a time
// from a queue of at most 11, each connecting and logging in first when needed; results go to
// the application through ICloudHost. Main thread only.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "storage/CloudClient.h"
#include "storage/CloudHost.h"
#include "storage/CloudProtocol.h"
#include "storage/CloudRecords.h"

namespace norvex {

// The service's host per network; settings, overridable in the network's "cloud" configuration.
struct TCloudEndpoints {
  std::string MainnetHost = kCloudDefaultHost;
  std::string OtherHost = kCloudDefaultHost;
};

inline constexpr std::size_t kCloudMaxQueue = 11;

class TCloudCore : public TCloudDelegate {
 public:
  using TProc = std::function<void()>;
  using TErrorProc = std::function<void(const TCloudResponseError&)>;
  using TInfoProc = std::function<void(const TCloudResponseInfo&)>;
  using TOfferAccountProc = std::function<void(const TCloudResponseOfferAccount&)>;
  using TActiveOffersProc = std::function<void(const TCloudResponseOffers&)>;

  TCloudCore(ICloudHost& host, ICloudLedger* ledger, TCloudEndpoints endpoints = {});
  ~TCloudCore() override;

  void SetNetwork(const std::string& NetworkName, const nlohmann::ordered_json* jsConfig);
  void SetAuth(const std::string& Email, const std::string& Password, int64_t AccountID);
  void SetKeepAlive(bool KeepAlive, uint32_t RecoveryInterval);
  void BlocksReceived();
  void SendNotifyTransactions();
  void Connect();
  void Disconnect();
  void Unauthorized();
  void Cancel();
  bool Ready() const { return FClient->Ready(); }
  bool Workloaded() const { return FClient->Workload(); }

  void SendRequestLogin();
  void SendRequestBalance(const std::string& Symbol);
  void SendRequestBalances();
  void SendRequestCommission();
  void SendRequestTransfer(const std::string& Symbol, const std::string& Address,
                           long double Amount, long double Commission, int32_t Confirms);
  void SendRequestRatio();
  void SendRequestExchange(const std::string& Symbol, long double Amount, long double Commission);
  void SendRequestExchangeBack(const std::string& Symbol, long double Amount,
                               long double Commission);
  void SendRequestForging(int64_t Owner, const std::string& TokenSymbol, const std::string& Symbol,
                          long double BuyAmount, long double PayAmount, long double Ratio,
                          long double Commission1, long double Commission2);
  void SendRequestRefund(int64_t Owner, const std::string& TokenSymbol, const std::string& Symbol,
                         long double BuyAmount, long double PayAmount, long double Ratio,
                         long double Commission1, long double Commission2);
  void SendRequestCreateOffer(int32_t Direction, const std::string& Symbol1,
                              const std::string& Symbol2, long double Amount, long double Ratio,
                              TDateTime EndDate);
  void SendRequestOffers(const std::string& Symbol1, const std::string& Symbol2);
  void SendRequestKillOffers(const std::vector<int64_t>& Offers);
  void SendRequestActiveOffer();
  void SendRequestClosedOffer(TDateTime BeginDate, TDateTime EndDate);
  void SendRequestHistoryOffer(TDateTime BeginDate, TDateTime EndDate);
  void SendRequestPairsSummary();
  void SendRequestCandles(const std::string& Symbol1, const std::string& Symbol2,
                          TDateTime BeginDate, int32_t IntervalType);
  void SendRequestSetNotifications(bool Enabled);
  void SendRequestTradingHistory(const std::string& Symbol1, const std::string& Symbol2,
                                 int32_t Count);

  // For tests and the application core.
  TCloudClient& Client() { return *FClient; }
  const std::string& CloudHost() const { return FCloudHost; }
  uint16_t CloudPort() const { return FCloudPort; }
  bool KeepAlive() const { return FKeepAlive; }
  bool NotifyTransactions() const { return FNotifyTransactions; }
  std::size_t QueueLength() const { return FQueue.size(); }

  // TCloudDelegate
  void OnEvent(TCloudEvent Event, const std::string& Text) override;
  void OnInit(const TCloudResponseInit& Init) override;
  void OnError(const TCloudResponseError& Error) override;
  void OnRegistration(const TCloudResponseRegistration& Registration) override;
  void OnLogin(const TCloudResponseLogin& Login) override;
  void OnAddresses(const TCloudResponseGetAddresses& Addresses) override;
  void OnCreateAddress(const TCloudResponseCreateAddress& Address) override;
  void OnTransactions(const TCloudResponseTransactions& Transactions) override;
  void OnAddress(const TCloudResponseCurrentAddresses& Address) override;
  void OnInfo(const TCloudResponseInfo& Info) override;
  void OnInfos(const TCloudResponseInfos& Infos) override;
  void OnSendTo(const TCloudResponseSendTo& SendTo) override;
  void OnRatio(const TCloudResponseRatio& Ratio) override;
  void OnCommission(const TCloudResponseCommission& Commission) override;
  void OnRequestForging(const TCloudRequestForging& Forging) override;
  void OnForging(const TCloudResponseForging& Forging) override;
  void OnRefund(const TCloudResponseForging& Refund) override;
  void OnRequestAccountBalance(const TCloudRequestAccountBalance& AccountBalance) override;
  void OnCreateOffer(const TCloudResponseCreateOffer& Offer) override;
  void OnOffers(const TCloudResponseOffers& Offers) override;
  void OnOfferAccount(const TCloudResponseOfferAccount& Account) override;
  void OnRequestTransfer(const TCloudRequestTransfer& Transfer) override;
  void OnRequestExchange(const TCloudRequestExchange& Exchange) override;
  void OnRequestExchangeBack(const TCloudRequestExchangeBack& Exchange) override;
  void OnKillOffers(const TCloudResponseKillOffers& Offers) override;
  void OnActiveOffers(const TCloudResponseOffers& Offers) override;
  void OnClosedOffers(const TCloudResponseOffers& Offers) override;
  void OnHistoryOffers(const TCloudResponseOffers& Offers) override;
  void OnPairsSummary(const TCloudResponsePairs& Pairs) override;
  void OnSetNotifications(const TCloudResponseNotifications& Notifications) override;
  void OnNotifyEvent(const TCloudResponseNotifyEvent& NotifyEvent) override;
  void OnCandles(const TCloudResponseCandles& Candles) override;
  void OnTradingHistory(const TCloudResponseTrades& Trades) override;
  void OnChangeBalance(const TCloudResponseInfo& Info) override;

 private:
  struct TRequest {
    std::string Name;
    TProc Proc;
  };
  // The exchange whose payment request the service may send: what the user confirmed.
  struct TPendingExchange {
    bool Active = false;
    bool Back = false;
    std::string Symbol;
    long double Amount = 0;
  };

  void AddRequest(const std::string& Name, TProc Proc);
  void NextRequest();
  void BeginRequest();
  void AbortRequest();
  void FailRequest(const std::string& Text);
  void ReportCloudError(const TCloudResponseError& Error);
  // The common start of an executing request: log line, wait lock, default slots.
  void StartRequest(const std::string& LogLine, bool Lock);
  // Runs the send step; a raising send step ends the request.
  void RunBeginProc();
  // The reply of the request in flight ends it: wait cancel, step, wait unlock, next.
  void WaitEnded(const TProc& Step);
  bool InFlight(const std::string& Name) const;
  // A service request that moves or mints tokens: refused (and answered) unless this
  // connection has logged in.
  bool RequireLoggedIn(const std::string& What);

  ICloudHost& FHost;
  ICloudLedger* FLedger;
  TCloudEndpoints FEndpoints;
  std::string FCloudHost;
  uint16_t FCloudPort = kCloudDefaultPort;
  bool FKeepAlive = false;
  bool FExternalKeepAlive = false;
  std::vector<TRequest> FQueue;
  std::unique_ptr<TCloudClient> FClient;
  int64_t FOfferAccount = 0;
  bool FNotifyTransactions = false;
  int64_t FTransferChainIndex = 0;
  bool FWaitNotifyTransactions = false;
  bool FLoggedIn = false;  // this connection's login was answered with a token
  // The send step of the request in flight ran: a repeated greeting or login reply must not
  // send it again (a second send-out would pay twice).
  bool FBeginDone = false;
  TPendingExchange FPendingExchange;

  TProc DoRegistrationProc;
  TProc DoLoginProc;
  TProc DoConnectProc;
  TProc DoBeginProc;
  TErrorProc DoErrorProcDefault;
  TErrorProc DoErrorProc;
  TInfoProc DoInfoProc;
  TProc DoCreateAddressProc;
  TProc DoSendToProc;
  TProc DoRefundToProc;
  TOfferAccountProc DoOfferAccountProc;
  TProc DoCreateOfferProc;
  TActiveOffersProc DoActiveOffersProc;
};

}  // namespace norvex
