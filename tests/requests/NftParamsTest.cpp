/*
 * Checks the parameter texts of NFT requests, from forging through transfer and sale to bids.
 * Forging is the irregular one: it needs ten fields and may carry co-authors and pair keys behind
 * them, with the co-authors packed into a single field that has its own inner separator, byte 2.
 * The other records are tried with one bad field at a time and then written back to the same text.
 */
#include "requests/NftParams.h"

#include <gtest/gtest.h>

#include <vector>

#include "ParamTestSupport.h"

namespace norvex {
namespace {

using namespace paramtest;

// The ten required fields and nothing more; the tests append the optional ones to this text.
constexpr const char* kForge10 = "Cat|A cat|ipfs://cat|11|12|13|secret|100|1|0.05";

TEST(TDataNftForgeTest, OptionalCoauthorsAndPairKeys) {
  const TDataNftForge d10 = ParamsToDataNftForge(P(kForge10));
  EXPECT_EQ(d10.Name, "Cat");
  EXPECT_EQ(d10.DataFileID, 11);
  EXPECT_EQ(d10.CoverFileID, 13);
  EXPECT_EQ(d10.TotalSupply, 100u);
  EXPECT_EQ(d10.Flags, 1);
  EXPECT_EQ(d10.AuthorRoyalty, 0.05L);
  EXPECT_TRUE(d10.Coauthors.Coauthors.empty());
  // The writer puts out all twelve fields, so a ten-field text comes back with two empty ones at
  // the end.
  EXPECT_EQ(DataNftForgeToParams(d10), P(std::string(kForge10) + "||"));

  // An eleventh field alone is ignored.
  EXPECT_TRUE(ParamsToDataNftForge(P(std::string(kForge10) + "|7\x02"
                                                             "0.1"))
                  .Coauthors.Coauthors.empty());

  // Three parts make one co-author; fields after the twelfth are ignored.
  const TDataNftForge d12 = ParamsToDataNftForge(P(std::string(kForge10) + "|7\x02"
                                                                           "0.1\x02"
                                                                           "8|k1,k2|extra"));
  // The inner parts go in pairs of account and royalty: 7 and 0.1 make a pair, while the leftover
  // 8 has no royalty and is dropped without an error.
  ASSERT_EQ(d12.Coauthors.Coauthors.size(), 1u);
  EXPECT_EQ(d12.Coauthors.Coauthors[0].AccountID, 7);
  EXPECT_EQ(d12.Coauthors.Coauthors[0].Royalty, 0.1L);
  EXPECT_EQ(d12.PairsKeys, "k1,k2");
  // What the reader ignored is gone from the text: neither the lone 8 nor "extra" is written back.
  EXPECT_EQ(DataNftForgeToParams(d12), P(std::string(kForge10) + "|7\x02"
                                                                 "0.1|k1,k2"));

  // The literals are split after \x02 because a hex escape swallows every hex digit behind it:
  // "\x020.1" would start with the single character 0x20. Note that "7\x02" fails where a lone
  // trailing account does not, as the separator makes a second, empty part that is read as a
  // royalty.
  const TFieldCase cases[] = {
      {1, "", "wrong Name"},
      {4, "x", "wrong DataFileID"},
      {5, "x", "wrong PromoFileID"},
      {6, "x", "wrong CoverFileID"},
      {8, "-1", "wrong TotalSupply"},
      {9, "256", "wrong Flags"},
      {10, "5%", "wrong AuthorRoyalty"},
      {11,
       "x\x02"
       "0.1",
       "wrong CoauthorAccountID"},
      {11,
       "7\x02"
       "x",
       "wrong CoauthorRoyalty"},
      {11, "7\x02", "wrong CoauthorRoyalty"},
      {11, "", "accepted"},
  };
  ExpectOutcomes(ParamsToDataNftForge,
                 std::string(kForge10) +
                     "|7\x02"
                     "0.1|keys",
                 cases);
  EXPECT_EQ(Outcome(ParamsToDataNftForge, "Cat|A cat|ipfs://cat|11|12|13|secret|100|1"),
            "wrong params count");
  // The name is checked before the numbers are read.
  EXPECT_EQ(Outcome(ParamsToDataNftForge, "|d|u|x|x|x|c|x|x|x"), "wrong Name");
}

TEST(TDataNftCoauthorsTest, InitAndTextForm) {
  TDataNftCoauthors list;
  const std::vector<int64_t> ids{5, 6};
  const std::vector<long double> royalties{0.25L, 0.123456789012L};
  list.Init(ids, royalties);
  // The writer shortens long fractions: 0.123456789012 comes out as 0.123456789, so reading the
  // list back does not restore that royalty exactly.
  EXPECT_EQ(list.ToParam(),
            "5\x02"
            "0.25\x02"
            "6\x02"
            "0.123456789");
  const TDataNftCoauthors back = TDataNftCoauthors::FromParam(list.ToParam());
  ASSERT_EQ(back.Coauthors.size(), 2u);
  EXPECT_EQ(back.Coauthors[1].AccountID, 6);
  EXPECT_EQ(TDataNftCoauthors{}.ToParam(), "");

  // Two accounts against one royalty: Init must throw on lists of unequal length, and FAIL catches
  // the case where it returns.
  const std::vector<long double> one{0.5L};
  try {
    list.Init(ids, one);
    FAIL();
  } catch (const ERequireException& e) {
    EXPECT_STREQ(e.what(), "wrong coauthors parameters");
  }
}

TEST(NftRecordsTest, FailureMessagesAndRoundTrip) {
  ExpectOutcomes(ParamsToDataNftForgeItem, "4|10|p|c",
                 std::initializer_list<TFieldCase>{
                     {1, "x", "wrong NftID"}, {2, "-1", "wrong Amount"}, {3, "", "accepted"}});
  // Zero parses as a number but is refused as an item ID, with the same message as text that is no
  // number.
  ExpectOutcomes(
      ParamsToDataNftBurn, "4",
      std::initializer_list<TFieldCase>{{1, "0", "wrong ItemID"}, {1, "x", "wrong ItemID"}});
  ExpectOutcomes(ParamsToDataNftTransfer, "4|9",
                 std::initializer_list<TFieldCase>{{1, "0", "wrong ItemID"},
                                                   {1, "x", "wrong ItemID"},
                                                   {2, "-9", "wrong ToAccountID"},
                                                   {2, "x", "wrong ToAccountID"}});
  // 256 is one more than a byte can hold, so the state is refused rather than wrapped to 0.
  ExpectOutcomes(
      ParamsToDataNftState, "4|2",
      std::initializer_list<TFieldCase>{{1, "0", "wrong ItemID"}, {2, "256", "wrong State"}});
  // "Buy" and "CreatePayment" share their first five fields.
  const TFieldCase buyCases[] = {
      {1, "", "accepted"},      {2, "x", "wrong Contract"},   {3, "x", "wrong Invoice"},
      {4, "x", "wrong ItemID"}, {5, "x", "wrong ToClientID"}, {6, "x", "wrong OwnerID"},
      {8, "x", "wrong Amount"},
  };
  ExpectOutcomes(ParamsToDataNftBuy, "id|1|2|3|4|5|NGD|1.5", buyCases);
  // A payment has no OwnerID, so its amount is field 7, not 8. 4294967296 is 2^32, the first value
  // that needs more than 32 bits.
  ExpectOutcomes(ParamsToDataNftPayment, "id|1|2|3|4|NGD|1.5",
                 std::initializer_list<TFieldCase>{{4, "4294967296", "wrong ItemID"},
                                                   {7, "x", "wrong Amount"}});

  EXPECT_EQ(DataNftForgeItemToParams(ParamsToDataNftForgeItem(P("4|10|p|c"))), P("4|10|p|c"));
  EXPECT_EQ(DataNftBurnToParams(ParamsToDataNftBurn("4")), "4");
  EXPECT_EQ(DataNftTransferToParams(ParamsToDataNftTransfer(P("4|9"))), P("4|9"));
  EXPECT_EQ(DataNftStateToParams(ParamsToDataNftState(P("4|2"))), P("4|2"));
  EXPECT_EQ(DataNftBuyToParams(ParamsToDataNftBuy(P("id|1|2|3|4|5|NGD|1.5"))),
            P("id|1|2|3|4|5|NGD|1.5"));
  EXPECT_EQ(DataNftPaymentToParams(ParamsToDataNftPayment(P("id|1|2|3|4|NGD|1.5"))),
            P("id|1|2|3|4|NGD|1.5"));
}

TEST(TDataNftBidTest, RangeChecksAfterReading) {
  const char* bid = "4|1|NGD|2.5|0.1|1700000000|7d|ref";
  const TDataNftBid d = ParamsToDataNftBid(P(bid));
  EXPECT_EQ(d.AuctionStart.Data, 1700000000);
  EXPECT_EQ(DataNftBidToParams(d), P(bid));
  // The start may also be given as ISO 8601 text; it yields the same seconds as the number in the
  // sample bid.
  EXPECT_EQ(ParamsToDataNftBid(P(With(bid, 6, "2023-11-14T22:13:20Z"))).AuctionStart.Data,
            1700000000);
  // Item, number and minimum price must be above zero, the last even when it parses well, as "0"
  // and "-1" show. The empty seventh field is accepted.
  const TFieldCase cases[] = {
      {1, "x", "wrong ItemID"},       {1, "0", "wrong ItemID"},    {2, "x", "wrong Number"},
      {2, "0", "wrong Number"},       {3, "", "wrong Currency"},   {4, "x", "wrong PriceMin"},
      {4, "0", "wrong PriceMin"},     {4, "-1", "wrong PriceMin"}, {5, "x", "wrong Bonus"},
      {6, "x", "wrong AuctionStart"}, {7, "", "accepted"},
  };
  ExpectOutcomes(ParamsToDataNftBid, bid, cases);
  // An empty currency is reported only after the price check passes.
  EXPECT_EQ(Outcome(ParamsToDataNftBid, "4|1||0|0.1|0|7d|ref"), "wrong PriceMin");
}

}  // namespace
}  // namespace norvex
