// The node feed of the DEX server: an exchange operator's node tells the server about every new
// transfer to or from the exchange's account, answers its questions about accounts, tokens and
// the exchange's balances, and pays out of the exchange's account on its order. Idle unless the
// node configuration's "dex" section names a server, a key and the account's credentials.
// Everything runs on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/DEXNodeLedger.h"
#include "services/DEXProtocol.h"

namespace norvex {

class TTCPSocket;
class TTimer;

class TDEXNode {
 public:
  // Queues a signed request for the network link.
  using TSendTransaction = std::function<void(const std::vector<uint8_t>&)>;

  static constexpr int kReconnectMs = 30000;

  TDEXNode(IDEXNodeLedger& ledger, IDEXNodeWallet& wallet, TSendTransaction sendTransaction);
  virtual ~TDEXNode();
  TDEXNode(const TDEXNode&) = delete;
  TDEXNode& operator=(const TDEXNode&) = delete;

  // Only transfers after the switch are reported. With complete settings the node connects (an
  // open connection is not closed); without them it closes a connection left from the previous
  // network and stays idle.
  void DoSwitchNetwork(const std::string& networkName, const std::string& dataPath,
                       const TJson* config);
  // Reports the new transfers of the exchange's account to the server ("n.t").
  void BlocksReceived();

  bool IsLogin() const { return FIsLogin; }
  int64_t LastTransaction() const { return FLastTransaction; }
  const std::string& DexServer() const { return FDexServer; }
  uint16_t DexPort() const { return FDexPort; }
  bool ReconnectArmed() const;
  // The reconnect timer's tick.
  void DoTimerReconnect();
  // Handles one message as the data event does; failures are dropped.
  void HandleMessage(const std::string& message);

 protected:
  // Bytes of the text sent; 0 when the connection is down.
  virtual int SendText(const std::string& text);

 private:
  void Send(const std::string& method, const std::string& params);
  void OnConnect();
  void OnReceived();
  void Connect();
  void Stop();

  IDEXNodeLedger& FLedger;
  IDEXNodeWallet& FWallet;
  TSendTransaction FSendTransaction;
  std::unique_ptr<TTCPSocket> FTCPSocket;
  std::unique_ptr<TTimer> FTimer;
  TDEXMessageSplitter FRecvBuf;
  // The transfers before this record have been looked at; meaningful once FInitialised.
  int64_t FLastTransaction = 0;
  bool FInitialised = false;
  int64_t FDexAccount = 0;
  bool FIsLogin = false;
  std::string FDexServer;
  uint16_t FDexPort = 20000;
  std::string FDexKey, FEmail, FPassword;
};

}  // namespace norvex
