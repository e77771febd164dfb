/*
 * Speaks the cloud service's line protocol over one TCP socket: requests and answers go out as
 * text lines, and received lines are parsed and handed to the delegate. Connect opens the socket,
 * a "c2" line then supplies the connection ID and "_StartClient" the access token that later lines
 * carry. Received text gathers in FReceiveString until a line is complete, with FReplyTimer
 * limiting how long an unfinished one may wait. FWorkload tells whether an answer is awaited, and
 * FGeneration marks received text as stale after a disconnect. With KeepAlive set, a close or
 * socket error arms the timer that connects again.
 */
#include "storage/CloudClient.h"

#include <optional>

#include "lib/Types.h"
#include "net/TCPSocket.h"
#include "net/Timer.h"
#include "storage/CloudLines.h"
#include "storage/CloudProtocol.h"

namespace norvex {

namespace {

// Amounts, ratios and commissions in outgoing lines all pass through here, so they share one
// number format.
std::string Wire(long double value) {
  return FloatToCloudWireStr(kCloudWireDigits, value);
}

std::string Date(TDateTime value) {
  return std::to_string(CloudDateTimeToUnix(value));
}

// Our own texts (exception messages) go into an answer line: they must stay one line.
std::string OneLine(std::string text) {
  // The quote is replaced too because SendResponseError puts the text between quotes, and an inner
  // one would end it early. Each character becomes one blank, so the length stays: a CR LF pair
  // turns into two blanks.
  for (char& c : text)
    if (c == '\r' || c == '\n' || c == '"') c = ' ';
  return text;
}

}  // namespace

TCloudClient::TCloudClient() {
  FClient = std::make_unique<TTCPSocket>();
  FClient->SetOnConnect([this](TTCPSocket&) { OnClientConnect(); });
  FClient->SetOnAfterConnect([](TTCPSocket&) {});
  FClient->SetOnReceived([this](TTCPSocket&) { OnClientReceived(); });
  FClient->SetOnClose([this](TTCPSocket&) { OnClientClose(); });
  FClient->SetOnExcept([this](TTCPSocket&) { OnClientExcept(); });
  FKeepAliveTimer = std::make_unique<TTimer>(4000);
  FKeepAliveTimer->SetOnTimer([this] { OnKeepAliveTimer(); });
  SetRecoveryInterval(4000);
  FReplyTimer = std::make_unique<TTimer>(static_cast<int>(kDefaultReplyTimeoutMs), true);
  FReplyTimer->SetOnTimer([this] { OnReplyTimer(); });
}

TCloudClient::~TCloudClient() {
  // The socket goes first because its handlers use both timers: a close reported while it is being
  // destroyed would otherwise reach a timer that is already gone.
  FClient.reset();
  FKeepAliveTimer.reset();
  FReplyTimer.reset();
}

// Just stored: an open connection stays where it is, and the next Connect uses the new values.
void TCloudClient::SetEndPoint(const std::string& host, uint16_t port) {
  FHost = host;
  FPort = port;
}

void TCloudClient::SetRecoveryInterval(uint32_t intervalMs) {
  // The timer takes an int, so larger values are capped before the cast: 3000000000 becomes
  // 2147483647 rather than a negative interval.
  FKeepAliveTimer->SetInterval(static_cast<int>(std::min<uint32_t>(intervalMs, INT32_MAX)));
}

void TCloudClient::SetReplyTimeout(uint32_t timeoutMs) {
  FReplyTimer->SetInterval(static_cast<int>(std::min<uint32_t>(timeoutMs, INT32_MAX)));
}

// Called after received data has been handled. Text left over means a line has begun but not
// ended, and every further piece restarts the wait, so the timeout measures the silence since the
// last piece and not the time for the whole line.
void TCloudClient::WaitForReply() {
  if (!FReceiveString.empty())
    FReplyTimer->Restart();
  else
    FReplyTimer->SetEnabled(false);
}

void TCloudClient::OnReplyTimer() {
  // Switched off first so that it fires once per wait. The state is then tested again, since the
  // line may have been completed or the connection lost in the meantime.
  FReplyTimer->SetEnabled(false);
  if (FReceiveString.empty() || !Connected()) return;
  Event(TCloudEvent::EVENT_EXCEPT, "reply line not finished");
  CloseLocally();
}

void TCloudClient::CloseLocally() {
  // The socket reports no close of its own for a local disconnect: without this the owner
  // would think the connection still logged in and nothing would reconnect.
  Disconnect();
  OnClientClose();
}

bool TCloudClient::Connected() const {
  return FClient->Connected();
}

void TCloudClient::Connect() {
  if (Connected()) return;
  // Half a line left from an earlier connection would otherwise be glued to the front of the first
  // line of the new one.
  FReceiveString.clear();
  FWorkload = true;
  Event(TCloudEvent::EVENT_CONNECTING, "connecting... to " + FHost + ":" + std::to_string(FPort));
  FClient->Connect(FHost, FPort);
}

// Ends the session without telling the delegate; callers that need the report and the reconnect
// call OnClientClose afterwards. Counting FGeneration up lets a receive loop that is still
// running, because one of its handlers called this, see that its remaining lines are stale.
void TCloudClient::Disconnect() {
  ++FGeneration;
  FReceiveString.clear();
  FWorkload = false;
  FConnectionID.clear();
  FAccessToken.clear();
  FReplyTimer->SetEnabled(false);
  FClient->Disconnect();
}

void TCloudClient::Event(TCloudEvent event, const std::string& text) {
  if (FDelegate) FDelegate->OnEvent(event, text);
}

// Builds "<command> <connection ID> <arguments>" and ends it with a carriage return. The delegate
// gets the line for its log before it is sent, with the access token masked; LogArgs replaces the
// arguments there when they hold another secret, such as a password, which that masking does not
// know.
void TCloudClient::SendLine(const std::string& Command, const std::string& Args,
                            const std::string& LogArgs) {
  const std::string line = Command + " " + FConnectionID + " " + Args;
  const std::string logLine =
      LogArgs.empty() ? line : Command + " " + FConnectionID + " " + LogArgs;
  Event(TCloudEvent::EVENT_REQUEST, MaskCloudSecret(logLine, FAccessToken));
  FClient->Send(line + "\r");
}

void TCloudClient::SendRequest(const std::string& Command, const std::string& Args,
                               const std::string& LogArgs) {
  // Stays set until received data ends in a line feed; the answer is not matched to the request
  // that caused it.
  FWorkload = true;
  SendLine(Command, Args, LogArgs);
}

// For answers to the service's own requests: nothing is expected back, so FWorkload is cleared
// instead of set.
void TCloudClient::SendResponse(const std::string& Command, const std::string& Args) {
  FWorkload = false;
  SendLine(Command, Args, {});
}

void TCloudClient::SendRequestRegistration(const std::string& Email, const std::string& Password,
                                           int64_t AccountID) {
  // Arguments are separated by blanks alone, so each text is checked as a single word before a
  // line is built. Registration and login are the requests without AccessTokenArg, as the token
  // arrives later, with "_StartClient".
  RequireCloudWord(Email, "e-mail");
  RequireCloudWord(Password, "password");
  const std::string id = std::to_string(AccountID);
  SendRequest("RegLight", Email + " " + Password + " " + id + " " + Password,
              Email + " ****** " + id + " ******");
}

void TCloudClient::SendRequestLogin(const std::string& Email, const std::string& Password) {
  RequireCloudWord(Email, "e-mail");
  RequireCloudWord(Password, "password");
  SendRequest("CheckPW", Email + " " + Password + " ipa", Email + " ****** ipa");
}

void TCloudClient::SendRequestAddresses(const std::string& Port) {
  RequireCloudWord(Port, "port");
  SendRequest("GetCloudAdreses", AccessTokenArg() + " * " + Port);
}

void TCloudClient::SendRequestTransactions(const std::string& Port) {
  RequireCloudWord(Port, "port");
  SendRequest("listtransactions", AccessTokenArg() + " * " + Port);
}

void TCloudClient::SendRequestCreateAddress(const std::string& Port) {
  RequireCloudWord(Port, "port");
  SendRequest("CreateNewAdres", AccessTokenArg() + " * " + Port);
}

void TCloudClient::SendRequestAddress() {
  SendRequest("GetCurAddresses", AccessTokenArg());
}

void TCloudClient::SendRequestCommission() {
  SendRequest("GetCommission", AccessTokenArg());
}

void TCloudClient::SendRequestInfo(const std::string& Port) {
  RequireCloudWord(Port, "port");
  SendRequest("GetWaletFullInfo", AccessTokenArg() + " * " + Port);
}

void TCloudClient::SendRequestInfos() {
  SendRequest("GetWalletsFullInfo", AccessTokenArg());
}

void TCloudClient::SendRequestSendTo(const std::string& Address, long double Amount,
                                     long double Commission, int32_t Confirms,
                                     const std::string& Port) {
  RequireCloudWord(Address, "address");
  RequireCloudWord(Port, "port");
  const std::string confirms = std::to_string(Confirms);
  // The commission selects the command: exactly 0 sends "SendFromTo" without a commission field,
  // while any other value sends "SendFromTo2" with the commission between amount and
  // confirmations. Fields are known by position, so the two layouts must not be mixed.
  if (Commission == 0)
    SendRequest("SendFromTo", AccessTokenArg() + " " + Address + " " + Wire(Amount) + " " +
                                  confirms + " " + Port);
  else
    SendRequest("SendFromTo2", AccessTokenArg() + " " + Address + " " + Wire(Amount) + " " +
                                   Wire(Commission) + " " + confirms + " " + Port);
}

void TCloudClient::SendRequestExchange(const std::string& Symbol, long double Amount,
                                       long double Commission) {
  RequireCloudWord(Symbol, "symbol");
  SendRequest("Exchange",
              AccessTokenArg() + " * " + Symbol + " " + Wire(Amount) + " " + Wire(Commission));
}

void TCloudClient::SendRequestExchangeBack(const std::string& Symbol, long double Amount,
                                           long double Commission) {
  RequireCloudWord(Symbol, "symbol");
  SendRequest("ExchangeBack",
              AccessTokenArg() + " * " + Symbol + " " + Wire(Amount) + " " + Wire(Commission));
}

void TCloudClient::SendRequestRatio() {
  SendRequest("GetCrRatio", AccessTokenArg());
}

// The service sees positions, not names, so the order of these fields is the protocol.
// SendRequestRefund sends the same order under its own command, and both replies are parsed as
// TCloudResponseForging.
void TCloudClient::SendRequestForging(int32_t Owner, const std::string& Symbol,
                                      const std::string& PayPort, long double BuyAmount,
                                      long double PayAmount, long double Ratio,
                                      long double Commission1, long double Commission2) {
  RequireCloudWord(Symbol, "symbol");
  RequireCloudWord(PayPort, "port");
  SendRequest("UForging", AccessTokenArg() + " " + std::to_string(Owner) + " " + Symbol + " " +
                              PayPort + " " + Wire(BuyAmount) + " " + Wire(PayAmount) + " " +
                              Wire(Ratio) + " " + Wire(Commission1) + " " + Wire(Commission2));
}

void TCloudClient::SendRequestRefund(int32_t Owner, const std::string& TokenSymbol,
                                     const std::string& PayPort, long double BuyAmount,
                                     long double PayAmount, long double Ratio,
                                     long double Commission1, long double Commission2) {
  RequireCloudWord(TokenSymbol, "symbol");
  RequireCloudWord(PayPort, "port");
  SendRequest("URefund", AccessTokenArg() + " " + std::to_string(Owner) + " " + TokenSymbol + " " +
                             PayPort + " " + Wire(BuyAmount) + " " + Wire(PayAmount) + " " +
                             Wire(Ratio) + " " + Wire(Commission1) + " " + Wire(Commission2));
}

void TCloudClient::SendRequestCreateOffer(int32_t Direction, int32_t Coin1, int32_t Coin2,
                                          long double Amount, long double Ratio,
                                          TDateTime EndDate) {
  SendRequest("CreateOffer", AccessTokenArg() + " 1 " + std::to_string(Direction) + " " +
                                 std::to_string(Coin1) + " " + std::to_string(Coin2) + " " +
                                 Wire(Amount) + " " + Wire(Ratio) + " " + Date(EndDate));
}

void TCloudClient::SendRequestOffers(int32_t SymbolID1, int32_t SymbolID2) {
  // The "*" stands in for a symbol ID that is not given, which keeps the number of fields and the
  // place of those after it.
  SendRequest("GetOffersD", AccessTokenArg() + " " + IntToStrOrDefault(SymbolID1, "*") + " " +
                                IntToStrOrDefault(SymbolID2, "*"));
}

void TCloudClient::SendRequestOfferAccount() {
  SendRequest("GetOfferAccount", AccessTokenArg());
}

void TCloudClient::SendRequestKillOffers(const std::vector<int64_t>& Offers) {
  SendRequest("KillOffer", AccessTokenArg() + " " + JoinInt64(Offers, " "));
}

void TCloudClient::SendRequestActiveOffers() {
  SendRequest("GetActiveOffers", AccessTokenArg());
}

void TCloudClient::SendRequestClosedOffers(TDateTime BeginDate, TDateTime EndDate) {
  SendRequest("GetClosedOffers", AccessTokenArg() + " " + Date(BeginDate) + " " + Date(EndDate));
}

void TCloudClient::SendRequestHistoryOffers(TDateTime BeginDate, TDateTime EndDate) {
  SendRequest("GetHistoryOffers", AccessTokenArg() + " " + Date(BeginDate) + " " + Date(EndDate));
}

void TCloudClient::SendRequestPairsSummary() {
  SendRequest("GetPairsSummary", AccessTokenArg());
}

void TCloudClient::SendRequestCandles(int32_t SymbolID1, int32_t SymbolID2, TDateTime BeginDate,
                                      int32_t IntervalType) {
  SendRequest("GetCandles", AccessTokenArg() + " " + IntToStrOrDefault(SymbolID1, "*") + " " +
                                IntToStrOrDefault(SymbolID2, "*") + " " + Date(BeginDate) + " " +
                                std::to_string(IntervalType));
}

void TCloudClient::SendRequestSetNotifications(bool Enabled) {
  SendRequest("SetNotifications", AccessTokenArg() + " " + (Enabled ? "1" : "0"));
}

void TCloudClient::SendRequestTradingHistory(int32_t SymbolID1, int32_t SymbolID2, int32_t Count) {
  SendRequest("GetTradingHistory", AccessTokenArg() + " " + IntToStrOrDefault(SymbolID1, "*") +
                                       " " + IntToStrOrDefault(SymbolID2, "*") + " " +
                                       std::to_string(Count));
}

void TCloudClient::SendNotifyTransactions(const std::vector<TBlockchainTransaction>& Transactions) {
  std::string args = AccessTokenArg() + " *";
  // Each transaction becomes one group in angle brackets: ID 7, symbol ABC, accounts 3 and 4 give
  // "<7 ABC amount 3 4>". A symbol that fails its check raises before SendRequest, so none of the
  // list is sent.
  for (const auto& t : Transactions) {
    RequireCloudWord(t.Symbol, "symbol");
    args += " <" + std::to_string(t.ID) + " " + t.Symbol + " " + Wire(t.Amount) + " " +
            std::to_string(t.AccountFrom) + " " + std::to_string(t.AccountTo) + ">";
  }
  SendRequest("BlockchainTransactions", args);
}

void TCloudClient::SendRequestRaw(const std::string& Command) {
  // A line break would end this request early and turn the rest into a second command.
  if (Command.find_first_of("\r\n") != std::string::npos)
    throw ERequireException("request may not contain line breaks");
  // The text is split at its first blank so that connection ID and token can go in between:
  // "GetCandles 1 2" is sent as GetCandles, the ID, the token, then "1 2". Without a blank the
  // whole text is the command and the rest is empty.
  const std::size_t blank = Command.find(' ');
  const std::string word = Command.substr(0, blank);
  const std::string rest = blank == std::string::npos ? std::string() : Command.substr(blank + 1);
  SendRequest(word, AccessTokenArg() + " " + rest);
}

// Answers carry the service's command word with an underscore in front: "UForging2",
// "GetAccountBalance" and "UTransfer" arrive through DispatchResponse and go back as "_UForging2",
// "_GetAccountBalance" and "_UTransfer".
void TCloudClient::SendResponseForging(int64_t Buyer, const std::string& Result) {
  SendResponse("_UForging2", AccessTokenArg() + " " + std::to_string(Buyer) + " " + Result);
}

void TCloudClient::SendResponseAccountBalance(long double AmountHVN, long double AmountPWZ) {
  SendResponse("_GetAccountBalance",
               AccessTokenArg() + " " + Wire(AmountHVN) + " " + Wire(AmountPWZ));
}

void TCloudClient::SendResponseTransfer() {
  SendResponse("_UTransfer", AccessTokenArg());
}

void TCloudClient::SendResponseError(int32_t Code, const std::string& Text) {
  std::string args = AccessTokenArg() + " " + std::to_string(Code);
  // With no text the quoted part is left out altogether, rather than sent as an empty pair of
  // quotes.
  if (!Text.empty()) args += " \"" + OneLine(Text) + "\"";
  SendResponse("URKError", args);
}

void TCloudClient::OnClientConnect() {
  FClient->SetKeepAlive(true, 2000, 1000);
  Event(TCloudEvent::EVENT_CONNECTED, "client connected");
}

void TCloudClient::OnClientReceived() {
  // TCP keeps no line borders: one read may bring several lines or part of one. A leftover
  // "URKErr" waits here until the next read brings "or" and the rest of its line.
  FReceiveString += FClient->ReceiveString();
  // Set before the lines are handled, so that a handler which sends a new request can set the flag
  // again without it being overwritten here.
  FWorkload = !(!FReceiveString.empty() && FReceiveString.back() == '\n');
  // Lines are taken by offset; the consumed text is dropped once at the end, or up to the line
  // whose handling raised, so the lines after it wait for the next data.
  std::string text = std::move(FReceiveString);
  // A moved-from string has no specified content, so it is emptied explicitly before handlers run
  // and keepRest adds to it.
  FReceiveString.clear();
  std::size_t offset = 0;
  // Comparing the count also notices a handler that disconnected and connected again at once,
  // which a test of Connected() would miss.
  const uint64_t generation = FGeneration;
  // The unread rest goes in front of anything received while a handler was running, which keeps
  // the text in the order of arrival.
  const auto keepRest = [&] { FReceiveString = text.substr(offset) + FReceiveString; };
  try {
    while (const std::optional<std::string> line = TakeCloudLine(text, offset)) {
      DispatchResponse(*line);
      if (generation != FGeneration) return;  // a handler disconnected: the rest is stale
    }
  } catch (...) {
    keepRest();
    throw;
  }
  keepRest();
  if (CloudRestTooLong(FReceiveString)) {
    // Disconnect drops the oversized text and stops the reply timer before the delegate hears of
    // the error. The socket reports no close for a local disconnect, so OnClientClose is called by
    // hand to report it and arm the reconnect.
    Disconnect();
    Event(TCloudEvent::EVENT_EXCEPT, "reply line too long");
    OnClientClose();
    return;
  }
  // The connection may have closed while the lines were handled; no wait is started for a line
  // that can no longer be finished.
  if (Connected()) WaitForReply();
}

void TCloudClient::DispatchResponse(const std::string& Line) {
  const TCloudResponse response = TCloudResponse::Parse(Line);
  const std::string& w = response.Command;
  const std::string& a = response.Args;
  std::string secret = FAccessToken;
  // A login line brings a token that FAccessToken does not hold yet. It is parsed ahead of the log
  // event so that the new token is masked there, not the old one.
  if (w == "_StartClient") secret = TCloudResponseLogin::Parse(a).AccessToken;
  Event(TCloudEvent::EVENT_RESPONSE, MaskCloudSecret(Line, secret));
  // Without a delegate the line ends here, and neither a connection ID nor a token is taken from
  // it.
  if (!FDelegate) return;
  TCloudDelegate& d = *FDelegate;
  if (w == "c2") {
    const auto init = TCloudResponseInit::Parse(a);
    // Stored before the handler is called, so that a request sent from within OnInit already
    // carries the new ID. The token is stored ahead of OnLogin for the same reason.
    FConnectionID = init.ConnectionID;
    d.OnInit(init);
  } else if (w == "URKError") {
    d.OnError(TCloudResponseError::Parse(a));
  } else if (w == "_RegLight") {
    d.OnRegistration(TCloudResponseRegistration::Parse(a));
  } else if (w == "_StartClient") {
    const auto login = TCloudResponseLogin::Parse(a);
    FAccessToken = login.AccessToken;
    d.OnLogin(login);
  } else if (w == "ResponseCommission") {
    d.OnCommission(TCloudResponseCommission::Parse(a));
  } else if (w == "GetCloudAdreses") {
    d.OnAddresses(TCloudResponseGetAddresses::Parse(a));
  } else if (w == "CreateNewAdres") {
    d.OnCreateAddress(TCloudResponseCreateAddress::Parse(a));
  } else if (w == "listtransactions") {
    d.OnTransactions(TCloudResponseTransactions::Parse(a));
  } else if (w == "_GetCurAddresses") {
    d.OnAddress(TCloudResponseCurrentAddresses::Parse(a));
  } else if (w == "GetWaletFullInfo") {
    d.OnInfo(TCloudResponseInfo::Parse(a));
  } else if (w == "GetWalletsFullInfo") {
    d.OnInfos(TCloudResponseInfos::Parse(a));
  } else if (w == "SendFrom") {
    d.OnSendTo(TCloudResponseSendTo::Parse(a));
  } else if (w == "_GetCrRatio") {
    d.OnRatio(TCloudResponseRatio::Parse(a));
  } else if (w == "UForging2") {
    d.OnRequestForging(TCloudRequestForging::Parse(a));
  } else if (w == "_UForging") {
    d.OnForging(TCloudResponseForging::Parse(a));
  } else if (w == "_URefund") {
    d.OnRefund(TCloudResponseForging::Parse(a));
  } else if (w == "GetAccountBalance") {
    d.OnRequestAccountBalance(TCloudRequestAccountBalance::Parse(a));
  } else if (w == "_CreateOffer") {
    d.OnCreateOffer(TCloudResponseCreateOffer::Parse(a));
  } else if (w == "_GetOffersD") {
    d.OnOffers(TCloudResponseOffers::Parse(a));
  } else if (w == "_GetOfferAccount") {
    d.OnOfferAccount(TCloudResponseOfferAccount::Parse(a));
  } else if (w == "UTransfer") {
    d.OnRequestTransfer(TCloudRequestTransfer::Parse(a));
  } else if (w == "_UTransfer") {
    // our own answer echoed: nothing to do
  } else if (w == "_Exchange") {
    d.OnRequestExchange(TCloudRequestExchange::Parse(a));
  } else if (w == "_ExchangeBack") {
    d.OnRequestExchangeBack(TCloudRequestExchangeBack::Parse(a));
  } else if (w == "_KillOffer") {
    d.OnKillOffers(TCloudResponseKillOffers::Parse(a));
  } else if (w == "_GetActiveOffers") {
    d.OnActiveOffers(TCloudResponseOffers::Parse(a));
  } else if (w == "_GetClosedOffers") {
    d.OnClosedOffers(TCloudResponseOffers::Parse(a));
  } else if (w == "_GetHistoryOffers") {
    d.OnHistoryOffers(TCloudResponseOffers::Parse(a));
  } else if (w == "_GetPairsSummary") {
    d.OnPairsSummary(TCloudResponsePairs::Parse(a));
  } else if (w == "_SetNotifications") {
    d.OnSetNotifications(TCloudResponseNotifications::Parse(a));
  } else if (w == "NotifyEvent") {
    d.OnNotifyEvent(TCloudResponseNotifyEvent::Parse(a));
  } else if (w == "_GetCandles") {
    d.OnCandles(TCloudResponseCandles::Parse(a));
  } else if (w == "_GetTradingHistory") {
    d.OnTradingHistory(TCloudResponseTrades::Parse(a));
  } else if (w == "ChangeBalance") {
    d.OnChangeBalance(TCloudResponseInfo::Parse(a));
  } else {
    // A command word that matches none of the above, letter case included, is reported as an error
    // built from fixed arguments, so it does not vanish unnoticed.
    d.OnError(TCloudResponseError::Parse("* * 0"));
  }
}

// Reached from the socket and, after a local disconnect, from this class. The ID belongs to the
// closed connection, and the next "c2" line brings another. KeepAlive is read after the event, so
// a change made by the delegate's handler still counts.
void TCloudClient::OnClientClose() {
  Event(TCloudEvent::EVENT_DISCONNECTED, "connection closed");
  FConnectionID.clear();
  if (KeepAlive) FKeepAliveTimer->SetEnabled(true);
}

void TCloudClient::OnClientExcept() {
  Event(TCloudEvent::EVENT_EXCEPT, FClient->ExceptionText());
  // With KeepAlive a new attempt follows and FWorkload is left as it is; without it no answer can
  // come any more, so the flag is cleared.
  if (KeepAlive)
    FKeepAliveTimer->SetEnabled(true);
  else
    FWorkload = false;
}

void TCloudClient::OnKeepAliveTimer() {
  // One attempt per arming: if it fails, OnClientExcept or OnClientClose arms the timer again,
  // which leaves the recovery interval between attempts. Connect does nothing if a connection
  // already exists by then.
  FKeepAliveTimer->SetEnabled(false);
  Connect();
}

}  // namespace norvex
