// The request operations of the cloud core and its reactions to the replies and to the
// service's own requests.
#include "lib/Types.h"
#include "storage/CloudCore.h"
#include "storage/CloudProtocol.h"

namespace norvex {

namespace {

// Serves log text alone: amounts to send go to the client as numbers, and the check of an exchange
// compares FloatToCloudWireStr results instead.
std::string RequestNum(long double value) {
  return FloatToCloudStr(kCloudWireDigits, value);
}

}  // namespace

// Has no reply handler of its own: OnLogin runs the send step, and that step just ends the
// request.
void TCloudCore::SendRequestLogin() {
  AddRequest("SendRequestLogin", [this] {
    StartRequest("Execute login", false);
    // Without this, BeginRequest would find a connected client authorized and skip the login
    // altogether.
    FClient->Unauthorized();  // a fresh login
    DoBeginProc = [this] { NextRequest(); };
    BeginRequest();
  });
}

// Asks for the wallet's info and ends when OnInfo runs DoInfoProc. For a coin without a wallet the
// path is longer: info, error 780, create address, OnCreateAddress, info again, and only then the
// balance.
void TCloudCore::SendRequestBalance(const std::string& Symbol) {
  AddRequest("SendRequestBalance", [this, Symbol] {
    StartRequest("Execute request balance " + Symbol, true);
    const std::string port = SymbolToCloudPort(Symbol, "");
    DoBeginProc = [this, port] { FClient->SendRequestInfo(port); };
    // Replaces the default handler for this request only; other codes still go to it, so an
    // unknown account is registered here as well.
    DoErrorProc = [this, port](const TCloudResponseError& error) {
      if (error.Code == "780")
        FClient->SendRequestCreateAddress(port);  // no wallet yet: create it, then ask again
      else
        DoErrorProcDefault(error);
    };
    // A direct copy of the send step, not a call through RunBeginProc: FBeginDone is already set
    // by then and would block the second info request.
    DoCreateAddressProc = DoBeginProc;
    DoInfoProc = [this, Symbol](const TCloudResponseInfo& info) {
      WaitEnded([&] {
        FHost.SetCloudBalance(info.Address, CloudPortToSymbol(info.Port, Symbol), info.Amount);
      });
    };
    // Checked once the slots are set but before BeginRequest, so a refused coin opens no
    // connection. FailRequest releases the wait lock taken above and clears the slots again.
    if (port.empty()) return FailRequest("forbidden coin");
    BeginRequest();
  });
}

// One info request for all wallets; OnInfos recognises it by its queue name and ends it.
void TCloudCore::SendRequestBalances() {
  AddRequest("SendRequestBalances", [this] {
    StartRequest("Execute request balances", true);
    DoBeginProc = [this] { FClient->SendRequestInfos(); };
    BeginRequest();
  });
}

void TCloudCore::SendRequestCommission() {
  AddRequest("SendRequestCommission", [this] {
    StartRequest("Execute request commission", true);
    DoBeginProc = [this] { FClient->SendRequestCommission(); };
    BeginRequest();
  });
}

// Takes two round trips: the send-out, then the wallet's info. OnSendTo runs DoSendToProc, which
// asks for the info, and the balance in that reply is passed to the host before the request ends.
void TCloudCore::SendRequestTransfer(const std::string& Symbol, const std::string& Address,
                                     long double Amount, long double Commission, int32_t Confirms) {
  AddRequest("SendRequestTransfer", [=, this] {
    StartRequest("Execute request transfer " + RequestNum(Amount) + " " + Symbol + " to " + Address,
                 true);
    const std::string port = SymbolToCloudPort(Symbol, "");
    DoBeginProc = [=, this] {
      FClient->SendRequestSendTo(Address, Amount, Commission, Confirms, port);
    };
    // Only the wallet's info asked for after the send-out ends the request.
    DoSendToProc = [this, port, Symbol] {
      // Installed only now, so an info reply that comes before the send-out was answered finds the
      // slot empty and cannot end the request early.
      DoInfoProc = [this, Symbol](const TCloudResponseInfo& info) {
        WaitEnded([&] {
          FHost.SetCloudBalance(info.Address, CloudPortToSymbol(info.Port, Symbol), info.Amount);
        });
      };
      FClient->SendRequestInfo(port);
    };
    if (port.empty()) return FailRequest("forbidden coin");
    BeginRequest();
  });
}

void TCloudCore::SendRequestRatio() {
  AddRequest("SendRequestRatio", [this] {
    StartRequest("Execute request ratio", true);
    DoBeginProc = [this] { FClient->SendRequestRatio(); };
    BeginRequest();
  });
}

// The service answers this with a request of its own: OnRequestExchange compares it with
// FPendingExchange, and only then does the host pay. The request therefore stays in flight until
// that payment request, an error or a close arrives.
void TCloudCore::SendRequestExchange(const std::string& Symbol, long double Amount,
                                     long double Commission) {
  AddRequest("SendRequestExchange", [=, this] {
    StartRequest("Execute request Exchange " + Symbol + " " + RequestNum(Amount) + " " +
                     RequestNum(Commission),
                 true);
    DoBeginProc = [=, this] {
      FClient->SendRequestExchange(Symbol, Amount, Commission);
      // Noted after the send, so a symbol the client refuses by raising leaves no exchange pending
      // that could be paid.
      FPendingExchange = {true, false, Symbol, Amount};
    };
    BeginRequest();
  });
}

void TCloudCore::SendRequestExchangeBack(const std::string& Symbol, long double Amount,
                                         long double Commission) {
  // Shares its queue name with SendRequestExchange; the Back flag in FPendingExchange is what
  // tells the two directions apart when the service responds.
  AddRequest("SendRequestExchange", [=, this] {
    StartRequest("Execute request ExchangeBack " + Symbol + " " + RequestNum(Amount) + " " +
                     RequestNum(Commission),
                 true);
    DoBeginProc = [=, this] {
      FClient->SendRequestExchangeBack(Symbol, Amount, Commission);
      FPendingExchange = {true, true, Symbol, Amount};
    };
    BeginRequest();
  });
}

// Ends in OnForging, which treats a Result other than 1 as a failure. As with the other requests,
// the closure copies its arguments, because it may run long after the caller has returned.
void TCloudCore::SendRequestForging(int64_t Owner, const std::string& TokenSymbol,
                                    const std::string& Symbol, long double BuyAmount,
                                    long double PayAmount, long double Ratio,
                                    long double Commission1, long double Commission2) {
  AddRequest("SendRequestForging", [=, this] {
    StartRequest("Execute request forging " + RequestNum(BuyAmount) + " " + TokenSymbol + " " +
                     RequestNum(PayAmount) + " " + Symbol +
                     " to AccountID=" + std::to_string(Owner),
                 true);
    DoBeginProc = [=, this] {
      FClient->SendRequestForging(static_cast<int32_t>(Owner), TokenSymbol, Symbol, BuyAmount,
                                  PayAmount, Ratio, Commission1, Commission2);
    };
    BeginRequest();
  });
}

// Works like the forging request, with one more step on this side: the tokens are burnt once the
// service has confirmed the refund.
void TCloudCore::SendRequestRefund(int64_t Owner, const std::string& TokenSymbol,
                                   const std::string& Symbol, long double BuyAmount,
                                   long double PayAmount, long double Ratio,
                                   long double Commission1, long double Commission2) {
  AddRequest("SendRequestRefund", [=, this] {
    StartRequest("Execute request Refund " + Symbol + "->" + TokenSymbol + " " +
                     RequestNum(BuyAmount) + " " + RequestNum(PayAmount) + " " + Symbol +
                     " to AccountID=" + std::to_string(Owner),
                 true);
    DoBeginProc = [=, this] {
      FClient->SendRequestRefund(static_cast<int32_t>(Owner), TokenSymbol, Symbol, BuyAmount,
                                 PayAmount, Ratio, Commission1, Commission2);
    };
    // Kept in a slot instead of being run with the send: OnRefund calls it only for Result 1, so a
    // refused refund burns nothing.
    DoRefundToProc = [=, this] { FHost.DoBurnToken(TokenSymbol, BuyAmount); };
    BeginRequest();
  });
}

// An offer needs the offer account first. If FOfferAccount is still 0, the send step asks for it
// and OnOfferAccount goes on to create the offer; later offers skip that trip until SetNetwork
// resets the account.
void TCloudCore::SendRequestCreateOffer(int32_t Direction, const std::string& Symbol1,
                                        const std::string& Symbol2, long double Amount,
                                        long double Ratio, TDateTime EndDate) {
  AddRequest("SendRequestCreateOffer", [=, this] {
    StartRequest("Execute request create offer " + Symbol1 + "-" + std::to_string(Direction) +
                     "->" + Symbol2 + " Amount=" + RequestNum(Amount) +
                     " Ratio=" + RequestNum(Ratio),
                 true);
    const int32_t id1 = SymbolToCloudID(Symbol1, 0);
    const int32_t id2 = SymbolToCloudID(Symbol2, 0);
    // Clearing its own slot while running works because the callers invoke a local copy, which
    // keeps the closure and its captured values alive.
    DoCreateOfferProc = [=, this] {
      // The offer goes out once: a later account reply finds no step to repeat it.
      DoOfferAccountProc = nullptr;
      DoCreateOfferProc = nullptr;
      try {
        FClient->SendRequestCreateOffer(Direction, id1, id2, Amount, Ratio, EndDate);
      } catch (const std::exception& e) {
        // Caught here because this step may also run from OnOfferAccount, outside the handler in
        // RunBeginProc; uncaught, the exception would leave the request at the front of the queue.
        FailRequest(e.what());
      }
    };
    DoOfferAccountProc = [this](const TCloudResponseOfferAccount& account) {
      // Remembered for later offers, so the account is asked for once per network.
      FOfferAccount = account.AccountID;
      if (const TProc create = DoCreateOfferProc) create();
    };
    DoBeginProc = [this] {
      if (FOfferAccount != 0) {
        if (const TProc create = DoCreateOfferProc) create();
      } else {
        FClient->SendRequestOfferAccount();
      }
    };
    // 0 is the fallback given to SymbolToCloudID above, so either coin without an id ends the
    // request before anything is sent.
    if (id1 == 0 || id2 == 0) return FailRequest("forbidden coin");
    BeginRequest();
  });
}

void TCloudCore::SendRequestOffers(const std::string& Symbol1, const std::string& Symbol2) {
  AddRequest("SendRequestOffers", [=, this] {
    StartRequest("Execute request offers list", true);
    DoBeginProc = [=, this] {
      FClient->SendRequestOffers(SymbolToCloudID(Symbol1, 0), SymbolToCloudID(Symbol2, 0));
    };
    BeginRequest();
  });
}

void TCloudCore::SendRequestKillOffers(const std::vector<int64_t>& Offers) {
  // The name has no final s, unlike the method's. OnKillOffers compares with exactly this text;
  // changing one side alone would drop the reply and leave the queue waiting. The active, closed
  // and history offer requests are named in the same way.
  AddRequest("SendRequestKillOffer", [=, this] {
    // An empty log line makes StartRequest write none, while the wait lock is still taken.
    StartRequest("", true);
    DoBeginProc = [=, this] { FClient->SendRequestKillOffers(Offers); };
    BeginRequest();
  });
}

void TCloudCore::SendRequestActiveOffer() {
  AddRequest("SendRequestActiveOffer", [this] {
    StartRequest("Execute request active offers list", true);
    DoBeginProc = [this] { FClient->SendRequestActiveOffers(); };
    // Ended through a slot, not by queue name. NextRequest empties the slot, so a list that
    // arrives late finds nothing to end.
    DoActiveOffersProc = [this](const TCloudResponseOffers&) { WaitEnded(nullptr); };
    BeginRequest();
  });
}

void TCloudCore::SendRequestClosedOffer(TDateTime BeginDate, TDateTime EndDate) {
  AddRequest("SendRequestClosedOffer", [=, this] {
    StartRequest("Execute request closed offers list", true);
    DoBeginProc = [=, this] { FClient->SendRequestClosedOffers(BeginDate, EndDate); };
    BeginRequest();
  });
}

void TCloudCore::SendRequestHistoryOffer(TDateTime BeginDate, TDateTime EndDate) {
  AddRequest("SendRequestHistoryOffer", [=, this] {
    StartRequest("Execute request offers history list", true);
    DoBeginProc = [=, this] { FClient->SendRequestHistoryOffers(BeginDate, EndDate); };
    BeginRequest();
  });
}

void TCloudCore::SendRequestPairsSummary() {
  AddRequest("SendRequestPairsSummary", [this] {
    StartRequest("Execute request pairs summary list", true);
    DoBeginProc = [this] { FClient->SendRequestPairsSummary(); };
    BeginRequest();
  });
}

void TCloudCore::SendRequestCandles(const std::string& Symbol1, const std::string& Symbol2,
                                    TDateTime BeginDate, int32_t IntervalType) {
  AddRequest("SendRequestCandles", [=, this] {
    StartRequest("Execute request candles data " + Symbol1 + "/" + Symbol2, true);
    DoBeginProc = [=, this] {
      FClient->SendRequestCandles(SymbolToCloudID(Symbol1, 0), SymbolToCloudID(Symbol2, 0),
                                  BeginDate, IntervalType);
    };
    BeginRequest();
  });
}

// Runs without the wait lock, so its reply handler calls NextRequest directly where the locked
// requests go through WaitEnded. The trading history request does the same; a change to the lock
// flag has to be matched in the reply handler.
void TCloudCore::SendRequestSetNotifications(bool Enabled) {
  AddRequest("SendRequestSetNotifications", [=, this] {
    StartRequest("Execute request set notifications", false);
    DoBeginProc = [=, this] { FClient->SendRequestSetNotifications(Enabled); };
    BeginRequest();
  });
}

void TCloudCore::SendRequestTradingHistory(const std::string& Symbol1, const std::string& Symbol2,
                                           int32_t Count) {
  AddRequest("SendRequestTradingHistory", [=, this] {
    StartRequest("Execute request trading history", false);
    DoBeginProc = [=, this] {
      FClient->SendRequestTradingHistory(SymbolToCloudID(Symbol1, 0), SymbolToCloudID(Symbol2, 0),
                                         Count);
    };
    BeginRequest();
  });
}

// Replies. Each ends only the request it belongs to; one that arrives when no such request is
// in flight (late, or unasked) is dropped.

void TCloudCore::OnAddresses(const TCloudResponseGetAddresses&) {}

void TCloudCore::OnTransactions(const TCloudResponseTransactions&) {}

void TCloudCore::OnAddress(const TCloudResponseCurrentAddresses&) {}

void TCloudCore::OnCreateAddress(const TCloudResponseCreateAddress&) {
  // Filled only by the balance request, where it repeats the info request for the wallet just
  // created.
  if (const TProc proc = DoCreateAddressProc) proc();
}

void TCloudCore::OnInfo(const TCloudResponseInfo& Info) {
  CloudLog(Info.ToString());
  // Called through a copy, because the handler ends the request and NextRequest then empties
  // DoInfoProc while it is still running.
  if (const TInfoProc proc = DoInfoProc) proc(Info);
}

void TCloudCore::OnInfos(const TCloudResponseInfos& Infos) {
  if (!InFlight("SendRequestBalances")) return;
  WaitEnded([&] {
    // Pointers into the reply are enough: WaitEnded runs the step before it returns, while Infos
    // still exists.
    const std::pair<const char*, const TCloudBalance*> balances[] = {
        {"BTC", &Infos.BalanceBTC},           {"LTC", &Infos.BalanceLTC},
        {"ETH", &Infos.BalanceETH},           {"USDT", &Infos.BalanceUSDT},
        {"wKOB", &Infos.BalancewKOB},         {"TRX", &Infos.BalanceTRX},
        {"TRON_USDT", &Infos.BalanceTronUSDT}};
    for (const auto& [symbol, balance] : balances)
      FHost.SetCloudBalance(balance->Address, symbol, balance->Amount);
  });
}

void TCloudCore::OnSendTo(const TCloudResponseSendTo& SendTo) {
  CloudLog(SendTo.ToString());
  // Only a transfer fills this slot; the step then asks for the wallet's info, and the request
  // stays in flight until that arrives.
  if (const TProc proc = DoSendToProc) proc();
}

void TCloudCore::OnRatio(const TCloudResponseRatio& Ratio) {
  CloudLog(Ratio.ToString());
  // The values are logged in either case but reach the host only when this request asked for them,
  // because WaitEnded would otherwise end some other request.
  if (!InFlight("SendRequestRatio")) return;
  WaitEnded(
      [&] { FHost.SetCloudRatio(Ratio.RatioBTC, Ratio.RatioLTC, Ratio.RatioETH, Ratio.RatioTRX); });
}

void TCloudCore::OnCommission(const TCloudResponseCommission& Commission) {
  CloudLog(Commission.ToString());
  if (!InFlight("SendRequestCommission")) return;
  WaitEnded([&] {
    FHost.SetCloudDynamicCommission(Commission.CommissionDynamicBTC,
                                    Commission.CommissionDynamicLTC,
                                    Commission.CommissionDynamicETH);
    FHost.SetCloudStaticCommission(Commission.CommissionStaticBTC, Commission.CommissionStaticLTC,
                                   Commission.CommissionStaticETH);
  });
}

void TCloudCore::OnForging(const TCloudResponseForging& Forging) {
  CloudLog(Forging.ToString());
  if (!InFlight("SendRequestForging")) return;
  // A refusal by the service arrives as an ordinary reply, not through OnError, so it has to be
  // turned into a failed request here.
  if (Forging.Result != 1) return FailRequest("error");
  WaitEnded(nullptr);
}

void TCloudCore::OnRefund(const TCloudResponseForging& Refund) {
  CloudLog(Refund.ToString());
  if (!InFlight("SendRequestRefund")) return;
  if (Refund.Result != 1) return FailRequest("error");
  // WaitEnded takes the slot by reference, which holds because it runs the step before NextRequest
  // empties the slot.
  WaitEnded(DoRefundToProc);
}

void TCloudCore::OnOfferAccount(const TCloudResponseOfferAccount& Account) {
  // The copy matters here: creating the offer empties DoOfferAccountProc while this call is still
  // running in it.
  if (const TOfferAccountProc proc = DoOfferAccountProc) proc(Account);
}

void TCloudCore::OnActiveOffers(const TCloudResponseOffers& Offers) {
  if (const TActiveOffersProc proc = DoActiveOffersProc) proc(Offers);
}

void TCloudCore::OnCreateOffer(const TCloudResponseCreateOffer&) {
  // The reply only ends the request. The name check keeps an unexpected one from ending whatever
  // else is at the front of the queue; the handlers below follow the same pattern.
  if (InFlight("SendRequestCreateOffer")) WaitEnded(nullptr);
}

void TCloudCore::OnOffers(const TCloudResponseOffers&) {
  if (InFlight("SendRequestOffers")) WaitEnded(nullptr);
}

void TCloudCore::OnKillOffers(const TCloudResponseKillOffers&) {
  if (InFlight("SendRequestKillOffer")) WaitEnded(nullptr);
}

void TCloudCore::OnClosedOffers(const TCloudResponseOffers&) {
  if (InFlight("SendRequestClosedOffer")) WaitEnded(nullptr);
}

void TCloudCore::OnHistoryOffers(const TCloudResponseOffers&) {
  if (InFlight("SendRequestHistoryOffer")) WaitEnded(nullptr);
}

void TCloudCore::OnPairsSummary(const TCloudResponsePairs&) {
  if (InFlight("SendRequestPairsSummary")) WaitEnded(nullptr);
}

void TCloudCore::OnCandles(const TCloudResponseCandles&) {
  if (InFlight("SendRequestCandles")) WaitEnded(nullptr);
}

void TCloudCore::OnSetNotifications(const TCloudResponseNotifications&) {
  // No WaitEnded, since the request was started without the wait lock.
  if (InFlight("SendRequestSetNotifications")) NextRequest();
}

void TCloudCore::OnTradingHistory(const TCloudResponseTrades&) {
  if (InFlight("SendRequestTradingHistory")) NextRequest();
}

void TCloudCore::OnNotifyEvent(const TCloudResponseNotifyEvent& NotifyEvent) {
  // The service's own news: it answers no request of ours.
  CloudLog("Notify event " + std::to_string(NotifyEvent.EventCode));
}

void TCloudCore::OnChangeBalance(const TCloudResponseInfo& Info) {
  // Passes the balance on without touching the queue, so a request in flight goes on waiting for
  // its own reply. With no requested symbol at hand, the port itself is given as the second
  // argument.
  FHost.SetCloudBalance(Info.Address, CloudPortToSymbol(Info.Port, Info.Port), Info.Amount);
}

// Requests of the service.

void TCloudCore::OnRequestForging(const TCloudRequestForging& Forging) {
  CloudLog("Service request forging " + Forging.ToString());
  if (!RequireLoggedIn("forging")) return;
  // Stays 0 unless the host's call returns normally. The service gets an answer either way, since
  // an exception derived from std::exception is logged and not passed on.
  std::string result = "0";
  try {
    FHost.DoForgingBySymbol(Forging.Buyer, Forging.Symbol, Forging.Amount, 0, 0);
    result = "1";
  } catch (const std::exception& e) {
    CloudLog(std::string("Exception: ") + e.what());
  }
  FClient->SendResponseForging(Forging.Buyer, result);
}

void TCloudCore::OnRequestAccountBalance(const TCloudRequestAccountBalance&) {
  FClient->SendResponseAccountBalance(FHost.GetBalance("HVN", false),
                                      FHost.GetBalance("PWZ", false));
}

void TCloudCore::OnRequestTransfer(const TCloudRequestTransfer& Transfer) {
  // The service may name the coin by symbol or only by id; an id is looked up only when the symbol
  // is empty. The result is used for the log, the checks and the transfer alike.
  const std::string symbol =
      Transfer.Symbol.empty() ? CloudIDToSymbol(Transfer.SymbolID, "") : Transfer.Symbol;
  CloudLog("Service request transfer " + RequestNum(Transfer.Amount) + " " + symbol +
           " to account " + std::to_string(Transfer.ToAccountID));
  // The checks run from login to coin, amount and balance, and the first that fails sends its own
  // error code and stops, so the host is asked to transfer only after all four have passed.
  if (!RequireLoggedIn("transfer")) return;
  if (symbol != "HVN" && symbol != "PWZ" && symbol != "KOB")
    return FClient->SendResponseError(1109, "wrong coin");
  // Written as a negated comparison so that a NaN is refused along with zero and negative amounts;
  // a plain test for <= 0 would let it through.
  if (!(Transfer.Amount > 0)) return FClient->SendResponseError(1111, "wrong amount");
  if (FHost.GetBalance(symbol, false) < Transfer.Amount)
    return FClient->SendResponseError(782, "insufficient funds");
  try {
    FHost.DoTransfer(symbol, std::to_string(Transfer.ToAccountID), Transfer.Amount);
  } catch (const std::exception& e) {
    // The exception's text goes to the service as the reason, and the return keeps the success
    // answer below from following it.
    return FClient->SendResponseError(781, e.what());
  }
  FClient->SendResponseTransfer();
}

// Pays for the exchange the user started. The payment goes out only if a forward exchange is in
// flight and the service repeats its symbol and amount; amounts are compared in their wire form,
// so a difference too small to be sent does not count.
void TCloudCore::OnRequestExchange(const TCloudRequestExchange& Exchange) {
  const std::string to = std::to_string(Exchange.ToAccount);
  CloudLog("Service request exchange " +
           (Exchange.AmountValid ? RequestNum(Exchange.Amount) : "?") + " " + Exchange.Symbol +
           " to account " + to);
  if (!RequireLoggedIn("exchange")) return;
  const TPendingExchange pending = FPendingExchange;
  // All three conditions are needed: something is pending, it is not the back direction, and the
  // request is still at the front of the queue.
  if (!pending.Active || pending.Back || !InFlight("SendRequestExchange")) {
    CloudLog("Refused exchange: no exchange pending");
    return FClient->SendResponseError(1404, "no exchange pending");
  }
  // Pay exactly what the user confirmed, as it went on the wire.
  if (!Exchange.AmountValid || Exchange.Symbol != pending.Symbol ||
      FloatToCloudWireStr(kCloudWireDigits, Exchange.Amount) !=
          FloatToCloudWireStr(kCloudWireDigits, pending.Amount)) {
    CloudLog("Refused exchange: not the confirmed symbol and amount");
    // The service is answered before the request ends, because ending it may start the next
    // request, whose lines would then go out ahead of this answer.
    FClient->SendResponseError(1404, "not the confirmed exchange");
    return ReportCloudError(TCloudResponseError{"1404", ""});
  }
  CloudLog("Send transaction for Exchange " + RequestNum(Exchange.Amount) + " " + Exchange.Symbol +
           " to account " + to);
  try {
    FHost.DoCloudExchangeTransfer(Exchange.Symbol, to, Exchange.Amount);
  } catch (...) {
    // Frees the wait lock and the queue before the exception travels on; otherwise the failed
    // payment would block the requests behind it.
    AbortRequest();
    throw;
  }
  // Also clears FPendingExchange, so a repeated payment request finds nothing pending and is
  // refused instead of being paid twice.
  NextRequest();
}

// For the back direction the service's message only confirms the exchange: the host is told the
// result and no payment is made from here.
void TCloudCore::OnRequestExchangeBack(const TCloudRequestExchangeBack&) {
  // The Back flag is tested because a forward exchange waits under the same queue name and must
  // not be ended by this message.
  if (!FPendingExchange.Active || !FPendingExchange.Back || !InFlight("SendRequestExchange")) {
    CloudLog("Exchange back without an exchange pending: ignored");
    return;
  }
  FHost.SetCloudExchangeResult();
  NextRequest();
}

}  // namespace norvex
