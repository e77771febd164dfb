/*
 * Turns new contract results on the chain into signed JSON change sets and posts them to the
 * addresses registered for the current account. DoWebhook asks Build for a change set per
 * registered entry, hands the sets to the delivery as one batch, and Delivered moves the positions
 * of the confirmed ones. A change set starts after the higher of the stored position and the
 * in-memory scan mark, so unrelated results are not read twice. The object builders choose the
 * record type by contract URI and, for lotteries, by the kind held in the result data. Changing
 * the account or a registration stops the running batch first.
 */
#include "services/PaymentsWebhook.h"

#include <algorithm>
#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>

#include "blockchain/Blockchain.h"
#include "blockchain/Contracts.h"
#include "contracts/GameRecords.h"
#include "contracts/LotteryRecords.h"
#include "contracts/PaymentTypes.h"
#include "lib/Encodings.h"
#include "lib/JsonText.h"
#include "lib/Log.h"
#include "lib/Types.h"
#include "lib/ValuesStorage.h"
#include "queries/ChainReads.h"
#include "queries/QueriesContracts.h"
#include "queries/QueriesCore.h"

namespace norvex {

namespace {

constexpr const char* kPaymentsCategory = "GamesAndPaymentsWebhooks";
constexpr const char* kPaymentsURI = "system://payments";

using TResultBlock = TDataBlock<TBlockContractResult>;

// The caller picks T by contract and lottery kind; a T that does not match the record would read
// its bytes under the wrong layout.
template <class T>
T Read(const TResultBlock& Result) {
  return FromResultData<T>(Result.Data.ResultData);
}

TJson Time(const TResultBlock& Result) {
  return JsonTime(Result.TimeEvent.Data);
}

// Also serves contracts that PaymentsWebhookObject does not list by URI. The account comes from
// the result itself, while the other payment fields are decoded from its data.
TJson PaymentObject(const TResultBlock& Result) {
  const TPaymentData data = TPaymentData::From(Result.Data.ResultData);
  TJson o = TJson::object();
  o["id"] = Result.ID;
  o["invoice"] = data.Invoice;
  o["status"] = data.Status;
  o["amount"] = data.Amount;
  o["contract_id"] = data.ContractID;
  o["account_id"] = Result.Data.AccountID;
  o["time"] = Time(Result);
  return o;
}

TJson DiceObject(const TResultBlock& Result) {
  const auto data = Read<TResultDiceData>(Result);
  TJson o = TJson::object();
  o["id"] = Result.ID;
  o["error"] = data.ErrorCode;
  // Goes out as text, unlike bet_side in CoinObject, which keeps the JSON type of the record's
  // field; receivers parse the two differently.
  o["bet_sides"] = std::to_string(data.BetChoice);
  o["win_side"] = data.WinNumber;
  o["bet_amount"] = data.BetAmount;
  o["win_amount"] = data.WinAmount;
  o["currency"] = data.Currency.ToString();
  o["time"] = Time(Result);
  return o;
}

TJson CoinObject(const TResultBlock& Result) {
  const auto data = Read<TResultCoinData>(Result);
  TJson o = TJson::object();
  o["id"] = Result.ID;
  o["error"] = data.ErrorCode;
  o["bet_side"] = data.BetChoice;
  o["win_side"] = data.WinSide;
  o["bet_amount"] = data.BetAmount;
  o["win_amount"] = data.WinAmount;
  o["currency"] = data.Currency.ToString();
  o["time"] = Time(Result);
  return o;
}

enum class TLottery { Lotto, FreeTessaro, Tessaro, Dorvita };

// The numbers' form in the change set: text for the digit games, an array for Dorvita.
TJson Numbers(const TFreeTessaroNumbers& N) {
  return N.ToString();
}
TJson Numbers(const TTessaroNumbers& N) {
  return N.ToString();
}
TJson Numbers(const TDorvitaNumbers& N) {
  return N.ToJson();
}

// Starts a lottery object with its type text and the result's ID: game "LOTTO" and event "STOP"
// give "LOTTO STOP".
TJson Head(const char* Game, const char* Event, const TResultBlock& Result) {
  TJson o = TJson::object();
  o["type"] = std::string(Game) + " " + Event;
  o["id"] = Result.ID;
  return o;
}

template <size_t N>
TJson JackpotObject(const char* Game, const TResultBlock& Result) {
  const auto data = Read<TLotteryJackpotData<N>>(Result);
  TJson o = Head(Game, "JACKPOT", Result);
  // The values go out in reverse order under keys counted from 1. With N = 6, key "1" holds
  // Values[5] and key "6" holds Values[0].
  for (size_t i = 0; i < N; ++i) o[std::to_string(i + 1)] = data.Values[N - 1 - i];
  o["time"] = Time(Result);
  return o;
}

// Shared by the lotteries. TNumbers sets the record's layout, so it must match the game even when
// the numbers are not shown.
template <class TNumbers>
TJson StopObject(const char* Game, const TResultBlock& Result, bool WithNumbers) {
  const auto data = Read<TLotteryStopData<TNumbers>>(Result);
  TJson o = Head(Game, "STOP", Result);
  o["edition"] = data.Edition;
  o["amount"] = data.Amount;
  o["game_amount"] = data.GameAmount;
  o["currency"] = data.Currency.ToString();
  // Decided at compile time, because no Numbers overload here takes TLottoNumbers; a plain if
  // would still have to compile the call.
  if constexpr (!std::is_same_v<TNumbers, TLottoNumbers>) {
    if (WithNumbers) o["win_numbers"] = Numbers(data.WinNumbers);
  }
  o["win_amount"] = data.WinAmount;
  o["win_count"] = data.WinCount;
  o["time"] = Time(Result);
  return o;
}

TJson LottoObject(const TResultBlock& Result) {
  constexpr const char* game = "LOTTO";
  switch (LotteryKind(Result.Data.ResultData)) {
    case kLotteryStart: {
      const auto data = Read<TLottoStartData>(Result);
      TJson o = Head(game, "START", Result);
      o["edition"] = data.Edition;
      o["jackpot"] = data.Jackpot;
      o["currency"] = data.Currency.ToString();
      // The length comes from the record, so it is capped at kCommitmentSize and the span below
      // never covers more bytes than that.
      const size_t length = std::min<size_t>(data.HashLen, kCommitmentSize);
      o["winhash"] = BytesToBase64(std::span<const uint8_t>(data.WinNumberHash, length), false);
      o["time"] = Time(Result);
      return o;
    }
    case kLotteryStop:
      return StopObject<TLottoNumbers>(game, Result, false);
    case kLotteryTicket:
    // Both ticket kinds share one record type. The error, the win amount and the win count are
    // added for the winning kind alone.
    case kLotteryWinTicket: {
      const bool win = LotteryKind(Result.Data.ResultData) == kLotteryWinTicket;
      const auto data = Read<TLottoTicketData>(Result);
      TJson o = Head(game, win ? "WINTICKET" : "TICKET", Result);
      o["link"] = data.Link;
      if (win) o["error"] = data.Error;
      o["edition"] = data.Edition;
      o["num"] = data.Num;
      o["amount"] = data.Amount;
      if (win) o["win_amount"] = data.WinAmount;
      o["currency"] = data.Currency.ToString();
      if (win) o["win_count"] = data.WinCount;
      o["time"] = Time(Result);
      return o;
    }
    default:
      // A kind without a form here gives an empty object. Build still adds it to the array, so the
      // position moves past that result.
      return TJson::object();
  }
}

// FreeTessaro, Tessaro and Dorvita differ only in their records and in what a ticket shows.
template <class TStart, class TNumbers, class TTicket, size_t JackpotValues>
TJson LinkedLotteryObject(const char* Game, const TResultBlock& Result) {
  switch (LotteryKind(Result.Data.ResultData)) {
    case kLotteryJackpot:
      // With zero jackpot values, as for Dorvita, the template is not instantiated for an empty
      // record and the result becomes an empty object.
      if constexpr (JackpotValues > 0) return JackpotObject<JackpotValues>(Game, Result);
      return TJson::object();
    case kLotteryStart: {
      const auto data = Read<TStart>(Result);
      TJson o = Head(Game, "START", Result);
      o["edition"] = data.Edition;
      // Left out for a game without jackpots, whose start record then needs no JackpotLink field
      // for this to compile.
      if constexpr (JackpotValues > 0) o["jackpot_link"] = data.JackpotLink;
      o["currency"] = data.Currency.ToString();
      o["time"] = Time(Result);
      return o;
    }
    case kLotteryStop:
      return StopObject<TNumbers>(Game, Result, true);
    case kLotteryTicket:
    case kLotteryWinTicket: {
      const bool win = LotteryKind(Result.Data.ResultData) == kLotteryWinTicket;
      const auto data = Read<TTicket>(Result);
      TJson o = Head(Game, win ? "WINTICKET" : "TICKET", Result);
      o["link"] = data.Link;
      if (win) o["error"] = data.Error;
      o["edition"] = data.Edition;
      o["num"] = data.Num;
      o["numbers"] = Numbers(data.Numbers);
      // The winning numbers are shown in a FreeTessaro winning ticket; in the other games they
      // appear in the STOP object.
      if constexpr (std::is_same_v<TTicket, TFreeTessaroTicketData>) {
        if (win) o["win_numbers"] = Numbers(data.WinNumbers);
      }
      o["amount"] = data.Amount;
      if (win) o["win_amount"] = data.WinAmount;
      o["currency"] = data.Currency.ToString();
      o["time"] = Time(Result);
      return o;
    }
    default:
      return TJson::object();
  }
}

// Ends the store keys, so several accounts can keep their own addresses and positions: account 7
// gives "_7".
std::string KeySuffix(int64_t AccountID) {
  return "_" + std::to_string(AccountID);
}

}  // namespace

std::string WebhookArrayName(const std::string& ContractURI) {
  static const std::pair<const char*, const char*> names[] = {
      {"system://payments", "payments_changes"},
      {"system://magic.lotto649", "lotto_payments_changes"},
      {"system://magic.freetessaro", "freetessaro_payments_changes"},
      {"system://magic.tessaro", "tessaro_payments_changes"},
      {"system://magic.dorvita", "dorvita_payments_changes"},
      {"system://dice.games", "dice_payments_changes"},
      {"system://coin.games", "coin_payments_changes"},
  };
  for (const auto& [uri, name] : names)
    if (ContractURI == uri) return name;
  return "contract_payments_changes";
}

TJson PaymentsWebhookObject(const std::string& ContractURI, const TResultBlock& Result) {
  if (ContractURI == "system://magic.lotto649") return LottoObject(Result);
  if (ContractURI == "system://magic.freetessaro")
    return LinkedLotteryObject<TFreeTessaroStartData, TFreeTessaroNumbers, TFreeTessaroTicketData,
                               6>("FREETESSARO", Result);
  if (ContractURI == "system://magic.tessaro")
    return LinkedLotteryObject<TTessaroStartData, TTessaroNumbers, TTessaroTicketData, 7>("TESSARO",
                                                                                          Result);
  if (ContractURI == "system://magic.dorvita")
    return LinkedLotteryObject<TDorvitaStartData, TDorvitaNumbers, TDorvitaTicketData, 0>("DORVITA",
                                                                                          Result);
  if (ContractURI == "system://dice.games") return DiceObject(Result);
  if (ContractURI == "system://coin.games") return CoinObject(Result);
  // Named payment contracts end here too, since their URI carries a suffix and equals none of
  // those above.
  return PaymentObject(Result);
}

TPaymentsWebhook::TPaymentsWebhook(TBlockchain& Blockchain, TQueriesCore& QueriesCore,
                                   TValuesStorage& ValuesStorage, TWebhookSettings Settings)
    : FBlockchain(Blockchain),
      FQueriesCore(QueriesCore),
      FValuesStorage(ValuesStorage),
      FDelivery(kPaymentsCategory, std::move(Settings)) {}

// The delivery's completion captures this and uses FWebhooks, which is destroyed before FDelivery
// because it is declared after it. Stopping here ends the work while both still exist.
TPaymentsWebhook::~TPaymentsWebhook() {
  Stop();
}

void TPaymentsWebhook::Stop() {
  FDelivery.Stop();
}

// Stops before the ID changes, since the batch was built for the old account. The entries belong
// to that account as well, so the list starts empty and fills through Register. With account 0,
// DoWebhook does nothing and Register raises.
void TPaymentsWebhook::SetAccount(int64_t AccountID) {
  Stop();
  FAccountID = AccountID;
  FWebhooks.clear();
}

// Builds the store key of the entry's address. For name "shop" and account 7 a payment contract
// gives "payments_contract_webhook_shop_7". Changing this form would cut stored registrations off
// from their entries.
std::string TPaymentsWebhook::AddressKey(const TWebhook& Entry) const {
  switch (Entry.Kind) {
    case TWebhookKind::Payments:
      return "payments_webhook" + KeySuffix(FAccountID);
    case TWebhookKind::PaymentContract:
      return "payments_contract_webhook_" + Entry.Name + KeySuffix(FAccountID);
    case TWebhookKind::Game:
      return "payments_game_webhook_" + Entry.Name + KeySuffix(FAccountID);
  }
  return {};
}

// Must separate entries in the same way as AddressKey, because an address and its position are
// written and reloaded as a pair.
std::string TPaymentsWebhook::IndexKey(const TWebhook& Entry) const {
  switch (Entry.Kind) {
    case TWebhookKind::Payments:
      return "payments_change_index" + KeySuffix(FAccountID);
    case TWebhookKind::PaymentContract:
      return "payments_contract_change_index_" + Entry.Name + KeySuffix(FAccountID);
    case TWebhookKind::Game:
      return "payments_game_change_index_" + Entry.Name + KeySuffix(FAccountID);
  }
  return {};
}

// ScannedTo is not touched, as it is not stored.
void TPaymentsWebhook::Reload(TWebhook& Entry) const {
  Entry.Webhook = FValuesStorage.GetValue<std::string>(AddressKey(Entry));
  Entry.LastIndex = FValuesStorage.GetValue<int64_t>(IndexKey(Entry));
}

// Adds an entry, or renews the one with the same name and contract, and stores its address and
// position. The position is set to the chain's end, so the new address receives later results
// only; renewing an entry also skips whatever it had not yet confirmed.
void TPaymentsWebhook::Register(TWebhookKind Kind, const std::string& Name,
                                const std::string& Contract, const std::string& Url) {
  Require(FAccountID != 0, "not logged");
  Stop();
  int64_t lastIndex = 0;
  {
    queries::TLedgerLock lock(FBlockchain.Monitor());
    // IDs are counted from 0 up to Count - 1. With 120 results the position is 119, and the first
    // result considered is 120.
    lastIndex = FBlockchain.Chain<TContractsResultChain>().Count() - 1;
  }
  TWebhook entry;
  entry.Kind = Kind;
  entry.Name = Name;
  entry.Contract = Contract;
  FValuesStorage.SetValue(AddressKey(entry), Url);
  FValuesStorage.SetValue(IndexKey(entry), lastIndex);

  auto found = std::find_if(FWebhooks.begin(), FWebhooks.end(), [&](const TWebhook& e) {
    return e.Name == Name && e.Contract == Contract;
  });
  if (found == FWebhooks.end()) {
    FWebhooks.push_back(std::move(entry));
    found = std::prev(FWebhooks.end());
  }
  found->Webhook = Url;
  found->LastIndex = lastIndex;
  // Build takes the higher of both marks, so a scan mark left over from before would override the
  // new position.
  found->ScannedTo = 0;
  found->Changes.clear();

  for (TWebhook& e : FWebhooks) Reload(e);
}

void TPaymentsWebhook::SetWebhook(const std::string& Url, const std::string& PayName) {
  const bool system = PayName.empty();
  Register(system ? TWebhookKind::Payments : TWebhookKind::PaymentContract, PayName,
           system ? std::string(kPaymentsURI) : std::string(kPaymentsURI) + "/" + PayName, Url);
  if (system)
    Log(kPaymentsCategory, "Set Payments Webhook of system://payments: " + WebhookLogUrl(Url));
  else
    Log(kPaymentsCategory, "Set Payments Webhook of system://payments/" + PayName +
                               " contract: " + WebhookLogUrl(Url));
  // Register stopped any running batch, so a pass starts at once to build the undelivered changes
  // of the other entries again.
  DoWebhook();
}

void TPaymentsWebhook::SetGameWebhook(const std::string& Url, const std::string& GameURI,
                                      const std::string& Game) {
  // Game becomes part of the store keys, while GameURI selects the contract and the form of its
  // objects.
  Register(TWebhookKind::Game, Game, GameURI, Url);
  Log(kPaymentsCategory, "Set Game Webhook of " + GameURI + " contract: " + WebhookLogUrl(Url));
  DoWebhook();
}

std::optional<std::string> TPaymentsWebhook::Build(TWebhook& Entry, int64_t Count, TBuilt& Built) {
  // DoWebhook already holds this lock when it calls here, so the monitor must let the same thread
  // enter again.
  const queries::TLedgerLock lock(FBlockchain.Monitor());
  const queries::TContract contract = FQueriesCore.Contracts().GetContract(Entry.Contract, false);
  // The scan mark stays where it is, so results up to Count are still considered once the contract
  // can be found.
  if (contract.ID == 0) return std::nullopt;
  const std::string arrayName = WebhookArrayName(Entry.Contract);
  TJson changes = TJson::object();
  TJson& array = changes[arrayName] = TJson::array();
  int64_t last = Entry.LastIndex;
  auto& results = FBlockchain.Chain<TContractsResultChain>();
  // With LastIndex 100, ScannedTo 0 and Count 151, results 101 to 150 are read. If 110 and 140
  // match, the built position is 140 and the mark 150, so after confirmation the next pass starts
  // at 151.
  const int64_t from = std::max(Entry.LastIndex, Entry.ScannedTo) + 1;
  queries::ForEachInRange(results, from, Count - 1, [&](const TResultBlock& result, int64_t) {
    if (result.Data.ContractID != contract.ID) return;
    array.push_back(PaymentsWebhookObject(Entry.Contract, result));
    last = result.ID;
  });
  if (array.empty()) {
    // Nothing for this entry up to here: the next pass starts after it.
    Entry.ScannedTo = std::max(Entry.ScannedTo, Count - 1);
    return std::nullopt;
  }
  // The new positions go into Built, not into the entry; Delivered applies them after
  // confirmation. Until then a later pass builds the same results again.
  Built.LastIndex = last;
  Built.ScannedTo = Count - 1;
  changes["sign"] = FDelivery.Settings().Sign;
  Entry.Changes = WebhookJsonText(changes);
  return Entry.Changes;
}

void TPaymentsWebhook::DoWebhook() {
  // A call during a running batch is dropped, not queued. Nothing is lost, since a later pass
  // reads from the unchanged positions.
  if (FAccountID == 0 || FDelivery.Running()) return;
  std::vector<TWebhookPost> posts;
  std::vector<TBuilt> built;
  std::vector<std::string> logBodies;
  {
    queries::TLedgerLock lock(FBlockchain.Monitor());
    // Read once, so all entries in this pass are built up to the same end.
    const int64_t count = FBlockchain.Chain<TContractsResultChain>().Count();
    for (size_t i = 0; i < FWebhooks.size(); ++i) {
      TWebhook& entry = FWebhooks[i];
      if (entry.Webhook.empty()) continue;
      // Holds the entry's index instead of a pointer, which would dangle if FWebhooks grew before
      // the completion ran.
      TBuilt b{i, entry.LastIndex, entry.ScannedTo};
      const auto changes = Build(entry, count, b);
      if (!changes) continue;
      // Grows in step with posts, because Delivered matches built and confirmed by position.
      // Entries without changes are in neither list.
      built.push_back(b);
      // The log shows the change set without its sign.
      TJson shown = ParseJsonText(*changes);
      shown.erase("sign");
      posts.push_back({entry.Webhook, *changes,
                       "Post WebHook " + std::to_string(i + 1) + " from " +
                           std::to_string(FWebhooks.size()) + ": " + WebhookJsonText(shown)});
    }
  }
  if (posts.empty()) return;
  // Kept by value so that Delivered can compare the account of the batch with the one set by then.
  const int64_t account = FAccountID;
  FDelivery.Start(std::move(posts), RequireHttpOk,
                  [this, built = std::move(built), account](const std::vector<bool>& confirmed,
                                                            std::exception_ptr error) {
                    // An error does not end the completion: posts confirmed in the same batch
                    // still move their positions.
                    if (error) Log(kPaymentsCategory, WebhookFailureText(error));
                    Delivered(built, confirmed, account);
                  });
}

void TPaymentsWebhook::Delivered(const std::vector<TBuilt>& Built,
                                 const std::vector<bool>& Confirmed, int64_t AccountID) {
  // After a change of account the indexes would point into another account's entries, and IndexKey
  // would write under its keys.
  if (AccountID != FAccountID) return;
  for (size_t i = 0; i < Built.size() && i < Confirmed.size(); ++i) {
    // An unconfirmed entry keeps both marks, so its results are sent again. The index is checked
    // because the list may have become shorter.
    if (!Confirmed[i] || Built[i].Entry >= FWebhooks.size()) continue;
    TWebhook& entry = FWebhooks[Built[i].Entry];
    // Stored first: when the store fails the position stays, and the changes go out again.
    FValuesStorage.SetValue(IndexKey(entry), Built[i].LastIndex);
    entry.LastIndex = Built[i].LastIndex;
    entry.ScannedTo = Built[i].ScannedTo;
  }
}

}  // namespace norvex
