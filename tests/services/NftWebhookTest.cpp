/*
 * Runs TNftWebhook against test chains and a local server that records what is posted. The
 * fixture's helpers append bids, conditions, payments, royalties and owners, and DoWebhook gathers
 * the records from its four positions onward into one JSON body. Posting goes on after DoWebhook
 * returns, so tests wait with Idle before they look at requests or positions. A position is the
 * index of the next record to read, and it moves past posted records once the receiver confirms
 * them. An account has to be set before an address is registered.
 */
#include "services/NftWebhook.h"

#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>

#include "WebhookFixture.h"
#include "blockchain/NftItemChains.h"
#include "blockchain/PaymentsChain.h"
#include "contracts/PaymentTypes.h"
#include "support/Raises.h"

namespace norvex::test {
namespace {

// Equals 2023-11-14T22:13:20Z, so a record made at kNftTime + 3 shows 22:13:23 in the body.
constexpr int64_t kNftTime = 1700000000;

// A marketplace ("shop") and a rival, a buyer and a seller; item 7 of the seller is bid for by
// both, approved and put on sale by the shop, invoiced to the buyer, paid and settled.
class NftWebhookTest : public WebhookTest {
 protected:
  // Order matters: contracts and holdings need their accounts, and the buyer's holding must be
  // filled with 20000 before it can pay out 9400. With the token's two decimals that payment
  // appears as 94.0 in the posted transfer.
  void SetUp() override {
    WebhookTest::SetUp();
    Shop = T.AddAccount("shop@mail.test", "pw", {}, "SHOPADDR");
    Rival = T.AddAccount("rival@mail.test", "pw", {}, "RIVALADDR");
    Buyer = T.AddAccount("buyer@mail.test", "pw", {}, "BUYERADDR");
    Seller = T.AddAccount("seller@mail.test", "pw", {}, "SELLERADDR");
    PaymentsID = T.AddContract(1, "payments", "system://payments");
    ShopContract = T.AddContract(Shop, "shop", "system://marketplace/shop");
    T.AddContract(Rival, "rival", "system://marketplace/rival");
    const int64_t usdh = T.AddToken(1, "USDH", TTokenType::Token, 2, 1000000);
    const int64_t fund = T.AddHolding(1, usdh, 100000);
    BuyerHolding = T.AddHolding(Buyer, usdh, 0);
    SellerHolding = T.AddHolding(Seller, usdh, 0);
    T.Transfer(fund, BuyerHolding, 20000);
    SellerTransfer = T.Transfer(BuyerHolding, SellerHolding, 9400);
    T.Reindex();
  }

  // Returns the bid's index in its chain, which is what Condition takes as BidID. The Number is a
  // separate value, and it is the one posted as bid_number.
  int64_t Bid(int64_t Dealer, uint64_t Number) {
    // The helpers take the chains' monitor themselves, and one test calls them while already
    // holding it, so the monitor has to allow locking again by the same thread.
    const std::lock_guard chainsLock(T.L.Monitor());
    return Append(T.L.Chain<TNftBidsChain>(), kNftTime, [&](TBlockDataNftBid& b) {
      b.ItemID = 7;
      b.DealerID = Dealer;
      b.BidNumber = Number;
      b.Symbol = TCurrency::FromString("USDH");
    });
  }
  int64_t Condition(int64_t BidID, uint8_t Code, int64_t Time) {
    const std::lock_guard chainsLock(T.L.Monitor());
    return Append(T.L.Chain<TNftConditionsChain>(), Time, [&](TBlockDataNftCondition& c) {
      c.ItemID = 7;
      c.BidID = BidID;
      c.Code = Code;
    });
  }
  // Link ties the records together: an unpaid result points to the sale condition, and a paid one
  // points to the unpaid result it settles. Invoice 77 is posted as "payment".
  int64_t PaymentResult(uint8_t Status, int64_t Link, uint32_t BidNumber, int64_t Time) {
    TPaymentData data{};
    data.DataType = kPaymentDataType;
    data.Status = Status;
    data.Link = Link;
    data.Invoice = 77;
    data.Amount = 1100000000000;  // 110 with ten decimals
    data.Currency = TCurrency::FromString("USDH");
    data.ContractID = ShopContract;
    // The receiver side finds the bid through these first four bytes of the contract data, so the
    // type must stay 32 bits wide although the bid record itself holds 64.
    std::memcpy(data.ContractData.data(), &BidNumber, sizeof BidNumber);
    return AddResult(PaymentsID, Buyer, data.ToResultData(), Time);
  }
  // Payment is the index of the invoice result, not the number 77; the hook follows it to find
  // that number and the bid. Percent has ten decimals, so 50000000000 is posted as 5.0.
  int64_t Royalty(int64_t Payment, int64_t Transfer, uint8_t Purpose, int64_t Time) {
    const std::lock_guard chainsLock(T.L.Monitor());
    return Append(T.L.Chain<TPaymentsChain>(), Time, [&](TBlockDataPayment& p) {
      p.Purpose = Purpose;
      p.Percent = 50000000000;  // 5 %
      p.Payment = Payment;
      p.Transfer = Transfer;
    });
  }
  int64_t Owner(int64_t Account, int64_t Time) {
    const std::lock_guard chainsLock(T.L.Monitor());
    return Append(T.L.Chain<TNftOwnerChain>(), Time, [&](TBlockDataNftOwner& o) {
      o.ItemID = 7;
      o.OwnerID = Account;
    });
  }
  // False means the sender was still running when the wait gave up, so callers assert on it before
  // going on.
  bool Idle(TNftWebhook& Hook) {
    return WaitUntil([&] { return !Hook.Running(); });
  }
  // Positions are kept per account, with the account number appended to the key. A key not yet
  // written reads as 0.
  int64_t Stored(const std::string& Key) {
    return Store.GetValue<int64_t>(Key + "_" + std::to_string(Shop));
  }

  int64_t Shop = 0, Rival = 0, Buyer = 0, Seller = 0, PaymentsID = 0, ShopContract = 0;
  int64_t BuyerHolding = 0, SellerHolding = 0, SellerTransfer = 0;
};

// The monitor stays locked through the whole test, including the waits, so the posting has to
// finish without needing it.
TEST_F(NftWebhookTest, ChangeSetOfAShopSaleAndItsConfirmation) {
  const std::lock_guard chainsLock(T.L.Monitor());
  Owner(Seller, kNftTime);  // before the account was set: never sent
  TNftWebhook hook(T.L, Queries, Store, Settings);
  EXPECT_RAISES(hook.SetWebhook(Server.Url("/nft")), ERequireException, "not logged");
  hook.SetAccount(Shop);
  hook.SetWebhook(Server.Url("/nft"));
  // Nothing relevant: the positions move to the chains' ends without a post.
  EXPECT_FALSE(hook.Running());
  EXPECT_EQ(hook.OwnedIndex(), T.L.Chain<TNftOwnerChain>().Count());
  EXPECT_EQ(Store.GetValue<std::string>("nft_webhook_" + std::to_string(Shop)), Server.Url("/nft"));

  // The rival's bid and condition concern the same item 7 but belong to another marketplace, so
  // they must be missing from the body.
  const int64_t shopBid = Bid(Shop, 42);
  const int64_t rivalBid = Bid(Rival, 9);
  const int64_t request = Condition(shopBid, CONDITION_CODE_REQUEST, kNftTime + 1);
  Condition(rivalBid, CONDITION_CODE_REQUEST, kNftTime + 2);
  const int64_t sale = Condition(shopBid, CONDITION_CODE_SALE, kNftTime + 3);
  const int64_t invoice = PaymentResult(kPaymentUnpaid, sale, 42, kNftTime + 4);
  const int64_t settled = PaymentResult(kPaymentPaid, invoice, 42, kNftTime + 5);
  const int64_t royalty = Royalty(invoice, SellerTransfer, PURPOSE_OWNER, kNftTime + 6);
  // Its payment is a settlement, not an open invoice: logged and skipped.
  Royalty(settled, SellerTransfer, PURPOSE_AUTHOR, kNftTime + 7);
  const int64_t owned = Owner(Buyer, kNftTime + 8);

  // HTTP 200 alone is not enough: success is false in the answer, so the records count as
  // undelivered.
  Reply("/nft", 200, R"({"success":false,"status":200})");
  hook.DoWebhook();
  ASSERT_TRUE(Idle(hook));
  const auto first = Server.Requests("/nft");
  ASSERT_EQ(first.size(), 1u);
  // The posted tx_hash is the PreviousHash held in the transfer's own block.
  const std::string tx = T.L.Chain<TTransferChain>().Get(SellerTransfer).PreviousHash.ToString();
  const auto n = [](int64_t v) { return std::to_string(v); };
  // Compared as text, which fixes key order and number format too: 110 has no fraction, while 5.0
  // and 94.0 keep theirs. The rival's condition and the second royalty are absent.
  EXPECT_EQ(
      first[0].Body,
      R"({"bids_changes":[)"
      R"({"index":)" +
          n(request) +
          R"(,"bid_number":42,"item_id":7,"state":"request","time":"2023-11-14T22:13:21.000Z"},)"
          R"({"index":)" +
          n(sale) +
          R"(,"bid_number":42,"item_id":7,"state":"sale","time":"2023-11-14T22:13:23.000Z"}],)"
          R"("payments_changes":[)"
          R"({"index":)" +
          n(invoice) + R"(,"buyer":)" + n(Buyer) +
          R"(,"status":"unpaid","amount":110,"currency":"USDH","payment":77,"type":"buy","bid_number":42,"time":"2023-11-14T22:13:24.000Z"},)"
          R"({"index":)" +
          n(settled) + R"(,"buyer":)" + n(Buyer) +
          R"(,"status":"paid","amount":110,"currency":"USDH","payment":77,"type":"buy","bid_number":42,"time":"2023-11-14T22:13:25.000Z"}],)"
          R"("transfers_changes":[)"
          R"({"index":)" +
          n(royalty) + R"(,"payment":77,"bid_number":42,"purpose":"owner","account":)" + n(Seller) +
          R"(,"address":"SELLERADDR","royalty":5.0,"currency":"USDH","amount":94.0,"tx_hash":")" +
          tx +
          R"(","time":"2023-11-14T22:13:26.000Z"}],)"
          R"("owned_changes":[)"
          R"({"index":)" +
          n(owned) + R"(,"item_id":7,"owner":)" + n(Buyer) +
          R"(,"owner_address":"BUYERADDR","owned_time":"2023-11-14T22:13:28.000Z"}]})");
  // Not confirmed: nothing moves.
  EXPECT_EQ(hook.OwnedIndex(), owned);
  EXPECT_EQ(hook.BidsIndex(), request);
  // The move at registration happened in memory alone; the store still holds no position because
  // nothing has been confirmed.
  EXPECT_EQ(Stored("nft_owned_index"), 0);

  // The next update posts the same records with the newer ones, and a confirmation moves all four.
  const int64_t later = Owner(Seller, kNftTime + 9);
  Reply("/nft", 200, kConfirmed);
  hook.DoWebhook();
  ASSERT_TRUE(Idle(hook));
  const auto second = Server.Requests("/nft");
  ASSERT_EQ(second.size(), 2u);
  const TJson body = TJson::parse(second[1].Body);
  ASSERT_EQ(body["owned_changes"].size(), 2u);
  EXPECT_EQ(body["owned_changes"][1]["index"], later);
  EXPECT_EQ(body["transfers_changes"].size(), 1u);
  EXPECT_EQ(hook.OwnedIndex(), later + 1);
  EXPECT_EQ(Stored("nft_owned_index"), later + 1);
  // Confirmed positions reach the ends of the chains, so they also pass records that were left
  // out, such as the rival's condition and the skipped royalty. Those are not looked at again.
  EXPECT_EQ(Stored("nft_change_index"), T.L.Chain<TNftConditionsChain>().Count());
  EXPECT_EQ(Stored("nft_payments_index"), T.L.Chain<TContractsResultChain>().Count());
  EXPECT_EQ(Stored("nft_transfers_index"), T.L.Chain<TPaymentsChain>().Count());
}

// The delayed reply keeps the first sender busy while another record arrives. That record must
// wait for a later update instead of joining or doubling the running post.
TEST_F(NftWebhookTest, OneSenderAtATimeAndStoredPositionsAreResumed) {
  TNftWebhook hook(T.L, Queries, Store, Settings);
  hook.SetAccount(Shop);
  hook.SetWebhook(Server.Url("/slow"));
  Owner(Buyer, kNftTime);
  Reply("/slow", 200, kConfirmed, 1500ms);
  hook.DoWebhook();
  ASSERT_TRUE(hook.Running());
  Owner(Seller, kNftTime + 1);
  hook.DoWebhook();  // a second update while posting starts no second sender
  ASSERT_TRUE(Idle(hook));
  EXPECT_EQ(Server.Requests("/slow").size(), 1u);
  const int64_t afterFirst = hook.OwnedIndex();

  // A new sign-in resumes from the stored positions.
  hook.SetAccount(Shop);
  // Position and address both come back from the store, so posting can go on without registering
  // again.
  EXPECT_EQ(hook.OwnedIndex(), afterFirst);
  EXPECT_EQ(hook.Webhook(), Server.Url("/slow"));
  hook.DoWebhook();
  ASSERT_TRUE(Idle(hook));
  ASSERT_EQ(Server.Requests("/slow").size(), 2u);
  // Just the owner record appended during the slow post is left; the confirmed one is not
  // repeated.
  EXPECT_EQ(TJson::parse(Server.Requests("/slow")[1].Body)["owned_changes"].size(), 1u);
}

// Signing in works for an account without a marketplace. Registering fails, because it builds a
// first change set at once and needs the contract for that.
TEST_F(NftWebhookTest, AnAccountWithoutAMarketplaceCannotBuild) {
  TNftWebhook hook(T.L, Queries, Store, Settings);
  hook.SetAccount(Buyer);
  EXPECT_RAISES(hook.SetWebhook(Server.Url("/nft")), ERequireException,
                "market contract not found");
}

}  // namespace
}  // namespace norvex::test
