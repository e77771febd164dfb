/*
 * Runs both lotteries as linked contract results. A start writes the prize table and then the
 * start record that links to it, with the winning digits passed through HideNumbers. A draw loads
 * the start, follows the link to the table, collects the edition's tickets, recovers the digits,
 * works out the win of each paid ticket and hands tickets and totals to EndEdition. Tessaro takes
 * its tickets later through DoBuy, while FreeTessaro writes them together with the start, all
 * linked to one invoice.
 */
#include "contracts/ContractSystemTessaro.h"

#include <cmath>

#include "blockchain/Blockchain.h"
#include "contracts/GameRandom.h"
#include "contracts/GameRules.h"
#include "lib/Types.h"
#include "queries/QueriesContracts.h"
#include "queries/QueriesCore.h"
#include "requests/ParamHelpers.h"

namespace norvex {

namespace {

// Values[i] from element i of "jackpot", up to N of them; missing entries stay 0.
template <size_t N>
TLotteryJackpotData<N> JackpotFromJson(const TLotteryJson& Json) {
  // An array longer than N is cut without an error: with N = 6 and eight elements, the last two
  // are neither read nor checked to be numbers.
  auto jackpot = NewRecord<TLotteryJackpotData<N>>(kLotteryJackpot);
  const auto& values = Json.At("jackpot");
  Require(values.is_array(), "wrong json: jackpot");
  for (size_t i = 0; i < N && i < values.size(); ++i) {
    Require(values[i].is_number(), "wrong json: jackpot");
    SafeSet(jackpot.Values[i], values[i].get<long double>(), kGameDecimals);
  }
  return jackpot;
}

// The prize table of a start: "indefinite jackpot" without one, "wrong jackpot block" when the
// link leads elsewhere.
template <size_t N>
TLotteryJackpotData<N> LoadJackpot(TBlockchain& Ledger, int64_t JackpotLink) {
  Require(JackpotLink != 0, "indefinite jackpot");
  auto& results = Ledger.Chain<TContractsResultChain>();
  // Range and record type are checked before the bytes are decoded. The type does not tell the
  // table's size, so N must be the one used at the start: 7 for Tessaro, 6 for FreeTessaro.
  Require(JackpotLink > 0 && JackpotLink < results.GetCount(), "wrong jackpot block");
  const TResultData data = results.Get(JackpotLink).Data.ResultData;
  Require(LotteryKind(data) == kLotteryJackpot, "wrong jackpot block");
  return FromResultData<TLotteryJackpotData<N>>(data);
}

// The winning digits of a start: plain, or deciphered under the start's identity.
template <class TStart, class TReveal>
auto StartNumbers(const TStart& Start, TReveal Reveal) {
  // A HashLen of 0 means the digits stand in the record as they are, and Reveal is not called.
  // Otherwise the ciphered flag must be set. The decltype names the member's declared type without
  // the const of Start, so both returns deduce the same type.
  if (Start.HashLen == 0) return Start.WinNumbers;
  Require((Start.HashLen & kHashLenCiphered) != 0, "not implements win_number hash");
  const std::vector<uint8_t> bytes = Reveal();
  return decltype(Start.WinNumbers)::FromString(std::string(bytes.begin(), bytes.end()));
}

}  // namespace

// ---- Tessaro

void TContractSystemTessaro::DoTransaction() {
  // The check stands before the dispatch, so it covers DoBuy as well as the start and the draw.
  RequireOwner();
  if (Request.Method == "DoStart")
    DoStart(Request.Params);
  else if (Request.Method == "DoBuy")
    DoBuy(Request.Params);
  else if (Request.Method == "DoDraw")
    DoDraw(Request.Params);
  else
    RaiseUnknownCall(Request.Method);
}

void TContractSystemTessaro::DoStart(const std::string& Data) {
  const std::vector<std::string> params = SplitParams(Data, 2);
  const TLotteryJson json = TLotteryJson::Parse(params[1]);
  const TIdentity identity = TIdentity::FromString(params[0]);

  const auto jackpot = JackpotFromJson<7>(json);
  auto start = NewRecord<TTessaroStartData>(kLotteryStart);
  start.Edition = static_cast<int32_t>(json.Int("edition"));
  start.Currency = TCurrency::FromString(EditionCurrency(json.Text("currency")));
  // Tickets and payments are found by edition number: a reused number would mix two editions.
  for (const auto& earlier :
       QueriesCore().Contracts().GetStartEditions(Contract.Data.URI.ToString(), 0))
    Require(FromResultData<TTessaroStartData>(earlier.Data.ResultData).Edition != start.Edition,
            "wrong edition number");

  // Random digits are drawn in any case and replaced only where MayFixNumbers allows it. Elsewhere
  // a "win_numbers" in the request is ignored without an error.
  std::string digits = GameRandomDigits(7);
  if (MayFixNumbers() && !json.Absent("win_numbers")) digits = json.Text("win_numbers");
  const TTessaroNumbers numbers = TTessaroNumbers::FromString(digits);
  // The identity goes into the hiding, so the draw must reveal with the identity stored in the
  // start block, not with the one its own request carries.
  HideNumbers(numbers.Data, identity, start.HashLen, start.WinNumberHash);

  // The table is written first because the start needs its block ID; LoadJackpot refuses a start
  // whose link is 0.
  start.JackpotLink = WriteRecord(Request.SenderID, identity, ToResultData(jackpot));
  WriteRecord(Request.SenderID, identity, ToResultData(start));
}

void TContractSystemTessaro::DoBuy(const std::string& Data) {
  BuyTickets<TTessaroTicketData>(
      Data, false,
      [](TTessaroTicketData& Ticket, const TLotteryJson& Purchase,
         const nlohmann::ordered_json& Numbers) {
        Require(Numbers.is_string(), "wrong numbers");
        Ticket.Numbers = TTessaroNumbers::FromString(Numbers.get<std::string>());
        // The multiplier is stored in tenths, with further decimals cut off: 1.0 becomes 10, 2.5
        // becomes 25 and 2.57 also becomes 25. The largest that fits is 25.5, stored as 255; 25.6
        // gives 256 and is refused.
        const long double winMul = Purchase.Absent("winmul") ? 1.0L : Purchase.Number("winmul");
        // The byte field holds ten times the multiplier: anything outside it has no conversion.
        const long double tenfold = std::truncl(winMul * 10);
        Require(tenfold >= 0 && tenfold <= 255, "wrong json: winmul");
        Ticket.WinMul = static_cast<uint8_t>(tenfold);
      });
}

void TContractSystemTessaro::DoDraw(const std::string& Data) {
  const std::vector<std::string> params = SplitParams(Data, 3);
  const TResultBlock startBlock = LoadStart(params[1]);
  const auto start = FromResultData<TTessaroStartData>(startBlock.Data.ResultData);
  const auto jackpot = LoadJackpot<7>(Blockchain(), start.JackpotLink);

  TAmount total = 0;
  auto tickets = ScanEdition<TTessaroTicketData>(startBlock.ID, start.Edition, total);
  // Win fields are cleared on all tickets up front, since the pricing loop skips unpaid ones and
  // would leave old values in them. A multiplier of 0 is read as 10, which is a factor of 1.0.
  for (auto& ticket : tickets) {
    ticket.Ticket.WinAmount = 0;
    ticket.Ticket.WinCount = 0;
    if (ticket.Ticket.WinMul == 0) ticket.Ticket.WinMul = 10;
  }
  const TTessaroNumbers win = StartNumbers(start, [&] {
    return RevealNumbers(start.HashLen, start.WinNumberHash, startBlock.Data.Identity);
  });

  TAmount totalWin = 0;
  uint32_t winCount = 0;
  for (auto& ticket : tickets) {
    if (!ticket.Paid) continue;
    // The wins are summed into one total, so a single paid ticket in another currency fails the
    // whole draw, before EndEdition is reached.
    Require(ticket.Ticket.Currency == start.Currency, "different currencies");
    int32_t matches = 0;
    ticket.Ticket.WinAmount =
        TessaroWinAmount(ticket.Ticket.Numbers, win, jackpot.Values, ticket.Ticket.WinMul, matches);
    // WinCount holds the ticket's matches, whereas winCount below counts the tickets that win an
    // amount.
    ticket.Ticket.WinCount = static_cast<uint8_t>(matches);
    if (ticket.Ticket.WinAmount != 0) {
      totalWin = SafeAdd(totalWin, ticket.Ticket.WinAmount);
      ++winCount;
    }
  }
  auto stop = NewRecord<TTessaroStopData>(kLotteryStop);
  stop.WinNumbers = win;
  // The end is filed under the draw request's identity. The last argument selects paid tickets by
  // matches, not by amount, so a ticket whose matches earn nothing is still selected and the
  // selection can be larger than winCount.
  EndEdition(start.Currency, TIdentity::FromString(params[0]), startBlock.ID, tickets, stop,
             start.Edition, total, totalWin, winCount,
             [](const auto& Ticket) { return Ticket.Paid && Ticket.Ticket.WinCount != 0; });
}

// ---- FreeTessaro

void TContractSystemFreeTessaro::DoTransaction() {
  RequireOwner();
  if (Request.Method == "DoStart")
    DoStart(Request.Params);
  else if (Request.Method == "DoDraw")
    DoDraw(Request.Params);
  else
    RaiseUnknownCall(Request.Method);
}

void TContractSystemFreeTessaro::DoStart(const std::string& Data) {
  const std::vector<std::string> params = SplitParams(Data, 2);
  const TLotteryJson json = TLotteryJson::Parse(params[1]);
  const TIdentity identity = TIdentity::FromString(params[0]);

  const auto jackpot = JackpotFromJson<6>(json);
  auto start = NewRecord<TFreeTessaroStartData>(kLotteryStart);
  start.Edition = static_cast<int32_t>(json.Int("edition"));
  const std::string currency = EditionCurrency(json.Text("currency"));
  start.Currency = TCurrency::FromString(currency);

  std::string digits = GameRandomDigits(6);
  if (MayFixNumbers() && !json.Absent("win_numbers")) digits = json.Text("win_numbers");
  const TFreeTessaroNumbers numbers = TFreeTessaroNumbers::FromString(digits);
  HideNumbers(numbers.Data, identity, start.HashLen, start.WinNumberHash);

  const long double amount = json.Number("amount");
  // The tickets are built before the first WriteRecord, so a malformed one stops the start while
  // nothing has been written.
  std::vector<TFreeTessaroTicketData> tickets = MakeTickets<TFreeTessaroTicketData>(
      json.At("tickets"), start.Edition, amount, currency,
      [](TFreeTessaroTicketData& Ticket, const TLotteryJson& Item) {
        Ticket.Numbers = TFreeTessaroNumbers::FromString(Item.Text("numbers"));
      });

  // Each record needs the ID of the one before: the start links to the table, the invoice to the
  // start and the tickets to the invoice. Table and start are filed under the sender, the tickets
  // under the account that is invoiced.
  start.JackpotLink = WriteRecord(Request.SenderID, identity, ToResultData(jackpot));
  const int64_t startID = WriteRecord(Request.SenderID, identity, ToResultData(start));
  const int64_t account = json.Int("account");
  const int64_t invoice = AddInvoice(params[0], account, static_cast<int32_t>(json.Int("payment")),
                                     amount, currency, startID, start.Edition);
  for (auto& ticket : tickets) {
    ticket.Link = invoice;
    WriteRecord(account, identity, ToResultData(ticket));
  }
}

// Of the three parameters only the start's block index is used; DoEnd takes the identity from the
// start block.
void TContractSystemFreeTessaro::DoDraw(const std::string& Data) {
  const std::vector<std::string> params = SplitParams(Data, 3);
  int64_t index = 0;
  Require(TryParamToInt64(params[1], index), "wrong block index");
  DoEnd(index);
}

void TContractSystemFreeTessaro::DoEnd(int64_t EditionIndex) {
  const TResultBlock startBlock = LoadStart(std::to_string(EditionIndex));
  const auto start = FromResultData<TFreeTessaroStartData>(startBlock.Data.ResultData);
  const auto jackpot = LoadJackpot<6>(Blockchain(), start.JackpotLink);
  const TIdentity& identity = startBlock.Data.Identity;

  TAmount total = 0;
  auto tickets = ScanEdition<TFreeTessaroTicketData>(startBlock.ID, start.Edition, total);
  const TFreeTessaroNumbers win = StartNumbers(
      start, [&] { return RevealNumbers(start.HashLen, start.WinNumberHash, identity); });

  TAmount totalWin = 0;
  uint32_t winCount = 0;
  for (auto& ticket : tickets) {
    if (!ticket.Paid) continue;
    Require(ticket.Ticket.Currency == start.Currency, "different currencies");
    // This game has no multiplier, so the prize follows from the table and the number of matches
    // alone.
    const int32_t matches = FreeTessaroCountMatches(ticket.Ticket.Numbers, win);
    ticket.Ticket.WinCount = static_cast<uint8_t>(matches);
    ticket.Ticket.WinAmount = LotteryPrize(jackpot.Values, matches);
    if (ticket.Ticket.WinAmount != 0) {
      totalWin = SafeAdd(totalWin, ticket.Ticket.WinAmount);
      ++winCount;
    }
  }
  auto stop = NewRecord<TFreeTessaroStopData>(kLotteryStop);
  stop.WinNumbers = win;
  // Every ticket of the edition gets its record, with the winning digits.
  EndEdition(start.Currency, identity, startBlock.ID, tickets, stop, start.Edition, total, totalWin,
             winCount, [&](auto& Ticket) {
               // The callback takes the ticket by non-const reference because it fills in the
               // digits as well as selecting the ticket.
               Ticket.Ticket.WinNumbers = win;
               return true;
             });
}

}  // namespace norvex
