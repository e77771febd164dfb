/*
 * Tests the NFT code tables and the lookups on the NFT and bid chains. Blocks are added straight
 * to a chain in a temporary directory, without a ledger or master chain, and then searched by file
 * or by dealer and bid number. Two edge cases recur: the zero record that each new chain starts
 * with, and blocks that are still cached and not yet applied.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "blockchain/NftChains.h"
#include "blockchain/NftItemChains.h"
#include "blockchain/NftTypes.h"
#include "support/Raises.h"
#include "support/TempDir.h"

namespace norvex {
namespace {

// The same number is read through both enums, whose ranges differ: conditions run from 0 to 7 and
// purposes from 0 to 5. Code 6 is therefore "sold" as a condition but raises as a purpose.
TEST(NftTypesTest, CodesReadAsTheirTextsAndUnknownCodesRaise) {
  struct {
    int Code;
    const char* Condition;  // nullptr: raises
    const char* Purpose;
  } const cases[] = {
      {0, "none", "none"},        {1, "available", "owner"}, {4, "rejected", "blockchain"},
      {5, "sale", "marketplace"}, {6, "sold", nullptr},      {7, "cancelled", nullptr},
      {8, nullptr, nullptr},      {255, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Code);
    const auto code = static_cast<uint8_t>(c.Code);
    if (c.Condition != nullptr)
      EXPECT_EQ(TNftConditionHelper::AsString(static_cast<TNftCondition>(code)), c.Condition);
    else
      EXPECT_RAISES(TNftConditionHelper::AsString(static_cast<TNftCondition>(code)), Exception,
                    "invalid nft state code");
    if (c.Purpose != nullptr)
      EXPECT_EQ(TNftPurposeHelper::AsString(static_cast<TNftPurpose>(code)), c.Purpose);
    else
      EXPECT_RAISES(TNftPurposeHelper::AsString(static_cast<TNftPurpose>(code)), Exception,
                    "invalid nft transfer purpose");
  }
}

class NftChainTest : public ::testing::Test {
 protected:
  void AddNft(int64_t dataFile, int64_t promoFile, int64_t coverFile) {
    auto block = Chain.NewBlock();
    block.Status = 1;
    block.Data.Name = TString<32>::FromString("nft");
    block.Data.TotalSupply = 1;
    block.Data.DataFileID = dataFile;
    block.Data.PromoFileID = promoFile;
    block.Data.CoverFileID = coverFile;
    Chain.Add(block);
  }

  test::TempDir Dir;
  TNftChain Chain{Dir / "nft", false};
};

// Only use as a data file blocks a file from being used again. File 11 is a promo file, so
// ExistsAnyFile finds it while CheckAlreadyUsedDataFile still reports it as valid.
TEST_F(NftChainTest, FileUseByDataPromoAndCover) {
  AddNft(10, 11, 12);
  AddNft(20, 0, 0);
  struct {
    int64_t FileID;
    bool Data;
    bool Any;
  } const cases[] = {
      {0, true, true},  // record 0 holds file 0 on every chain
      {10, true, true}, {20, true, true}, {11, false, true}, {12, false, true}, {13, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.FileID);
    EXPECT_EQ(Chain.ExistsDataFile(c.FileID), c.Data);
    EXPECT_EQ(Chain.ExistsAnyFile(c.FileID), c.Any);
    const TBoolean check = Chain.CheckAlreadyUsedDataFile(c.FileID);
    // Valid means the file is free, the opposite of ExistsDataFile. The error code stays 0 even on
    // refusal, so callers have to look at Valid or the message.
    EXPECT_EQ(check.Valid, !c.Data);
    EXPECT_EQ(check.ErrorMessage, c.Data ? "file already used" : "");
    EXPECT_EQ(check.ErrorCode, 0);
  }
}

// The zero record of a new chain has 0 as its data file, so file ID 0 can never pass as unused.
TEST_F(NftChainTest, FileZeroIsUsedEvenWithoutNfts) {
  EXPECT_TRUE(Chain.ExistsDataFile(0));
  EXPECT_FALSE(Chain.CheckAlreadyUsedDataFile(0).Valid);
  EXPECT_FALSE(Chain.ExistsDataFile(1));
}

// The batch is never applied here, so the lookup must cover cached blocks too; otherwise two NFTs
// of one batch could claim the same file.
TEST_F(NftChainTest, NftOfTheSameCachedBatchHoldsItsDataFile) {
  Chain.SetCachedUpdates(true);
  AddNft(30, 0, 0);
  EXPECT_TRUE(Chain.ExistsDataFile(30));
  EXPECT_FALSE(Chain.CheckAlreadyUsedDataFile(30).Valid);
}

class NftBidsTest : public ::testing::Test {
 protected:
  // Returns the ID given by the chain, counting from 1 because record 0 is already there.
  int64_t AddBid(int64_t dealer, uint64_t number, int64_t item) {
    auto block = Chain.NewBlock();
    block.Status = 1;
    block.Data.DealerID = dealer;
    block.Data.BidNumber = number;
    block.Data.ItemID = item;
    return Chain.Add(block);
  }

  test::TempDir Dir;
  TNftBidsChain Chain{Dir / "nft-bids", false};
};

TEST_F(NftBidsTest, EmptyChainFindsNothingAndLeavesTheBid) {
  auto bid = Chain.NewBlock();
  // A marker value: if the failed search wrote to its output block, 42 would be gone.
  bid.Data.ItemID = 42;
  const TBoolean found = Chain.TryGetByNumber(0, 0, bid);  // record 0 is never examined
  EXPECT_FALSE(found.Valid);
  EXPECT_EQ(found.ErrorMessage, "bid not found");
  EXPECT_EQ(bid.Data.ItemID, 42);
}

// Dealer 7 used number 1 in bids 1 and 3, and the later one, with item 102, must win. For 8/2 both
// values occur, but never in the same bid, so nothing is found.
TEST_F(NftBidsTest, NewestBidOfTheDealerWithTheNumber) {
  AddBid(7, 1, 100);  // 1
  AddBid(8, 1, 101);  // 2
  AddBid(7, 1, 102);  // 3
  AddBid(7, 2, 103);  // 4
  struct {
    int64_t Dealer;
    uint64_t Number;
    bool Found;
    int64_t Item;
  } const cases[] = {
      {7, 1, true, 102}, {8, 1, true, 101}, {7, 2, true, 103}, {8, 2, false, 0}, {0, 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Dealer << "/" << c.Number);
    auto bid = Chain.NewBlock();
    const TBoolean found = Chain.TryGetByNumber(c.Dealer, c.Number, bid);
    EXPECT_EQ(found.Valid, c.Found);
    if (c.Found) {
      EXPECT_EQ(bid.Data.ItemID, c.Item);
    }
  }
}

TEST_F(NftBidsTest, CachedBidIsFound) {
  AddBid(7, 1, 100);
  Chain.SetCachedUpdates(true);
  AddBid(7, 5, 105);
  auto bid = Chain.NewBlock();
  ASSERT_TRUE(Chain.TryGetByNumber(7, 5, bid).Valid);
  EXPECT_EQ(bid.Data.ItemID, 105);
  // Cached blocks continue the numbering of the stored ones, so the bid has its final ID before it
  // is applied.
  EXPECT_EQ(bid.ID, 2);
}

}  // namespace
}  // namespace norvex
