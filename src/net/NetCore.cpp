/*
 * Runs a node's two roles: a client link to one chosen server, and a listening side that serves
 * other nodes. Packages from the client link go through ClientDispatch, where block data waits in
 * FDeliveries until inflated and leaves in arrival order through Deliver; packages from accepted
 * sockets go through ServerDispatch. ServerAddress joins the two sides, since redirects and server
 * selection change it and both read it. Transactions that reach the server are gathered and handed
 * on by a timer. DoSwitchNetwork comes first: it fills the host lists, starts listening if enabled
 * and turns on the connection timer.
 */
#include "net/NetCore.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <optional>

#include "lib/Log.h"
#include "lib/LogSafe.h"
#include "lib/Types.h"
#include "lib/UnixTime.h"
#include "net/HostResolve.h"
#include "net/NetRating.h"
#include "net/NodePackages.h"
#include "net/WorkerThread.h"

namespace norvex {
namespace {

std::string Join(const THosts& hosts, const char* separator) {
  std::string text;
  for (std::size_t i = 0; i < hosts.size(); ++i) text += (i ? separator : "") + hosts[i];
  return text;
}

// Folds only ASCII letters, so the result does not depend on the locale. The sizes are compared
// first because std::equal reads as many characters from b as a has.
bool SameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

bool ContainsText(const THosts& hosts, const std::string& address) {
  return std::any_of(hosts.begin(), hosts.end(),
                     [&](const std::string& h) { return SameText(h, address); });
}

// Takes null and gives null, so lookups can be chained as in Member(Member(config, "net"), "ip4").
// A missing key, a JSON null and a parent that is no object all count as absent. The result points
// into the document and lives only as long as it does.
const nlohmann::json* Member(const nlohmann::json* object, const char* key) {
  if (object == nullptr || !object->is_object()) return nullptr;
  const auto it = object->find(key);
  if (it == object->end() || it->is_null()) return nullptr;
  return &*it;
}

// Meant for differences only: the steady clock does not jump when the system time is set.
int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A value that is no array gives an empty list, and items that are no strings are skipped: ["a",
// 5, "b"] becomes a, b.
THosts TextArray(const nlohmann::json& value) {
  THosts hosts;
  if (value.is_array())
    for (const auto& item : value)
      if (item.is_string()) hosts.push_back(item.get<std::string>());
  return hosts;
}

}  // namespace

// Held by shared pointer in the sockets' log callbacks as well as in TNetCore, so a line logged
// late still finds its target. Lock guards Handler, which SetOnLog may replace while another
// thread writes.
struct TNetCore::TLogTarget {
  std::mutex Lock;
  std::function<void(const std::string&)> Handler;

  // The handler is copied out, so a slow one never holds up a replacement or another thread.
  void Write(const std::string& line) {
    std::function<void(const std::string&)> handler;
    {
      std::lock_guard guard(Lock);
      handler = Handler;
    }
    // Lines carry peers' texts; a handler gets them as the log file would.
    if (handler)
      handler(LogSafe(line));
    else
      NetLog(line);
  }
};

TNetCore::TNetCore(TNetRating* netRating, TNetCoreSettings settings)
    : FSettings(std::move(settings)),
      FNetRating(netRating),
      FOnLog(std::make_shared<TLogTarget>()),
      FConnectionTimer(std::make_unique<TTimer>(FSettings.ConnectionIntervalMs, true)),
      FAccumulatedTimer(std::make_unique<TTimer>(FSettings.AccumulatedIntervalMs, true)),
      FGuardTimer(std::make_unique<TTimer>(std::clamp(FSettings.UnidentifiedHoldMs / 4, 10, 1000))),
      FServer(std::make_unique<TTCPSocket>()),
      FClient(std::make_unique<TNodeSocket>()) {
  // The sign carries the mode: DoSwitchNetwork sets the negative code for light mode, and
  // LinkAlive sends the value as CLIENT_INFO.
  FClient->OS = kPlatformCode;
  // Captures the log target and not this, unlike the event handlers below, so logging does not
  // depend on the life of the TNetCore.
  auto socketLog = [onLog = FOnLog](const std::string& line) { onLog->Write(line); };
  FClient->SetOnLog(socketLog);
  FClient->SetOnConnect([this](TTCPSocket&) { OnClientConnect(); });
  FClient->SetOnReceived([this](TTCPSocket&) { OnClientReceived(); });
  FClient->SetOnClose([this](TTCPSocket&) { OnClientClose(); });
  FClient->SetOnExcept([this](TTCPSocket&) { OnClientExcept(); });
  FServer->SetOnLog(socketLog);
  FServer->SetOnAccept([this](TTCPSocket&) { OnServerAccept(); });
  // Listen failures reach the caller of Start.
  FServer->SetOnExcept([](TTCPSocket& s) { throw Exception(s.ExceptionText()); });
  // ServerAddress is read at each tick, so a server changed meanwhile is the one tried next.
  FConnectionTimer->SetOnTimer([this] { ConnectTo(ServerAddress); });
  FAccumulatedTimer->SetOnTimer([this] { ProcessAccumulated(); });
  FGuardTimer->SetOnTimer([this] { DropUnidentified(); });
  // The guard interval is a quarter of UnidentifiedHoldMs, kept within 10 to 1000 ms: a hold of
  // 200 is checked every 50 ms, one of 30000 every 1000 ms.
  FGuardTimer->SetEnabled(true);
}

TNetCore::~TNetCore() {
  *FAlive = false;  // inflations still running deliver nothing
  // These handlers use this, so they are taken off before Terminate; a close or failure raised
  // while stopping then no longer reaches an object being destroyed.
  FClient->SetOnReceived(nullptr);
  FClient->SetOnClose(nullptr);
  FClient->SetOnExcept(nullptr);
  FClient->Terminate();
  FServer->Terminate();
  // The accepted sockets go here, while the members their callbacks use still exist.
  FClients.clear();
}

// An empty handler sends the lines back to NetLog.
void TNetCore::SetOnLog(std::function<void(const std::string&)> onLog) {
  std::lock_guard guard(FOnLog->Lock);
  FOnLog->Handler = std::move(onLog);
}

void TNetCore::Log(const std::string& line) const {
  FOnLog->Write(line);
}

// The order matters: the old link and clients go first, then the lists are reset, seeds are
// resolved, the configuration overrides them, the server starts and only then may the client
// connect. jsConfig may be null, which leaves the defaults in place.
void TNetCore::DoSwitchNetwork(const std::string& networkName, const nlohmann::json* jsConfig,
                               bool lightMode) {
  // Set ahead of ReadConfig, which consults it for "server-enabled".
  FLightMode = lightMode;
  // An inflation still running holds its batch only weakly, so clearing the queue makes its result
  // go nowhere.
  FDeliveries.clear();  // block data of the network left behind
  FClient->OS = lightMode ? -kPlatformCode : kPlatformCode;
  FUseService = false;
  SetConnected(false);
  DropConnections();
  FNetwork = networkName;
  FServerHosts.clear();
  FServiceHosts.clear();
  FServerEnabled = !lightMode;
  FHostAddress.clear();
  FListenAddress.clear();
  if (networkName == "devnet")
    NET_VERSION = 7;
  else if (networkName == "testnet" || networkName == "mainnet")
    NET_VERSION = 6;

  // A seed that does not resolve is left out rather than listed as 0.0.0.0 (this machine).
  if (const auto seeds = FSettings.SeedHosts.find(networkName);
      seeds != FSettings.SeedHosts.end()) {
    for (const std::string& host : seeds->second) {
      if (const uint32_t address = ResolveHostIPv4(host); address != 0)
        FServerHosts.push_back(IPv4ToText(address));
      else
        Log("Seed host " + host + " not resolved");
    }
  }

  // Comes after the seeds because a "servers" entry replaces them as a whole; the two lists are
  // not merged.
  ReadConfig(jsConfig);
  FClient->SetBindAddress(FListenAddress);
  FClient->SetBindAddress(FListenAddress);

  if (!FServerEnabled || lightMode) {
    FServer->Disconnect();
    Log("Server disabled");
  } else {
    // A failure raises EPanicException out of the switch, before the client link is turned on.
    StartServer();
    // Without a configured "ip4" the machine's own host name supplies the address. FListenAddress
    // stays empty, so the server is not tied to that address.
    if (FHostAddress.empty()) FHostAddress = IPv4ToText(ResolveHostIPv4(LocalHostName()));
    Log("Server started on " + FHostAddress);
  }
  // Keeps the list from being empty, so front() below and in later calls has an element: with
  // neither seeds nor configured servers the node lists itself.
  if (FServerHosts.empty()) FServerHosts.push_back(FHostAddress);
  ServerAddress = FServerHosts.front();
  FServiceAddress.clear();
  Log("ServerHosts: [" + Join(FServerHosts, ",") + "]");
  Log("ServiceHosts: [" + Join(FServiceHosts, ",") + "]");
  if (FEvents) FEvents->Connected(false, ServerAddress);
  // SetConnected returns at once when the state does not change, so the flag has to be false for
  // the call below to start the connection timer.
  FClientActive = false;
  SetConnected(true);
  if (FNetRating) FNetRating->GetNetRatings();
}

// Reads the same "net"/"ip4" entry as ReadConfig but needs no TNetCore. Absent, null or non-text
// gives an empty string.
std::string ConfiguredNodeAddress(const nlohmann::json* jsConfig) {
  const auto* ip4 = Member(Member(jsConfig, "net"), "ip4");
  return ip4 && ip4->is_string() ? ip4->get<std::string>() : std::string();
}

// Overrides only what is present. A "servers" or "services" entry of the wrong type still counts
// as present and empties its list, because TextArray returns nothing for it.
void TNetCore::ReadConfig(const nlohmann::json* jsConfig) {
  if (const auto* servers = Member(jsConfig, "servers")) FServerHosts = TextArray(*servers);
  if (const auto* services = Member(jsConfig, "services")) FServiceHosts = TextArray(*services);
  if (const auto* net = Member(jsConfig, "net")) {
    if (const auto* ip4 = Member(net, "ip4"); ip4 && ip4->is_string()) {
      FHostAddress = ip4->get<std::string>();
      FListenAddress = FHostAddress;
    }
    // Light mode wins: "server-enabled": true does not turn the server on there.
    if (const auto* enabled = Member(net, "server-enabled"); enabled && enabled->is_boolean())
      FServerEnabled = enabled->get<bool>() && !FLightMode;
  }
}

void TNetCore::StartServer() {
  // Several nodes on one machine each listen on their own configured address.
  const std::string wanted = FListenAddress.empty() ? "0.0.0.0" : FListenAddress;
  // A switch that keeps address and port leaves the listening socket alone, so it need not be
  // bound again.
  if (FServer->Connected() && FServer->Address() == wanted && FServer->Port() == FSettings.Port)
    return;
  try {
    FServer->Start(FSettings.Port, FListenAddress);
  } catch (const std::exception& e) {
    throw EPanicException(e.what(), kPanicServerStart);
  }
}

// Sets whether a link is wanted, not whether there is one. Turning it on only starts the timer,
// whose tick connects; turning it off stops the timer and closes an open link.
void TNetCore::SetConnected(bool active) {
  if (active == FClientActive) return;
  FClientActive = active;
  FConnectionTimer->SetEnabled(active);
  if (!active) {
    // The next link has to introduce itself again in LinkAlive.
    FClientAlive = false;
    if (FClient->Connected()) {
      FClient->Disconnect();
      Log("Client Closed");
      if (FEvents) FEvents->Connected(false, PeerOfClient());
    }
  }
}

void TNetCore::ConnectTo(const std::string& address, bool service) {
  if (!service) Log("Client Connecting to Server: " + address);
  // A new connection starts without the greeting done, even if the previous one never reported its
  // close.
  FClientAlive = false;
  // When set, ConnectClient takes the place of the socket's own connect.
  if (FSettings.ConnectClient)
    FSettings.ConnectClient(address);
  else
    FClient->Connect(address, FSettings.Port);
}

// True means the link to the service already stands. False means that an attempt was started,
// whose outcome arrives through the client events. FUseService makes ChangeServer settle on the
// service instead of moving on to the server.
bool TNetCore::ConnectToService() {
  FUseService = true;
  if (FClient->Connected() && PeerOfClient() == FServiceAddress) return true;
  Log("Client Connecting to Service: " + FServiceAddress);
  ConnectTo(FServiceAddress, true);
  return false;
}

void TNetCore::ConnectToServer() {
  // From here on a CHANGE_SERVER received on the service's link leads back to the server.
  FUseService = false;
  ConnectTo(ServerAddress);
}

void TNetCore::SetAccount(int64_t accountID) {
  // Kept even without a link, since LinkAlive sends the account on the next one.
  FClient->AccountID = accountID;
  if (FClient->Connected()) {
    const std::string text = std::to_string(accountID) + " " + FHostAddress;
    Log("Send BIND_ACCOUNT (" + text + ") to " + PeerOfClient());
    SendText(*FClient, BIND_ACCOUNT, text);
  }
}

void TNetCore::DropConnections() {
  while (!FClients.empty()) RemoveClient(FClients.back().get());
}

// Queues first and then tries to send, so transactions given while there is no link to the server
// wait for a later call or for LinkAlive(true).
void TNetCore::SendUnconfirmedTransactions(const TData& transactions) {
  FUnconfirmedTransactions.insert(FUnconfirmedTransactions.end(), transactions.begin(),
                                  transactions.end());
  SendUnconfirmedTransactions();
}

void TNetCore::SendUnconfirmedTransactions() {
  // A link to a service node does not count: the queue waits until the peer is the current server
  // itself.
  if (FUnconfirmedTransactions.empty() || !FClient->Connected() || PeerOfClient() != ServerAddress)
    return;
  Log("Send Unconfirmed Transactions to " + ServerAddress);
  TNetStream stream;
  // The header holds the number of packages, so three queued transactions travel as one message of
  // three.
  stream.WriteHeader(static_cast<int32_t>(FUnconfirmedTransactions.size()));
  for (const auto& transaction : FUnconfirmedTransactions)
    stream.WritePackage(UNCONFIRMED_TRANSACTIONS, transaction);
  FClient->SendStream(stream);
  // Cleared after the send, so an exception from SendStream leaves the transactions queued.
  FUnconfirmedTransactions.clear();
}

// The plain size decides: exactly kMaxPlainBlockData bytes still go as they are, one byte more is
// zipped. The package type tells the receiver both the form and whether it is partial data.
TPackage TNetCore::BlockPackage(const std::vector<uint8_t>& stream, bool part) const {
  if (stream.size() <= kMaxPlainBlockData)
    return TPackage{part ? BLOCKS_PARTDATA : BLOCKS_DATA, stream};
  Log("Data zipped");
  return TPackage{part ? BLOCKS_ZIPPARTDATA : BLOCKS_ZIPDATA, ZipBlockData(stream)};
}

void TNetCore::SendBlocks(const std::vector<uint8_t>& blocksStream) {
  Log("Send Blocks Broadcast: Clients=" + std::to_string(FClients.size()));
  const TPackage package = BlockPackage(blocksStream, false);
  Relay(package);
}

// The package is serialised once and the same stream goes to each validated, connected client.
void TNetCore::Relay(const TPackage& package) {
  TNetStream stream;
  stream.WriteHeader(1);
  stream.WritePackage(package.typ, package.obj);
  // A send may close a client; its removal comes later through its close event.
  for (const auto& client : FClients)
    if (client->Validated() && client->Connected()) client->SendStream(stream);
}

void TNetCore::SendBlockData(TNodeSocket& client, const std::vector<uint8_t>& stream, bool part) {
  const TPackage package = BlockPackage(stream, part);
  Log("Send Blocks to Client=" + client.RemoteAddress());
  client.SendPackage(package.obj, package.typ);
}

// The answer comes back on the same link as BLOCKS_DATA or BLOCKS_ZIPDATA and is picked up by
// ClientDispatch.
void TNetCore::RequestBlocks(int64_t masterIndex) {
  Log("Request Blocks (" + std::to_string(masterIndex) + ")");
  FClient->SendPackage(IndexPayload(masterIndex), REQUEST_BLOCKS);
}

void TNetCore::RequestPartBlocks(int64_t masterIndex) {
  Log("Request Partial Blocks (" + std::to_string(masterIndex) + ")");
  FClient->SendPackage(IndexPayload(masterIndex), REQUEST_PARTBLOCKS);
}

std::string TNetCore::GetNetServers() const {
  return Join(FServerHosts, " ");
}

std::string TNetCore::GetNetServices() const {
  return Join(FServiceHosts, " ");
}

std::string TNetCore::GetNetClients() const {
  THosts infos;
  for (const auto& client : FClients)
    if (client->Connected()) infos.push_back(client->GetNetInfo());
  return Join(infos, " ");
}

void TNetCore::SendText(TNodeSocket& socket, int32_t typ, const std::string& text) {
  socket.SendPackage(StringToBytes(text), typ);
}

// ---- client connection ----

void TNetCore::OnClientConnect() {
  // Read before the link may be closed below, so both events name the same peer.
  const std::string peer = PeerOfClient();
  Log("Client Connected to " + peer);
  if (FEvents) FEvents->Connected(true, peer);
  if (FClientActive) {
    const bool keepAlive = FClient->SetKeepAlive(true, 2000, 1000);
    Log(std::string("Client SetKeepAlive: ") + (keepAlive ? "True" : "False"));
  } else {
    // The link was switched off while the connect was under way. It is closed at once, and
    // Connected(false) balances the Connected(true) above.
    FClient->Disconnect();
    Log("Client Closed");
    if (FEvents) FEvents->Connected(false, peer);
  }
}

void TNetCore::OnClientReceived() {
  Log("Client OnRead (" + std::to_string(FClient->DataStream().Size()) + " bytes)");
  ClientDispatch(FClient->DataStream().ReadPackages());
}

void TNetCore::OnClientClose() {
  Log("Client Closed");
  FClientAlive = false;
  if (FEvents) FEvents->Connected(false, PeerOfClient());
  // A redirect lasts only as long as its link: reconnecting starts over from the first server
  // host, which can redirect again.
  if (!FServerHosts.empty()) ServerAddress = FServerHosts.front();
  FServiceAddress.clear();
  // Restarts the attempts after a lost link but not after SetConnected(false), which has cleared
  // FClientActive.
  FConnectionTimer->SetEnabled(FClientActive);
}

void TNetCore::OnClientExcept() {
  Log("Client Exception: " + FClient->ExceptionText());
  // An error on a link that is still up is only logged; listeners hear of a loss when the socket
  // is no longer connected.
  if (!FClient->Connected() && FEvents) FEvents->Connected(false, PeerOfClient());
  FConnectionTimer->SetEnabled(FClientActive);
}

// Control packages take effect inside the loop, ahead of the blocks of the same message, which are
// only collected here. A message of BLOCKS_DATA, BLOCKS_ZIPDATA and BLOCKS_PARTDATA gives items 0,
// 1 and 2, with Pending 1 and item 1 listed for inflation.
void TNetCore::ClientDispatch(const TPackages& packages) {
  // One message is delivered as one batch, in its order, once its compressed parts are inflated.
  auto delivery = std::make_shared<TDelivery>();
  std::vector<std::pair<TPackage, std::size_t>> compressed;
  // A node linked to its own server side must not relay: the blocks would come back to it over
  // that link and be relayed again.
  const bool relay = PeerOfClient() != FHostAddress;
  for (const TPackage& package : packages) {
    switch (package.typ) {
      case BLOCKS_DATA: {
        Log("BLOCKS_DATA");
        TDelivery::TItem item{false, false, package.obj, std::nullopt};
        if (relay) item.Relay = package;
        delivery->Items.push_back(std::move(item));
        break;
      }
      case BLOCKS_ZIPDATA:
      case BLOCKS_ZIPPARTDATA: {
        const bool part = package.typ == BLOCKS_ZIPPARTDATA;
        Log(part ? "BLOCKS_ZIPPARTDATA" : "BLOCKS_ZIPDATA");
        TDelivery::TItem item{part, false, {}, std::nullopt};
        // The relayed copy stays compressed, so it is not zipped anew. Partial data is not
        // relayed, as it answers this node's own request.
        if (!part && relay) item.Relay = package;
        compressed.emplace_back(package, delivery->Items.size());
        // The empty item holds the place that the inflated data will fill, which keeps the order
        // within the message.
        delivery->Items.push_back(std::move(item));
        ++delivery->Pending;
        break;
      }
      case BLOCKS_PARTDATA:
        Log("BLOCKS_PARTDATA");
        delivery->Items.push_back(TDelivery::TItem{true, false, package.obj, std::nullopt});
        break;
      case CHANGE_SERVER:
        // An EPanicException for another network leaves the loop before the batch is queued, so
        // none of this message's blocks are delivered.
        ChangeServer(BytesToString(package.obj));
        break;
      case SET_SERVER: {
        const std::string text = BytesToString(package.obj);
        Log("SET_SERVER " + text + " from " + PeerOfClient());
        ServerAddress = text;
        Log("Send ACCEPT_SERVER " + text + " to " + PeerOfClient());
        // The text goes back unchanged because the sender compares it with the address it
        // proposed.
        SendText(*FClient, ACCEPT_SERVER, text);
        break;
      }
      case REQUEST_ROLL: {
        const std::string text = BytesToString(package.obj);
        Log("REQUEST_ROLL (" + text + ") from " + PeerOfClient());
        const int64_t n = TextToInt64(text);
        uint32_t roll = 0;
        // The distribution includes both ends, so n = 5 rolls 0 to 4. Zero, negative values and
        // values beyond 32 bits roll 0, since n - 1 would not be a usable upper end.
        if (n > 0 && n <= UINT32_MAX)
          roll = std::uniform_int_distribution<uint32_t>(0, static_cast<uint32_t>(n - 1))(FRandom);
        SendText(*FClient, RESPONSE_ROLL, std::to_string(roll));
        break;
      }
      case REMOTE_COMMAND: {
        const std::string text = BytesToString(package.obj);
        Log("Receive remote command \"" + text + "\" from " + PeerOfClient());
        RemoteCommand(text, PeerOfClient());
        break;
      }
      case BIND_ADDRESS: {
        const std::string text = BytesToString(package.obj);
        Log("BIND_ADDRESS (" + text + ") from " + PeerOfClient());
        // The server reports the address it sees. Only if that equals the node's own address is
        // the node reachable under it; otherwise BindAddress is left as it was.
        if (text == FHostAddress) {
          Log("Set client external address to " + text);
          FClient->BindAddress = text;
        } else {
          Log("Don't have external address (" + FHostAddress + " is local address)");
        }
        break;
      }
      default:
        break;
    }
  }
  if (delivery->Items.empty()) return;
  // Queued before the inflation starts, so the batch keeps its place in the order of arrival
  // however long its parts take.
  FDeliveries.push_back(delivery);
  // Started only now that Items no longer grows and Pending has its full count, so no completion
  // can find the batch half built.
  for (const auto& [package, item] : compressed) Inflate(package, delivery, item);
  // Delivers at once when nothing was compressed and no earlier batch is still waiting.
  Deliver();
}

// The worker writes only into result; the completion moves it into the item and lets Deliver go
// on. The item is passed as an index and the batch as a weak pointer, so a batch that was
// discarded is not kept alive.
void TNetCore::Inflate(const TPackage& package, std::shared_ptr<TDelivery> delivery,
                       std::size_t item) {
  // Up to the inflation cap of work and memory: off the main thread, which keeps serving.
  auto result = std::make_shared<std::optional<std::vector<uint8_t>>>();
  // A copy, because the package belongs to the caller's message, which may be gone before the
  // worker reads it.
  auto bytes = std::make_shared<std::vector<uint8_t>>(package.obj);
  const std::size_t limit = FSettings.MaxInflatedSize;
  std::weak_ptr<TDelivery> target = delivery;
  // The completion ignores the worker's exception: result is then still empty and the item is
  // refused like damaged data.
  TWorkerThread::Start([result, bytes, limit] { *result = UnzipBlockData(*bytes, limit); },
                       [this, alive = FAlive, result, target, item, limit](std::exception_ptr) {
                         // Checked before anything that uses this, since the TNetCore may have
                         // been destroyed while the worker ran.
                         if (!*alive) return;
                         const auto delivery = target.lock();
                         if (!delivery) return;  // the network changed meanwhile
                         TDelivery::TItem& slot = delivery->Items[item];
                         if (*result) {
                           slot.Data = std::move(**result);
                         } else {
                           slot.Refused = true;
                           Log("Refused compressed block data: damaged or over " +
                               std::to_string(limit) + " bytes inflated");
                         }
                         // Counted down for refused items too; otherwise this batch and all those
                         // behind it would wait for good.
                         --delivery->Pending;
                         Deliver();
                       });
}

// Hands out finished batches from the front only: if the second is ready while the first still
// inflates, both wait, and the completion of the first delivers the two in order.
void TNetCore::Deliver() {
  // A handler that runs events must not deliver what follows ahead of its own.
  if (FDelivering) return;
  FDelivering = true;
  try {
    while (!FDeliveries.empty() && FDeliveries.front()->Pending == 0) {
      // Taken off the queue before the handlers run, so a handler that switches the network and
      // clears FDeliveries does not free the batch in use.
      const std::shared_ptr<TDelivery> next = std::move(FDeliveries.front());
      FDeliveries.pop_front();
      TData blocks;
      TData parts;
      for (TDelivery::TItem& item : next->Items) {
        if (item.Refused) continue;
        // Relayed ahead of the local handlers, so other nodes do not wait for this one to process
        // the blocks.
        if (item.Relay) Relay(*item.Relay);
        (item.Part ? parts : blocks).push_back(std::move(item.Data));
      }
      // Full and partial blocks go out in separate calls, full ones first; each call keeps the
      // order of the message.
      if (!blocks.empty() && FEvents) FEvents->BlocksReceived(blocks);
      if (!parts.empty() && FEvents) FEvents->PartBlocksReceived(parts);
    }
  } catch (...) {
    // Without this reset an exception from a handler would block later deliveries. The failed
    // batch is already off the queue and is not repeated.
    FDelivering = false;
    throw;
  }
  FDelivering = false;
}

// Takes either a bare address or the fields "identity server [service]" that SendChangeServer
// writes. The link then stays where it is or moves to the named server.
void TNetCore::ChangeServer(const std::string& text) {
  Log("CHANGE_SERVER " + text);
  const std::vector<std::string> fields = SplitFields(text);
  std::string address = text;
  if (fields.size() >= 2) {
    address = fields[1];
    if (fields[0] != Identity())
      throw EPanicException(
          "invalid client network \"" + Identity() + "\" (need \"" + fields[0] + "\")",
          kPanicOtherNetwork);
  }
  // A text without a third field leaves the known service as it is.
  if (fields.size() >= 3 && !fields[2].empty()) FServiceAddress = fields[2];
  const std::string peer = PeerOfClient();
  // The node wants the service and is linked to it, so the redirect to the server is not followed.
  if (FUseService && peer == FServiceAddress) {
    LinkAlive(false);
    return;
  }
  // When no service was offered, the server itself takes that part.
  if (FServiceAddress.empty()) FServiceAddress = address;
  if (peer == address) {
    Log("Reject CHANGE_SERVER " + address + " from " + peer + " (current server: " + ServerAddress +
        ")");
    // The peer names itself as server, so the search ends here: the node introduces itself instead
    // of reconnecting.
    LinkAlive(true);
  } else {
    Log("Accept CHANGE_SERVER " + address);
    ServerAddress = address;
    // The new peer sends its own CHANGE_SERVER on accept, so the search goes on from there until a
    // peer names itself.
    ConnectTo(address);
  }
}

void TNetCore::LinkAlive(bool serverVariant) {
  // One greeting per link: CHANGE_SERVER can arrive repeatedly, and only the first one gets
  // CLIENT_INFO and BIND_ACCOUNT as an answer.
  if (FClientAlive) return;
  FClientAlive = true;
  const std::string peer = PeerOfClient();
  Log("Send CLIENT_INFO (" + std::to_string(FClient->OS) + ") to " + peer);
  SendText(*FClient, CLIENT_INFO, std::to_string(FClient->OS));
  if (serverVariant) SendUnconfirmedTransactions();
  const std::string bind = std::to_string(FClient->AccountID) + " " + FHostAddress;
  Log("Send BIND_ACCOUNT (" + bind + ") to " + peer);
  SendText(*FClient, BIND_ACCOUNT, bind);
  if (FEvents) FEvents->Alive();
}

// ---- server side ----

void TNetCore::OnServerAccept() {
  const int fd = FServer->Accept();
  if (fd < 0) return;  // the connection went away before it was taken
  // Checked after Accept, so the surplus connection is taken from the listening socket and closed
  // instead of being left to wait there.
  if (FClients.size() >= FSettings.MaxClients) {
    ::close(fd);
    Log("Refuse ServerClient: " + std::to_string(FClients.size()) + " clients");
    return;
  }
  auto client = std::make_unique<TNodeSocket>(fd);
  // Stays valid when the owner moves into FClients, because only the unique_ptr moves. The
  // callbacks may use it until RemoveClient frees the socket.
  TNodeSocket* raw = client.get();
  const int64_t now = TUnixTime::Get().Data;
  // Two clocks for two uses: AcceptTime is compared in seconds by RemoveStaleClients, AcceptedAtMs
  // in steady milliseconds by DropUnidentified.
  raw->AcceptTime = now;
  raw->AcceptedAtMs = SteadyMs();
  raw->SetOnBuffered([this](TTCPSocket&) { KeepBudget(); });
  raw->SetOnLog([onLog = FOnLog](const std::string& line) { onLog->Write(line); });
  raw->SetOnReceived(
      [this, raw](TTCPSocket&) { ServerDispatch(raw->DataStream().ReadPackages(), raw); });
  raw->SetOnClose([this, raw](TTCPSocket&) {
    // Logged first, since RemoveClient frees raw.
    Log("Close ServerClient(" + raw->Name() + ") " + raw->RemoteAddress());
    RemoveClient(raw);
  });
  raw->SetOnExcept([this, raw](TTCPSocket&) {
    Log("ServerClient(" + raw->Name() + ") Exception: " + raw->ExceptionText());
  });
  // The handlers are in place by now, so events that follow from Connect find them.
  raw->Connect();
  FClients.push_back(std::move(client));
  Log("Add ServerClient " + raw->RemoteAddress());
  Log("Server Clients Count: " + std::to_string(FClients.size()));
  // The server speaks first: this message lets the client check the network's identity and decide
  // whether to stay.
  SendChangeServer(*raw);
  RemoveStaleClients(now);
}

// The pointer is only compared until it is found in the list, so removing a client that is already
// gone does nothing.
void TNetCore::RemoveClient(TNodeSocket* client) {
  const auto it = std::find_if(FClients.begin(), FClients.end(),
                               [client](const auto& c) { return c.get() == client; });
  if (it == FClients.end()) return;
  const std::string address = client->RemoteAddress();
  // A proposed server that leaves can no longer accept, and a later ACCEPT_SERVER finds no
  // proposal open.
  if (FSetServerClient == client->Name()) FSetServerClient.clear();
  // Freed after the list no longer holds it; its threads keep what they need.
  std::unique_ptr<TNodeSocket> removed = std::move(*it);
  FClients.erase(it);
  Log("Remove ServerClient " + address);
  Log("Server Clients Count: " + std::to_string(FClients.size()));
}

// The client is freed on return, so callers must not use the pointer afterwards.
void TNetCore::DropClient(TNodeSocket* client, const std::string& why) {
  Log("Drop ServerClient " + client->RemoteAddress() + ": " + why);
  client->Disconnect();
  RemoveClient(client);
}

// Drops the largest holder and counts again until the total fits. With a budget of 100 and clients
// holding 60, 50 and 10 the total is 120; the one with 60 goes, and the remaining 60 fit.
void TNetCore::KeepBudget() {
  for (;;) {
    std::size_t total = 0;
    TNodeSocket* largest = nullptr;
    for (const auto& client : FClients) {
      total += client->Buffered();
      if (largest == nullptr || client->Buffered() > largest->Buffered()) largest = client.get();
    }
    if (largest == nullptr || total <= FSettings.PendingBudget) return;
    DropClient(largest, std::to_string(largest->Buffered()) + " bytes pending, " +
                            std::to_string(total) + " in all");
  }
}

void TNetCore::DropUnidentified() {
  const int64_t now = SteadyMs();
  // Collected first, because DropClient erases from FClients and would upset the loop over it.
  // Clients that have sent nothing hold no bytes and are left alone here.
  std::vector<TNodeSocket*> held;
  for (const auto& client : FClients)
    if (!client->Validated() && client->Buffered() > 0 &&
        now - client->AcceptedAtMs > FSettings.UnidentifiedHoldMs)
      held.push_back(client.get());
  for (TNodeSocket* client : held)
    DropClient(client, std::to_string(client->Buffered()) + " bytes held without a message");
}

// Age alone does not remove a client: it must also have no account or no connection. Fresh clients
// thus get StaleClientSeconds to bind one.
void TNetCore::RemoveStaleClients(int64_t now) {
  std::vector<TNodeSocket*> stale;
  for (const auto& client : FClients)
    if (now - client->AcceptTime > FSettings.StaleClientSeconds &&
        (client->AccountID == 0 || !client->Connected()))
      stale.push_back(client.get());
  for (TNodeSocket* client : stale) RemoveClient(client);
}

// Picks at random among connected candidates, leaving out the asking client and the current
// server. Listed service hosts come first and server hosts are the fallback. Empty means that no
// service is offered, as on a node that is not the server.
std::string TNetCore::ChooseService(const std::string& clientAddress) const {
  if (!IsServer()) return {};
  auto pick = [&](const THosts& hosts) {
    std::vector<std::string> found;
    for (const auto& c : FClients)
      if (c->IsCandidate() && ContainsText(hosts, c->BindAddress) &&
          c->BindAddress != clientAddress && c->BindAddress != ServerAddress)
        found.push_back(c->BindAddress);
    return found;
  };
  std::vector<std::string> candidates = pick(FServiceHosts);
  if (candidates.empty()) candidates = pick(FServerHosts);
  if (candidates.empty()) return {};
  // The upper end is included, hence size() - 1; the check above keeps it from wrapping on an
  // empty list.
  return candidates[std::uniform_int_distribution<std::size_t>(0, candidates.size() - 1)(FRandom)];
}

void TNetCore::SendChangeServer(TNodeSocket& client) {
  const std::string service = ChooseService(client.RemoteAddress());
  Log("Send CHANGE_SERVER (" + ServerAddress + "," + service + ") to " + client.RemoteAddress());
  std::string text = Identity() + " " + ServerAddress;
  // Left out when empty, so the receiver sees two fields and keeps the service it knows.
  if (!service.empty()) text += " " + service;
  SendText(client, CHANGE_SERVER, text);
}

bool TNetCore::IsServerHost(const std::string& address) const {
  return ContainsText(FServerHosts, address);
}

TNodeSocket* TNetCore::FindClient(const std::string& name) const {
  for (const auto& c : FClients)
    if (c->Name() == name) return c.get();
  return nullptr;
}

// Handles both peers' messages and, with a null sender, the node's own batch from
// DispatchAccumulated. Cases that answer a peer therefore leave at once when there is no sender.
void TNetCore::ServerDispatch(const TPackages& packages, TNodeSocket* sender) {
  TData accumulated;
  int unconfirmed = 0;
  // The sender may be freed by a failed send inside this loop only through its close event,
  // which comes later on the main thread; its name identifies it meanwhile.
  const std::string from = sender ? sender->RemoteAddress() : std::string();
  for (const TPackage& package : packages) {
    const std::string text = BytesToString(package.obj);
    switch (package.typ) {
      case UNCONFIRMED_TRANSACTIONS:
        if (sender == nullptr) break;
        if (IsServer()) {
          ++unconfirmed;
          // Stored under the other type, which marks it as accepted by this server, and replayed
          // through this function when the timer fires.
          FAccumulatedPackages.push_back(TPackage{ACCUMULATED_TRANSACTIONS, package.obj});
          FAccumulatedTimer->SetEnabled(true);
        } else {
          Log("Redirect received UNCONFIRMED_TRANSACTIONS to " + ServerAddress);
          // A node that is not the server passes the transaction on over its own client link.
          SendUnconfirmedTransactions(TData{package.obj});
        }
        break;
      case ACCUMULATED_TRANSACTIONS:
        // Only the node's own collected batch carries these; from a peer they would bypass the
        // server check above.
        if (sender == nullptr) accumulated.push_back(package.obj);
        break;
      case REQUEST_BLOCKS: {
        if (sender == nullptr) break;
        const auto index = ReadIndexPayload(package.obj);
        // A payload that holds no index gets no answer.
        if (!index) break;
        Log("REQUEST_BLOCKS (" + std::to_string(*index) + ") from " + from);
        // Only mainnet has this floor: an index below it is not served, the floor itself is.
        if (FNetwork == "mainnet" && *index < FSettings.MainnetRequestBlocksFloor) {
          Log("REQUEST_BLOCKS < " + std::to_string(FSettings.MainnetRequestBlocksFloor - 1) +
              " (break) from " + from);
          break;
        }
        // One buffer serves every request: its capacity stays, so a part is not regrown each time.
        FBlockBuffer.clear();
        if (FEvents) FEvents->RequestBlocks(*index, FBlockBuffer);
        SendBlockData(*sender, FBlockBuffer, false);
        break;
      }
      case REQUEST_PARTBLOCKS: {
        if (sender == nullptr) break;
        const auto index = ReadIndexPayload(package.obj);
        if (!index) break;
        Log("REQUEST_PARTBLOCKS (" + std::to_string(*index) + ") from " + from);
        // One buffer serves every request: its capacity stays, so a part is not regrown each time.
        FBlockBuffer.clear();
        if (FEvents) FEvents->RequestPartBlocks(*index, FBlockBuffer);
        SendBlockData(*sender, FBlockBuffer, true);
        break;
      }
      case ACCEPT_SERVER: {
        if (sender == nullptr) break;
        Log("ACCEPT_SERVER " + text);
        // Only the client chosen by SET_SERVER may accept, and only for its own address.
        if (FSetServerClient.empty() || sender->Name() != FSetServerClient ||
            text != FSetServerAddress || text != sender->BindAddress) {
          Log("Reject ACCEPT_SERVER " + text + " from " + from);
          break;
        }
        // One proposal allows one acceptance: a repeated ACCEPT_SERVER is rejected from here on.
        FSetServerClient.clear();
        ServerAddress = text;
        Log("Send Broadcast CHANGE_SERVER (" + text +
            "): Clients=" + std::to_string(FClients.size()));
        const std::string change = Identity() + " " + text;
        // Only clients with a confirmed address are told; the text has no service field, so they
        // keep theirs.
        for (const auto& client : FClients)
          if (!client->BindAddress.empty() && client->Connected())
            SendText(*client, CHANGE_SERVER, change);
        break;
      }
      case BIND_ACCOUNT: {
        if (sender == nullptr) break;
        Log("BIND_ACCOUNT " + text);
        const std::vector<std::string> fields = SplitFields(text);
        if (fields.size() == 2) {
          sender->AccountID = TextToInt64(fields[0]);
          // The claimed address counts only if it is the one the socket sees. Otherwise the client
          // is not reachable under it and must not be offered to others as server or service.
          if (fields[1] == sender->RemoteAddress()) {
            sender->BindAddress = fields[1];
            Log("Binded Account: " + std::to_string(sender->AccountID) + " to " +
                sender->BindAddress);
            SendChangeServer(*sender);
            if (sender->AccountID != 0) {
              const std::string n = std::to_string(FClients.size());
              Log("Send REQUEST_ROLL (" + n + ") to " + from);
              SendText(*sender, REQUEST_ROLL, n);
            }
          } else {
            sender->BindAddress.clear();
          }
        }
        // Sent whatever the outcome, so the client can compare the address seen here with its own.
        Log("Send BIND_ADDRESS " + sender->RemoteAddress() + " to client");
        SendText(*sender, BIND_ADDRESS, sender->RemoteAddress());
        break;
      }
      case RESPONSE_ROLL:
        if (sender == nullptr) break;
        Log("RESPONSE_ROLL (" + text + ") from " + from);
        sender->Roll = static_cast<uint32_t>(TextToInt64(text));
        break;
      case ECHO:
        if (sender == nullptr) break;
        Log("ECHO");
        sender->SendPackage(package.obj, ECHO);
        break;
      case NET_CLIENTS: {
        if (sender == nullptr) break;
        std::string result;
        for (const auto& client : FClients)
          if (client.get() != sender && client->Connected()) result += " " + client->GetNetInfo();
        Log("Send NET_CLIENTS" + result);
        // Removes the leading blank. The empty case is kept apart because substr(1) on an empty
        // string throws.
        SendText(*sender, NET_CLIENTS, result.empty() ? result : result.substr(1));
        break;
      }
      case NET_SERVERS:
        if (sender == nullptr) break;
        Log("Send NET_SERVERS " + GetNetServers());
        SendText(*sender, NET_SERVERS, GetNetServers());
        break;
      case CLIENT_INFO:
        if (sender == nullptr) break;
        Log("Receive CLIENT_INFO (" + text + ") from " + from);
        sender->OS = static_cast<int32_t>(TextToInt64(text));
        break;
      case REMOTE_COMMAND:
        // Any local process connects from the server's address on a local network; commands
        // count only on the node's own link to its chosen server (the client dispatch).
        if (sender == nullptr) break;
        Log("Receive remote command \"" + text + "\" from " + from);
        break;
      default:
        break;
    }
  }
  if (unconfirmed > 0) Log("UNCONFIRMED_TRANSACTIONS: " + std::to_string(unconfirmed));
  // The whole batch goes to the handler in one call, after the loop.
  if (!accumulated.empty()) {
    Log("ACCUMULATED_TRANSACTIONS: " + std::to_string(accumulated.size()));
    if (FEvents) FEvents->AccumulatedTransactionsReceived(accumulated);
  }
}

void TNetCore::RemoteCommand(const std::string& text, const std::string& from) {
  // Only the current server, which must also be one of the network's server hosts, commands.
  if (!IsServerHost(from) || !SameText(from, ServerAddress)) return;
  const auto blank = text.find(' ');
  if (blank != std::string::npos) {
    // In "-1 some text" the handler gets "some text"; with any other first word the command is
    // ignored.
    if (text.substr(0, blank) == "-1" && FEvents) FEvents->Command(text.substr(blank + 1));
    return;
  }
  if (text == "change_server" && IsServer()) {
    // Hands out what has been gathered before SelectServer can name another server.
    DispatchAccumulated();
    SelectServer();
  }
}

void TNetCore::DispatchAccumulated() {
  // The queue is about to be empty; the next UNCONFIRMED_TRANSACTIONS turns the timer on again.
  FAccumulatedTimer->SetEnabled(false);
  TPackages packages;
  // Swapped out, so packages that arrive while a handler runs go into a fresh list and not into
  // the one being walked.
  packages.swap(FAccumulatedPackages);
  ServerDispatch(packages, nullptr);
  ++FAccumulatedCount;
}

void TNetCore::ProcessAccumulated() {
  DispatchAccumulated();
  // On devnet a selection follows when the batch count reaches 10, 20 and so on, elsewhere at
  // multiples of 200. A "change_server" command raises the count too: if it makes the 10th, the
  // timer's next batch is the 11th and waits for 20.
  const int64_t period = FNetwork == "devnet" ? 10 : 200;
  if (FAccumulatedCount % period == 0) SelectServer();
}

// Tries a TCP connection and closes it again. The caller is held for up to ProbeTimeoutMs. Only
// numeric IPv4 addresses work; names fail in inet_pton.
bool TNetCore::ProbeServer(const std::string& address) const {
  sockaddr_in endpoint{};
  endpoint.sin_family = AF_INET;
  endpoint.sin_port = htons(FSettings.Port);
  if (inet_pton(AF_INET, address.c_str(), &endpoint.sin_addr) != 1) return false;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&endpoint), sizeof(endpoint)) == 0;
  // A non-blocking connect usually reports EINPROGRESS and finishes later; any other error is
  // final.
  if (!ok && errno == EINPROGRESS) {
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, FSettings.ProbeTimeoutMs) > 0) {
      int error = 0;
      socklen_t size = sizeof(error);
      // The socket turns writable after a failed connect as well, so SO_ERROR has to tell the two
      // apart.
      ok = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
  }
  ::close(fd);
  return ok;
}

// Proposes the next server from the clients' rolls, or asks for new rolls when nothing changes.
// Only candidates whose bound address is a listed server host take part.
void TNetCore::SelectServer() {
  std::vector<TNodeSocket*> candidates;
  std::string list;
  for (const auto& client : FClients)
    if (client->IsCandidate() && IsServerHost(client->BindAddress)) {
      candidates.push_back(client.get());
      list += " " + client->BindAddress + "[" + std::to_string(client->Roll) + "]";
    }
  Log("Select Server (Candidates:" + list + ")");
  if (!candidates.empty()) {
    uint32_t sum = 0;
    for (const TNodeSocket* c : candidates) sum += c->Roll;
    // Every roll sways the choice: rolls 3, 4 and 6 add up to 13, and 13 % 3 = 1 picks the second
    // candidate. A sum that wraps past 32 bits still gives a valid index.
    TNodeSocket* chosen = candidates[sum % candidates.size()];
    if (chosen->BindAddress != ServerAddress) {
      const bool reachable = ProbeServer(chosen->BindAddress);
      Log("Check server " + chosen->BindAddress + ": " + (reachable ? "Successed" : "Failed"));
      if (reachable) {
        ServerAddress = chosen->BindAddress;
        // Remembered so that ServerDispatch can match the ACCEPT_SERVER to this proposal.
        FSetServerClient = chosen->Name();
        FSetServerAddress = chosen->BindAddress;
        Log("Send SET_SERVER to " + chosen->BindAddress);
        SendText(*chosen, SET_SERVER, chosen->BindAddress);
        // The other clients hear of the new server only once it accepts.
        return;
      }
    }
  }
  // Reached when there is no candidate, the server stays the same or the probe fails. The number
  // of candidates is the range of the new rolls, which come back as RESPONSE_ROLL for the next
  // selection.
  std::size_t n = 0;
  for (const auto& client : FClients)
    if (client->IsCandidate()) ++n;
  const std::string count = std::to_string(n);
  Log("Send REQUEST_ROLL (" + count + ") Broadcast Clients: " + count);
  for (const auto& client : FClients)
    if (client->IsCandidate()) SendText(*client, REQUEST_ROLL, count);
}

}  // namespace norvex
