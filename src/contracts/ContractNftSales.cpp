// The sale of an item through the payment contract: the marketplace's invoices, the checks the
// payment contract calls back for, and the split of a paid price.
#include "blockchain/Blockchain.h"
#include "blockchain/Contracts.h"
#include "blockchain/NftChains.h"
#include "blockchain/PaymentsChain.h"
#include "contracts/ContractNft.h"
#include "contracts/ContractNftPayments.h"
#include "contracts/ContractSystemPayment.h"
#include "contracts/IcoRecord.h"
#include "contracts/LedgerWrite.h"
#include "contracts/TokenRecord.h"
#include "lib/Types.h"
#include "queries/ContractTypes.h"
#include "requests/ParamHelpers.h"

namespace norvex {

namespace {

// Changes only a to z, so the result does not depend on a node's locale.
std::string UpperAscii(std::string Text) {
  for (char& c : Text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return Text;
}

// Used here to record the network's share in the same form as the stored royalties.
TAmount Percent10(long double Value) {
  TAmount result = 0;
  SafeSet(result, Value, kPaymentDecimals);
  return result;
}

// Ignores ASCII case, so a bid in "kob" matches an invoice in "KOB".
bool SameTicker(const TCurrency& Symbol, const std::string& Currency) {
  return UpperAscii(Symbol.ToString()) == UpperAscii(Currency);
}

// The marketplace contract of an invoice, sent by its owner.
TDataBlock<TBlockContract> ReadMarketContract(TBlockchain& Ledger, int64_t ContractID,
                                              int64_t Sender) {
  TDataBlock<TBlockContract> contract{};
  Require(ContractID > 0 && Ledger.Chain<TContractsChain>().TryGet(ContractID, contract),
          "unknown contract");
  Require(contract.Data.OwnerID == Sender, "invalid contract owner");
  // Owning a contract is not enough: its URI must mark it as a marketplace.
  Require(contract.Data.URI.ToString().starts_with(queries::kMarketplaceURIPrefix),
          "invalid market contract");
  return contract;
}

}  // namespace

// Writes an unpaid invoice of a marketplace. For an item it links to the APPROVED record, not to
// the SALE record as Buy does. DoPaid tells the two apart by that link: an invoice from here is
// neither split nor does it hand over the item.
void TContractNft::CreatePayment(const TDataNftPayment& Data) {
  const auto contract = ReadMarketContract(Blockchain(), Data.ContractID, Request.SenderID);
  Require(Data.ToClientID != contract.Data.OwnerID, "pay market");

  int64_t link = 0;
  TPaymentMarketData market{};
  market.BidNumber = 0;
  // Without an item the link and the bid number stay 0, and the invoice is tied to no sale.
  if (Data.ItemID != 0) {
    const auto state = ReadItemState(Data.ItemID);
    Require(Data.ToClientID != state.Data.OwnerID, "pay owner");
    Require(state.Data.ConditionCode == CONDITION_CODE_SALE, "forbidden condition");
    auto& conditions = Blockchain().Chain<TNftConditionsChain>();
    const auto sale = conditions.Get(state.Data.LastConditionBlock);
    const auto bid = Blockchain().Chain<TNftBidsChain>().Get(sale.Data.BidID);
    // One step back from the sale record lies the approval that the invoice links to.
    const auto approved = conditions.Get(sale.Data.FromBlock);
    Require(approved.Data.Code == CONDITION_CODE_APPROVED, "forbidden condition");
    Require(bid.Data.DealerID == contract.Data.OwnerID, "foreign bid");
    Require(SameTicker(bid.Data.Symbol, Data.Currency), "different currencies");
    link = approved.ID;
    market.BidNumber = static_cast<uint32_t>(bid.Data.BidNumber);
  }

  auto payments = TContractSystemPayment::ForRequest(*this);
  payments->AddPayment(Data.Identity, Data.ToClientID, Data.Invoice, Data.Amount,
                       UpperAscii(Data.Currency), link, contract.ID, market.ToContractData(),
                       kPaymentUnpaid);
}

// Opens the purchase of the item itself. The sender is the marketplace and ToClientID the payer;
// the link to the SALE record makes DoPaid split the price and change the owner.
void TContractNft::Buy(const TDataNftBuy& Data) {
  const auto contract = ReadMarketContract(Blockchain(), Data.ContractID, Request.SenderID);
  const auto state = ReadItemState(Data.ItemID);
  Require(Data.ToClientID != state.Data.OwnerID, "pay owner");
  Require(state.Data.ConditionCode == CONDITION_CODE_SALE, "forbidden condition");
  const auto sale = Blockchain().Chain<TNftConditionsChain>().Get(state.Data.LastConditionBlock);
  const auto bid = Blockchain().Chain<TNftBidsChain>().Get(sale.Data.BidID);
  Require(bid.Data.DealerID == contract.Data.OwnerID, "foreign bid");
  Require(SameTicker(bid.Data.Symbol, Data.Currency), "different currencies");

  // An OwnerID of 0 leaves the item to the payer. Otherwise this record must directly precede the
  // payment, because DoPaid looks for it under the payment's id minus 1; nothing else may be
  // appended to the results chain in between.
  if (Data.OwnerID != 0) {
    TPayMarketData pay{};
    pay.DataType = kPayMarketDataType;
    pay.ConditionID = sale.ID;
    pay.OwnerID = Data.OwnerID;
    auto block = TContractsResultChain::NewBlock();
    block.Status = 1;
    block.TimeEvent = Request.TimeEvent;
    block.Data.ContractID = contract.ID;
    block.Data.AccountID = Data.ToClientID;
    block.Data.Identity = TIdentity::FromString(Data.Identity);
    block.Data.ResultData = pay.ToResultData();
    AppendBlock<TContractsResultChain>(Blockchain(), block);
  }

  TPaymentMarketData market{};
  market.BidNumber = static_cast<uint32_t>(bid.Data.BidNumber);
  auto payments = TContractSystemPayment::ForRequest(*this);
  // The id is kept for the case below. There the payer is also the sender, as DoPaid demands, so
  // the payment can be made within this request.
  const auto payment = payments->AddPayment(Data.Identity, Data.ToClientID, Data.Invoice,
                                            Data.Amount, UpperAscii(Data.Currency), sale.ID,
                                            contract.ID, market.ToContractData(), kPaymentUnpaid);
  // A marketplace buying for itself pays at once.
  if (Data.ToClientID == contract.Data.OwnerID)
    payments->DoPayment(JoinParams({Data.Identity, std::to_string(payment.ID), "1"}));
}

// Accepts either kind of link while the sale it belongs to is the item's newest condition. Say the
// approval is record 20 and the sale 21: link 20 passes because 21 is a SALE whose FromBlock is
// 20, and link 21 passes because it is the newest. After a cancellation as record 22 both are
// refused.
void TContractNft::CheckOpened(int64_t ConditionID) {
  auto& conditions = Blockchain().Chain<TNftConditionsChain>();
  TDataBlock<TBlockDataNftCondition> condition{};
  // A link that names no condition is no sale of ours.
  Require(ConditionID > 0 && conditions.TryGet(ConditionID, condition), "forbidden condition");
  const auto state = Blockchain().Chain<TNftItemsStateChain>().Get(condition.Data.ItemID);
  if (condition.Data.Code == CONDITION_CODE_APPROVED) {
    const auto newest = conditions.Get(state.Data.LastConditionBlock);
    Require(newest.Data.Code == CONDITION_CODE_SALE, "forbidden condition");
    Require(newest.Data.FromBlock == ConditionID, "condition changed");
    return;
  }
  Require(condition.Data.Code == CONDITION_CODE_SALE, "forbidden condition");
  Require(state.Data.LastConditionBlock == ConditionID, "condition changed");
}

bool TContractNft::DoPaid(int64_t AccountID, int64_t PaymentID, const std::string& Currency,
                          long double AmountFloat, int64_t ConditionID) {
  // The tokens are taken from AccountID, so it must be the account that sent the request.
  Require(Request.SenderID == AccountID, "wrong sender");
  Require(ConditionID != 0, "invalid condition");
  auto& conditions = Blockchain().Chain<TNftConditionsChain>();
  TDataBlock<TBlockDataNftCondition> condition{};
  Require(ConditionID > 0 && conditions.TryGet(ConditionID, condition), "invalid condition");
  auto& states = Blockchain().Chain<TNftItemsStateChain>();
  auto state = states.Get(condition.Data.ItemID);
  // An invoice from CreatePayment: the sale must still be open, but no share is paid and the item
  // keeps its owner.
  if (condition.Data.Code == CONDITION_CODE_APPROVED) {
    const auto newest = conditions.Get(state.Data.LastConditionBlock);
    Require(newest.Data.Code == CONDITION_CODE_SALE, "forbidden condition");
    Require(newest.Data.FromBlock == ConditionID, "condition changed");
    return false;
  }
  // This also stops a second settlement, because the first one puts a SOLD record in place of the
  // sale as the newest condition.
  Require(state.Data.LastConditionBlock == ConditionID, "condition changed");
  const auto item = Blockchain().Chain<TNftItemsChain>().Get(condition.Data.ItemID);
  const auto nft = Blockchain().Chain<TNftChain>().Get(item.Data.NftID);
  const auto bid = Blockchain().Chain<TNftBidsChain>().Get(condition.Data.BidID);

  TIco ico;
  ico.Init(Blockchain(), Request.TimeEvent);
  RequireResult(ico.Get(Currency));
  TToken payer;
  payer.Init(Blockchain(), Request.TimeEvent);
  RequireResult(payer.Get(0, AccountID, ico.Ico.ID));
  const TAmount all = ico.Ico.Data.ToAmount(AmountFloat);
  // Checked for the whole price before the first share moves.
  RequireResult(payer.AvailableAmount(all, 1));

  // The order of operations is part of the ledger: every node must round alike.
  const long double authorPercent = SafeGet(nft.Data.AuthorRoyalty, kPaymentDecimals);
  const long double marketPercent = SafeGet(bid.Data.DealerBonus, kPaymentDecimals);
  const long double chainPercent = 1.0L;
  // The price already contains the dealer's bonus on top of the base. A price of 110 with a bonus
  // of 10 percent gives a base of 100; an author at 5 percent gets 5, the network 1, the
  // marketplace 10, and 94 remain for the owner before co-authors are deducted.
  const long double base = AmountFloat / (marketPercent / 100 + 1);
  const TAmount baseAmount = ico.Ico.Data.ToAmount(base);
  const TAmount authorAmount = ico.Ico.Data.ToAmount(authorPercent * base / 100);
  const TAmount chainAmount = ico.Ico.Data.ToAmount(chainPercent * base / 100);
  // The marketplace and the owner get remainders, not percentages, so what rounding takes from or
  // adds to the other shares ends up with them.
  TAmount marketAmount = SafeSub(all, baseAmount);
  TAmount ownerAmount = SafeSub(SafeSub(baseAmount, authorAmount), chainAmount);
  // A dealer who pays owes itself no bonus. With 0 the call to pay returns at once and the amount
  // stays with the payer.
  if (AccountID == bid.Data.DealerID) marketAmount = 0;

  // Moves one share to its recipient and records its purpose against the payment. A zero share
  // needs no token record at the recipient. A recipient who is also the payer must have one, but
  // nothing is transferred or recorded.
  const auto pay = [&](int64_t Recipient, TAmount Share, const char* Missing, TNftPurpose Purpose,
                       TAmount Percent) {
    if (Share == 0) return;
    TToken receiver;
    receiver.Init(Blockchain(), Request.TimeEvent);
    Require(receiver.Get(0, Recipient, ico.Ico.ID).Valid, Missing);
    if (Recipient == AccountID) return;
    TDataBlock<TBlockTransfer> transfer{};
    payer.TransferTo(receiver, Share, kTransferPlain, 0, &transfer);
    auto record = TPaymentsChain::NewBlock();
    record.Status = 1;
    record.TimeEvent = Request.TimeEvent;
    record.Data.Purpose = Purpose;
    record.Data.Percent = Percent;
    record.Data.Payment = PaymentID;
    record.Data.Transfer = transfer.ID;
    AppendBlock<TPaymentsChain>(Blockchain(), record);
  };

  auto& coauthors = Blockchain().Chain<TNftCoauthorsChain>();
  // Starts at the newest co-author and follows the links down to 0; the ids must fall at each
  // step, so the loop ends. Every share comes off the owner's remainder, even when pay makes no
  // transfer for it.
  for (int64_t next = nft.Data.Coauthors; next != 0;) {
    const auto coauthor = coauthors.Get(next);
    const long double percent = SafeGet(coauthor.Data.CoauthorRoyalty, kPaymentDecimals);
    const TAmount share = ico.Ico.Data.ToAmount(percent * base / 100);
    pay(coauthor.Data.CoauthorID, share, "coauthor token not found", PURPOSE_COAUTHOR,
        coauthor.Data.CoauthorRoyalty);
    ownerAmount = SafeSub(ownerAmount, share);
    // Co-author records only ever link to earlier ones.
    PanicIf(coauthor.Data.NextBlock >= next, "coauthor list out of order");
    next = coauthor.Data.NextBlock;
  }
  // From here the order is author, network, marketplace, owner. It decides the order of the ledger
  // records, so it must be the same on every node.
  pay(nft.Data.AuthorID, authorAmount, "author token not found", PURPOSE_AUTHOR,
      nft.Data.AuthorRoyalty);
  if (FeeAccountNFT > 0)
    pay(FeeAccountNFT, chainAmount, "blockchain token not found", PURPOSE_BLOCKCHAIN,
        Percent10(chainPercent));
  pay(bid.Data.DealerID, marketAmount, "market token not found", PURPOSE_MARKETPLACE,
      bid.Data.DealerBonus);
  // Comes after the loop because the co-authors' shares must be deducted first, and before the
  // state changes because OwnerID still names the seller. The percentage is 0 as this share is a
  // remainder.
  pay(state.Data.OwnerID, ownerAmount, "owner token not found", PURPOSE_OWNER, 0);

  // The payer gets the item unless Buy left a record naming someone else.
  int64_t newOwner = AccountID;
  TDataBlock<TBlockContractResult> before{};
  // The first byte tells Buy's record from other contract results that may stand before the
  // payment.
  if (PaymentID > 1 && Blockchain().Chain<TContractsResultChain>().TryGet(PaymentID - 1, before) &&
      before.Data.ResultData.Data[0] == kPayMarketDataType) {
    const TPayMarketData market = TPayMarketData::From(before.Data.ResultData);
    // A record left for another sale is ignored, since its condition id differs.
    if (market.ConditionID == ConditionID && market.OwnerID != 0) {
      Require(market.OwnerID != AccountID, "owned account");
      Require(market.OwnerID != bid.Data.DealerID, "market account");
      newOwner = market.OwnerID;
    }
  }

  // The old LastOwnerBlock is passed as the link back before the new id replaces it.
  state.Data.LastOwnerBlock = AddOwner(condition.Data.ItemID, newOwner, state.Data.LastOwnerBlock);
  state.Data.OwnerID = newOwner;
  auto sold = TNftConditionsChain::NewBlock();
  sold.Status = 1;
  sold.TimeEvent = Request.TimeEvent;
  // Copying the sale record keeps its item and bid; only the code and the link back change, so the
  // history shows which bid led to the sale.
  sold.Data = condition.Data;
  sold.Data.Code = CONDITION_CODE_SOLD;
  sold.Data.FromBlock = ConditionID;
  state.Data.LastConditionBlock = AppendBlock<TNftConditionsChain>(Blockchain(), sold);
  state.Data.ConditionCode = CONDITION_CODE_SOLD;
  // One update stores the new owner and the SOLD condition together.
  states.Update(condition.Data.ItemID, state);
  return true;
}

}  // namespace norvex
