/*
 * Runs a lottery whose prizes come from a common fund and a jackpot that can roll over. DoStart
 * fixes the jackpot and stores the winning numbers enciphered, or a commitment in their place;
 * DoBuy sells tickets against that start. DoEnd counts matches over all paid tickets before it
 * prices any of them, then lets the base class pay and close the edition. The STOP record it
 * leaves is what the next DoStart reads to check the edition number and carry money forward.
 */
#include "contracts/ContractSystemLotto.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "blockchain/Blockchain.h"
#include "contracts/GameRandom.h"
#include "contracts/GameRules.h"
#include "lib/Encodings.h"
#include "lib/Types.h"
#include "requests/ParamHelpers.h"

namespace norvex {

// The public method name "DoDraw" leads to DoEnd.
void TContractSystemLotto::DoTransaction() {
  RequireOwner();
  if (Request.Method == "DoStart")
    DoStart(Request.Params);
  else if (Request.Method == "DoBuy")
    DoBuy(Request.Params);
  else if (Request.Method == "DoDraw")
    DoEnd(Request.Params);
  else
    RaiseUnknownCall(Request.Method);
}

void TContractSystemLotto::DoStart(const std::string& Data) {
  const std::vector<std::string> params = SplitParams(Data, 3);
  const TLotteryJson json = TLotteryJson::Parse(params[2]);
  const TIdentity identity = TIdentity::FromString(params[0]);

  auto start = NewRecord<TLottoStartData>(kLotteryStart);
  start.Edition = static_cast<int32_t>(json.Int("edition"));
  SafeSet(start.Jackpot, json.Number("jackpot"), kGameDecimals);
  const std::string currency = EditionCurrency(json.Text("currency"));
  start.Currency = TCurrency::FromString(currency);

  // An absent, null or array value leads to enciphered numbers, a string to a commitment. The
  // array's content counts only where numbers may be fixed; on mainnet the generated ones stay.
  if (json.Absent("win_numbers") || json.At("win_numbers").is_array()) {
    TLottoNumbers numbers = TLottoNumbers::FromBytes(GenRangeNumbers(1, 49, 6, true));
    if (MayFixNumbers() && !json.Absent("win_numbers")) {
      numbers = TLottoNumbers::FromJson(json.At("win_numbers"));
      Require(numbers.IsValid(), "wrong numbers");
    }
    HideNumbers(numbers.Data, identity, start.HashLen, start.WinNumberHash);
  } else {
    // A commitment to numbers that come with the draw. The start keeps 32 bytes of it: a longer
    // one would be cut (and from 128 bytes on read as a count of enciphered bytes).
    const auto& value = json.At("win_numbers");
    Require(value.is_string(), "wrong win_numbers");
    const std::vector<uint8_t> bytes = Base64ToBytes(value.get<std::string>());
    Require(bytes.size() <= kCommitmentSize, "wrong win_numbers");
    // At most 32 bytes leave bit 7 of HashLen clear, which is how DoEnd tells a commitment from
    // enciphered numbers.
    start.HashLen = static_cast<uint8_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), start.WinNumberHash);
  }

  int64_t searchIndex = 0;
  Require(TryParamToInt64(params[1], searchIndex), "wrong start search block");
  bool found = false;
  TLottoStopData previous{};
  auto& results = Blockchain().Chain<TContractsResultChain>();
  // The caller's index shortens the walk, and a negative one is raised to 0. It must not lie
  // beyond the latest STOP, or neither the edition check nor the carry-over takes place.
  results.SetEnumerationStartIndex(std::max<int64_t>(searchIndex, 0));
  for (const auto& block : results) {
    if (block.Data.ContractID != Contract.ID) continue;
    if (LotteryKind(block.Data.ResultData) != kLotteryStop) continue;
    // Each match overwrites the one before, so the latest STOP remains after the loop.
    previous = FromResultData<TLottoStopData>(block.Data.ResultData);
    found = true;
  }
  if (found) {
    // Edition numbers must rise: after edition 7 the next start needs 8 or more.
    Require(previous.Edition < start.Edition, "wrong edition number");
    // An explicit jackpot takes precedence over the carry-over. Otherwise the unspent rest moves
    // on, provided the currency is the same: a game amount of 1000 with wins of 300 gives a
    // jackpot of 700.
    if (start.Jackpot == 0 && previous.Currency == start.Currency &&
        previous.GameAmount > previous.WinAmount)
      start.Jackpot = previous.GameAmount - previous.WinAmount;
  }
  WriteRecord(Request.SenderID, identity, ToResultData(start));
}

void TContractSystemLotto::DoBuy(const std::string& Data) {
  // With true, the tickets go to the account named inside "data", which may differ from the one
  // invoiced.
  BuyTickets<TLottoTicketData>(
      Data, true,
      [](TLottoTicketData& Ticket, const TLotteryJson&, const nlohmann::ordered_json& Numbers) {
        const TLottoNumbers numbers = TLottoNumbers::FromJson(Numbers);
        // A ticket is six different numbers of 1 .. 49: repeating one must not multiply its
        // matches.
        Require(numbers.IsValid(), "wrong numbers");
        Ticket.Numbers = numbers;
      });
}

void TContractSystemLotto::DoEnd(const std::string& Data) {
  const std::vector<std::string> params = SplitParams(Data, 3);
  const TResultBlock startBlock = LoadStart(params[1]);
  const auto start = FromResultData<TLottoStartData>(startBlock.Data.ResultData);

  TAmount total = 0;
  auto tickets = ScanEdition<TLottoTicketData>(startBlock.ID, start.Edition, total);
  for (auto& ticket : tickets) ticket.Ticket.WinCount = 0;
  // ScanEdition totals paid tickets only, so unpaid ones add nothing to the fund.
  const TAmount fund = LottoFund(total);

  TLottoNumbers win{};
  if (start.HashLen & kHashLenCiphered) {
    win = TLottoNumbers::FromBytes(
        RevealNumbers(start.HashLen, start.WinNumberHash, startBlock.Data.Identity));
  } else {
    const TLotteryJson json = TLotteryJson::Parse(params[2]);
    win = TLottoNumbers::FromJson(json.At("win_numbers"));
    Require(win.IsValid(), "wrong numbers");
  }

  // One slot for each possible number of matches, 0 to 6. DoBuy admits only six different numbers,
  // which keeps the index within the array.
  std::array<int32_t, 7> winners{};
  for (auto& ticket : tickets) {
    if (!ticket.Paid) continue;
    Require(ticket.Ticket.Currency == start.Currency, "different currencies");
    ticket.Ticket.WinCount = static_cast<uint8_t>(ticket.Ticket.Numbers * win);
    ++winners[ticket.Ticket.WinCount];
  }
  TAmount totalWin = 0;
  uint32_t winCount = 0;
  // A second pass is needed because a prize depends on how many tickets share its match count. If
  // three tickets have four matches, winners[4] must already be 3 when the first is priced.
  for (auto& ticket : tickets) {
    // Prizes begin at two matches. A paid ticket with a single match wins nothing but still gets a
    // WINTICKET record, since the filter below asks only for a nonzero count.
    if (!ticket.Paid || ticket.Ticket.WinCount < 2) continue;
    const int32_t k = ticket.Ticket.WinCount;
    ticket.Ticket.WinAmount = LottoWinAmount(k, ticket.Ticket.Amount, fund, start.Jackpot,
                                             winners[static_cast<size_t>(k)]);
    totalWin = SafeAdd(totalWin, ticket.Ticket.WinAmount);
    ++winCount;
  }
  auto stop = NewRecord<TLottoStopData>(kLotteryStop);
  // Stores the fund together with the jackpot, because the next DoStart subtracts the wins from
  // this sum to find what carries over.
  stop.GameAmount = SafeAdd(fund, start.Jackpot);
  stop.WinNumbers = win;
  EndEdition(start.Currency, TIdentity::FromString(params[0]), startBlock.ID, tickets, stop,
             start.Edition, total, totalWin, winCount,
             [](const auto& Ticket) { return Ticket.Paid && Ticket.Ticket.WinCount != 0; });
}

}  // namespace norvex
