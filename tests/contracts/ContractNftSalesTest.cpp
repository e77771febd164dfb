// Sales of NFT items through the payment contract: invoices, the checks at payment and the split
// of the price between co-authors, author, network, marketplace and seller.
#include <gtest/gtest.h>

#include "NftLedger.h"
#include "blockchain/PaymentsChain.h"
#include "contracts/ContractNft.h"
#include "contracts/ContractNftPayments.h"
#include "contracts/PaymentTypes.h"

namespace norvex {
namespace {

using test::ErrorOf;
using test::TNftLedger;

// Percentages are stored as whole percents, not as fractions of one: 5 % is 50000000000, which
// needs more than 32 bits.
constexpr TAmount kOnePercent = 10000000000;  // 1 % with 10 decimals

TPaymentData PaymentOf(const TDataBlock<TBlockContractResult>& Block) {
  return TPaymentData::From(Block.Data.ResultData);
}

// An item of the author's NFT, handed to the seller and put on sale by the dealer.
int64_t ItemOnSale(TNftLedger& L, long double Royalty = 5,
                   const std::vector<TDataNftCoauthor>& Coauthors = {}) {
  // Forged by the author and then moved to the seller, so that author, seller and dealer are three
  // different accounts and their shares can be told apart by balance.
  L.Forge(1, Royalty, 0, Coauthors);
  const int64_t item = L.LastItem();
  L.Nft(L.Author, "Transfer", DataNftTransferToParams({item, L.Seller}));
  L.PutOnSale(item);
  return item;
}

// Balances in whole tokens of the accounts a sale can touch. Tests take one before and one after
// and compare the differences, so starting amounts do not matter.
struct TShares {
  long double Buyer, Author, Network, Dealer, Seller;
};

// A FeeAccount of 0 stands for a network without one, and its balance is then reported as 0
// without a lookup.
TShares Balances(TNftLedger& L, int64_t FeeAccount) {
  return {L.Whole(L.Buyer), L.Whole(L.Author), FeeAccount == 0 ? 0 : L.Whole(FeeAccount),
          L.Whole(L.Dealer), L.Whole(L.Seller)};
}

// The sale of 110 USDH with a 10 % bonus and a 5 % royalty: the price without the bonus is 100.
TEST(ContractNftSale, SplitsThePriceWithAFeeAccount) {
  TNftLedger L("mainnet");
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t fees = 89079;
  // A recipient without a holding of the price's token makes the sale fail, so the fee account
  // gets one before the sale.
  L.GiveHolding(fees);
  const int64_t item = ItemOnSale(L);
  const int64_t payment = L.Invoice(item, L.Buyer, 110);
  const TShares before = Balances(L, fees);
  // The count before settling is also the index of the first record the sale will add.
  const int64_t royalties = L.Ledger.Chain<TPaymentsChain>().GetCount();
  L.Settle(L.Buyer, payment, kPaymentPaid);
  EXPECT_EQ(PaymentOf(L.LastResult()).Status, kPaymentPaid);

  const TShares after = Balances(L, fees);
  // With the 10 % bonus, 110 is 100 plus 10. The dealer gets the 10; of the 100 the author gets 5
  // % and the network 1 %, and the seller keeps 100 - 5 - 1 = 94. The four shares add up to the
  // 110 paid.
  EXPECT_EQ(before.Buyer - after.Buyer, 110);
  EXPECT_EQ(after.Author - before.Author, 5);
  EXPECT_EQ(after.Network - before.Network, 1);
  EXPECT_EQ(after.Dealer - before.Dealer, 10);
  EXPECT_EQ(after.Seller - before.Seller, 94);

  // One record per share, in paying order, each naming the payment and its own transfer.
  auto& chain = L.Ledger.Chain<TPaymentsChain>();
  ASSERT_EQ(chain.GetCount(), royalties + 4);
  // The owner's percent is 0 because the seller receives what is left over, not a set part of the
  // price.
  const struct {
    TNftPurpose Purpose;
    TAmount Percent;
  } expected[] = {{PURPOSE_AUTHOR, 5 * kOnePercent},
                  {PURPOSE_BLOCKCHAIN, kOnePercent},
                  {PURPOSE_MARKETPLACE, 10 * kOnePercent},
                  {PURPOSE_OWNER, 0}};
  int64_t lastTransfer = 0;
  for (int64_t i = 0; i < 4; ++i) {
    const auto record = chain.Get(royalties + i);
    EXPECT_EQ(record.Data.Purpose, expected[i].Purpose) << i;
    EXPECT_EQ(record.Data.Percent, expected[i].Percent) << i;
    EXPECT_EQ(record.Data.Payment, payment);
    // Strictly rising numbers show that the four records name four different transfers, made in
    // the same order as the records.
    EXPECT_GT(record.Data.Transfer, lastTransfer);
    lastTransfer = record.Data.Transfer;
  }

  const auto state = L.ItemState(item);
  EXPECT_EQ(state.Data.OwnerID, L.Buyer);
  EXPECT_EQ(state.Data.ConditionCode, CONDITION_CODE_SOLD);
  // The item's state points at its newest condition, here the sold one, and that record leads back
  // through FromBlock to the condition the payment was linked to.
  const auto sold = L.Ledger.Chain<TNftConditionsChain>().Get(state.Data.LastConditionBlock);
  EXPECT_EQ(sold.Data.Code, CONDITION_CODE_SOLD);
  EXPECT_EQ(sold.Data.FromBlock,
            PaymentOf(L.Ledger.Chain<TContractsResultChain>().Get(payment)).Link);
  const auto owner = L.Ledger.Chain<TNftOwnerChain>().Get(state.Data.LastOwnerBlock);
  EXPECT_EQ(owner.Data.OwnerID, L.Buyer);
  // A sold item can be handed on again.
  L.Nft(L.Buyer, "Transfer", DataNftTransferToParams({item, L.Seller}));
  // Handing the item on clears the sold mark, so the new owner starts with an item that has no
  // condition.
  EXPECT_EQ(L.Condition(item), CONDITION_CODE_NONE);
}

TEST(ContractNftSale, WithoutAFeeAccountTheNetworkShareStaysWithTheBuyer) {
  TNftLedger L("localnet");
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t item = ItemOnSale(L);
  const int64_t payment = L.Invoice(item, L.Buyer, 110);
  const TShares before = Balances(L, 0);
  L.Settle(L.Buyer, payment, kPaymentPaid);
  const TShares after = Balances(L, 0);
  // The network's 1 is still taken off the seller's part, but there is no account to move it to,
  // so the buyer pays 5 + 10 + 94 = 109.
  EXPECT_EQ(before.Buyer - after.Buyer, 109);
  EXPECT_EQ(after.Author - before.Author, 5);
  EXPECT_EQ(after.Dealer - before.Dealer, 10);
  EXPECT_EQ(after.Seller - before.Seller, 94);
  EXPECT_EQ(L.ItemState(item).Data.OwnerID, L.Buyer);
}

TEST(ContractNftSale, CoauthorsArePaidNewestFirstFromTheSellersShare) {
  TNftLedger L("localnet");
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t coauthor = L.Register("coauthor@example.com");
  L.GiveHolding(coauthor);
  // The buyer is a co-author too: its share is not moved, yet still leaves the seller's.
  const int64_t item = ItemOnSale(L, 5, {{coauthor, 2}, {L.Buyer, 3}});
  const int64_t payment = L.Invoice(item, L.Buyer, 110);
  // TShares has no place for a co-author, so this balance is read on its own.
  const long double coauthorBefore = L.Whole(coauthor);
  const TShares before = Balances(L, 0);
  const int64_t royalties = L.Ledger.Chain<TPaymentsChain>().GetCount();
  L.Settle(L.Buyer, payment, kPaymentPaid);
  const TShares after = Balances(L, 0);
  EXPECT_EQ(L.Whole(coauthor) - coauthorBefore, 2);
  // Both co-author shares come off the seller's 94, the buyer's own included: 94 - 2 - 3 = 89.
  EXPECT_EQ(after.Seller - before.Seller, 89);
  // The buyer is charged what really moves: 2 to the co-author, 5 to the author, 10 to the dealer
  // and 89 to the seller, which makes 106.
  EXPECT_EQ(before.Buyer - after.Buyer, 109 - 3);

  // The buyer's own co-author share leaves no record, so the first new record is the other
  // co-author's 2 % and the author's follows directly.
  const auto first = L.Ledger.Chain<TPaymentsChain>().Get(royalties);
  EXPECT_EQ(first.Data.Purpose, PURPOSE_COAUTHOR);
  EXPECT_EQ(first.Data.Percent, 2 * kOnePercent);
  EXPECT_EQ(L.Ledger.Chain<TPaymentsChain>().Get(royalties + 1).Data.Purpose, PURPOSE_AUTHOR);
}

TEST(ContractNftSale, AuthorBuyingBackGetsNoAuthorTransfer) {
  TNftLedger L("localnet");
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t item = ItemOnSale(L);
  const int64_t payment = L.Invoice(item, L.Author, 110);
  const TShares before = Balances(L, 0);
  const int64_t royalties = L.Ledger.Chain<TPaymentsChain>().GetCount();
  L.Settle(L.Author, payment, kPaymentPaid);
  const TShares after = Balances(L, 0);
  // What leaves the author is 10 to the dealer and 94 to the seller. Its own royalty of 5 and the
  // network's 1 are not moved, though both still lower the seller's part.
  EXPECT_EQ(before.Author - after.Author, 104);
  EXPECT_EQ(after.Seller - before.Seller, 94);
  auto& chain = L.Ledger.Chain<TPaymentsChain>();
  // Shares that are not transferred are not recorded either, so the marketplace and the owner are
  // the two records left.
  ASSERT_EQ(chain.GetCount(), royalties + 2);
  EXPECT_EQ(chain.Get(royalties).Data.Purpose, PURPOSE_MARKETPLACE);
  EXPECT_EQ(chain.Get(royalties + 1).Data.Purpose, PURPOSE_OWNER);
  EXPECT_EQ(L.ItemState(item).Data.OwnerID, L.Author);
}

TEST(ContractNftSale, MarketplaceBuyingForItselfPaysAtOnceWithoutBonus) {
  TNftLedger L("localnet");
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t item = ItemOnSale(L);
  // Taken before the invoice, unlike in the tests above, because with the dealer as payer the
  // invoice itself completes the sale and no Settle follows.
  const TShares before = Balances(L, 0);
  L.Invoice(item, L.Dealer, 110);
  EXPECT_EQ(PaymentOf(L.LastResult()).Status, kPaymentPaid);
  const TShares after = Balances(L, 0);
  // The dealer keeps its bonus and the network's share: 110 - 5 - 94.
  EXPECT_EQ(before.Dealer - after.Dealer, 99);
  EXPECT_EQ(after.Seller - before.Seller, 94);
  EXPECT_EQ(L.ItemState(item).Data.OwnerID, L.Dealer);
}

TEST(ContractNftSale, ItemGoesToTheNamedOwner) {
  TNftLedger L("localnet");
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t item = ItemOnSale(L);
  // The last argument names who is to get the item. The buyer still pays, so payer and new owner
  // are different accounts here.
  const int64_t payment = L.Invoice(item, L.Buyer, 110, static_cast<int32_t>(L.Dealer2));
  // The sale's details are in the result record just before the payment, hence payment - 1. They
  // hold the condition and the owner that settling will use.
  const auto pay = TPayMarketData::From(
      L.Ledger.Chain<TContractsResultChain>().Get(payment - 1).Data.ResultData);
  EXPECT_EQ(pay.DataType, kPayMarketDataType);
  EXPECT_EQ(pay.ConditionID, L.ItemState(item).Data.LastConditionBlock);
  EXPECT_EQ(pay.OwnerID, L.Dealer2);
  L.Settle(L.Buyer, payment, kPaymentPaid);
  EXPECT_EQ(L.ItemState(item).Data.OwnerID, L.Dealer2);
}

TEST(ContractNftSale, FailedSettlementsKeepTheItemAndTheMoney) {
  struct {
    const char* Name;
    // Account numbers are known only once the case has its ledger, so -1 stands for the buyer and
    // -2 for the dealer, resolved below; 0 names no owner.
    int32_t OwnerID;  // of the invoice
    bool Cancel;
    uint8_t Status;
  } cases[] = {
      {"owned account", -1, false, kPaymentTransferError},
      {"market account", -2, false, kPaymentTransferError},
      {"cancelled", 0, true, kPaymentContractClosed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Built anew for each case, so that a cancelled sale or a refused payment cannot influence the
    // next case.
    TNftLedger L("localnet");
    const std::lock_guard chainsLock(L.Ledger.Monitor());
    const int64_t item = ItemOnSale(L);
    const int32_t owner = c.OwnerID == -1   ? static_cast<int32_t>(L.Buyer)
                          : c.OwnerID == -2 ? static_cast<int32_t>(L.Dealer)
                                            : 0;
    const int64_t payment = L.Invoice(item, L.Buyer, 110, owner);
    // Cancelled after the invoice was opened, so the payment starts out valid and its sale
    // disappears before the money comes.
    if (c.Cancel) L.SetCondition(L.Dealer, item, CONDITION_CODE_CANCELLED);
    const TShares before = Balances(L, 0);
    const int64_t royalties = L.Ledger.Chain<TPaymentsChain>().GetCount();
    // A refused sale does not raise here. It ends as a result record with an error status, which
    // is why the test reads the last result and does not use ErrorOf.
    L.Settle(L.Buyer, payment, kPaymentPaid);
    EXPECT_EQ(PaymentOf(L.LastResult()).Status, c.Status);
    const TShares after = Balances(L, 0);
    EXPECT_EQ(after.Buyer, before.Buyer);
    EXPECT_EQ(after.Seller, before.Seller);
    // Unchanged balances alone could hide a payment that was split and only half undone; the count
    // shows that no share was recorded either.
    EXPECT_EQ(L.Ledger.Chain<TPaymentsChain>().GetCount(), royalties);
    EXPECT_EQ(L.ItemState(item).Data.OwnerID, L.Seller);
  }
}

// The texts behind those statuses, as the payment contract's callbacks raise them.
TEST(ContractNftSale, CallbackTexts) {
  TNftLedger L("localnet");
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t item = ItemOnSale(L);
  const auto state = L.ItemState(item);
  const int64_t sale = state.Data.LastConditionBlock;
  // The sale condition points back to the dealer's approval it was made from. The two numbers lead
  // to different outcomes below, so both are kept.
  const int64_t approved = L.Ledger.Chain<TNftConditionsChain>().Get(sale).Data.FromBlock;
  // Names the payer as the new owner, which the contract refuses when the payment is settled and
  // not when the invoice is opened.
  const int64_t ownedPayment = L.Invoice(item, L.Buyer, 110, static_cast<int32_t>(L.Buyer));
  // As the payment contract calls them, inside the payer's request.
  L.Ledger.StartTransaction();
  // The contract is built by hand and called without the engine, so its errors arrive as text and
  // are not turned into a payment status. The request is the buyer's, which is what the payer
  // argument is compared with.
  TContractNft nft(L.Core->MinerID(), L.MakeRequest(L.Buyer, "#1", "DoPayment", ""), L.Ledger,
                   *L.Queries);
  EXPECT_EQ(ErrorOf([&] { nft.CheckOpened(sale); }), "");
  EXPECT_EQ(ErrorOf([&] { nft.CheckOpened(approved); }), "");
  // This payment would be refused for its owner anyway, yet this call and the next raise their own
  // texts, so the sender and the condition are checked before the owner.
  EXPECT_EQ(ErrorOf([&] { nft.DoPaid(L.Seller, ownedPayment, "USDH", 110, sale); }),
            "wrong sender");
  EXPECT_EQ(ErrorOf([&] { nft.DoPaid(L.Buyer, ownedPayment, "USDH", 110, 0); }),
            "invalid condition");
  EXPECT_EQ(ErrorOf([&] { nft.DoPaid(L.Buyer, ownedPayment, "USDH", 110, sale); }),
            "owned account");
  // A payment tied to the approval goes whole to the marketplace's owner.
  EXPECT_FALSE(nft.DoPaid(L.Buyer, ownedPayment, "USDH", 110, approved));
  // Drops whatever the direct calls wrote, so the cancellation below finds the item still on sale.
  L.Ledger.RollbackTransaction();
  L.Ledger.ApplyUpdates();

  L.SetCondition(L.Dealer, item, CONDITION_CODE_CANCELLED);
  L.Ledger.StartTransaction();
  TContractNft later(L.Core->MinerID(), L.MakeRequest(L.Buyer, "#1", "DoPayment", ""), L.Ledger,
                     *L.Queries);
  // After the cancellation the two numbers fail differently: the sale is no longer the item's
  // current condition, while the approval no longer allows a payment. Before it, both passed.
  EXPECT_EQ(ErrorOf([&] { later.CheckOpened(sale); }), "condition changed");
  EXPECT_EQ(ErrorOf([&] { later.CheckOpened(approved); }), "forbidden condition");
  // The same payment raised "owned account" while the sale was open, so the check for a changed
  // condition comes first.
  EXPECT_EQ(ErrorOf([&] { later.DoPaid(L.Buyer, ownedPayment, "USDH", 110, sale); }),
            "condition changed");
  // A number far past the existing conditions gives the same text as a closed one, not an
  // out-of-range error from the chain.
  EXPECT_EQ(ErrorOf([&] { later.CheckOpened(state.Data.LastOwnerBlock + 100000); }),
            "forbidden condition");
  L.Ledger.RollbackTransaction();
  L.Ledger.ApplyUpdates();
}

// Every recipient needs a holding of the price's token; the sale fails on the first that lacks
// one, in paying order.
TEST(ContractNftSale, MissingHoldingsInPayingOrder) {
  // A network with a fee account is needed here, as otherwise the network's share would not be
  // paid and its missing holding would not be noticed.
  TNftLedger L("mainnet");
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t coauthor = L.Register("coauthor@example.com");
  // A token made for this test starts with root as its holder, so the recipients lack a holding
  // until the loop gives them one. The buyer is funded by the next line.
  L.Crowdsale(TNftLedger::kRoot, "PWZ", 1000000);
  L.Pay(TNftLedger::kRoot, L.Buyer, 1000, "PWZ");
  L.Forge(1, 5, 0, {{coauthor, 2}});
  const int64_t item = L.LastItem();
  L.Nft(L.Author, "Transfer", DataNftTransferToParams({item, L.Seller}));
  L.PutOnSale(item, 10, "PWZ");
  const int64_t payment = L.Invoice(item, L.Buyer, 110, 0, "PWZ");
  const int64_t sale = L.ItemState(item).Data.LastConditionBlock;

  // Runs the settlement inside a transaction that is rolled back whatever the outcome, so the same
  // payment and sale can be tried again after each holding is added.
  const auto doPaid = [&] {
    L.Ledger.StartTransaction();
    TContractNft nft(L.Core->MinerID(), L.MakeRequest(L.Buyer, "#1", "DoPayment", ""), L.Ledger,
                     *L.Queries);
    // Calls DoPaid directly, because through the payment contract the text would be lost behind an
    // error status.
    const std::string error = ErrorOf([&] { nft.DoPaid(L.Buyer, payment, "PWZ", 110, sale); });
    L.Ledger.RollbackTransaction();
    L.Ledger.ApplyUpdates();
    return error;
  };
  // The list is the paying order itself: co-author, author, network, marketplace, seller. Account
  // 89079 is the fee account of mainnet.
  const std::pair<int64_t, const char*> steps[] = {
      {coauthor, "coauthor token not found"}, {L.Author, "author token not found"},
      {89079, "blockchain token not found"},  {L.Dealer, "market token not found"},
      {L.Seller, "owner token not found"},
  };
  for (const auto& [recipient, error] : steps) {
    // Each pass checks which recipient stops the sale and then supplies that holding, so the next
    // pass must get exactly one recipient further.
    EXPECT_EQ(doPaid(), error);
    L.GiveHolding(recipient, "PWZ");
  }
  // With five holdings in place nothing is missing, which also shows that no other check was
  // behind the earlier errors.
  EXPECT_EQ(doPaid(), "");
}

TEST(ContractNftInvoices, CreatePaymentTiesThePaymentToTheApproval) {
  TNftLedger L("localnet");
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t item = ItemOnSale(L);
  const int64_t sale = L.ItemState(item).Data.LastConditionBlock;
  // Invoice 5 for 3.5, with the currency in lower case on purpose: the payment below must hold it
  // as "USDH".
  TDataNftPayment data{"extra-1",
                       static_cast<int32_t>(L.Market),
                       5,
                       static_cast<int32_t>(item),
                       static_cast<int32_t>(L.Buyer),
                       "usdh",
                       3.5L};
  L.Nft(L.Dealer, "CreatePayment", DataNftPaymentToParams(data));
  auto payment = PaymentOf(L.LastResult());
  // The payment is filed under the payer, although the dealer sent the request.
  EXPECT_EQ(L.LastResult().Data.AccountID, L.Buyer);
  EXPECT_EQ(payment.Status, kPaymentUnpaid);
  EXPECT_EQ(payment.Invoice, 5);
  EXPECT_EQ(payment.Currency.ToString(), "USDH");
  EXPECT_EQ(payment.ContractID, L.Market);
  // The link goes to the approval behind the sale and not to the sale itself, as it does with Buy.
  // That is what keeps this payment from being split or from moving the item.
  EXPECT_EQ(payment.Link, L.Ledger.Chain<TNftConditionsChain>().Get(sale).Data.FromBlock);
  EXPECT_EQ(payment.ContractData[0], 7);  // the bid's number

  // Paid, it goes whole to the marketplace's owner and moves no item.
  const long double dealer = L.Whole(L.Dealer);
  L.Settle(L.Buyer, L.LastResult().ID, kPaymentPaid);
  EXPECT_EQ(PaymentOf(L.LastResult()).Status, kPaymentPaid);
  // The dealer receives the full 3.5: no royalty, network share or seller's part is taken from it.
  EXPECT_EQ(L.Whole(L.Dealer) - dealer, 3.5L);
  EXPECT_EQ(L.Condition(item), CONDITION_CODE_SALE);

  // Item 0 means a payment for no item at all, so there is neither an approval to link to nor a
  // bid to name, and both are 0.
  data.ItemID = 0;
  L.Nft(L.Dealer, "CreatePayment", DataNftPaymentToParams(data));
  payment = PaymentOf(L.LastResult());
  EXPECT_EQ(payment.Link, 0);
  EXPECT_EQ(payment.ContractData[0], 0);
}

// A payment opened by anyone else in a marketplace's name would be settled against whatever sale
// its link happens to name.
TEST(ContractNftInvoices, OnlyTheMarketplaceOpensPaymentsInItsName) {
  TNftLedger L("localnet");
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  // The buyer does not own the marketplace's contract; the dealer does, so the same kind of call
  // is accepted from the dealer below.
  EXPECT_EQ(ErrorOf([&] { L.NewPayment(L.Buyer, L.Market, L.Buyer, L.Buyer, 1, "USDH"); }),
            "invalid contract owner");
  L.NewPayment(L.Dealer, L.Market, L.Buyer, L.Dealer, 1, "USDH");
  EXPECT_EQ(PaymentOf(L.LastResult()).ContractID, L.Market);
}

TEST(ContractNftInvoices, Checks) {
  TNftLedger L("localnet");
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t item = ItemOnSale(L);
  L.Forge();
  // Forged but not put on sale, so it has no condition that a payment could use.
  const int64_t idle = L.LastItem();
  // Belongs to the dealer but is not a marketplace, so it passes the owner check and fails on the
  // kind of contract.
  const int64_t vendor = L.AddContract(L.Dealer, "system://payments/shop");
  // A row breaks one rule and keeps the rest valid. For "foreign bid" the second dealer uses its
  // own marketplace, but the item is on sale through the first. The dealer as payer is refused
  // under CreatePayment alone, since with Buy a marketplace may buy for itself.
  const struct {
    const char* Method;
    int64_t Sender, Contract, Item, Payer;
    const char* Currency;
    const char* Error;
  } cases[] = {
      {"Buy", L.Dealer2, L.Market, item, L.Buyer, "USDH", "invalid contract owner"},
      {"Buy", L.Dealer, vendor, item, L.Buyer, "USDH", "invalid market contract"},
      {"Buy", L.Dealer, L.Market, item, L.Seller, "USDH", "pay owner"},
      {"Buy", L.Dealer, L.Market, idle, L.Buyer, "USDH", "forbidden condition"},
      {"Buy", L.Dealer2, L.Market2, item, L.Buyer, "USDH", "foreign bid"},
      {"Buy", L.Dealer, L.Market, item, L.Buyer, "KOB", "different currencies"},
      {"CreatePayment", L.Dealer2, L.Market, item, L.Buyer, "USDH", "invalid contract owner"},
      {"CreatePayment", L.Dealer, vendor, item, L.Buyer, "USDH", "invalid market contract"},
      {"CreatePayment", L.Dealer, L.Market, item, L.Dealer, "USDH", "pay market"},
      {"CreatePayment", L.Dealer, L.Market, item, L.Seller, "USDH", "pay owner"},
      {"CreatePayment", L.Dealer, L.Market, idle, L.Buyer, "USDH", "forbidden condition"},
      {"CreatePayment", L.Dealer2, L.Market2, item, L.Buyer, "USDH", "foreign bid"},
      {"CreatePayment", L.Dealer, L.Market, item, L.Buyer, "KOB", "different currencies"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Method) + ": " + c.Error);
    const auto counts = L.Counts();
    std::string params;
    // Compared as a std::string, since == on two const char* would compare addresses. The two
    // methods take different parameters: Buy has one more field, the new owner, left at 0 here.
    if (std::string(c.Method) == "Buy")
      params = DataNftBuyToParams({"x", static_cast<int32_t>(c.Contract), 1,
                                   static_cast<int32_t>(c.Item), static_cast<int32_t>(c.Payer), 0,
                                   c.Currency, 110});
    else
      params = DataNftPaymentToParams({"x", static_cast<int32_t>(c.Contract), 1,
                                       static_cast<int32_t>(c.Item), static_cast<int32_t>(c.Payer),
                                       c.Currency, 110});
    EXPECT_EQ(ErrorOf([&] { L.Nft(c.Sender, c.Method, params); }), c.Error);
    // A refused request must leave the chains as they were, which also lets the rows share one
    // ledger and one item on sale.
    EXPECT_EQ(L.Counts(), counts);
  }
}

}  // namespace
}  // namespace norvex
