/*
 * Turns contract results for the signed-in account into screen updates, and sends the payments and
 * bets that lead to such results. Results come from a scan of the local queries or singly through
 * DoContractsResultLight; both paths meet in Process, which routes them by contract URI. An
 * identity string ties a request to its result: payments are found by it in FPayments, while for
 * games just the latest dice and the latest coin identity are remembered. SetAccount clears this
 * state before it scans again.
 */
#include "app/ContractsResultCore.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/IAppCore.h"
#include "app/IUI.h"
#include "app/TransactionCore.h"
#include "contracts/GameRandom.h"
#include "contracts/PaymentTypes.h"
#include "crypto/BinaryValues.h"
#include "crypto/RandomString.h"
#include "lib/Amount.h"
#include "lib/Lookup.h"
#include "lib/NumberFormat.h"
#include "lib/Types.h"
#include "queries/QueriesContracts.h"
#include "queries/QueriesCore.h"
#include "queries/QueriesTokens.h"
#include "requests/ParamHelpers.h"

namespace norvex {
namespace {

constexpr const char* kPaymentsURI = "system://payments";
constexpr const char* kTextInsufficientFunds = "Insufficient funds";

struct TStateText {
  TPaymentStatus Status;
  const char* Text;
  const char* Name;
};

// Codes 3 to 6 share the ERROR status and differ in their texts alone. An unlisted code such as 9
// counts as UNPAID with an empty text.
TStateText StateText(uint8_t State) {
  switch (State) {
    case 0:
      return {TPaymentStatus::UNPAID, "UNPAID", "unpaid"};
    case 1:
      return {TPaymentStatus::PAID, "PAID", "paid"};
    case 2:
      return {TPaymentStatus::DECLAIN, "DECLAIN", "declain"};
    case 3:
      return {TPaymentStatus::ERROR, "INCORRECT DATA FORMAT", "incorrect_data"};
    case 4:
      return {TPaymentStatus::ERROR, "UNKNOWN DATA FORMAT", "unknown_format"};
    case 5:
      return {TPaymentStatus::ERROR, "TRANSFER ERROR", "transfer_error"};
    case 6:
      return {TPaymentStatus::ERROR, "CONTRACT CLOSED", "contract_closed"};
    default:
      return {TPaymentStatus::UNPAID, "", "unknown"};
  }
}

// Fits the bytes to the fixed-size array: a shorter result is padded with zeros, a longer one is
// cut.
TResultData ToResultData(std::span<const uint8_t> Bytes) {
  TResultData data{};
  std::memcpy(data.Data.data(), Bytes.data(), std::min(Bytes.size(), data.Data.size()));
  return data;
}

}  // namespace

std::string PaymentStatusToString(uint8_t State) {
  return StateText(State).Name;
}

// The references are kept, not owned, so their objects must outlive this one. The hooks may be
// left empty; each is tested before its call.
TContractsResultCore::TContractsResultCore(TBlockchain& Blockchain, TQueriesCore& QueriesCore,
                                           IAppCore& AppCore, IUI& UI,
                                           TPaymentsWebhookHooks Webhook)
    : Blockchain(Blockchain),
      QueriesCore(QueriesCore),
      AppCore(AppCore),
      UI(UI),
      Webhook(std::move(Webhook)) {}

void TContractsResultCore::DoSwitchNetwork(const std::string& /*NetName*/) {
  SetAccount(0);
}

// The state is reset before the scan because DoContractsResult reads on from FStartIndex. With the
// game identities cleared, this rescan does not replay the games of an earlier sign-in as new
// results.
void TContractsResultCore::SetAccount(int64_t AAccountID) {
  AccountID = AAccountID;
  FStartIndex = 1;
  FPayments.clear();
  FDiceIdentity.clear();
  FCoinIdentity.clear();
  if (!AppCore.GetNodeMode()) DoContractsResult();
  if (Webhook.SetAccount) Webhook.SetAccount(AAccountID);
}

void TContractsResultCore::DoContractsResult() {
  if (AccountID == 0) return;
  int64_t next = FStartIndex;
  const queries::TContractResults results =
      QueriesCore.Contracts().GetContractResultOfAccount(AccountID, FStartIndex, next);
  // Saved before processing, so the next call continues after this batch.
  FStartIndex = next;
  bool any = false;
  // The |= operator does not short-circuit, so Process runs for each result even once a new
  // payment is found. The list is then sent to the screen once for the whole batch. The contract
  // ID is passed as 0 because Process looks it up by URI on this path.
  for (const auto& result : results)
    any |= Process(result.ID, result.Identity, result.ContractURI, result.ResultData, 0,
                   UnixToLocalDateTime(result.ResultTime), false);
  if (any) DoUpdatePayments();
  if (Webhook.DoWebhook) Webhook.DoWebhook();
}

void TContractsResultCore::DoContractsResultLight(int64_t ID, const std::string& Identity,
                                                  const std::string& ContractURI,
                                                  std::span<const uint8_t> ResultData,
                                                  TDateTime EventDate, int64_t ContractID) {
  const TDateTime local = UnixToLocalDateTime(TUnixTime::FromDateTime(EventDate));
  Process(ID, Identity, ContractURI, ResultData, ContractID, local, true);
}

// Returns true just when a payment was added to the list, which tells DoContractsResult to send
// the list again. Updates of known payments, game results and other contracts reach the UI
// directly and return false.
bool TContractsResultCore::Process(int64_t ID, const std::string& Identity,
                                   const std::string& ContractURI,
                                   std::span<const uint8_t> ResultData, int64_t ContractID,
                                   TDateTime EventDate, bool Light) {
  if (AccountID == 0) return false;
  if (ContractURI == kPaymentsURI) return PaymentStep(ID, Identity, ResultData, EventDate);

  const TResultData data = ToResultData(ResultData);
  // A lambda, so that the lookup by URI runs only after the identity has matched. A light result
  // brings its contract ID along.
  const auto contractID = [&] {
    return Light ? ContractID : QueriesCore.Contracts().GetContract(ContractURI, true).ID;
  };
  if (SameTextAscii(ContractURI, "system://coin.games") ||
      SameTextAscii(ContractURI, "system://coin.tev")) {
    // Both coin games share this identity, so starting either one means that the result of an
    // earlier coin game is no longer shown.
    if (Identity != FCoinIdentity) return false;
    TResultCoinData coin{};
    // Copies a fixed number of bytes whatever the result's length, so TResultCoinData must not be
    // larger than the data array; the padding in ToResultData covers short results.
    std::memcpy(&coin, data.Data.data(), sizeof coin);
    TCoinResult result = TCoinResult::From(coin);
    result.ID = ID;
    result.ContractID = contractID();
    result.GameTime = LocalDateTimeToUnix(EventDate);
    UI.DoCoinResult(result);
  } else if (ContractURI == "system://dice.games") {
    if (Identity != FDiceIdentity) return false;
    TResultDiceData dice{};
    std::memcpy(&dice, data.Data.data(), sizeof dice);
    TDiceResult result = TDiceResult::From(dice);
    result.ID = ID;
    result.ContractID = contractID();
    result.GameTime = LocalDateTimeToUnix(EventDate);
    UI.DoDiceResult(result);
  } else {
    // Other contracts get the bytes at their full length, not the fixed-size copy, and without an
    // identity check.
    UI.DoContractResult(Identity, ContractURI, {ResultData.begin(), ResultData.end()});
  }
  return false;
}

// The first result of an identity must have status 0 to open a payment; later ones change that
// entry. Status 0 followed by 1 adds an UNPAID entry and returns true, then turns it to PAID and
// returns false.
bool TContractsResultCore::PaymentStep(int64_t ID, const std::string& Identity,
                                       std::span<const uint8_t> ResultData, TDateTime EventDate) {
  const TPaymentData data = TPaymentData::From(ToResultData(ResultData));
  if (data.DataType != kPaymentDataType) return false;
  const TStateText state = StateText(data.Status);
  const auto known = std::find_if(FPayments.begin(), FPayments.end(),
                                  [&](const TPayment& p) { return p.PaymentIdentity == Identity; });
  if (known != FPayments.end()) {
    known->Status = state.Status;
    known->StatusText = state.Text;
    known->ChangeDate = EventDate;
    // Ends the wait that DoPayment began, whatever the outcome.
    known->Waiting = false;
    // After a transfer error (5) the payment may be tried again; declined, malformed and closed
    // ones may not.
    known->CanPay = data.Status == 0 || data.Status == 5;
    UI.ShowPaymentUpdate(*known);
    return false;
  }
  // A payment first met in a later state is not listed, as there is no open entry to update.
  if (data.Status != 0) return false;

  TPayment payment;
  payment.Status = state.Status;
  payment.StatusText = state.Text;
  payment.ContractID = payment.PaymentContractID = data.ContractID;
  payment.Invoice = data.Invoice;
  payment.Amount = SafeGet(data.Amount, kPaymentDecimals);
  payment.CurrencySymbol = data.Currency.ToString();
  payment.ID = ID;
  payment.PaymentIdentity = Identity;
  payment.PaymentDate = payment.ChangeDate = EventDate;
  const queries::TContract contract =
      QueriesCore.Contracts().GetContract(payment.PaymentContractID, false);
  payment.PaymentContractName = contract.Name;
  payment.SellerID = contract.OwnerID;
  const auto& cd = data.ContractData;
  // The first four bytes of the contract data serve as a number in the machine's byte order.
  uint32_t first = 0;
  std::memcpy(&first, cd.data(), sizeof first);
  const std::string& uri = contract.URI;
  if (uri == "system://magic.lotto649" || uri == "system://magic.freetessaro" ||
      uri == "system://magic.tessaro" || uri == "system://magic.dorvita") {
    // Shown as signed here but unsigned for the marketplace: four bytes of FF give #-1 here and
    // #4294967295 there.
    payment.Detail = "#" + std::to_string(static_cast<int32_t>(first));
  } else if (uri == "system://treasury") {
    payment.Detail = cd[0] == 0 ? "mint" : cd[0] == 1 ? "burn" : "";
  } else if (uri.starts_with("system://marketplace/")) {
    payment.Detail = "#" + std::to_string(first);
  }
  payment.CanPay = true;
  FPayments.push_back(std::move(payment));
  return true;
}

// Newest first. The sort moves entries within FPayments, so iterators taken before it no longer
// point to the same payment.
void TContractsResultCore::DoUpdatePayments() {
  std::sort(FPayments.begin(), FPayments.end(),
            [](const TPayment& a, const TPayment& b) { return a.PaymentDate > b.PaymentDate; });
  UI.DoContractPayments(FPayments);
}

// Replaces the whole list, including the Waiting and CanPay values, with what the caller passes.
void TContractsResultCore::DoLightUpdatePayments(const TPayments& APayments) {
  FPayments = APayments;
  DoUpdatePayments();
}

// PaymentID is the ID of the result that opened the payment; later results leave it unchanged. An
// unknown ID is ignored. The codes sent, 1 for paid and 2 for declined, are the ones StateText
// reads back.
void TContractsResultCore::DoPayment(int64_t PaymentID, TPaymentStatus Status) {
  const auto payment = std::find_if(FPayments.begin(), FPayments.end(),
                                    [&](const TPayment& p) { return p.ID == PaymentID; });
  if (payment == FPayments.end()) return;
  int code = 0;
  if (Status == TPaymentStatus::PAID)
    code = 1;
  else if (Status == TPaymentStatus::DECLAIN)
    code = 2;
  else
    ThrowRequire("forbidden payment status", 0);
  // Declining moves no money, so the balance matters for paying alone.
  if (code == 1) AppCore.CheckTransferBalance(payment->CurrencySymbol, payment->Amount);
  const std::string params = JoinParams({std::to_string(payment->ID), std::to_string(code)});
  // Both branches reuse the payment's identity, which lets PaymentStep match the coming result to
  // this entry. Node mode names the contract by number, the other branch by URI.
  if (AppCore.GetNodeMode())
    AppCore.DoContractLight(payment->PaymentIdentity, "DoPayment", params, AppCore.GetContractID());
  else
    AppCore.DoContract(payment->PaymentIdentity, kPaymentsURI, "DoPayment", params);
  // Set after the request, so an exception from it does not leave the payment waiting.
  payment->Waiting = true;
  UI.ShowPaymentWait(*payment);
}

// The highest bet is a fortieth of what the contract's owner holds in the currency, rounded down:
// 1010 gives 25, and 39 gives 0, which CheckMaxBet then turns into a refusal of any positive bet.
int64_t TContractsResultCore::BankLimit(const std::string& ContractURI,
                                        const std::string& Currency) {
  const queries::TContract contract = QueriesCore.Contracts().GetContract(ContractURI, true);
  const queries::TToken holding = QueriesCore.Tokens().GetToken(contract.OwnerID, Currency);
  return static_cast<int64_t>(std::trunc(holding.Amount / 40));
}

void TContractsResultCore::CheckMinBet(long double Amount, const std::string& Currency) {
  const long double minBet = GetMinBet(Currency);
  Require(Amount >= minBet, "Minimum bet is " + FloatToStrDigitsLocal(minBet, 15) + " " + Currency);
}

// The limit itself is allowed: with MaxBet 25, a bet of 25 passes and 25.5 does not.
void TContractsResultCore::CheckMaxBet(long double Amount, int64_t MaxBet,
                                       const std::string& Currency) {
  Require(Amount <= static_cast<long double>(MaxBet),
          "Maximum bet is " + std::to_string(MaxBet) + " " + Currency);
}

void TContractsResultCore::CheckAvailable(long double Amount, const std::string& Currency) {
  Require(Amount <= AppCore.GetBalance(Currency, true), kTextInsufficientFunds);
}

// Choice is the mask of sides for dice and the numeric value of TCoinSide for the coin games.
std::string TContractsResultCore::BetParams(int64_t Choice, long double Amount,
                                            const std::string& Currency) {
  return JoinParams({std::to_string(Choice), FloatToParam(Amount, 10), Currency});
}

// Sides 1 to 8 become bits 0 to 7, so 1, 3 and 8 give 1 + 4 + 128 = 133. Repeated sides set the
// same bit, others are skipped, and a bet with no valid side is refused.
void TContractsResultCore::DoDiceGame(std::span<const uint8_t> Sides, long double Amount,
                                      const std::string& Currency) {
  uint8_t mask = 0;
  for (const uint8_t side : Sides)
    if (side >= 1 && side <= 8) mask = static_cast<uint8_t>(mask | (1u << (side - 1)));
  Require(mask != 0, "no choice");
  CheckAvailable(Amount, Currency);
  CheckMinBet(Amount, Currency);
  CheckMaxBet(Amount, BankLimit("system://dice.games", Currency), Currency);
  // Stored before the request goes out, so the result can be matched as soon as it arrives. The
  // checks come first, so a refused bet leaves the game already awaited in place.
  FDiceIdentity = RandomString(32);
  AppCore.DoContract(FDiceIdentity, "system://dice.games", "DoGame",
                     BetParams(mask, Amount, Currency));
}

void TContractsResultCore::DoCoinGame(TCoinSide Side, long double Amount,
                                      const std::string& Currency) {
  AppCore.CheckTransferBalance(Currency, Amount);
  CheckMinBet(Amount, Currency);
  CheckMaxBet(Amount, BankLimit("system://coin.games", Currency), Currency);
  FCoinIdentity = RandomString(32);
  AppCore.DoContract(FCoinIdentity, "system://coin.games", "DoGame",
                     BetParams(static_cast<int64_t>(Side), Amount, Currency));
}

// Differs from DoCoinGame in the URI and in checking the balance through CheckAvailable instead of
// CheckTransferBalance.
void TContractsResultCore::DoCoinTevGame(TCoinSide Side, long double Amount,
                                         const std::string& Currency) {
  CheckAvailable(Amount, Currency);
  CheckMinBet(Amount, Currency);
  CheckMaxBet(Amount, BankLimit("system://coin.tev", Currency), Currency);
  FCoinIdentity = RandomString(32);
  AppCore.DoContract(FCoinIdentity, "system://coin.tev", "DoGame",
                     BetParams(static_cast<int64_t>(Side), Amount, Currency));
}

// The caller supplies MaxBet and ContractID, so neither BankLimit nor a lookup by URI is needed
// here.
void TContractsResultCore::DoCoinGameLight(TCoinSide Side, long double Amount,
                                           const std::string& Currency, int64_t MaxBet,
                                           int64_t ContractID) {
  AppCore.CheckTransferBalance(Currency, Amount);
  CheckMinBet(Amount, Currency);
  CheckMaxBet(Amount, MaxBet, Currency);
  FCoinIdentity = RandomString(32);
  AppCore.DoContractLight(FCoinIdentity, "DoGame",
                          BetParams(static_cast<int64_t>(Side), Amount, Currency), ContractID);
}

void TContractsResultCore::DoCoinTevGameLight(TCoinSide Side, long double Amount,
                                              const std::string& Currency, int64_t MaxBet,
                                              int64_t ContractID) {
  CheckAvailable(Amount, Currency);
  CheckMinBet(Amount, Currency);
  CheckMaxBet(Amount, MaxBet, Currency);
  FCoinIdentity = RandomString(32);
  AppCore.DoContractLight(FCoinIdentity, "DoGame",
                          BetParams(static_cast<int64_t>(Side), Amount, Currency), ContractID);
}

// Needs a signed-in account; without a hook the call then does nothing.
void TContractsResultCore::SetWebhook(const std::string& Url, const std::string& PayName) {
  Require(AccountID != 0, "not logged");
  if (Webhook.SetWebhook) Webhook.SetWebhook(Url, PayName);
}

void TContractsResultCore::SetGamesWebhook(const std::string& Url, const std::string& GameURI,
                                           const std::string& Game) {
  Require(AccountID != 0, "not logged");
  if (Webhook.SetGameWebhook) Webhook.SetGameWebhook(Url, GameURI, Game);
}

}  // namespace norvex
