// The node link: one client connection to the current server node, and (unless disabled) a
// listening server for client nodes. Among the server hosts one node at a time is the server of
// the network; it collects everybody's transactions and sends the resulting blocks down the tree
// of client connections. Everything here runs on the main thread.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "net/NetStream.h"
#include "net/NodeSocket.h"
#include "net/Timer.h"

namespace norvex {

class TNetRating;

// One byte array per received package.
using TData = std::vector<std::vector<uint8_t>>;
using THosts = std::vector<std::string>;

// What the node link hands to its owner (the network exchange), on the main thread.
class INetCoreEvents {
 public:
  virtual ~INetCoreEvents() = default;
  virtual void AccumulatedTransactionsReceived(const TData& data) = 0;
  virtual void BlocksReceived(const TData& data) = 0;
  virtual void PartBlocksReceived(const TData& data) = 0;
  // The handler writes the blocks from MasterIndex on into BlocksStream.
  virtual void RequestBlocks(int64_t masterIndex, std::vector<uint8_t>& blocksStream) = 0;
  virtual void RequestPartBlocks(int64_t masterIndex, std::vector<uint8_t>& blocksStream) = 0;
  virtual void Connected(bool active, const std::string& connectionText) = 0;
  virtual void Alive() = 0;
  virtual void Command(const std::string& command) = 0;
};

// Hosts, port and limits of the node link.
struct TNetCoreSettings {
  // Built-in seed hosts by network name; each is resolved at every switch.
  std::map<std::string, THosts> SeedHosts{
      {"mainnet",
       {"seed1.mainnet.norvex.org", "seed2.mainnet.norvex.org", "seed3.mainnet.norvex.org"}},
      {"testnet", {"seed1.testnet.norvex.org"}},
      {"devnet", {"seed1.devnet.norvex.org"}},
  };
  uint16_t Port = 5577;
  int ConnectionIntervalMs = 1000;
  int AccumulatedIntervalMs = 1000;
  int64_t StaleClientSeconds = 600;
  // The server choice's probe of a candidate gives up after this long.
  int ProbeTimeoutMs = 5000;
  // Compressed block data that inflates to more is refused.
  std::size_t MaxInflatedSize = std::size_t{256} << 20;
  // "mainnet" serves blocks only from this master index on.
  int64_t MainnetRequestBlocksFloor = 20410384;
  // What strangers (connections the server accepted) may hold: the sum of their messages not
  // yet complete (past it the one holding most is dropped), how many there are at once, and how
  // long one that has sent no complete message yet may hold bytes.
  std::size_t PendingBudget = std::size_t{64} << 20;
  std::size_t MaxClients = 256;
  int UnidentifiedHoldMs = 30000;
  // Opens the own client connection to an address; empty: the socket connects to it on Port. A
  // harness that must not reach other machines records the attempt instead.
  std::function<void(const std::string& address)> ConnectClient;
};

// The node's own address from a network's configuration ("net"."ip4"); empty when not set.
// Every listener of the node binds to it.
std::string ConfiguredNodeAddress(const nlohmann::json* jsConfig);

class TNetCore {
 public:
  explicit TNetCore(TNetRating* netRating, TNetCoreSettings settings = {});
  ~TNetCore();
  TNetCore(const TNetCore&) = delete;
  TNetCore& operator=(const TNetCore&) = delete;

  void SetEvents(INetCoreEvents* events) { FEvents = events; }
  // Log lines go to the "net" log unless a handler is set (thread-safe; called on socket threads).
  void SetOnLog(std::function<void(const std::string&)> onLog);

  void DoSwitchNetwork(const std::string& networkName, const nlohmann::json* jsConfig,
                       bool lightMode);
  void SetConnected(bool active);
  bool ConnectToService();
  void ConnectToServer();
  void SetAccount(int64_t accountID);
  void DropConnections();
  void SendUnconfirmedTransactions(const TData& transactions);
  void SendUnconfirmedTransactions();
  void SendBlocks(const std::vector<uint8_t>& blocksStream);
  void RequestBlocks(int64_t masterIndex);
  void RequestPartBlocks(int64_t masterIndex);

  std::string GetExternalAddress() const { return FClient->BindAddress; }
  const std::string& GetServerAddress() const { return ServerAddress; }
  std::string GetNetServers() const;
  std::string GetNetServices() const;
  std::string GetNetClients() const;

  // State read by the owner and the tests.
  int32_t NetVersion() const { return NET_VERSION; }
  const std::string& HostAddress() const { return FHostAddress; }
  const THosts& ServerHosts() const { return FServerHosts; }
  const std::string& ServiceAddress() const { return FServiceAddress; }
  bool ClientAlive() const { return FClientAlive; }
  bool Listening() const { return FServer->Connected(); }
  bool IsServer() const { return !FHostAddress.empty() && FHostAddress == ServerAddress; }
  std::size_t ClientCount() const { return FClients.size(); }
  const TNodeSocket& Client() const { return *FClient; }
  const std::vector<std::unique_ptr<TNodeSocket>>& Clients() const { return FClients; }
  int64_t AccumulatedCount() const { return FAccumulatedCount; }
  std::size_t QueuedTransactions() const { return FUnconfirmedTransactions.size(); }
  const TData& QueuedTransactionData() const { return FUnconfirmedTransactions; }
  // The network identity: name "." version.
  std::string Identity() const { return FNetwork + "." + std::to_string(NET_VERSION); }
  // Runs the collected transactions now, as the timer would (the remote "change_server" too).
  void ProcessAccumulated();
  // The server choice of the accumulated timer's tick.
  void SelectServer();

 private:
  // The fuzz harness of the link's handlers calls them without sockets.
  friend struct TNetCoreFuzzAccess;
  struct TDelivery;
  void Log(const std::string& line) const;
  void ReadConfig(const nlohmann::json* jsConfig);
  void StartServer();
  void ConnectTo(const std::string& address, bool service = false);
  void DispatchAccumulated();
  std::string PeerOfClient() const { return FClient->RemoteAddress(); }

  void OnClientConnect();
  void OnClientReceived();
  void OnClientClose();
  void OnClientExcept();
  void ClientDispatch(const TPackages& packages);
  void ChangeServer(const std::string& text);
  void LinkAlive(bool serverVariant);

  void OnServerAccept();
  void ServerDispatch(const TPackages& packages, TNodeSocket* sender);
  void SendChangeServer(TNodeSocket& client);
  std::string ChooseService(const std::string& clientAddress) const;
  void RemoveClient(TNodeSocket* client);
  // Keeps the strangers within the pending budget and their hold time.
  void Inflate(const TPackage& package, std::shared_ptr<TDelivery> delivery, std::size_t item);
  void Deliver();
  void KeepBudget();
  void DropUnidentified();
  void DropClient(TNodeSocket* client, const std::string& why);
  void RemoveStaleClients(int64_t now);
  void RemoteCommand(const std::string& text, const std::string& from);
  bool IsServerHost(const std::string& address) const;
  bool ProbeServer(const std::string& address) const;
  void SendBlockData(TNodeSocket& client, const std::vector<uint8_t>& stream, bool part);
  TPackage BlockPackage(const std::vector<uint8_t>& stream, bool part) const;
  void Relay(const TPackage& package);
  TNodeSocket* FindClient(const std::string& name) const;
  void SendText(TNodeSocket& socket, int32_t typ, const std::string& text);

  TNetCoreSettings FSettings;
  TNetRating* FNetRating;
  INetCoreEvents* FEvents = nullptr;
  // The handler socket threads call, replaced by SetOnLog on the main thread: kept behind a lock.
  struct TLogTarget;
  std::shared_ptr<TLogTarget> FOnLog;

  int32_t NET_VERSION = 0;
  std::string FHostAddress;
  THosts FServerHosts;
  THosts FServiceHosts;
  std::string FNetwork;
  std::unique_ptr<TTimer> FConnectionTimer;
  std::unique_ptr<TTimer> FAccumulatedTimer;
  std::unique_ptr<TTimer> FGuardTimer;
  TPackages FAccumulatedPackages;
  // Serialised blocks of the request being answered; reused so its capacity stays.
  std::vector<uint8_t> FBlockBuffer;
  int64_t FAccumulatedCount = 0;
  TData FUnconfirmedTransactions;
  std::string ServerAddress;
  std::string FServiceAddress;
  bool FUseService = false;
  std::unique_ptr<TTCPSocket> FServer;
  bool FServerEnabled = false;
  std::string FListenAddress;
  std::unique_ptr<TNodeSocket> FClient;
  bool FClientActive = false;
  bool FClientAlive = false;
  std::vector<std::unique_ptr<TNodeSocket>> FClients;
  // Block data of the own link in arrival order. Compressed data is inflated on a worker, so a
  // delivery may wait for it while the main thread serves every peer meanwhile.
  struct TDelivery {
    struct TItem {
      bool Part = false;
      bool Refused = false;
      std::vector<uint8_t> Data;
      std::optional<TPackage> Relay;
    };
    int Pending = 0;  // inflations of this message still running
    std::vector<TItem> Items;
  };
  std::deque<std::shared_ptr<TDelivery>> FDeliveries;
  bool FDelivering = false;
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
  bool FLightMode = false;
  // The client that was sent SET_SERVER and the address it was sent: the only valid ACCEPT_SERVER.
  std::string FSetServerClient;
  std::string FSetServerAddress;
  mutable std::mt19937 FRandom{std::random_device{}()};
};

}  // namespace norvex
