/*
 * Runs one socket session with the exchange server and turns its messages into ledger lookups,
 * wallet calls and replies. A network switch loads the settings and connects; the connect event
 * signs the wallet in, then sets FIsLogin and sends the login message. Received bytes pass through
 * FRecvBuf, which cuts them into messages that HandleMessage dispatches by method name.
 * Separately, BlocksReceived pushes new transfers while FIsLogin is set, with FLastTransaction
 * marking how far the chain has been dealt with. A lost connection clears FIsLogin and arms the
 * timer, whose tick connects again.
 */
#include "services/DEXNode.h"

#include <charconv>
#include <exception>
#include <nlohmann/json.hpp>

#include "lib/Log.h"
#include "net/TCPSocket.h"
#include "net/Timer.h"
#include "services/DEXServerTypes.h"

namespace norvex {

namespace {

// A member of the section "dex" by name; the default when it is missing or of another kind.
std::string ConfigString(const TJson* dex, const char* key, const std::string& def) {
  if (!dex) return def;
  const auto it = dex->find(key);
  return it != dex->end() && it->is_string() ? it->get<std::string>() : def;
}

// A quoted "20000" or a float such as 20000.0 is not an integer to the JSON library, so it gives
// def as well.
int64_t ConfigInteger(const TJson* dex, const char* key, int64_t def) {
  if (!dex) return def;
  const auto it = dex->find(key);
  return it != dex->end() && it->is_number_integer() ? it->get<int64_t>() : def;
}

// The recipient of a payout: a 32-bit account number, else an account address.
int32_t Recipient(IDEXNodeLedger& ledger, int64_t toAccount) {
  // Both bounds are included, so the cast cannot change the number. 2147483648 is one too high and
  // is looked up as the address text "2147483648".
  if (toAccount >= INT32_MIN && toAccount <= INT32_MAX) return static_cast<int32_t>(toAccount);
  return ledger.AccountByAddress(std::to_string(toAccount));
}

}  // namespace

TDEXNode::TDEXNode(IDEXNodeLedger& ledger, IDEXNodeWallet& wallet, TSendTransaction sendTransaction)
    : FLedger(ledger),
      FWallet(wallet),
      FSendTransaction(std::move(sendTransaction)),
      FTCPSocket(std::make_unique<TTCPSocket>()),
      FTimer(std::make_unique<TTimer>(kReconnectMs)) {
  FTCPSocket->SetOnConnect([this](TTCPSocket&) { OnConnect(); });
  FTCPSocket->SetOnClose([this](TTCPSocket&) {
    FTimer->SetEnabled(true);
    FIsLogin = false;
  });
  FTCPSocket->SetOnReceived([this](TTCPSocket&) { OnReceived(); });
  FTCPSocket->SetOnExcept([this](TTCPSocket&) {
    FIsLogin = false;
    // An error may leave the socket open; the retry is armed just for a socket that is down, so
    // that a live connection is not dialled again.
    if (!FTCPSocket->Connected()) FTimer->SetEnabled(true);
  });
  FTimer->SetOnTimer([this] { DoTimerReconnect(); });
}

TDEXNode::~TDEXNode() {
  FTimer->SetEnabled(false);
  FTCPSocket->Terminate();
}

void TDEXNode::Connect() {
  FTCPSocket->Connect(FDexServer, FDexPort);
}

// The tick leaves the timer enabled; OnConnect turns it off once the sign-in has succeeded.
void TDEXNode::DoTimerReconnect() {
  Connect();
}

bool TDEXNode::ReconnectArmed() const {
  return FTimer->Enabled();
}

void TDEXNode::DoSwitchNetwork(const std::string& networkName, const std::string& dataPath,
                               const TJson* config) {
  // Taken before the settings are looked at, so the mark also fits the new network on the early
  // returns. With 120 transfers in the chain, the first one reported later has index 120.
  FLastTransaction = FLedger.TransferCount();
  // Its own mark: a network whose transfer chain is still empty reports from its first transfer.
  FInitialised = true;
  if (!config) {
    Stop();
    return;
  }
  const auto section = config->find("dex");
  const TJson* dex = section != config->end() && section->is_object() ? &*section : nullptr;
  FDexServer = ConfigString(dex, "server", "127.0.0.1");
  const int64_t port = ConfigInteger(dex, "port", 20000);
  // The range is checked before the cast to 16 bits, which would turn 70000 into 4464.
  FDexPort = port > 0 && port <= 65535 ? static_cast<uint16_t>(port) : 20000;
  FDexKey = ConfigString(dex, "key", "");
  FEmail = ConfigString(dex, "email", "");
  FPassword = ConfigString(dex, "pass", "");
  FDexAccount = ConfigInteger(dex, "account_id", 0);
  if (FDexServer.empty() || FDexKey.empty() || FEmail.empty() || FPassword.empty()) {
    Stop();
    return;
  }
  Connect();
  FWallet.DoSwitchNetwork(networkName, dataPath);
}

void TDEXNode::Stop() {
  // A session with the previous network's exchange must not hear of this network's transfers
  // nor pay out of it.
  FTimer->SetEnabled(false);
  FIsLogin = false;
  FTCPSocket->Disconnect();
  FRecvBuf.Reset();
}

void TDEXNode::OnConnect() {
  // Half a message left from the previous connection must not run into the first bytes of this
  // one.
  FRecvBuf.Reset();
  // A failing sign-in reaches the application's exception handling through the socket layer.
  FWallet.SignIn(FEmail, FPassword);
  // Reached when SignIn did not raise: a failed sign-in neither stops the retry nor sets FIsLogin.
  FTimer->SetEnabled(false);
  FIsLogin = true;
  Send("login", TDEXServerAuthUser{0, FDexKey, 0}.ToString());
}

int TDEXNode::SendText(const std::string& text) {
  return FTCPSocket->Send(text);
}

void TDEXNode::Send(const std::string& method, const std::string& params) {
  SendText(TDEXRequest{method, params}.ToString() + "\r");
}

void TDEXNode::OnReceived() {
  FRecvBuf.Append(FTCPSocket->ReceiveString());
  std::string message;
  // One read can hold several messages or just a piece of one; the loop drains the complete ones
  // and the rest waits in FRecvBuf.
  for (;;) {
    const auto next = FRecvBuf.Next(message);
    if (next == TDEXMessageSplitter::TNext::NeedMore) return;
    if (next == TDEXMessageSplitter::TNext::TooLong) {
      Log("dex", "node feed: message too long, connection closed");
      FTCPSocket->Disconnect();
      FRecvBuf.Reset();
      FIsLogin = false;
      FTimer->SetEnabled(true);
      return;
    }
    HandleMessage(message);
  }
}

void TDEXNode::HandleMessage(const std::string& message) {
  // The server's messages are handled one by one; one that fails is lost, nothing is answered.
  try {
    const TDEXRequest request = TDEXRequest::FromString(message);
    const std::string& method = request.Method;
    if (method == "n.p") {
      // The amount of a payout order is handed on as whole token units, while the "n.t" report
      // carries smallest units.
      const auto transfer = TDexServerTransfer::FromString(request.Data);
      const int32_t recipient = Recipient(FLedger, transfer.ToAccount);
      FSendTransaction(FWallet.TransferRequest(transfer.Token, recipient, transfer.Amount));
    } else if (method == "n.u") {
      const auto user = TDEXServerAuthUser::FromString(request.Data);
      if (!FIsLogin) return;
      // An account without a record is still answered, with an empty hash; an unknown token in
      // "n.l.i" gets no answer.
      const auto hash = FLedger.PasswordHash(user.ID);
      Send("n.u", TDEXServerAuthUser{user.ID, hash.value_or(""), 0}.ToString());
    } else if (method == "n.l.i") {
      auto info = TDexServerTokenInfo::FromString(request.Data);
      if (!FIsLogin) return;
      const auto token = FLedger.FindToken(info.OwnerID, info.Symbol);
      if (!token) return;
      info.ID = token->ID;
      info.TotalSupply = token->TotalSupply;
      info.Decimals = token->Decimals;
      info.RegDate = token->RegDate.ToDateTime();
      Send("n.l.i", info.ToString());
    } else if (method == "n.b") {
      TJson balances = TJson::array();
      for (const auto& [symbol, amount] : FWallet.Balances()) {
        TJson item = TJson::object();
        item["symbol"] = symbol;
        item["balance"] = static_cast<double>(amount);
        balances.push_back(std::move(item));
      }
      TJson params = TJson::object();
      params["balances"] = std::move(balances);
      Send("n.b", DexJsonText(params));
    }
  } catch (const std::exception& e) {
    Log("dex", std::string("node feed: message dropped: ") + e.what());
  }
}

void TDEXNode::BlocksReceived() {
  if (!FIsLogin || !FInitialised) return;
  const int64_t count = FLedger.TransferCount();
  // The range read is half open: with the mark at 120 and a count of 123, records 120, 121 and 122
  // are visited and the mark then moves to 123.
  if (count <= FLastTransaction) return;
  TJson list = TJson::array();
  FLedger.ReadTransfers(FLastTransaction, count,
                        [&](int64_t index, const TDEXNodeTransfer& transfer,
                            const TDEXNodeHolding& from, const TDEXNodeHolding& to) {
                          if (to.OwnerID != FDexAccount && from.OwnerID != FDexAccount) return;
                          TJson item = TJson::object();
                          item["i"] = index;
                          item["f"] = from.OwnerID;
                          item["t"] = to.OwnerID;
                          item["c"] = from.IcoID;
                          item["a"] = transfer.Amount;
                          list.push_back(std::move(item));
                        });
  // When no transfer concerns the exchange nothing is sent, yet the mark still advances, so those
  // records are not read again.
  if (!list.empty()) {
    TJson params = TJson::object();
    params["t"] = std::move(list);
    const std::string text = TDEXRequest{"n.t", DexJsonText(params)}.ToString() + "\r";
    // Not sent (the connection went down): the same transfers go out after the next login.
    if (SendText(text) <= 0) return;
  }
  FLastTransaction = count;
}

}  // namespace norvex
