// The NFT contract: forging and its fee, items, transfers and burns, bids and the sale cycle.
#include "contracts/ContractNft.h"

#include <gtest/gtest.h>

#include <limits>

#include "NftLedger.h"
#include "blockchain/FileChains.h"

namespace norvex {
namespace {

using test::ErrorOf;
using test::TNftLedger;

constexpr int64_t kRoot = TNftLedger::kRoot;
constexpr TAmount kPercent = 10000000000;  // 1 % with 10 decimals

TEST(ContractNftForge, SupplyOneOnMainnetChargesFeeAndMakesTheItem) {
  TNftLedger L("mainnet");
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t file = L.AddFile(L.Author, 3 * 1024 * 1024);
  const TAmount before = L.Balance(L.Author, "KOB");
  const TAmount feesBefore = L.Balance(89079, "KOB");
  const int64_t firstItem = L.Ledger.Chain<TNftItemsChain>().GetCount();
  L.Nft(L.Author, "Forge", DataNftForgeToParams(L.ForgeData(file, 1, 5)));

  // 100 for one item, 3 for 3 MiB, and the transfer's commission of 1.
  EXPECT_EQ(before - L.Balance(L.Author, "KOB"), TNftLedger::Units(104));
  EXPECT_EQ(L.Balance(89079, "KOB") - feesBefore, TNftLedger::Units(103));

  const int64_t nftID = L.Ledger.Chain<TNftChain>().GetCount() - 1;
  const auto nft = L.Ledger.Chain<TNftChain>().Get(nftID);
  EXPECT_EQ(nft.Data.AuthorID, L.Author);
  EXPECT_EQ(nft.Data.Name.ToString(), "Sunrise");
  EXPECT_EQ(nft.Data.DataFileID, file);
  EXPECT_EQ(nft.Data.AuthorRoyalty, 5 * kPercent);
  EXPECT_EQ(nft.Data.TotalSupply, 1u);
  EXPECT_EQ(nft.Data.Coauthors, 0);

  ASSERT_EQ(L.LastItem(), firstItem);
  const auto item = L.Ledger.Chain<TNftItemsChain>().Get(firstItem);
  EXPECT_EQ(item.Data.NftID, nftID);
  EXPECT_EQ(item.Data.ItemNumber, 1u);
  EXPECT_EQ(item.Data.FromBlock, 0);
  const auto state = L.ItemState(firstItem);
  EXPECT_EQ(state.Data.OwnerID, L.Author);
  EXPECT_EQ(state.Data.ConditionCode, CONDITION_CODE_NONE);
  const auto owner = L.Ledger.Chain<TNftOwnerChain>().Get(state.Data.LastOwnerBlock);
  EXPECT_EQ(owner.Data.ItemID, firstItem);
  EXPECT_EQ(owner.Data.OwnerID, L.Author);
  const auto condition = L.Ledger.Chain<TNftConditionsChain>().Get(state.Data.LastConditionBlock);
  EXPECT_EQ(condition.Data.ItemID, firstItem);
  EXPECT_EQ(condition.Data.Code, CONDITION_CODE_NONE);
  const auto nftState = L.Ledger.Chain<TNftStateChain>().Get(nftID);
  EXPECT_EQ(nftState.Data.LastItemBlock, firstItem);
  EXPECT_EQ(nftState.Data.LastItemNumber, 1u);
}

TEST(ContractNftForge, NoFeeWhereTheNetworkHasNoFeeAccount) {
  TNftLedger L("localnet");
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t file = L.AddFile(L.Author, 3 * 1024 * 1024);
  const TAmount before = L.Balance(L.Author, "KOB");
  L.Nft(L.Author, "Forge", DataNftForgeToParams(L.ForgeData(file)));
  EXPECT_EQ(L.Balance(L.Author, "KOB"), before);
  EXPECT_EQ(L.ItemState(L.LastItem()).Data.OwnerID, L.Author);
}

TEST(ContractNftForge, LargerSupplyMakesItemsOnlyThroughForgeItem) {
  TNftLedger L;
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t file = L.AddFile(L.Author, 1024 * 1024);
  const TAmount before = L.Balance(L.Author, "KOB");
  const int64_t noted = L.Ledger.Chain<TNftItemsChain>().GetCount();
  L.Nft(L.Author, "Forge", DataNftForgeToParams(L.ForgeData(file, 5)));
  EXPECT_EQ(before - L.Balance(L.Author, "KOB"), TNftLedger::Units(140 + 1 + 1));
  EXPECT_EQ(L.Ledger.Chain<TNftItemsChain>().GetCount(), noted);
  const int64_t nftID = L.Ledger.Chain<TNftChain>().GetCount() - 1;
  auto nftState = L.Ledger.Chain<TNftStateChain>().Get(nftID);
  EXPECT_EQ(nftState.Data.LastItemBlock, noted);
  EXPECT_EQ(nftState.Data.LastItemNumber, 0u);

  L.Nft(L.Author, "ForgeItem", DataNftForgeItemToParams({nftID, 5, "{\"a\":\"red\"}", ""}));
  int64_t previous = noted;
  for (uint64_t number = 1; number <= 5; ++number) {
    const int64_t id = noted + static_cast<int64_t>(number) - 1;
    const auto item = L.Ledger.Chain<TNftItemsChain>().Get(id);
    EXPECT_EQ(item.Data.ItemNumber, number);
    EXPECT_EQ(item.Data.FromBlock, previous) << number;
    EXPECT_EQ(item.Data.PairsData.ToString(), "{\"a\":\"red\"}");
    EXPECT_EQ(L.ItemState(id).Data.OwnerID, L.Author);
    previous = id;
  }
  nftState = L.Ledger.Chain<TNftStateChain>().Get(nftID);
  EXPECT_EQ(nftState.Data.LastItemBlock, noted + 4);
  EXPECT_EQ(nftState.Data.LastItemNumber, 5u);
  EXPECT_EQ(ErrorOf([&] {
              L.Nft(L.Author, "ForgeItem", DataNftForgeItemToParams({nftID, 1, "", ""}));
            }),
            "limited supply");
}

TEST(ContractNftForge, ItemsStartAvailableWithTheFlag) {
  TNftLedger L;
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  L.Forge(1, 5, kNftFlagItemsAvailable | 0x80);
  const int64_t nftID = L.Ledger.Chain<TNftChain>().GetCount() - 1;
  EXPECT_EQ(L.Condition(L.LastItem()), CONDITION_CODE_AVAILABLE);
  // Bits the contract does not know are kept.
  EXPECT_EQ(L.Ledger.Chain<TNftChain>().Get(nftID).Data.Flags, kNftFlagItemsAvailable | 0x80);
}

TEST(ContractNftForge, CoauthorsAreChainedNewestFirst) {
  TNftLedger L;
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t nftID = L.Forge(1, 5, 0, {{L.Seller, 2}, {L.Buyer, 3}});
  const auto nft = L.Ledger.Chain<TNftChain>().Get(nftID);
  auto& chain = L.Ledger.Chain<TNftCoauthorsChain>();
  const auto last = chain.Get(nft.Data.Coauthors);
  EXPECT_EQ(last.Data.CoauthorID, L.Buyer);
  EXPECT_EQ(last.Data.CoauthorRoyalty, 3 * kPercent);
  EXPECT_EQ(last.Data.CoauthorType, COAUTHOR_AGENT);
  const auto first = chain.Get(last.Data.NextBlock);
  EXPECT_EQ(first.Data.CoauthorID, L.Seller);
  EXPECT_EQ(first.Data.CoauthorRoyalty, 2 * kPercent);
  EXPECT_EQ(first.Data.NextBlock, 0);
}

TEST(ContractNftForge, RefusedRequestsLeaveNoTrace) {
  TNftLedger L;
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t mine = L.AddFile(L.Author);
  const int64_t others = L.AddFile(L.Seller);
  const int64_t used = L.AddFile(L.Author);
  L.Nft(L.Author, "Forge", DataNftForgeToParams(L.ForgeData(used)));
  const int64_t missing = L.Ledger.Chain<TFilesChain>().GetCount() + 10;

  const auto with = [&](auto Change) {
    TDataNftForge data = L.ForgeData(mine);
    Change(data);
    return data;
  };
  const struct {
    const char* Name;
    TDataNftForge Data;
    const char* Error;
  } cases[] = {
      {"supply", with([](auto& d) { d.TotalSupply = 0; }), "invalid supply"},
      {"preview", with([&](auto& d) { d.PromoFileID = missing; }), "NFT preview file not exists"},
      {"cover", with([&](auto& d) { d.CoverFileID = missing; }), "NFT cover file not exists"},
      {"data", with([&](auto& d) { d.DataFileID = missing; }), "NFT data file not exists"},
      {"owner", with([&](auto& d) { d.DataFileID = others; }),
       "NFT data file owner should be same as NFT creator"},
      {"used", with([&](auto& d) { d.DataFileID = used; }), "file already used"},
      // The contract's own limits: a price can carry at most half in royalties.
      {"royalty", with([](auto& d) { d.AuthorRoyalty = 50.5L; }), "invalid royalty"},
      {"coauthor royalty", with([&](auto& d) {
         d.Coauthors.Coauthors = {{L.Seller, 0}};
       }),
       "invalid royalty"},
      {"sum", with([&](auto& d) {
         d.AuthorRoyalty = 30;
         d.Coauthors.Coauthors = {{L.Seller, 15}, {L.Buyer, 10}};
       }),
       "invalid royalty"},
      {"unknown coauthor", with([](auto& d) {
         d.Coauthors.Coauthors = {{99999, 1}};
       }),
       "unknown coauthor"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto counts = L.Counts();
    const TAmount balance = L.Balance(L.Author, "KOB");
    EXPECT_EQ(ErrorOf([&] { L.Nft(L.Author, "Forge", DataNftForgeToParams(c.Data)); }), c.Error);
    EXPECT_EQ(L.Counts(), counts);
    EXPECT_EQ(L.Balance(L.Author, "KOB"), balance);
  }

  // The request parser refuses an empty name already; the contract checks it too.
  TContractNft contract(L.Core->MinerID(), L.MakeRequest(L.Author, "NFT", "Forge", ""), L.Ledger,
                        *L.Queries);
  TDataNftForge unnamed = L.ForgeData(mine);
  unnamed.Name.clear();
  EXPECT_EQ(ErrorOf([&] { contract.Forge(unnamed); }), "name is empty");

  // At the limit it is accepted.
  L.Nft(L.Author, "Forge", DataNftForgeToParams(with([&](auto& d) {
          d.AuthorRoyalty = 40;
          d.Coauthors.Coauthors = {{L.Seller, 10}};
        })));
}

TEST(ContractNftForge, ForgeItemChecks) {
  TNftLedger L;
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t nftID = L.Forge(3);
  L.Nft(L.Author, "ForgeItem", DataNftForgeItemToParams({nftID, 1, "", ""}));
  const int64_t items = L.Ledger.Chain<TNftItemsChain>().GetCount();
  const struct {
    int64_t Sender, Nft;
    uint64_t Amount;
    const char* Error;
  } cases[] = {
      {L.Author, nftID, 3, "limited supply"},  // 2 remain: none is made
      {L.Author, nftID, std::numeric_limits<uint64_t>::max(), "limited supply"},
      {L.Seller, nftID, 1, "not author"},
      {L.Author, 9999, 1, "unknown nft"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorOf([&] {
                L.Nft(c.Sender, "ForgeItem", DataNftForgeItemToParams({c.Nft, c.Amount, "", ""}));
              }),
              c.Error);
    EXPECT_EQ(L.Ledger.Chain<TNftItemsChain>().GetCount(), items);
  }
  // Nothing to do is no error.
  L.Nft(L.Seller, "ForgeItem", DataNftForgeItemToParams({nftID, 0, "", ""}));
  L.Nft(L.Author, "ForgeItem", DataNftForgeItemToParams({nftID, 2, "", ""}));
  EXPECT_EQ(L.Ledger.Chain<TNftItemsChain>().GetCount(), items + 2);
}

TEST(ContractNftForge, OneRequestMakesABoundedNumberOfItems) {
  TNftLedger L;
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  L.Pay(kRoot, L.Author, 20000);
  const int64_t nftID = L.Forge(kNftMaxItemsPerRequest + 1);
  const int64_t items = L.Ledger.Chain<TNftItemsChain>().GetCount();
  EXPECT_EQ(ErrorOf([&] {
              L.Nft(L.Author, "ForgeItem",
                    DataNftForgeItemToParams({nftID, kNftMaxItemsPerRequest + 1, "", ""}));
            }),
            "too many items");
  EXPECT_EQ(L.Ledger.Chain<TNftItemsChain>().GetCount(), items);
}

// ---- owners

TEST(ContractNftOwners, TransferAndBurnChecks) {
  TNftLedger L;
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  L.Forge();
  const int64_t item = L.LastItem();
  L.PutOnSale(item);
  L.Forge();
  const int64_t free = L.LastItem();
  const struct {
    const char* Method;
    int64_t Sender, Item, To;
    const char* Error;
  } cases[] = {
      {"Transfer", L.Author, free, 99999, "unknown account"},
      {"Transfer", L.Seller, free, L.Buyer, "not owned"},
      {"Transfer", L.Author, 99999, L.Buyer, "unknown item"},
      {"Transfer", L.Author, item, L.Buyer, "condition forbidden"},
      {"Burn", L.Author, item, 0, "condition forbidden"},
      {"Burn", L.Seller, free, 0, "not owned"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Error);
    const std::string params = std::string(c.Method) == "Burn"
                                   ? DataNftBurnToParams({c.Item})
                                   : DataNftTransferToParams({c.Item, c.To});
    EXPECT_EQ(ErrorOf([&] { L.Nft(c.Sender, c.Method, params); }), c.Error);
  }
  // The request parser refuses account 0 already; the contract checks it too.
  TContractNft contract(L.Core->MinerID(), L.MakeRequest(L.Author, "NFT", "Transfer", ""), L.Ledger,
                        *L.Queries);
  EXPECT_EQ(ErrorOf([&] { contract.Transfer({free, 0}); }), "account not defined");
}

TEST(ContractNftOwners, TransferResetsTheConditionOnlyWhenNeeded) {
  TNftLedger L;
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  L.Forge();
  const int64_t item = L.LastItem();
  auto& conditions = L.Ledger.Chain<TNftConditionsChain>();
  const int64_t conditionCount = conditions.GetCount();
  const auto before = L.ItemState(item);
  L.Nft(L.Author, "Transfer", DataNftTransferToParams({item, L.Seller}));
  auto state = L.ItemState(item);
  EXPECT_EQ(state.Data.OwnerID, L.Seller);
  EXPECT_EQ(conditions.GetCount(), conditionCount);  // it was NONE already
  const auto owner = L.Ledger.Chain<TNftOwnerChain>().Get(state.Data.LastOwnerBlock);
  EXPECT_EQ(owner.Data.OwnerID, L.Seller);
  EXPECT_EQ(owner.Data.FromBlock, before.Data.LastOwnerBlock);

  L.SetCondition(L.Seller, item, CONDITION_CODE_AVAILABLE);
  const int64_t available = L.ItemState(item).Data.LastConditionBlock;
  L.Nft(L.Seller, "Transfer", DataNftTransferToParams({item, L.Buyer}));
  state = L.ItemState(item);
  EXPECT_EQ(state.Data.ConditionCode, CONDITION_CODE_NONE);
  const auto reset = conditions.Get(state.Data.LastConditionBlock);
  EXPECT_EQ(reset.Data.Code, CONDITION_CODE_NONE);
  EXPECT_EQ(reset.Data.FromBlock, available);

  L.Nft(L.Buyer, "Burn", DataNftBurnToParams({item}));
  EXPECT_EQ(L.ItemState(item).Data.OwnerID, 0);
  EXPECT_EQ(ErrorOf([&] { L.Nft(L.Buyer, "Burn", DataNftBurnToParams({item})); }), "not owned");
}

// ---- bids and conditions

TEST(ContractNftConditions, AddBidRecordsTheOfferAndAsksTheOwner) {
  TNftLedger L;
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  L.Forge();
  const int64_t item = L.LastItem();
  EXPECT_EQ(ErrorOf([&] { L.AddBid(L.Dealer, item); }), "condition forbidden");
  L.SetCondition(L.Author, item, CONDITION_CODE_AVAILABLE);
  L.AddBid(L.Dealer, item, 12.5L, "usdh", 77);
  const auto state = L.ItemState(item);
  EXPECT_EQ(state.Data.ConditionCode, CONDITION_CODE_REQUEST);
  const auto condition = L.Ledger.Chain<TNftConditionsChain>().Get(state.Data.LastConditionBlock);
  const auto bid = L.Ledger.Chain<TNftBidsChain>().Get(condition.Data.BidID);
  EXPECT_EQ(bid.Data.ItemID, item);
  EXPECT_EQ(bid.Data.DealerID, L.Dealer);
  EXPECT_EQ(bid.Data.BidNumber, 77u);
  EXPECT_EQ(bid.Data.Symbol.ToString(), "usdh");
  EXPECT_EQ(bid.Data.MinPrice, 100 * kPercent);
  EXPECT_EQ(bid.Data.DealerBonus, 125 * kPercent / 10);
  EXPECT_EQ(bid.Data.AuctionPeriod.ToString(), "7d");
  EXPECT_EQ(bid.Data.Ref.ToString(), "shop/item/7");
}

enum TWho { kOwner, kDealer, kOtherDealer };

TEST(ContractNftConditions, SetConditionTable) {
  TNftLedger L;
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const int64_t nftID = L.Forge(40);
  L.Nft(L.Author, "ForgeItem", DataNftForgeItemToParams({nftID, 40, "", ""}));
  int64_t next = L.LastItem() - 39;

  // A fresh item of the NFT driven to Current.
  const auto itemIn = [&](uint8_t Current) {
    const int64_t item = next++;
    const auto to = [&](uint8_t Code, int64_t Sender) { L.SetCondition(Sender, item, Code); };
    switch (Current) {
      case CONDITION_CODE_NONE:
        break;
      case CONDITION_CODE_AVAILABLE:
        to(CONDITION_CODE_AVAILABLE, L.Author);
        break;
      case CONDITION_CODE_REQUEST:
        to(CONDITION_CODE_AVAILABLE, L.Author);
        L.AddBid(L.Dealer, item);
        break;
      case CONDITION_CODE_APPROVED:
      case CONDITION_CODE_REJECTED:
      case CONDITION_CODE_SALE:
      case CONDITION_CODE_CANCELLED:
        to(CONDITION_CODE_AVAILABLE, L.Author);
        L.AddBid(L.Dealer, item);
        to(Current == CONDITION_CODE_REJECTED ? CONDITION_CODE_REJECTED : CONDITION_CODE_APPROVED,
           L.Author);
        if (Current == CONDITION_CODE_SALE) to(CONDITION_CODE_SALE, L.Dealer);
        if (Current == CONDITION_CODE_CANCELLED) to(CONDITION_CODE_CANCELLED, L.Dealer);
        break;
    }
    EXPECT_EQ(L.Condition(item), Current);
    return item;
  };

  const struct {
    uint8_t Current, Requested;
    TWho Who;
    const char* Error;
  } cases[] = {
      {CONDITION_CODE_AVAILABLE, CONDITION_CODE_AVAILABLE, kOwner, "already set condition"},
      {CONDITION_CODE_AVAILABLE, CONDITION_CODE_APPROVED, kOwner, "wrong condition"},
      {CONDITION_CODE_AVAILABLE, CONDITION_CODE_NONE, kOwner, ""},
      {CONDITION_CODE_REQUEST, CONDITION_CODE_NONE, kOwner, ""},
      {CONDITION_CODE_APPROVED, CONDITION_CODE_NONE, kOwner, ""},
      {CONDITION_CODE_REQUEST, CONDITION_CODE_NONE, kDealer, "not owned"},
      {CONDITION_CODE_REJECTED, CONDITION_CODE_NONE, kOwner, "wrong condition"},
      {CONDITION_CODE_SALE, CONDITION_CODE_NONE, kOwner, "wrong condition"},
      {CONDITION_CODE_NONE, CONDITION_CODE_AVAILABLE, kOwner, ""},
      {CONDITION_CODE_NONE, CONDITION_CODE_AVAILABLE, kDealer, "not owned"},
      {CONDITION_CODE_REJECTED, CONDITION_CODE_AVAILABLE, kOwner, ""},
      {CONDITION_CODE_CANCELLED, CONDITION_CODE_AVAILABLE, kOwner, ""},
      {CONDITION_CODE_REQUEST, CONDITION_CODE_AVAILABLE, kOwner, "wrong condition"},
      {CONDITION_CODE_REQUEST, CONDITION_CODE_APPROVED, kOwner, ""},
      {CONDITION_CODE_REQUEST, CONDITION_CODE_APPROVED, kDealer, "not owned"},
      {CONDITION_CODE_REQUEST, CONDITION_CODE_REJECTED, kOwner, ""},
      {CONDITION_CODE_APPROVED, CONDITION_CODE_REJECTED, kOwner, ""},
      {CONDITION_CODE_SALE, CONDITION_CODE_REJECTED, kOwner, "wrong condition"},
      {CONDITION_CODE_APPROVED, CONDITION_CODE_SALE, kDealer, ""},
      {CONDITION_CODE_APPROVED, CONDITION_CODE_SALE, kOwner, "not dealer owned"},
      {CONDITION_CODE_APPROVED, CONDITION_CODE_SALE, kOtherDealer, "not dealer owned"},
      {CONDITION_CODE_REQUEST, CONDITION_CODE_SALE, kDealer, "wrong condition"},
      {CONDITION_CODE_APPROVED, CONDITION_CODE_CANCELLED, kDealer, ""},
      {CONDITION_CODE_SALE, CONDITION_CODE_CANCELLED, kDealer, ""},
      {CONDITION_CODE_SALE, CONDITION_CODE_CANCELLED, kOwner, "not dealer owned"},
      {CONDITION_CODE_REQUEST, CONDITION_CODE_CANCELLED, kDealer, "wrong condition"},
      {CONDITION_CODE_AVAILABLE, CONDITION_CODE_REQUEST, kOwner, "wrong condition"},
      {CONDITION_CODE_SALE, CONDITION_CODE_SOLD, kDealer, "wrong condition"},
      {CONDITION_CODE_NONE, 8, kOwner, "wrong condition"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << int(c.Current) << " -> " << int(c.Requested) << " by " << int(c.Who));
    const int64_t item = itemIn(c.Current);
    const int64_t sender = c.Who == kOwner ? L.Author : c.Who == kDealer ? L.Dealer : L.Dealer2;
    const auto before = L.ItemState(item);
    EXPECT_EQ(ErrorOf([&] { L.SetCondition(sender, item, c.Requested); }), c.Error);
    const auto after = L.ItemState(item);
    if (*c.Error != '\0') {
      EXPECT_EQ(after.Data.LastConditionBlock, before.Data.LastConditionBlock);
      continue;
    }
    EXPECT_EQ(after.Data.ConditionCode, c.Requested);
    auto& conditions = L.Ledger.Chain<TNftConditionsChain>();
    const auto written = conditions.Get(after.Data.LastConditionBlock);
    const auto previous = conditions.Get(before.Data.LastConditionBlock);
    EXPECT_EQ(written.Data.Code, c.Requested);
    EXPECT_EQ(written.Data.ItemID, item);
    EXPECT_EQ(written.Data.FromBlock, previous.ID);
    const bool withoutBid =
        c.Requested == CONDITION_CODE_NONE || c.Requested == CONDITION_CODE_AVAILABLE;
    EXPECT_EQ(written.Data.BidID, withoutBid ? 0 : previous.Data.BidID);
  }
}

TEST(ContractNftDispatch, UnknownMethodAndUnknownItem) {
  TNftLedger L;
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  EXPECT_EQ(ErrorOf([&] { L.Nft(L.Author, "Mint", ""); }), "unknown call Mint");
  EXPECT_EQ(ErrorOf([&] { L.SetCondition(L.Author, 99999, CONDITION_CODE_AVAILABLE); }),
            "unknown item");
  EXPECT_EQ(ErrorOf([&] { L.AddBid(L.Dealer, 99999); }), "unknown item");
}

}  // namespace
}  // namespace norvex
