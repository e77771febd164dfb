// TContractSystemLottery: what the four lotteries share. An edition lives entirely in the
// contract-result chain: a START record, invoices of the payment contract and their paid records,
// TICKET records, and after the draw WINTICKET records and one STOP record. Every method belongs
// to the contract's owner, the operator, who also pays the winners.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "blockchain/Contracts.h"
#include "blockchain/DataBlock.h"
#include "contracts/ContractSystem.h"
#include "contracts/LotteryRecords.h"
#include "requests/ParamHelpers.h"

namespace norvex {

inline constexpr std::string_view kReferralContractURI = "system://magic.referral";

// A ticket found by the edition scan.
template <class TTicket>
struct TCollectedTicket {
  TTicket Ticket;
  int64_t AccountID = 0;  // the holder: the ticket block's account
  bool Paid = false;
};

// A parsed JSON parameter with readers that reject what is missing or of the wrong kind.
struct TLotteryJson {
  nlohmann::ordered_json Json;

  static TLotteryJson Parse(const std::string& Text);
  const nlohmann::ordered_json& At(std::string_view Key) const;
  // Absent, or JSON null.
  bool Absent(std::string_view Key) const;
  int64_t Int(std::string_view Key) const;
  long double Number(std::string_view Key) const;
  std::string Text(std::string_view Key) const;
};

class TContractSystemLottery : public TContractSystem {
 public:
  using TContractSystem::TContractSystem;

  // A payment of this lottery's invoice is accepted only while its edition is open. Index is the
  // invoice's link: the edition's start record (0: nothing to check).
  void CheckOpened(int64_t Index) override;

  using TResultBlock = TDataBlock<TBlockContractResult>;

 protected:
  // The record at Index of the contract-result chain: "wrong block index" when there is none.
  TResultBlock LoadResult(int64_t Index);
  // The start record at parameter Text: its block, checked to be a START of this lottery.
  TResultBlock LoadStart(const std::string& Text);

  // Collects this lottery's tickets of Edition after StartIndex and marks the paid ones; fails
  // with "edition closed" when the edition was drawn. Total: the paid tickets' amounts.
  template <class TTicket>
  std::vector<TCollectedTicket<TTicket>> ScanEdition(int64_t StartIndex, int32_t Edition,
                                                     TAmount& Total);

  // Pays every ticket with a win 90 % of it from the owner; a win the owner cannot cover marks
  // the ticket with Error 1. A holder without a holding of the currency gets one.
  template <class TTicket>
  void PayWinners(const std::string& Currency, std::vector<TCollectedTicket<TTicket>>& Tickets);
  // 4 % of Total plus the 10 % kept back of the wins, to the referral contract's owner.
  void PayReferralShare(const std::string& Currency, TAmount Total, TAmount TotalWin);

  // An invoice of the payment contract for this lottery's edition; its block ID.
  int64_t AddInvoice(const std::string& Identity, int64_t AccountID, int32_t PaymentNum,
                     long double Amount, const std::string& Currency, int64_t Link,
                     int32_t Edition);

  // Appends a record of this lottery; its block ID.
  int64_t WriteRecord(int64_t AccountID, const TIdentity& Identity, const TResultData& Data);
  int64_t WriteRecord(int64_t AccountID, const std::string& Identity, const TResultData& Data) {
    return WriteRecord(AccountID, TIdentity::FromString(Identity), Data);
  }

  // The winning numbers hidden in a start: enciphered under the identity the start stores.
  static void HideNumbers(std::span<const uint8_t> Numbers, const TIdentity& Identity,
                          uint8_t& HashLen, uint8_t (&Hash)[kWinNumberHashSize]);
  // The deciphered winning bytes of a start with HashLen bit 7 set.
  static std::vector<uint8_t> RevealNumbers(uint8_t HashLen,
                                            const uint8_t (&Hash)[kWinNumberHashSize],
                                            const TIdentity& Identity);

  // The purchase of Lotto, Tessaro and Dorvita: one invoice, then one TICKET block per ticket.
  // MakeTicket fills a ticket's numbers (and multiplier) from its JSON element; the holder is
  // "data"."account" when HolderFromData, else the invoiced account.
  template <class TTicket, class TMakeTicket>
  void BuyTickets(const std::string& Data, bool HolderFromData, TMakeTicket MakeTicket);
  // The tickets of a purchase (every lottery's): Amount shared equally among the JSON Elements,
  // each filled by MakeTicket from its element.
  template <class TTicket, class TMakeTicket>
  static std::vector<TTicket> MakeTickets(const nlohmann::ordered_json& Elements, int32_t Edition,
                                          long double Amount, const std::string& Currency,
                                          TMakeTicket MakeTicket);
  // The end of every draw once the wins are set: pays the winners, writes a WINTICKET record of
  // each ticket Written accepts (which may fill it further), the STOP record with the edition's
  // totals, and the referral share.
  template <class TTicket, class TStop, class TWritten>
  void EndEdition(const TCurrency& Currency, const TIdentity& Identity, int64_t StartID,
                  std::vector<TCollectedTicket<TTicket>>& Tickets, TStop Stop, int32_t Edition,
                  TAmount Total, TAmount TotalWin, uint32_t WinCount, TWritten Written);

  // Test networks may fix the winning numbers of a start.
  bool MayFixNumbers() const;
  // A ticker that fits the 6-byte field, else "wrong currency".
  static std::string EditionCurrency(const std::string& Currency);
};

template <class TTicket, class TMakeTicket>
void TContractSystemLottery::BuyTickets(const std::string& Data, bool HolderFromData,
                                        TMakeTicket MakeTicket) {
  const std::vector<std::string> params = SplitParams(Data, 3);
  const TResultBlock start = LoadStart(params[1]);
  const int32_t edition = FromResultData<TLottoStartData>(start.Data.ResultData).Edition;
  const TLotteryJson json = TLotteryJson::Parse(params[2]);
  const TLotteryJson data{json.At("data")};
  Require(data.Int("edition") == edition, "wrong edition");
  const int64_t account = json.Int("account");
  const long double amount = json.Number("amount");
  const std::string currency = EditionCurrency(json.Text("currency"));
  const auto& elements = data.At("tickets");

  std::vector<TTicket> tickets = MakeTickets<TTicket>(
      elements, edition, amount, currency, [&](TTicket& Ticket, const TLotteryJson& Item) {
        MakeTicket(Ticket, data, Item.At("numbers"));
      });
  const int64_t holder = HolderFromData ? data.Int("account") : account;
  const int64_t invoice = AddInvoice(params[0], account, static_cast<int32_t>(data.Int("payment")),
                                     amount, currency, start.ID, edition);
  for (TTicket& ticket : tickets) {
    ticket.Link = invoice;
    WriteRecord(holder, params[0], ToResultData(ticket));
  }
}

template <class TTicket, class TMakeTicket>
std::vector<TTicket> TContractSystemLottery::MakeTickets(const nlohmann::ordered_json& Elements,
                                                         int32_t Edition, long double Amount,
                                                         const std::string& Currency,
                                                         TMakeTicket MakeTicket) {
  Require(Elements.is_array(), "wrong json: tickets");
  std::vector<TTicket> tickets;
  for (const auto& element : Elements) {
    TTicket ticket = NewRecord<TTicket>(kLotteryTicket);
    const TLotteryJson item{element};
    ticket.Num = static_cast<int32_t>(item.Int("id"));
    ticket.Edition = Edition;
    SafeSet(ticket.Amount, Amount, kGameDecimals);
    ticket.Amount /= Elements.size();
    ticket.Currency = TCurrency::FromString(Currency);
    MakeTicket(ticket, item);
    tickets.push_back(ticket);
  }
  return tickets;
}

template <class TTicket, class TStop, class TWritten>
void TContractSystemLottery::EndEdition(const TCurrency& Currency, const TIdentity& Identity,
                                        int64_t StartID,
                                        std::vector<TCollectedTicket<TTicket>>& Tickets, TStop Stop,
                                        int32_t Edition, TAmount Total, TAmount TotalWin,
                                        uint32_t WinCount, TWritten Written) {
  const std::string currency = Currency.ToString();
  PayWinners(currency, Tickets);
  for (auto& ticket : Tickets) {
    if (!Written(ticket)) continue;
    ticket.Ticket.DataType = kLotteryWinTicket;
    ticket.Ticket.Link = StartID;
    WriteRecord(ticket.AccountID, Identity, ToResultData(ticket.Ticket));
  }
  Stop.Edition = Edition;
  Stop.Amount = Total;
  Stop.Currency = Currency;
  Stop.WinAmount = TotalWin;
  Stop.WinCount = WinCount;
  WriteRecord(Request.SenderID, Identity, ToResultData(Stop));
  PayReferralShare(currency, Total, TotalWin);
}

}  // namespace norvex
