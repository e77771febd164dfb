/*
 * Runs an edition as three owner requests that share only what they leave in the contract-result
 * chain. DoStart draws the winning bytes and stores them enciphered, DoBuy writes an invoice and
 * its tickets against that start, and DoDraw collects the tickets, recovers the numbers and prices
 * each paid ticket from its own amount. The base class scans, pays and writes the closing records,
 * so the wins must be set before EndEdition is called.
 */
#include "contracts/ContractSystemDorvita.h"

#include <cmath>

#include "blockchain/Blockchain.h"
#include "contracts/GameRandom.h"
#include "contracts/GameRules.h"
#include "lib/Types.h"
#include "requests/ParamHelpers.h"

namespace norvex {

void TContractSystemDorvita::DoTransaction() {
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

void TContractSystemDorvita::DoStart(const std::string& Data) {
  const std::vector<std::string> params = SplitParams(Data, 2);
  const TLotteryJson json = TLotteryJson::Parse(params[1]);
  const TIdentity identity = TIdentity::FromString(params[0]);

  auto start = NewRecord<TDorvitaStartData>(kLotteryStart);
  start.Edition = static_cast<int32_t>(json.Int("edition"));
  start.Currency = TCurrency::FromString(EditionCurrency(json.Text("currency")));

  std::vector<uint8_t> drawn = GenRangeNumbers(1, 16, 6, true);
  drawn.push_back(static_cast<uint8_t>(GameRandomChar(kDorvitaSymbols)));
  TDorvitaNumbers numbers = TDorvitaNumbers::FromBytes(drawn);
  // Given numbers replace the generated ones only off mainnet, and a JSON null counts as not
  // given.
  if (MayFixNumbers() && !json.Absent("win_numbers")) {
    numbers = TDorvitaNumbers::FromJson(json.At("win_numbers"));
    Require(numbers.IsValid(), "wrong win_numbers");
  }
  // The identity serves as the cipher key. DoDraw deciphers with the identity stored in the
  // start's block, so HideNumbers and WriteRecord must get the same value.
  HideNumbers(numbers.Data, identity, start.HashLen, start.WinNumberHash);
  WriteRecord(Request.SenderID, identity, ToResultData(start));
}

void TContractSystemDorvita::DoBuy(const std::string& Data) {
  BuyTickets<TDorvitaTicketData>(
      Data, false,
      [](TDorvitaTicketData& Ticket, const TLotteryJson&, const nlohmann::ordered_json& Numbers) {
        const TDorvitaNumbers numbers = TDorvitaNumbers::FromJson(Numbers);
        // Six different numbers of 1 .. 16 and a symbol of the alphabet: a repeated number
        // must not multiply the matches.
        Require(numbers.IsValid(), "wrong numbers");
        Ticket.Numbers = numbers;
      });
}

void TContractSystemDorvita::DoDraw(const std::string& Data) {
  const std::vector<std::string> params = SplitParams(Data, 3);
  const TResultBlock startBlock = LoadStart(params[1]);
  const auto start = FromResultData<TDorvitaStartData>(startBlock.Data.ResultData);

  TAmount total = 0;
  auto tickets = ScanEdition<TDorvitaTicketData>(startBlock.ID, start.Edition, total);
  // The scoring loop skips unpaid tickets, so they must already stand at no win when PayWinners
  // reads WinAmount.
  for (auto& ticket : tickets) {
    ticket.Ticket.WinAmount = 0;
    ticket.Ticket.WinCategory = 0;
  }
  TDorvitaNumbers win = start.WinNumbers;
  // HashLen 0 means the start carries its numbers in the clear in WinNumbers. Any other start must
  // have the enciphered bit, because a mere commitment cannot be turned back into numbers.
  if (start.HashLen != 0) {
    Require((start.HashLen & kHashLenCiphered) != 0, "not implements win_number hash");
    win = TDorvitaNumbers::FromBytes(
        RevealNumbers(start.HashLen, start.WinNumberHash, startBlock.Data.Identity));
  }

  TAmount totalWin = 0;
  uint32_t winCount = 0;
  for (auto& ticket : tickets) {
    if (!ticket.Paid) continue;
    Require(ticket.Ticket.Currency == start.Currency, "different currencies");
    ticket.Ticket.WinCategory = DorvitaWinCategory(ticket.Ticket.Numbers, win);
    ticket.Ticket.WinAmount = TruncAmount(static_cast<long double>(ticket.Ticket.Amount) *
                                          DorvitaMultiplier(ticket.Ticket.WinCategory));
    // Adds up full wins; the winner's share is applied later, in PayWinners.
    if (ticket.Ticket.WinAmount != 0) {
      totalWin = SafeAdd(totalWin, ticket.Ticket.WinAmount);
      ++winCount;
    }
  }
  auto stop = NewRecord<TDorvitaStopData>(kLotteryStop);
  stop.WinNumbers = win;
  EndEdition(start.Currency, TIdentity::FromString(params[0]), startBlock.ID, tickets, stop,
             start.Edition, total, totalWin, winCount,
             [](const auto& Ticket) { return Ticket.Paid && Ticket.Ticket.WinCategory != 0; });
}

}  // namespace norvex
