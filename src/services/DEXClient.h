// The user's connection to the DEX server: sends the screens' requests as JSON messages, turns
// the server's answers and pushes into client records for the application core, reconnects every
// 30 seconds after a lost connection and folds bursts of order and trade notices into single
// alerts. Everything runs on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "services/DEXEvents.h"
#include "services/DEXProtocol.h"

namespace norvex {

class TTCPSocket;
class TTimer;

struct TDEXEndpoint {
  std::string Host;
  uint16_t Port = 20000;
};
// The DEX server of each network, by network name; a network not listed has no server.
using TDEXServers = std::map<std::string, TDEXEndpoint>;
TDEXServers DefaultDEXServers();

// A server date-time (UTC) as the device's local date-time.
TDateTime DexUTCToLocal(TDateTime utc);

class TDEXClient {
 public:
  // Millisecond tick count, 32-bit and wrapping.
  using TTickSource = std::function<uint32_t()>;

  static constexpr int kReconnectMs = 30000;
  static constexpr int kAlertMs = 1000;
  static constexpr uint32_t kAlertQuietMs = 2000;
  static constexpr int32_t kLoginVersion = 107;

  explicit TDEXClient(IDEXEvents& events, TDEXServers servers = DefaultDEXServers());
  ~TDEXClient();
  TDEXClient(const TDEXClient&) = delete;
  TDEXClient& operator=(const TDEXClient&) = delete;

  // Closes a connection to the old network's server and forgets its login; the configuration is
  // not read.
  void SetNetwork(const std::string& networkName, const TJson* config);
  // Another account (or password) closes a session logged in as the previous one.
  void SetAuth(const std::string& email, const std::string& password, int64_t accountID);
  // Forgets the signed-in account's credentials and closes the connection, so no reconnect logs
  // in as that user again.
  void SignOut();
  // Nothing while no account is set; the login follows on the connect event.
  void ConnectAndLogin();
  // Raises no close event and arms no reconnect.
  void Disconnect();

  void SendRequestPairs();
  void SendRequestSubscription(const std::string& pair);
  void SendRequestUnSubscription();
  void SendRequestOrder(const TDexOrder& order);
  void SendRequestOrderBook(const std::string& pair);
  void SendRequestOrderCancel(int32_t orderID);
  void SendRequestActiveOrders(const std::string& pair);
  void SendRequestHistoryOrders(const std::string& pair);
  void SendRequestTrades(const std::string& pair);
  void SendRequestCandles(const std::string& pair, int32_t period, int32_t begin, int32_t end);
  void SendRequestPairConfig(const std::string& pair);
  void SendRequestViewListing();
  void SendRequestAddListing(const std::string& token, const std::string& counter);
  void SendRequestCountActiveOrders();
  void SendRequestUnListing(const std::string& token, const std::string& counter);

  bool IsReady() const { return FIsReady; }
  // The exchange's account from the last login answer: orders and listing fees are paid to it.
  const std::string& AccountDEX() const { return FAccountDEX; }
  const std::string& Server() const { return FServer; }
  uint16_t Port() const { return FPort; }
  bool Connected() const;

  // Handles one message as the data event does; raises what the handling raises.
  void HandleMessage(const std::string& message);
  // The timers' ticks, callable directly so a fake clock can drive them.
  void DoTimerUpdate();
  void DoTimerReconnect();
  bool ReconnectArmed() const;
  bool AlertArmed() const;
  void SetTickSource(TTickSource source) { FTick = std::move(source); }
  void SetMaxMessage(std::size_t size) { FRecv = TDEXMessageSplitter(size); }

 private:
  void Send(const std::string& method, const std::string& params);
  void OnConnect();
  void OnClose();
  void OnExcept();
  void OnReceived();
  void MarkUpdate(uint32_t& stamp);
  uint32_t Now() const;

  IDEXEvents& FEvents;
  TDEXServers FServers;
  std::unique_ptr<TTCPSocket> FTCPSocket;
  std::unique_ptr<TTimer> FTimer;
  std::unique_ptr<TTimer> FTimerUpdate;
  TDEXMessageSplitter FRecv;
  bool FIsReady = false;
  uint16_t FPort = 20000;
  std::string FServer;
  std::string FEmail;
  std::string FPassword;
  int64_t FAccountID = 0;
  std::string FAccountDEX;
  uint32_t FUpdateOrderStatus = 0, FUpdateOrderTrade = 0, FUpdateOrderAll = 0;
  TTickSource FTick;
};

}  // namespace norvex
