#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "QueryLedger.h"
#include "blockchain/Master.h"
#include "blockchain/NftChains.h"
#include "blockchain/NftItemChains.h"
#include "nft/NftCore.h"
#include "queries/QueriesCore.h"
#include "support/HeadlessUI.h"
#include "support/Raises.h"

namespace norvex {
namespace {

constexpr int64_t kAlice = 1;
constexpr int64_t kBob = 2;
constexpr int64_t kDealer = 3;

// Keeps the views the service announces, which the recording UI does not show.
class TNftUI : public test::THeadlessUI {
 public:
  void ShowNftCongratulations(const TNftCreated& Nft) override {
    Congratulated.push_back(Nft.NftID);
    THeadlessUI::ShowNftCongratulations(Nft);
  }
  void ShowNftForgedItems(const TNftItems& Nfts) override {
    for (const auto& item : Nfts) Forged.push_back(item.ItemID);
    THeadlessUI::ShowNftForgedItems(Nfts);
  }
  void UpdateNftCreated(const TNftCreated& Nft) override {
    CreatedUpdates.push_back(Nft.NftID);
    THeadlessUI::UpdateNftCreated(Nft);
  }
  void UpdateNftItem(const TNftItem& Nft) override {
    ItemUpdates.push_back(Nft.ItemID);
    THeadlessUI::UpdateNftItem(Nft);
  }
  std::vector<int64_t> Congratulated, Forged, CreatedUpdates, ItemUpdates;
};

class TFakeWebhook {
 public:
  explicit TFakeWebhook(std::vector<std::string>& Log) : FLog(Log) {}
  void SetAccount(int64_t AccountID) { FLog.push_back("SetAccount " + std::to_string(AccountID)); }
  void SetWebhook(const std::string& Url) { FLog.push_back("SetWebhook " + Url); }
  void DoWebhook() { FLog.push_back("DoWebhook"); }

 private:
  std::vector<std::string>& FLog;
};

// NFT records appended straight to the chains, as executed requests leave them; the state chains
// come from the ledger's own replay.
class NftCoreTest : public ::testing::Test {
 protected:
  template <class C>
  auto Block(C&) {
    auto b = C::NewBlock();
    b.Status = 1;
    b.TimeEvent.Data = Time++;
    return b;
  }
  template <class C, class B>
  int64_t Append(C& Chain, B& Block) {
    const std::lock_guard chainsLock(L().Monitor());
    const int64_t id = Chain.Add(Block);
    L().Chain<TMasterChain>().AddBlock(Chain.ID(), Block);
    return id;
  }
  TBlockchain& L() { return Ledger.L; }

  int64_t AddNft(int64_t Author, const std::string& Name, uint64_t Supply, int64_t Data,
                 int64_t Promo = 0, int64_t Cover = 0, const std::string& Keys = {}) {
    const std::lock_guard chainsLock(L().Monitor());
    auto& chain = L().Chain<TNftChain>();
    auto b = Block(chain);
    b.Data.AuthorID = Author;
    b.Data.Name = TString<32>::FromString(Name);
    b.Data.Description = TString<60>::FromString("about " + Name);
    b.Data.DataFileID = Data;
    b.Data.PromoFileID = Promo;
    b.Data.CoverFileID = Cover;
    b.Data.PairsKeys = TAnsiString<100>::FromString(Keys);
    b.Data.AuthorRoyalty = 25'000'000'000;  // 2.5 %
    b.Data.TotalSupply = Supply;
    return Append(chain, b);
  }
  // A minted item with its first owner.
  int64_t AddItem(int64_t Nft, uint64_t Number, int64_t Owner, const std::string& Pairs = {}) {
    const std::lock_guard chainsLock(L().Monitor());
    auto& chain = L().Chain<TNftItemsChain>();
    auto b = Block(chain);
    b.Data.NftID = Nft;
    b.Data.ItemNumber = Number;
    b.Data.PairsData = TAnsiString<150>::FromString(Pairs);
    const int64_t item = Append(chain, b);
    SetOwner(item, Owner);
    return item;
  }
  int64_t SetOwner(int64_t Item, int64_t Owner) {
    const std::lock_guard chainsLock(L().Monitor());
    auto& chain = L().Chain<TNftOwnerChain>();
    auto b = Block(chain);
    b.Data.ItemID = Item;
    b.Data.OwnerID = Owner;
    b.Data.FromBlock = LastOwner[Item];
    return LastOwner[Item] = Append(chain, b);
  }
  int64_t AddBid(int64_t Item, int64_t Dealer, uint64_t Number, const std::string& Ref) {
    const std::lock_guard chainsLock(L().Monitor());
    auto& chain = L().Chain<TNftBidsChain>();
    auto b = Block(chain);
    b.Data.ItemID = Item;
    b.Data.DealerID = Dealer;
    b.Data.BidNumber = Number;
    b.Data.Symbol = TCurrency::FromString("usdh");
    b.Data.MinPrice = 1'100'000'000'000;  // 110
    b.Data.DealerBonus = 50'000'000'000;  // 5 %
    b.Data.AuctionPeriod = TAnsiString<10>::FromString("7d");
    b.Data.Ref = TAnsiString<101>::FromString(Ref);
    return Append(chain, b);
  }
  int64_t SetCondition(int64_t Item, TNftCondition Code, int64_t Bid = 0) {
    const std::lock_guard chainsLock(L().Monitor());
    auto& chain = L().Chain<TNftConditionsChain>();
    auto b = Block(chain);
    b.Data.ItemID = Item;
    b.Data.BidID = Bid;
    b.Data.Code = Code;
    b.Data.FromBlock = LastCondition[Item];
    return LastCondition[Item] = Append(chain, b);
  }
  void Reindex() { Ledger.Reindex(); }

  static std::vector<int64_t> Ids(const TNftsCreated& List) {
    std::vector<int64_t> ids;
    for (const auto& v : List) ids.push_back(v.NftID);
    return ids;
  }
  template <class L>
  static std::vector<int64_t> ItemIds(const L& List) {
    std::vector<int64_t> ids;
    for (const auto& v : List) ids.push_back(v.ItemID);
    return ids;
  }

  test::TQueryLedger Ledger;
  TQueriesCore Queries{Ledger.L};
  TNftUI UI;
  TNftCore Core{Ledger.L, Queries, UI, TNftSettings{"market.test"}};
  int64_t Time = 1700000000;
  std::map<int64_t, int64_t> LastOwner, LastCondition;
};

TEST_F(NftCoreTest, NoListReachesTheScreensWhileTheChainsHoldNoNft) {
  Core.SetAccount(kAlice);
  EXPECT_EQ(UI.Names(), std::vector<std::string>{"NftUpdated"});
  EXPECT_TRUE(Core.NftCreated().empty());
}

TEST_F(NftCoreTest, NothingHappensWithoutAnAccount) {
  const int64_t file = Ledger.AddFile("f1", kAlice, "moon.png", 0, 100);
  AddItem(AddNft(kAlice, "Moon", 1, file), 1, kAlice);
  Reindex();
  Core.Update();
  EXPECT_TRUE(UI.Names().empty());
  EXPECT_RAISES(Core.SetWebhook("https://hook.test"), ERequireException, "not logged");
}

TEST_F(NftCoreTest, BuildsTheThreeListsOfTheAccount) {
  const int64_t data = Ledger.AddFile("d", kAlice, "moon.final.png", 0, 4096);
  const int64_t promo = Ledger.AddFile("p", kAlice, "preview.mp4", 0, 10);
  const int64_t cover = Ledger.AddFile("c", kAlice, "cover.jpg", 0, 10);
  const int64_t bobFile = Ledger.AddFile("b", kBob, "sun.txt", 0, 10);
  Ledger.AddContract(kDealer, "Dealer Shop", "system://marketplace/shop");

  const int64_t moon = AddNft(kAlice, "Moon/Night", 3, data, promo, cover, "Color,Size");
  const int64_t sun = AddNft(kBob, "Sun", 1, bobFile, bobFile);
  const int64_t moon1 = AddItem(moon, 1, kAlice, R"({"a":"red","b":"big"})");
  const int64_t moon2 = AddItem(moon, 2, kAlice);
  const int64_t moon3 = AddItem(moon, 3, kBob);
  const int64_t sun1 = AddItem(sun, 1, kAlice);
  // Moon #1 on sale through the dealer; Moon #2 sold to Bob; Bob's Moon #3 asked for by a dealer.
  const int64_t bid1 = AddBid(moon1, kDealer, 0x100000007, "shop/item/7");
  SetCondition(moon1, CONDITION_CODE_AVAILABLE);
  SetCondition(moon1, CONDITION_CODE_REQUEST, bid1);
  SetCondition(moon1, CONDITION_CODE_APPROVED, bid1);
  SetCondition(moon1, CONDITION_CODE_SALE, bid1);
  const int64_t bid2 = AddBid(moon2, kBob, 9, "https://other.test/9");
  SetCondition(moon2, CONDITION_CODE_SOLD, bid2);
  SetOwner(moon2, kBob);
  SetCondition(moon3, CONDITION_CODE_REQUEST, AddBid(moon3, kDealer, 8, "x"));
  Reindex();

  Core.SetAccount(kAlice);
  EXPECT_EQ(UI.Names(), (std::vector<std::string>{"NftCreatedUpdate", "NftOwnedUpdate",
                                                  "NftMarketUpdate", "NftUpdated"}));

  ASSERT_EQ(Ids(Core.NftCreated()), std::vector<int64_t>{moon});
  const TNftCreated& created = Core.NftCreated()[0];
  EXPECT_EQ(created.CurrentNumber, 3u);
  EXPECT_FALSE(created.CanCreateItem);
  EXPECT_EQ(created.DataFileName, "moon.final.png");
  EXPECT_EQ(created.ImageFileID, cover);
  EXPECT_EQ(created.OpenFileName, "MoonNight.png");
  EXPECT_EQ(created.ShareFileID, promo);
  EXPECT_EQ(created.ShareFileName, "MoonNight.promo.mp4");
  EXPECT_DOUBLE_EQ(static_cast<double>(created.AuthorRoyalty), 2.5);

  ASSERT_EQ(ItemIds(Core.NftOwned()), (std::vector<int64_t>{moon1, sun1}));
  const TNftItem& owned = Core.NftOwned()[0];
  EXPECT_EQ(owned.Name, "Moon/Night #1");
  EXPECT_EQ(owned.Properties, "Color: red, Size: big");
  EXPECT_EQ(owned.DataFileSize, 4096);
  EXPECT_EQ(owned.OpenFileID, data);
  EXPECT_EQ(owned.MarketRef, "https://market.test/shop/item/7");
  const TNftItem& sunItem = Core.NftOwned()[1];
  EXPECT_EQ(sunItem.Name, "Sun");     // a single item keeps the NFT's name
  EXPECT_EQ(sunItem.ShareFileID, 0);  // its preview is its data file
  EXPECT_FALSE(sunItem.CanShare);
  EXPECT_EQ(sunItem.ImageFileID, bobFile);

  // Bob's item with a dealer's request is Bob's business, not Alice's.
  ASSERT_EQ(ItemIds(Core.NftMarket()), (std::vector<int64_t>{moon1, moon2}));
  const TNftMarket& sale = Core.NftMarket()[0];
  EXPECT_TRUE(sale.IsSale && sale.IsOwned);
  EXPECT_EQ(sale.DealerID, kDealer);
  EXPECT_EQ(sale.DealerName, "Dealer Shop");
  EXPECT_EQ(sale.BidNumber, 7);
  EXPECT_EQ(sale.Symbol, "USDH");
  EXPECT_DOUBLE_EQ(static_cast<double>(sale.MinPrice), 110);
  EXPECT_DOUBLE_EQ(static_cast<double>(sale.DealerBonus), 5);
  EXPECT_EQ(sale.AuctionPeriod, "7d");
  EXPECT_EQ(sale.MarketRef, "https://market.test/shop/item/7");
  const TNftMarket& sold = Core.NftMarket()[1];
  EXPECT_TRUE(sold.IsSold);
  EXPECT_FALSE(sold.IsOwned);
  EXPECT_EQ(sold.DealerName, "#2");  // Bob owns no marketplace contract
  EXPECT_EQ(sold.MarketRef, "https://other.test/9");
}

// A bid's reference is often a path on the marketplace's site; the screens need a full address.
TEST_F(NftCoreTest, RelativeReferencesAreFullAddressesWithTheDefaultSettings) {
  const int64_t data = Ledger.AddFile("d", kAlice, "moon.png", 0, 10);
  const int64_t item = AddItem(AddNft(kAlice, "Moon", 1, data), 1, kAlice);
  const int64_t bid = AddBid(item, kDealer, 7, "shop/item/7");
  SetCondition(item, CONDITION_CODE_AVAILABLE);
  SetCondition(item, CONDITION_CODE_REQUEST, bid);
  Reindex();

  TNftUI ui;
  TNftCore core(Ledger.L, Queries, ui, TNftSettings{});
  core.SetAccount(kAlice);
  ASSERT_EQ(core.NftOwned().size(), 1u);
  ASSERT_EQ(core.NftMarket().size(), 1u);
  for (const std::string& ref : {core.NftOwned()[0].MarketRef, core.NftMarket()[0].MarketRef}) {
    EXPECT_TRUE(ref.starts_with("https://")) << ref;
    EXPECT_TRUE(ref.ends_with("/shop/item/7")) << ref;
    EXPECT_EQ(ref.find("//", 8), std::string::npos) << ref;
  }
}

TEST_F(NftCoreTest, ItemFlagsFollowConditionAndOwnership) {
  const int64_t file = Ledger.AddFile("d", kAlice, "a.png", 0, 10);
  const int64_t nft = AddNft(kAlice, "Art", 20, file);
  struct {
    TNftCondition Code;
    bool CanSend, CanAvailable, CanGoToMarketplace;
  } const cases[] = {
      {CONDITION_CODE_NONE, true, true, false},     {CONDITION_CODE_AVAILABLE, true, false, false},
      {CONDITION_CODE_REQUEST, false, false, true}, {CONDITION_CODE_APPROVED, false, false, true},
      {CONDITION_CODE_REJECTED, true, true, true},  {CONDITION_CODE_SALE, false, false, true},
      {CONDITION_CODE_SOLD, true, false, true},     {CONDITION_CODE_CANCELLED, true, true, true},
  };
  std::vector<std::pair<int64_t, int64_t>> items;  // Alice's, Bob's
  uint64_t number = 0;
  for (const auto& c : cases) {
    const int64_t mine = AddItem(nft, ++number, kAlice);
    const int64_t bobs = AddItem(nft, ++number, kBob);
    SetCondition(mine, c.Code);
    SetCondition(bobs, c.Code);
    items.emplace_back(mine, bobs);
  }
  Reindex();
  Core.SetAccount(kAlice);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(static_cast<int>(c.Code));
    const TNftItem mine = Core.GetNftItem(items[i].first);
    EXPECT_TRUE(mine.IsOwned);
    EXPECT_EQ(mine.CanSend, c.CanSend);
    EXPECT_EQ(mine.CanDelete, c.CanSend);
    EXPECT_EQ(mine.CanAvailable, c.CanAvailable);
    EXPECT_EQ(mine.CanGoToMarketplace, c.CanGoToMarketplace);
    EXPECT_EQ(mine.OpenFileID, file);
    const TNftItem bobs = Core.GetNftItem(items[i].second);
    EXPECT_FALSE(bobs.IsOwned || bobs.CanSend || bobs.CanDelete || bobs.CanAvailable);
    EXPECT_EQ(bobs.CanGoToMarketplace, c.CanGoToMarketplace);
    EXPECT_EQ(bobs.OpenFileID, 0);
    EXPECT_EQ(bobs.OpenFileName, "");
  }
}

// A burnt item has owner 0, which is not the "account" of nobody signed in.
TEST_F(NftCoreTest, NobodyOwnsABurntItem) {
  const int64_t file = Ledger.AddFile("d", kAlice, "a.png", 0, 10);
  const int64_t item = AddItem(AddNft(kAlice, "Art", 1, file), 1, kAlice);
  SetOwner(item, 0);
  Reindex();
  const TNftItem burnt = Core.GetNftItem(item);
  EXPECT_FALSE(burnt.IsOwned || burnt.CanSend || burnt.CanDelete || burnt.CanAvailable);
  EXPECT_EQ(burnt.OpenFileID, 0);
}

TEST_F(NftCoreTest, ListsAreRebuiltOnlyWhenTheirChainsGrow) {
  const int64_t file = Ledger.AddFile("d", kAlice, "a.png", 0, 10);
  const int64_t nft = AddNft(kAlice, "Art", 5, file);
  const int64_t item = AddItem(nft, 1, kAlice);
  SetCondition(item, CONDITION_CODE_AVAILABLE);
  Reindex();
  Core.SetAccount(kAlice);
  UI.Clear();

  Core.Update();
  EXPECT_EQ(UI.Names(), std::vector<std::string>{"NftUpdated"});

  UI.Clear();
  AddItem(nft, 2, kAlice);
  Reindex();
  Core.Update();
  EXPECT_EQ(UI.Names(),
            (std::vector<std::string>{"NftOwnedUpdate", "UpdateNftCreated", "NftUpdated"}));
  EXPECT_EQ(Core.NftOwned().size(), 2u);

  UI.Clear();
  SetCondition(item, CONDITION_CODE_NONE);
  Reindex();
  Core.Update();
  EXPECT_EQ(UI.Names(),
            (std::vector<std::string>{"UpdateNftItem", "NftMarketUpdate", "NftUpdated"}));
  EXPECT_EQ(UI.ItemUpdates, std::vector<int64_t>{item});
  EXPECT_TRUE(Core.NftMarket().empty());

  UI.Clear();
  AddNft(kBob, "Other", 1, Ledger.AddFile("o", kBob, "o.png", 0, 10));
  Reindex();
  Core.Update();
  EXPECT_EQ(UI.Names(), (std::vector<std::string>{"NftCreatedUpdate", "NftUpdated"}));
  EXPECT_EQ(Core.NftCreated().size(), 1u);
}

TEST_F(NftCoreTest, AForgeIsCongratulatedOnce) {
  const int64_t data = Ledger.AddFile("d", kAlice, "a.png", 0, 10);
  Core.SetAccount(kAlice);
  Core.SetWaitCreated(data);
  Core.Update();
  EXPECT_TRUE(UI.Congratulated.empty());

  const int64_t nft = AddNft(kAlice, "Art", 1, data);
  Reindex();
  Core.Update();
  EXPECT_EQ(UI.Congratulated, std::vector<int64_t>{nft});

  AddNft(kAlice, "More", 1, Ledger.AddFile("m", kAlice, "m.png", 0, 10));
  Reindex();
  Core.Update();
  EXPECT_EQ(UI.Congratulated, std::vector<int64_t>{nft});
  EXPECT_EQ(Core.NftCreated().size(), 2u);
}

TEST_F(NftCoreTest, ItemsArrivingAfterTheFirstBuildAreAnnounced) {
  const int64_t file = Ledger.AddFile("d", kBob, "a.png", 0, 10);
  const int64_t bobs = AddNft(kBob, "Bob's", 5, file);
  const int64_t mine = AddNft(kAlice, "Mine", 5, Ledger.AddFile("m", kAlice, "m.png", 0, 10));
  const int64_t gift = AddItem(bobs, 1, kBob);
  SetOwner(gift, kAlice);  // before the first build: no announcement
  Reindex();
  Core.SetAccount(kAlice);
  EXPECT_TRUE(UI.CreatedUpdates.empty());
  EXPECT_EQ(ItemIds(Core.NftOwned()), std::vector<int64_t>{gift});

  // A second gift, and two items of a ForgeItem request the account waits for.
  const int64_t gift2 = AddItem(bobs, 2, kBob);
  SetOwner(gift2, kAlice);
  Core.SetWaitCreatedItem(mine);
  const int64_t forged1 = AddItem(mine, 1, kAlice);
  const int64_t forged2 = AddItem(mine, 2, kAlice);
  Reindex();
  Core.Update();
  EXPECT_EQ(UI.CreatedUpdates, (std::vector<int64_t>{bobs, mine, mine}));
  EXPECT_EQ(UI.Forged, (std::vector<int64_t>{forged1, forged2}));

  // The wait is over: later items of the same NFT are no forge announcement.
  AddItem(mine, 3, kAlice);
  Reindex();
  Core.Update();
  EXPECT_EQ(UI.Forged.size(), 2u);
}

// The lists kept up block by block equal the lists a new sign-in reads from scratch. Every step
// ends with records of Bob's that grow all three chains, so every list is rebuilt.
TEST_F(NftCoreTest, IncrementalListsEqualAFullRead) {
  const auto summary = [](const TNftCore& Core) {
    std::ostringstream out;
    for (const auto& v : Core.NftCreated()) out << "C" << v.NftID << ":" << v.CurrentNumber << " ";
    for (const auto& v : Core.NftOwned())
      out << "O" << v.ItemID << ":" << v.CanSend << v.CanAvailable << v.MarketRef << " ";
    for (const auto& v : Core.NftMarket())
      out << "M" << v.ItemID << ":" << v.IsOwned << v.IsSold << v.IsSale << v.DealerName << " ";
    return out.str();
  };
  Ledger.AddContract(kDealer, "Shop", "system://marketplace/shop");
  const int64_t a = AddNft(kAlice, "A", 9, Ledger.AddFile("a", kAlice, "a.png", 0, 10));
  const int64_t b = AddNft(kBob, "B", 9, Ledger.AddFile("b", kBob, "b.png", 0, 10));
  Reindex();
  Core.SetAccount(kAlice);

  std::vector<int64_t> items;
  const auto step = [&](const std::function<void()>& Change) {
    Change();
    const int64_t other = AddNft(kBob, "T", 1, Ledger.AddFile("t", kBob, "t.png", 0, 10));
    SetCondition(AddItem(other, 1, kBob), CONDITION_CODE_AVAILABLE);
    Reindex();
    Core.Update();
    TNftUI freshUI;
    TNftCore fresh(Ledger.L, Queries, freshUI, TNftSettings{"market.test"});
    fresh.SetAccount(kAlice);
    EXPECT_EQ(summary(Core), summary(fresh));
  };
  step([&] {
    items.push_back(AddItem(a, 1, kAlice));
    items.push_back(AddItem(b, 1, kBob));
    items.push_back(AddItem(a, 2, kAlice));
    items.push_back(AddItem(b, 2, kBob));
  });
  step([&] { SetCondition(items[0], CONDITION_CODE_AVAILABLE); });
  step([&] {
    const int64_t bid = AddBid(items[0], kDealer, 1, "p/1");
    SetCondition(items[0], CONDITION_CODE_REQUEST, bid);
    SetCondition(items[0], CONDITION_CODE_APPROVED, bid);
  });
  step([&] { SetOwner(items[2], kBob); });
  step([&] {
    const int64_t bid = AddBid(items[0], kDealer, 2, "p/2");
    SetCondition(items[0], CONDITION_CODE_SALE, bid);
    SetCondition(items[0], CONDITION_CODE_SOLD, bid);
    SetOwner(items[0], kBob);
  });
  // Bob's sold item joins Alice's market list by an owner record alone.
  step([&] { SetCondition(items[3], CONDITION_CODE_SOLD, AddBid(items[3], kDealer, 3, "p/3")); });
  step([&] { SetOwner(items[3], kAlice); });
  step([&] { SetOwner(items[1], kAlice); });
  step([&] { SetCondition(items[1], CONDITION_CODE_AVAILABLE); });
  EXPECT_EQ(ItemIds(Core.NftOwned()), (std::vector<int64_t>{items[1], items[3]}));
  EXPECT_EQ(ItemIds(Core.NftMarket()), (std::vector<int64_t>{items[0], items[1], items[3]}));
}

TEST_F(NftCoreTest, FinishedUploadsAreAnnouncedOncePerNft) {
  const int64_t data = Ledger.AddFile("d", kAlice, "a.png", 0, 10);
  const int64_t cover = Ledger.AddFile("c", kAlice, "c.png", 0, 10);
  const int64_t nft = AddNft(kAlice, "Art", 2, data, 0, cover);
  AddItem(nft, 1, kAlice);
  Reindex();
  Core.DoChangeUploadFiles({data, cover});
  Core.SetAccount(kAlice);
  ASSERT_TRUE(Core.NftCreated()[0].IsUploading);
  ASSERT_TRUE(Core.NftOwned()[0].IsUploading);
  UI.Clear();

  Core.DoChangeUploadFiles({cover});  // one file still to go
  EXPECT_FALSE(UI.Called("NftUploaded"));
  Core.DoChangeUploadFiles({});
  EXPECT_EQ(UI.CallsOf("NftUploaded"),
            std::vector<std::string>{"NftUploaded(" + std::to_string(nft) + ")"});
}

TEST_F(NftCoreTest, TheWebhookFollowsTheAccountAndRunsAfterEveryUpdate) {
  std::vector<std::string> log;
  Core.SetWebhookClient(std::make_unique<TNftWebhookOf<TFakeWebhook>>(log));
  EXPECT_RAISES(Core.SetWebhook("https://hook.test"), ERequireException, "not logged");
  Core.SetAccount(kAlice);
  Core.Update();
  Core.SetWebhook("https://hook.test");
  EXPECT_EQ(log, (std::vector<std::string>{"SetAccount 0", "SetAccount 1", "DoWebhook", "DoWebhook",
                                           "SetWebhook https://hook.test"}));
}

}  // namespace
}  // namespace norvex
