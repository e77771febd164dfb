/*
 * Keeps the bookkeeping that the lotteries have in common: strict JSON readers, records in the
 * contract-result chain, the edition scan, payouts and the hiding of winning numbers. No edition
 * state is held in memory; each request rebuilds it by walking the chain forward from the
 * edition's start record. A purchase leaves tickets linked to an unpaid invoice, and ScanEdition
 * later joins them with the payment contract's paid records. A draw then sets the wins, PayWinners
 * moves the money, and the STOP record makes later scans of that edition fail.
 */
#include "contracts/ContractSystemLottery.h"

#include <cmath>
#include <cstring>
#include <unordered_map>

#include "blockchain/Blockchain.h"
#include "contracts/ContractSystemPayment.h"
#include "contracts/GameRules.h"
#include "contracts/IcoRecord.h"
#include "contracts/LedgerWrite.h"
#include "contracts/PaymentTypes.h"
#include "contracts/TokenRecord.h"
#include "crypto/PasswordCipher.h"
#include "lib/JsonText.h"
#include "lib/Types.h"
#include "queries/QueriesContracts.h"
#include "queries/QueriesCore.h"
#include "requests/ParamHelpers.h"

namespace norvex {

// ---- JSON parameters

TLotteryJson TLotteryJson::Parse(const std::string& Text) {
  TLotteryJson json{TryParseJsonText(Text)};
  // The other readers look members up by key, so an array or a bare value is refused here once for
  // all of them.
  Require(json.Json.is_object(), "wrong json");
  return json;
}

// The reference points into this object's Json and is valid only as long as this TLotteryJson
// lives.
const nlohmann::ordered_json& TLotteryJson::At(std::string_view Key) const {
  const auto found = Json.find(Key);
  Require(found != Json.end(), "wrong json: " + std::string(Key));
  return *found;
}

bool TLotteryJson::Absent(std::string_view Key) const {
  const auto found = Json.find(Key);
  return found == Json.end() || found->is_null();
}

int64_t TLotteryJson::Int(std::string_view Key) const {
  return JsonInteger(At(Key), "wrong json: " + std::string(Key));
}

long double TLotteryJson::Number(std::string_view Key) const {
  const auto& value = At(Key);
  Require(value.is_number(), "wrong json: " + std::string(Key));
  // An integer is read as int64_t because a detour through double would round large values:
  // 9007199254740993 would become 9007199254740992.
  return value.is_number_float() ? static_cast<long double>(value.get<double>())
                                 : static_cast<long double>(value.get<int64_t>());
}

std::string TLotteryJson::Text(std::string_view Key) const {
  const auto& value = At(Key);
  Require(value.is_string(), "wrong json: " + std::string(Key));
  return value.get<std::string>();
}

// ---- records

TContractSystemLottery::TResultBlock TContractSystemLottery::LoadResult(int64_t Index) {
  auto& results = Blockchain().Chain<TContractsResultChain>();
  // Index 0 is refused, which leaves 0 free to mean "no record" in links. With a count of 5, the
  // indexes 1 to 4 are accepted.
  Require(Index > 0 && Index < results.GetCount(), "wrong block index");
  return results.Get(Index);
}

TContractSystemLottery::TResultBlock TContractSystemLottery::LoadStart(const std::string& Text) {
  int64_t index = 0;
  Require(TryParamToInt64(Text, index), "wrong block index");
  const TResultBlock start = LoadResult(index);
  // A start of another lottery would let this one sell or draw under a foreign edition.
  Require(start.Data.ContractID == Contract.ID, "wrong contract");
  // The kind is checked before a caller decodes the data as a start; a ticket or STOP of the same
  // lottery would otherwise be read with the wrong layout.
  Require(LotteryKind(start.Data.ResultData) == kLotteryStart, "wrong start edition block");
  return start;
}

// AccountID is the holder for ticket records and the request's sender for START and STOP.
// ScanEdition hands it back as the ticket's AccountID, so it decides who is paid.
int64_t TContractSystemLottery::WriteRecord(int64_t AccountID, const TIdentity& Identity,
                                            const TResultData& Data) {
  auto block = TContractsResultChain::NewBlock();
  block.Status = 1;
  block.TimeEvent = Request.TimeEvent;
  block.Data.ContractID = Contract.ID;
  block.Data.AccountID = AccountID;
  block.Data.Identity = Identity;
  block.Data.ResultData = Data;
  return AppendBlock<TContractsResultChain>(Blockchain(), block);
}

// ---- edition scan and check

void TContractSystemLottery::CheckOpened(int64_t Index) {
  if (Index == 0) return;
  auto& results = Blockchain().Chain<TContractsResultChain>();
  const TResultBlock start = LoadResult(Index);
  Require(start.Data.ContractID == Contract.ID, "wrong block contract");
  Require(LotteryKind(start.Data.ResultData) == kLotteryStart, "wrong start lotto block");
  // The Lotto layouts serve whichever lottery runs this check, so Edition must lie at the same
  // place in the START records of all of them, and likewise in their STOP records.
  const int32_t edition = FromResultData<TLottoStartData>(start.Data.ResultData).Edition;
  // The start index is state of the chain object and must be set just before the loop. A STOP is
  // appended after its START, so the scan can begin one block later.
  results.SetEnumerationStartIndex(Index + 1);
  for (const auto& block : results) {
    if (block.Data.ContractID != Contract.ID) continue;
    if (LotteryKind(block.Data.ResultData) != kLotteryStop) continue;
    Require(FromResultData<TLottoStopData>(block.Data.ResultData).Edition != edition,
            "edition closed");
  }
}

// Works in two steps because a ticket is written before its invoice is paid: the walk gathers
// tickets and paid invoices separately, and only afterwards are they joined through Link. If a
// purchase of three tickets has its invoice in block 120, all three carry Link 120, and one paid
// record with Link 120 marks them all.
template <class TTicket>
std::vector<TCollectedTicket<TTicket>> TContractSystemLottery::ScanEdition(int64_t StartIndex,
                                                                           int32_t Edition,
                                                                           TAmount& Total) {
  const int64_t payments =
      QueriesCore().Contracts().GetContract(std::string(kPaymentsContractURI), true).ID;
  std::vector<TCollectedTicket<TTicket>> tickets;
  std::unordered_map<int64_t, TAmount> paid;  // invoice block ID -> paid amount
  auto& results = Blockchain().Chain<TContractsResultChain>();
  results.SetEnumerationStartIndex(StartIndex + 1);
  for (const auto& block : results) {
    const TResultData& data = block.Data.ResultData;
    if (block.Data.ContractID == Contract.ID) {
      const uint8_t kind = LotteryKind(data);
      if (kind == kLotteryTicket) {
        const auto ticket = FromResultData<TTicket>(data);
        if (ticket.Edition == Edition) tickets.push_back({ticket, block.Data.AccountID, false});
      } else if (kind == kLotteryStop) {
        // Draws scan before they pay anything, so a second draw of the same edition ends here.
        Require(FromResultData<TLottoStopData>(data).Edition != Edition, "edition closed");
      }
    } else if (block.Data.ContractID == payments) {
      const TPaymentData payment = TPaymentData::From(data);
      int32_t edition = 0;
      // The edition sits in the first four bytes of ContractData, where AddInvoice copies it. The
      // contract ID must match as well, since different lotteries can use the same edition number.
      std::memcpy(&edition, payment.ContractData.data(), sizeof(edition));
      if (payment.Status == kPaymentPaid && payment.ContractID == Contract.ID && edition == Edition)
        paid[payment.Link] = payment.Amount;
    }
  }
  // Total is an output and is reset here; whatever the caller had in it is lost.
  Total = 0;
  for (auto& ticket : tickets) {
    ticket.Paid = paid.contains(ticket.Ticket.Link);
    if (ticket.Paid) Total = SafeAdd(Total, ticket.Ticket.Amount);
  }
  return tickets;
}

// ---- money

template <class TTicket>
void TContractSystemLottery::PayWinners(const std::string& Currency,
                                        std::vector<TCollectedTicket<TTicket>>& Tickets) {
  const int64_t ownerID = Contract.Data.OwnerID;
  TIco ico;
  ico.Init(Blockchain(), Request.TimeEvent);
  RequireResult(ico.Get(Currency));
  TToken owner;
  owner.Init(Blockchain(), Request.TimeEvent);
  RequireResult(owner.Get(0, ownerID, ico.Ico.ID));
  TToken holder;
  holder.Init(Blockchain(), Request.TimeEvent);
  int64_t holderID = -1;
  for (auto& ticket : Tickets) {
    if (ticket.Ticket.WinAmount == 0) continue;
    // The owner's own ticket: the win stays where it is.
    if (ticket.AccountID == ownerID) continue;
    // The holding is kept while consecutive tickets belong to the same account, as those of one
    // purchase do. Starting at -1 makes the first paid ticket load its holder.
    if (ticket.AccountID != holderID) {
      holderID = ticket.AccountID;
      // Created when missing: a win is never paid into another account's holding.
      holder.Create(0, holderID, ico.Ico.ID, TAddress{}, kOwnedTokenOrdinary, 0);
    }
    // WinAmount is counted in game decimals, the transfer in the currency's own units, hence the
    // way through long double. A win of 50 pays 45; the other 5 stay with the owner.
    const TAmount amount =
        ico.Ico.Data.ToAmount(SafeGet(ticket.Ticket.WinAmount, kGameDecimals) * kWinnerShare);
    // A payout that cannot be covered does not end the draw: with 100 available, one of 108 is
    // marked and a later one of 9 can still be paid.
    if (owner.AvailableAmount(amount, 1).Valid)
      owner.TransferTo(holder, amount, 0, 0);
    else
      ticket.Ticket.Error = 1;
  }
}

void TContractSystemLottery::PayReferralShare(const std::string& Currency, TAmount Total,
                                              TAmount TotalWin) {
  const queries::TContract referral =
      QueriesCore().Contracts().GetContract(std::string(kReferralContractURI), false);
  // Without a referral contract there is no one to pay, and with a common owner the transfer would
  // go from an account to itself.
  if (referral.ID == 0 || referral.OwnerID == Contract.Data.OwnerID) return;
  // For 1000 of paid tickets and 500 of wins the share is 40 plus 50, so 90. It is computed in
  // game decimals and converted below.
  const TAmount share10 = SafeAdd(TruncAmount(static_cast<long double>(Total) * 0.4L * 0.1L),
                                  TruncAmount(static_cast<long double>(TotalWin) * 0.1L));
  TIco ico;
  ico.Init(Blockchain(), Request.TimeEvent);
  RequireResult(ico.Get(Currency));
  const TAmount share = ico.Ico.Data.ToAmount(SafeGet(share10, kGameDecimals));
  if (share == 0) return;
  TToken owner;
  owner.Init(Blockchain(), Request.TimeEvent);
  RequireResult(owner.Get(0, Contract.Data.OwnerID, ico.Ico.ID));
  // The share is optional: when the owner cannot cover it, the method returns quietly and the draw
  // stands.
  if (!owner.AvailableAmount(share, 1).Valid) return;
  TToken target;
  target.Init(Blockchain(), Request.TimeEvent);
  target.Create(0, referral.OwnerID, ico.Ico.ID, TAddress{}, kOwnedTokenOrdinary, 0);
  owner.TransferTo(target, share, 0, 0);
}

int64_t TContractSystemLottery::AddInvoice(const std::string& Identity, int64_t AccountID,
                                           int32_t PaymentNum, long double Amount,
                                           const std::string& Currency, int64_t Link,
                                           int32_t Edition) {
  // The edition goes into the zeroed contract data for ScanEdition to read back. The invoice
  // starts unpaid, so its tickets do not count until a paid record links to it.
  TContractData data{};
  const TPaymentLotteryData invoice{Edition};
  std::memcpy(data.data(), &invoice, sizeof(invoice));
  auto payments = TContractSystemPayment::ForRequest(*this);
  return payments
      ->AddPayment(Identity, AccountID, PaymentNum, Amount, Currency, Link, Contract.ID, data,
                   kPaymentUnpaid)
      .ID;
}

// ---- winning numbers

void TContractSystemLottery::HideNumbers(std::span<const uint8_t> Numbers,
                                         const TIdentity& Identity, uint8_t& HashLen,
                                         uint8_t (&Hash)[kWinNumberHashSize]) {
  const std::vector<uint8_t> hidden = EncryptBytes(Numbers, Identity.ToString());
  // The length must survive the cipher because HashLen is the only record of how many bytes to
  // decipher.
  PanicIfCode(hidden.size() != Numbers.size() || hidden.size() > kWinNumberHashSize,
              "cipher changed the length", kPanicGeneral);
  // Bit 7 marks the bytes as enciphered and the low seven bits hold their count: 7 bytes give
  // 0x87.
  HashLen = static_cast<uint8_t>(kHashLenCiphered | hidden.size());
  std::memset(Hash, 0, sizeof(Hash));
  std::memcpy(Hash, hidden.data(), hidden.size());
}

std::vector<uint8_t> TContractSystemLottery::RevealNumbers(
    uint8_t HashLen, const uint8_t (&Hash)[kWinNumberHashSize], const TIdentity& Identity) {
  // Drops the enciphered mark, so 0x87 gives 7. Callers test that bit beforehand.
  const size_t count = HashLen & 0x7Fu;
  // A count beyond the field would read past it.
  Require(count <= kWinNumberHashSize, "wrong number data");
  return DecryptBytes(std::span<const uint8_t>(Hash, count), Identity.ToString());
}

bool TContractSystemLottery::MayFixNumbers() const {
  return !Blockchain().IsMainnet();
}

std::string TContractSystemLottery::EditionCurrency(const std::string& Currency) {
  Require(!Currency.empty() && Currency.size() <= sizeof(TCurrency), "wrong currency");
  return Currency;
}

// ScanEdition and PayWinners are defined in this source file, so each ticket type used elsewhere
// must be instantiated here. A new ticket type needs a line for both, or its lottery will not
// link.
template std::vector<TCollectedTicket<TLottoTicketData>>
TContractSystemLottery::ScanEdition<TLottoTicketData>(int64_t, int32_t, TAmount&);
template std::vector<TCollectedTicket<TTessaroTicketData>>
TContractSystemLottery::ScanEdition<TTessaroTicketData>(int64_t, int32_t, TAmount&);
template std::vector<TCollectedTicket<TDorvitaTicketData>>
TContractSystemLottery::ScanEdition<TDorvitaTicketData>(int64_t, int32_t, TAmount&);
template std::vector<TCollectedTicket<TFreeTessaroTicketData>>
TContractSystemLottery::ScanEdition<TFreeTessaroTicketData>(int64_t, int32_t, TAmount&);
template void TContractSystemLottery::PayWinners<TLottoTicketData>(
    const std::string&, std::vector<TCollectedTicket<TLottoTicketData>>&);
template void TContractSystemLottery::PayWinners<TTessaroTicketData>(
    const std::string&, std::vector<TCollectedTicket<TTessaroTicketData>>&);
template void TContractSystemLottery::PayWinners<TDorvitaTicketData>(
    const std::string&, std::vector<TCollectedTicket<TDorvitaTicketData>>&);
template void TContractSystemLottery::PayWinners<TFreeTessaroTicketData>(
    const std::string&, std::vector<TCollectedTicket<TFreeTessaroTicketData>>&);

}  // namespace norvex
