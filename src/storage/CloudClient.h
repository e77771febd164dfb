// The one TCP connection to the cloud exchange service: request and answer lines out, reply
// lines in, each parsed into its record and handed to the delegate. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "storage/CloudLines.h"
#include "storage/CloudRecords.h"

namespace norvex {

class TTCPSocket;
class TTimer;

// The service's address until the owner sets the network's end point.
inline constexpr const char* kCloudDefaultHost = "127.0.0.1";

class TCloudClient {
 public:
  TCloudClient();
  ~TCloudClient();
  TCloudClient(const TCloudClient&) = delete;
  TCloudClient& operator=(const TCloudClient&) = delete;

  void SetEndPoint(const std::string& host, uint16_t port);
  void SetRecoveryInterval(uint32_t intervalMs);
  // A connection whose reply line stays unfinished, with nothing more arriving for this long,
  // is closed here and, with KeepAlive, made anew.
  void SetReplyTimeout(uint32_t timeoutMs);
  static constexpr uint32_t kDefaultReplyTimeoutMs = 30000;
  void SetDelegate(TCloudDelegate* delegate) { FDelegate = delegate; }

  void Connect();
  void Disconnect();
  void Unauthorized() { FAccessToken.clear(); }
  void Cancel() { FWorkload = false; }
  bool Connected() const;
  bool Authorized() const { return !FAccessToken.empty(); }
  bool Ready() const { return Connected() && Authorized(); }
  bool Workload() const { return FWorkload; }
  const std::string& ConnectionID() const { return FConnectionID; }
  const std::string& Host() const { return FHost; }
  uint16_t Port() const { return FPort; }

  // Reconnect by the recovery timer after a close or a socket error.
  bool KeepAlive = false;

  // Requests. User text (e-mails, passwords, addresses, symbols) may hold no blank or line
  // break: such text raises ERequireException and nothing is sent.
  void SendRequestRegistration(const std::string& Email, const std::string& Password,
                               int64_t AccountID);
  void SendRequestLogin(const std::string& Email, const std::string& Password);
  void SendRequestAddresses(const std::string& Port);
  void SendRequestTransactions(const std::string& Port);
  void SendRequestCreateAddress(const std::string& Port);
  void SendRequestAddress();
  void SendRequestCommission();
  void SendRequestInfo(const std::string& Port);
  void SendRequestInfos();
  void SendRequestSendTo(const std::string& Address, long double Amount, long double Commission,
                         int32_t Confirms, const std::string& Port);
  void SendRequestExchange(const std::string& Symbol, long double Amount, long double Commission);
  void SendRequestExchangeBack(const std::string& Symbol, long double Amount,
                               long double Commission);
  void SendRequestRatio();
  void SendRequestForging(int32_t Owner, const std::string& Symbol, const std::string& PayPort,
                          long double BuyAmount, long double PayAmount, long double Ratio,
                          long double Commission1, long double Commission2);
  void SendRequestRefund(int32_t Owner, const std::string& TokenSymbol, const std::string& PayPort,
                         long double BuyAmount, long double PayAmount, long double Ratio,
                         long double Commission1, long double Commission2);
  void SendRequestCreateOffer(int32_t Direction, int32_t Coin1, int32_t Coin2, long double Amount,
                              long double Ratio, TDateTime EndDate);
  void SendRequestOffers(int32_t SymbolID1, int32_t SymbolID2);
  void SendRequestOfferAccount();
  void SendRequestKillOffers(const std::vector<int64_t>& Offers);
  void SendRequestActiveOffers();
  void SendRequestClosedOffers(TDateTime BeginDate, TDateTime EndDate);
  void SendRequestHistoryOffers(TDateTime BeginDate, TDateTime EndDate);
  void SendRequestPairsSummary();
  void SendRequestCandles(int32_t SymbolID1, int32_t SymbolID2, TDateTime BeginDate,
                          int32_t IntervalType);
  void SendRequestSetNotifications(bool Enabled);
  void SendRequestTradingHistory(int32_t SymbolID1, int32_t SymbolID2, int32_t Count);
  void SendNotifyTransactions(const std::vector<TBlockchainTransaction>& Transactions);
  void SendRequestRaw(const std::string& Command);

  // Answers to the service's own requests.
  void SendResponseForging(int64_t Buyer, const std::string& Result);
  void SendResponseAccountBalance(long double AmountHVN, long double AmountPWZ);
  void SendResponseTransfer();
  void SendResponseError(int32_t Code, const std::string& Text);

 private:
  std::string AccessTokenArg() const { return FAccessToken.empty() ? "*" : FAccessToken; }
  void SendRequest(const std::string& Command, const std::string& Args,
                   const std::string& LogArgs = {});
  void SendResponse(const std::string& Command, const std::string& Args);
  void SendLine(const std::string& Command, const std::string& Args, const std::string& LogArgs);
  void DispatchResponse(const std::string& Line);
  void Event(TCloudEvent event, const std::string& text);

  void OnClientConnect();
  void OnClientReceived();
  void OnClientClose();
  void OnClientExcept();
  void OnKeepAliveTimer();
  void OnReplyTimer();
  // Times the rest of an unfinished reply line, from now on.
  void WaitForReply();
  // Closes the connection here and goes the way of a close by the service.
  void CloseLocally();

  std::unique_ptr<TTimer> FKeepAliveTimer;
  std::unique_ptr<TTimer> FReplyTimer;
  TCloudDelegate* FDelegate = nullptr;
  std::unique_ptr<TTCPSocket> FClient;
  bool FWorkload = false;
  std::string FHost = kCloudDefaultHost;
  uint16_t FPort = 8765;
  std::string FConnectionID;
  std::string FReceiveString;
  std::string FAccessToken;
  uint64_t FGeneration = 0;  // counts Disconnect calls, so a reply loop sees one
};

}  // namespace norvex
