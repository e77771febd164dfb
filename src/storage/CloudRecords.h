// The records of the cloud exchange protocol: one per reply (and per request the service sends
// us), each with its parser, and the delegate that receives them from the client.
//
// Parsers read fields by position through CloudField, so a short line yields empty fields (and
// the field's default) rather than reading past its end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/UnixTime.h"

namespace norvex {

// Tells the receiver of TCloudDelegate::OnEvent what its text is about; the parsed records arrive
// through the other methods of the delegate.
enum class TCloudEvent {
  EVENT_CONNECTING,
  EVENT_CONNECTED,
  EVENT_DISCONNECTED,
  EVENT_REQUEST,
  EVENT_RESPONSE,
  EVENT_EXCEPT
};

// A received line: the command word and the text after its first blank.
struct TCloudResponse {
  // Both are copies, so the record stays valid after the line it was read from is gone.
  std::string Command;
  std::string Args;
  static TCloudResponse Parse(std::string_view line);
};

// Error may be empty when the service sends a code alone; use ErrorString() for a text to show and
// ToString() for the code together with that text.
struct TCloudResponseError {
  std::string Code;
  std::string Error;
  static TCloudResponseError Parse(std::string_view args);
  std::string ErrorString() const;
  std::string ToString() const;
};

struct TCloudResponseInit {
  std::string ConnectionID;
  static TCloudResponseInit Parse(std::string_view args);
};

struct TCloudResponseRegistration {
  // Kept as text, unlike the numeric AccountID of the login record.
  std::string AccountID;
  static TCloudResponseRegistration Parse(std::string_view args);
};

// A default of 0 in AccountID or Status can mean that the field was missing or unreadable.
struct TCloudResponseLogin {
  int64_t AccountID = 0;
  int64_t Status = 0;
  std::string AccessToken;
  static TCloudResponseLogin Parse(std::string_view args);
};

using TCloudAddresses = std::vector<std::string>;

struct TCloudResponseGetAddresses {
  TCloudAddresses Addresses;
  // Parse leaves Error and ErrorText untouched, so after parsing they hold their defaults; an
  // empty list shows only through IsEmpty().
  bool Error = false;
  std::string ErrorText;
  bool IsEmpty() const { return Addresses.empty(); }
  static TCloudResponseGetAddresses Parse(std::string_view args);
};

// After Parse either Address or ErrorText is the part to read, chosen by Error. Parse throws
// EConvertError for JSON that is no object or lacks both an error and a result.
struct TCloudResponseCreateAddress {
  std::string Address;
  bool Error = false;
  std::string ErrorText;
  static TCloudResponseCreateAddress Parse(std::string_view args);
};

struct TCloudTransaction {
  std::string ID;
  std::string Address;
  std::string Operation;
  // Built from Unix seconds on the wire.
  TDateTime Date = 0;
  long double Amount = 0;
  int64_t Confirmations = 0;
  static TCloudTransaction Parse(std::string_view item);
  std::string ToString() const;
};

struct TCloudResponseTransactions {
  // Can hold fewer entries than the reply's own count announced, so use its size and not that
  // count.
  std::vector<TCloudTransaction> Transactions;
  static TCloudResponseTransactions Parse(std::string_view args);
};

struct TCloudResponseCurrentAddresses {
  std::string AddressBTC, AddressLTC, AddressETH;
  static TCloudResponseCurrentAddresses Parse(std::string_view args);
  std::string ToString() const;
};

// Serves both OnInfo and OnChangeBalance of the delegate. Address is empty when the reply gave the
// amount alone.
struct TCloudResponseInfo {
  std::string Address;
  long double Amount = 0;
  // Kept as received; ToString() turns it into a symbol for display.
  std::string Port;
  static TCloudResponseInfo Parse(std::string_view args);
  std::string ToString() const;
};

// An empty Address with Amount 0 is what a missing or badly formed balance looks like.
struct TCloudBalance {
  std::string Address;
  long double Amount = 0;
  static TCloudBalance Parse(std::string_view item);
};

struct TCloudResponseInfos {
  // Listed in wire order, which Parse follows from field 2 on; a new currency belongs at the end,
  // so the positions of the others do not shift.
  TCloudBalance BalanceBTC, BalanceLTC, BalanceETH, BalanceUSDT, BalancewKOB, BalanceTRX,
      BalanceTronUSDT;
  static TCloudResponseInfos Parse(std::string_view args);
};

struct TCloudResponseSendTo {
  std::string Tx;
  static TCloudResponseSendTo Parse(std::string_view args);
  std::string ToString() const;
};

struct TCloudResponseRatio {
  // Prices in USD, as ToString() labels them; 0 stands for a rate that was missing or unreadable.
  long double RatioBTC = 0, RatioLTC = 0, RatioETH = 0, RatioTRX = 0;
  static TCloudResponseRatio Parse(std::string_view args);
  std::string ToString() const;
};

// A service that sends only the first three values gets them used for both sets, so equal dynamic
// and static values can simply mean that no static ones were sent.
struct TCloudResponseCommission {
  long double CommissionDynamicBTC = 0, CommissionDynamicLTC = 0, CommissionDynamicETH = 0;
  long double CommissionStaticBTC = 0, CommissionStaticLTC = 0, CommissionStaticETH = 0;
  static TCloudResponseCommission Parse(std::string_view args);
  std::string ToString() const;
};

struct TCloudRequestForging {
  int64_t Buyer = 0;
  std::string Symbol;
  long double Amount = 0;
  static TCloudRequestForging Parse(std::string_view args);
  std::string ToString() const;
};

// Shared by OnForging and OnRefund, so the record itself does not tell which of the two it
// answers. ToString() shows Result but not Tx.
struct TCloudResponseForging {
  std::string Tx;
  int32_t Result = 0;
  static TCloudResponseForging Parse(std::string_view args);
  std::string ToString() const;
};

struct TCloudRequestAccountBalance {
  std::string Args;
  static TCloudRequestAccountBalance Parse(std::string_view args);
};

struct TCloudResponseCreateOffer {
  int64_t OfferID = 0;
  static TCloudResponseCreateOffer Parse(std::string_view args);
};

// An offer whose fields are all 0 comes from an item that was too short; lists can contain such
// entries.
struct TCloudOffer {
  int32_t Status = 0;
  int32_t ID = 0;
  int64_t AccountID = 0;
  int32_t Direction = 0;
  int32_t SymbolID1 = 0, SymbolID2 = 0;
  // Ratio is the price of the offer, followed by two amounts; ToString() prints the second amount,
  // CrrntAmount, and not StrtAmount.
  long double Ratio = 0, StrtAmount = 0, CrrntAmount = 0;
  TDateTime StartDate = 0, LastDate = 0, EndDate = 0;
  static TCloudOffer Parse(std::string_view item);
  std::string ToString() const;
};

struct TCloudResponseOffers {
  // Used for the general, active, closed and history replies alike; the delegate method that is
  // called tells them apart.
  std::vector<TCloudOffer> Offers;
  static TCloudResponseOffers Parse(std::string_view args);
};

struct TCloudResponseOfferAccount {
  int32_t AccountID = 0;
  static TCloudResponseOfferAccount Parse(std::string_view args);
};

struct TCloudRequestTransfer {
  int64_t ToAccountID = 0;
  // Filled only when SymbolID is 0. A receiver has to try SymbolID first and then fall back to
  // this text.
  std::string Symbol;
  int32_t SymbolID = 0;
  long double Amount = 0;
  static TCloudRequestTransfer Parse(std::string_view args);
};

struct TCloudRequestExchange {
  int64_t ToAccount = 0;
  std::string Symbol;
  long double Amount = 0;
  // False when the amount field is no number: such a request is refused, never paid with a
  // made-up amount.
  bool AmountValid = false;
  // Also the sole content of TCloudRequestExchangeBack, so a receiver can use it to match such a
  // request with the exchange it refers to.
  int32_t ActionID = 0;
  static TCloudRequestExchange Parse(std::string_view args);
};

struct TCloudRequestExchangeBack {
  int32_t ActionID = 0;
  static TCloudRequestExchangeBack Parse(std::string_view args);
};

struct TCloudResponseKillOffers {
  // Holds only the ids that could be read, so it may be shorter than the list in the reply.
  std::vector<int64_t> Offers;
  static TCloudResponseKillOffers Parse(std::string_view args);
};

struct TCloudPair {
  int32_t SymbolID1 = 0, SymbolID2 = 0;
  long double Ratio = 0, Volume = 0;
  TDateTime LastDate = 0;
  // Optional on the wire: 0 here may mean that the reply ended before these values.
  long double Ratio24hAgo = 0, Low = 0, High = 0;
  static TCloudPair Parse(std::string_view item);
  std::string ToString() const;
};

struct TCloudResponsePairs {
  std::vector<TCloudPair> Pairs;
  static TCloudResponsePairs Parse(std::string_view args);
};

struct TCloudResponseNotifications {
  bool Enabled = false;
  static TCloudResponseNotifications Parse(std::string_view args);
};

struct TCloudResponseNotifyEvent {
  // EventCode -1 means that no readable code came, while symbols of 0 mean that the event named
  // none.
  int32_t EventCode = -1, SymbolID1 = 0, SymbolID2 = 0;
  static TCloudResponseNotifyEvent Parse(std::string_view args);
};

struct TCloudCandle {
  // The same moment as DateTime, kept as whole seconds.
  int64_t UnixTime = 0;
  TDateTime DateTime = 0;
  long double Open = 0, Close = 0, Min = 0, Max = 0, Volume = 0;
  static TCloudCandle Parse(std::string_view item);
};

struct TCloudResponseCandles {
  // These identify the series the candles belong to; the single candles do not repeat them.
  int32_t SymbolID1 = 0, SymbolID2 = 0, IntervalCode = 0;
  std::vector<TCloudCandle> Candles;
  static TCloudResponseCandles Parse(std::string_view args);
};

struct TCloudTrade {
  int32_t Direction = 0;
  long double Volume = 0, Ratio = 0;
  TDateTime Date = 0;
  static TCloudTrade Parse(std::string_view item);
};

struct TCloudResponseTrades {
  // Apply to every trade in the list, as a TCloudTrade has no symbols of its own.
  int32_t SymbolID1 = 0, SymbolID2 = 0;
  std::vector<TCloudTrade> Trades;
  static TCloudResponseTrades Parse(std::string_view args);
};

// Written by the client's transfer notification; never parsed.
struct TBlockchainTransaction {
  int64_t ID = 0;
  std::string Symbol;
  long double Amount = 0;
  int64_t AccountFrom = 0, AccountTo = 0;
};

// The receiver of every event of the cloud client.
class TCloudDelegate {
 public:
  // Virtual so that an implementation can be deleted through a pointer to this interface.
  virtual ~TCloudDelegate() = default;
  // Every event method is pure virtual, so a receiver must define each of them, if only with an
  // empty body; adding one here breaks the build of all implementations until they define it too.
  virtual void OnEvent(TCloudEvent Event, const std::string& Text) = 0;
  virtual void OnInit(const TCloudResponseInit& Init) = 0;
  virtual void OnError(const TCloudResponseError& Error) = 0;
  virtual void OnRegistration(const TCloudResponseRegistration& Registration) = 0;
  virtual void OnLogin(const TCloudResponseLogin& Login) = 0;
  virtual void OnAddresses(const TCloudResponseGetAddresses& Addresses) = 0;
  virtual void OnCreateAddress(const TCloudResponseCreateAddress& Address) = 0;
  virtual void OnTransactions(const TCloudResponseTransactions& Transactions) = 0;
  virtual void OnAddress(const TCloudResponseCurrentAddresses& Address) = 0;
  virtual void OnInfo(const TCloudResponseInfo& Info) = 0;
  virtual void OnInfos(const TCloudResponseInfos& Infos) = 0;
  virtual void OnSendTo(const TCloudResponseSendTo& SendTo) = 0;
  virtual void OnRatio(const TCloudResponseRatio& Ratio) = 0;
  virtual void OnCommission(const TCloudResponseCommission& Commission) = 0;
  virtual void OnRequestForging(const TCloudRequestForging& Forging) = 0;
  virtual void OnForging(const TCloudResponseForging& Forging) = 0;
  // Takes the same record type as OnForging, and a mix-up of the two would compile unnoticed.
  virtual void OnRefund(const TCloudResponseForging& Refund) = 0;
  virtual void OnRequestAccountBalance(const TCloudRequestAccountBalance& AccountBalance) = 0;
  virtual void OnCreateOffer(const TCloudResponseCreateOffer& Offer) = 0;
  virtual void OnOffers(const TCloudResponseOffers& Offers) = 0;
  virtual void OnOfferAccount(const TCloudResponseOfferAccount& Account) = 0;
  virtual void OnRequestTransfer(const TCloudRequestTransfer& Transfer) = 0;
  virtual void OnRequestExchange(const TCloudRequestExchange& Exchange) = 0;
  virtual void OnRequestExchangeBack(const TCloudRequestExchangeBack& Exchange) = 0;
  virtual void OnKillOffers(const TCloudResponseKillOffers& Offers) = 0;
  // This and the next two methods receive the same type as OnOffers, so only the method called
  // says which list has come.
  virtual void OnActiveOffers(const TCloudResponseOffers& Offers) = 0;
  virtual void OnClosedOffers(const TCloudResponseOffers& Offers) = 0;
  virtual void OnHistoryOffers(const TCloudResponseOffers& Offers) = 0;
  virtual void OnPairsSummary(const TCloudResponsePairs& Pairs) = 0;
  virtual void OnSetNotifications(const TCloudResponseNotifications& Notifications) = 0;
  virtual void OnNotifyEvent(const TCloudResponseNotifyEvent& NotifyEvent) = 0;
  virtual void OnCandles(const TCloudResponseCandles& Candles) = 0;
  virtual void OnTradingHistory(const TCloudResponseTrades& Trades) = 0;
  // Same record as OnInfo, delivered separately so that a changed balance can be handled apart
  // from an answer to a query.
  virtual void OnChangeBalance(const TCloudResponseInfo& Info) = 0;
};

}  // namespace norvex
