/*
 * Runs queued service requests one after another over a single client. A request's procedure fills
 * the handler slots, then BeginRequest connects, logs in or sends, whichever the connection still
 * needs. The greeting reaches OnInit, which runs the login, and the login reply reaches OnLogin,
 * which runs the send step. The front of the queue is the request in flight until NextRequest
 * removes it, clears the slots and starts the one behind it, so each way a request can end has to
 * lead there.
 */
#include "storage/CloudCore.h"

#include <nlohmann/json.hpp>

#include "lib/Defer.h"
#include "lib/Types.h"
#include "storage/CloudProtocol.h"

namespace norvex {

TCloudCore::TCloudCore(ICloudHost& host, ICloudLedger* ledger, TCloudEndpoints endpoints)
    : FHost(host), FLedger(ledger), FEndpoints(std::move(endpoints)) {
  FCloudHost = FEndpoints.OtherHost;
  FClient = std::make_unique<TCloudClient>();
  FClient->SetDelegate(this);
  DoErrorProcDefault = [this](const TCloudResponseError& error) {
    if (error.Code == "816") {
      // The service does not know the account: register it, which logs in again.
      if (auto registration = DoRegistrationProc) registration();
    } else {
      ReportCloudError(error);
    }
  };
  // Comes last because it disconnects the client and copies DoErrorProcDefault, so both must
  // exist.
  SetAuth("", "", 0);
}

TCloudCore::~TCloudCore() {
  // Detached first, so that closing the client cannot call back into an object being destroyed.
  FClient->SetDelegate(nullptr);
  FClient.reset();
}

void TCloudCore::SetNetwork(const std::string& NetworkName,
                            const nlohmann::ordered_json* jsConfig) {
  FCloudHost = NetworkName == "mainnet" ? FEndpoints.MainnetHost : FEndpoints.OtherHost;
  FCloudPort = kCloudDefaultPort;
  FKeepAlive = false;
  FExternalKeepAlive = false;
  FNotifyTransactions = false;
  // Only transfers that arrive from now on are reported.
  FTransferChainIndex = FLedger ? FLedger->TransferCount() : 0;
  FOfferAccount = 0;
  if (jsConfig && jsConfig->is_object()) {
    const auto cloud = jsConfig->find("cloud");
    if (cloud != jsConfig->end() && cloud->is_object()) {
      if (const auto host = cloud->find("host"); host != cloud->end() && host->is_string())
        FCloudHost = host->get<std::string>();
      // A port outside 1 to 65535, such as 70000, or one that is no integer leaves the default
      // standing; the other settings likewise ignore a value of the wrong type.
      if (const auto port = cloud->find("port");
          port != cloud->end() && port->is_number_integer() && port->get<int64_t>() > 0 &&
          port->get<int64_t>() <= 65535)
        FCloudPort = static_cast<uint16_t>(port->get<int64_t>());
      if (const auto keep = cloud->find("keepalive"); keep != cloud->end() && keep->is_boolean())
        FKeepAlive = keep->get<bool>();
      if (const auto notify = cloud->find("notify_transactions");
          notify != cloud->end() && notify->is_boolean())
        FNotifyTransactions = notify->get<bool>();
    }
  }
  FClient->SetEndPoint(FCloudHost, FCloudPort);
  SetAuth("", "", 0);
  FQueue.clear();
  DoBeginProc = nullptr;
}

void TCloudCore::SetAuth(const std::string& Email, const std::string& Password, int64_t AccountID) {
  FClient->Unauthorized();
  FClient->Disconnect();
  FLoggedIn = false;
  DoConnectProc = DoLoginProc;
  DoErrorProc = DoErrorProcDefault;
  // Both closures hold their own copies of the credentials, so a login or registration that runs
  // much later still uses those given here.
  DoRegistrationProc = [this, Email, Password, AccountID] {
    FClient->SendRequestRegistration(Email, Password, AccountID);
  };
  // The service's protocol takes the account's password itself; log copies mask it.
  DoLoginProc = [this, Email, Password] { FClient->SendRequestLogin(Email, Password); };
}

void TCloudCore::SetKeepAlive(bool KeepAlive, uint32_t RecoveryInterval) {
  FExternalKeepAlive = KeepAlive;
  FClient->KeepAlive = FKeepAlive || KeepAlive;
  FClient->SetRecoveryInterval(RecoveryInterval);
  if (FClient->KeepAlive) SendRequestLogin();
}

void TCloudCore::BlocksReceived() {
  if (FNotifyTransactions) SendNotifyTransactions();
}

void TCloudCore::SendNotifyTransactions() {
  // Blocks that arrive while such a request waits add no second one: the waiting request reads the
  // transfers from FTransferChainIndex only when it runs.
  if (!FClient->Connected() || FWaitNotifyTransactions) return;
  FWaitNotifyTransactions = true;
  AddRequest("SendTransactions", [this] {
    FWaitNotifyTransactions = false;
    // Ends the request on each way out below, the early returns included.
    const TDefer next([this] { NextRequest(); });
    if (!FLedger) return;
    const std::vector<TBlockchainTransaction> transactions =
        FLedger->Transfers(FTransferChainIndex);
    if (transactions.empty()) return;
    FClient->SendNotifyTransactions(transactions);
    // Moved only after the send, so that transfers whose send raised are read again next time.
    FTransferChainIndex = FLedger->TransferCount();
  });
}

void TCloudCore::Connect() {
  Cancel();
  // The greeting of a connection opened this way logs nobody in; StartRequest puts the login back
  // for the next request.
  DoConnectProc = [] {};
  FClient->Connect();
}

void TCloudCore::Disconnect() {
  FHost.ShowMessage("Disconnected");
  FClient->Disconnect();
}

void TCloudCore::Unauthorized() {
  FHost.ShowMessage("Unauthorized");
  FClient->Unauthorized();
}

void TCloudCore::Cancel() {
  FQueue.clear();
  DoBeginProc = nullptr;
  FPendingExchange = {};
  FClient->Cancel();
}

// Runs the request at once if the queue was empty, else leaves it to NextRequest. The request in
// flight counts too, so a twelfth one finds 11 entries, empties the whole queue and is dropped
// itself.
void TCloudCore::AddRequest(const std::string& Name, TProc Proc) {
  FClient->KeepAlive = true;
  if (FQueue.size() >= kCloudMaxQueue) {
    Cancel();
    FHost.ShowException("too many requests");
    return;
  }
  FQueue.push_back({Name, std::move(Proc)});
  CloudLog("Add procedure " + Name + " to queue[" + std::to_string(FQueue.size() - 1) + "]");
  if (FQueue.size() == 1) {
    const TProc proc = FQueue.front().Proc;  // a copy: the request may leave the queue itself
    proc();
  }
}

void TCloudCore::NextRequest() {
  if (!FQueue.empty()) FQueue.erase(FQueue.begin());
  // The handlers belonged to the request that just ended: a late reply finds none.
  DoErrorProc = DoErrorProcDefault;
  DoInfoProc = nullptr;
  DoCreateAddressProc = nullptr;
  DoSendToProc = nullptr;
  DoRefundToProc = nullptr;
  DoOfferAccountProc = nullptr;
  DoCreateOfferProc = nullptr;
  DoActiveOffersProc = nullptr;
  FPendingExchange = {};
  if (!FQueue.empty()) {
    const TProc proc = FQueue.front().Proc;
    proc();
  } else {
    DoBeginProc = nullptr;
    // AddRequest switched KeepAlive on while requests were queued; an idle connection returns to
    // what the configuration or SetKeepAlive asked for.
    FClient->KeepAlive = FKeepAlive || FExternalKeepAlive;
  }
}

void TCloudCore::BeginRequest() {
  if (!FClient->Connected()) {
    FClient->Connect();  // the greeting runs DoConnectProc, the login
  } else if (FClient->Authorized()) {
    RunBeginProc();
  } else if (const TProc login = DoLoginProc) {
    try {
      login();
    } catch (const ERequireException& e) {
      FailRequest(e.what());
    }
  }
}

void TCloudCore::RunBeginProc() {
  const TProc begin = DoBeginProc;
  if (!begin || FBeginDone) return;
  // Set before the call: the send step of a login is NextRequest, which may start another request
  // and reset the flag. Set afterwards, it would mark that other request as already sent.
  FBeginDone = true;
  try {
    begin();
  } catch (const ERequireException& e) {
    FailRequest(e.what());
  }
}

void TCloudCore::AbortRequest() {
  FHost.WaitCancel();
  FHost.WaitUnlock();
  NextRequest();
}

void TCloudCore::FailRequest(const std::string& Text) {
  CloudLog("error:" + Text);
  FHost.WaitCancel();
  FHost.ShowException(Text);
  FHost.WaitUnlock();
  NextRequest();
}

void TCloudCore::ReportCloudError(const TCloudResponseError& Error) {
  const std::string text = Error.ErrorString();
  CloudLog("error:" + text);
  FHost.WaitCancel();
  FHost.SetCloudError(Error.Code, text);
  FHost.WaitUnlock();
  NextRequest();
}

// Has to come first in a request's procedure, because it resets slots such as DoErrorProc that the
// request then overrides.
void TCloudCore::StartRequest(const std::string& LogLine, bool Lock) {
  if (!LogLine.empty()) CloudLog(LogLine);
  if (Lock) FHost.WaitLock();
  FBeginDone = false;
  DoConnectProc = DoLoginProc;
  DoErrorProc = DoErrorProcDefault;
}

void TCloudCore::WaitEnded(const TProc& Step) {
  FHost.WaitCancel();
  if (Step) Step();
  FHost.WaitUnlock();
  NextRequest();
}

bool TCloudCore::InFlight(const std::string& Name) const {
  return !FQueue.empty() && FQueue.front().Name == Name;
}

bool TCloudCore::RequireLoggedIn(const std::string& What) {
  // Both are checked because Unauthorized clears only the token, while a new greeting clears only
  // FLoggedIn.
  if (FLoggedIn && FClient->Authorized()) return true;
  CloudLog("Refused " + What + ": connection not logged in");
  FClient->SendResponseError(20, "not authorized");
  return false;
}

void TCloudCore::OnEvent(TCloudEvent Event, const std::string& Text) {
  CloudLog(Text);
  switch (Event) {
    case TCloudEvent::EVENT_CONNECTING:
      FHost.SetCloudConnecting();
      break;
    case TCloudEvent::EVENT_CONNECTED:
      FHost.SetCloudConnected(true);
      break;
    case TCloudEvent::EVENT_DISCONNECTED:
    case TCloudEvent::EVENT_EXCEPT:
      if (!FClient->Connected()) {
        FLoggedIn = false;
        FHost.SetCloudConnected(false);
        // The request cut off by the close ends without an error message, and the next one in the
        // queue starts and connects again.
        if (!FQueue.empty()) AbortRequest();
      }
      break;
    case TCloudEvent::EVENT_REQUEST:
    case TCloudEvent::EVENT_RESPONSE:
      break;
  }
}

void TCloudCore::OnInit(const TCloudResponseInit&) {
  FLoggedIn = false;  // a new connection logs in anew
  const TProc connect = DoConnectProc;
  if (!connect) return;
  // Credentials holding a blank raise here. With a request waiting, that request fails with the
  // text; on an idle connection there is nobody to tell, so it is only logged.
  try {
    connect();
  } catch (const ERequireException& e) {
    if (!FQueue.empty())
      FailRequest(e.what());
    else
      CloudLog(std::string("error:") + e.what());
  }
}

void TCloudCore::OnError(const TCloudResponseError& Error) {
  CloudLog(Error.ToString());
  if (FQueue.empty()) {
    // No request waits for it: only a login of the keep-alive connection may still need the
    // account registered.
    if (Error.Code == "816")
      if (auto registration = DoRegistrationProc) registration();
    return;
  }
  if (const TErrorProc handler = DoErrorProc) handler(Error);
}

void TCloudCore::OnRegistration(const TCloudResponseRegistration&) {
  if (const TProc login = DoLoginProc) login();
}

void TCloudCore::OnLogin(const TCloudResponseLogin& Login) {
  FLoggedIn = !Login.AccessToken.empty();
  FHost.SetCloudLogin();
  RunBeginProc();
}

}  // namespace norvex
