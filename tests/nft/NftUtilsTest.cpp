/*
 * Checks the NFT text and address helpers against literal inputs and expected results. Each test
 * calls free functions directly and shares no state with the others, so they can run in any order.
 * Longer sets of cases are tables walked by one loop, where the trace names the failing row and
 * EXPECT_EQ lets the rows after it still run.
 */
#include <gtest/gtest.h>

#include <string>

#include "nft/NftUtils.h"

namespace norvex {
namespace {

TEST(NftUtilsTest, ItemCaptionNumbersOnlyNftsOfSeveralItems) {
  // The second argument is the item count and the third the item's number: with a count of 0 or 1
  // the number is dropped, while 5 and 3 give "Moon #3".
  EXPECT_EQ(NftItemCaption("Moon", 1, 1), "Moon");
  EXPECT_EQ(NftItemCaption("Moon", 0, 1), "Moon");
  EXPECT_EQ(NftItemCaption("Moon", 2, 1), "Moon #1");
  EXPECT_EQ(NftItemCaption("Moon", 5, 3), "Moon #3");
}

// Keys that do not parse as JSON count as plain labels, so "{broken" with {"a":"red"} gives
// "{broken: red".
TEST(NftUtilsTest, PropertyText) {
  struct {
    const char* Keys;
    const char* Values;
    const char* Text;
  } const cases[] = {
      // Labels by key, in the order of the values; a value without a label is left out.
      {R"({"k1":"Color"})", R"({"k1":"red","k2":"big"})", "Color: red"},
      {R"({"k2":"Size","k1":"Color"})", R"({"k1":"red","k2":"big"})", "Color: red, Size: big"},
      {R"({"k1":7})", R"({"k1":"red"})", ""},
      // Plain labels take the values under "a", "b", ...
      {"Color,Size", R"({"a":"red","b":"big"})", "Color: red, Size: big"},
      {"Color,Size", R"({"b":"big","a":"red"})", "Color: red, Size: big"},
      {"Color,Size,Weight", R"({"c":3,"a":"red"})", "Color: red, Weight: 3"},
      {"Color", R"({"b":"big"})", ""},
      // No labels: the values alone.
      {"", R"({"x":"red","y":2.5})", "red, 2.5"},
      // Values that are no pairs give nothing, and never an error.
      {"Color", "", ""},
      {"Color", "{not json", ""},
      {"Color", R"(["red"])", ""},
      {"Color", "{}", ""},
      {"{broken", R"({"a":"red"})", "{broken: red"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Keys) + " | " + c.Values);
    EXPECT_EQ(NftPropertyText(c.Keys, c.Values), c.Text);
  }
}

TEST(NftUtilsTest, AddressJoinAndMarketplaceAddress) {
  struct {
    const char* Base;
    const char* Path;
    const char* Joined;
  } const joins[] = {
      {"", "shop/item/7", "shop/item/7"},
      {"https://m.test", "", "https://m.test"},
      {"https://m.test", "shop/item/7", "https://m.test/shop/item/7"},
      {"https://m.test/", "shop", "https://m.test/shop"},
      {"https://m.test", "/shop", "https://m.test/shop"},
      {"https://m.test/", "/shop", "https://m.test//shop"},
  };
  for (const auto& j : joins) {
    SCOPED_TRACE(std::string(j.Base) + " + " + j.Path);
    // One slash is added when neither side has one, but slashes on both sides are both kept.
    EXPECT_EQ(JoinAddress(j.Base, j.Path), j.Joined);
  }
  EXPECT_EQ(MarketplaceAddress("https://m.test", "shop/item/7"), "https://m.test/shop/item/7");
  EXPECT_EQ(MarketplaceAddress("https://m.test", "http://other.test/x"), "http://other.test/x");
  // An empty path stays empty here, whereas JoinAddress returns the base for it.
  EXPECT_EQ(MarketplaceAddress("https://m.test", ""), "");
  EXPECT_TRUE(IsFullAddress("ipfs://x"));
  EXPECT_FALSE(IsFullAddress("shop:/x"));
}

TEST(NftUtilsTest, PromoTypesIgnoreCaseAndExtensionsTakeTheLastDot) {
  // Adding or removing a promo type means changing this number too.
  EXPECT_EQ(kNftPromoFileTypes.size(), 28u);
  EXPECT_TRUE(IsNftPromoFileType(".png"));
  EXPECT_TRUE(IsNftPromoFileType(".STEP"));
  EXPECT_FALSE(IsNftPromoFileType(".exe"));
  EXPECT_FALSE(IsNftPromoFileType("png"));
  EXPECT_EQ(NftFileExtension("art.final.png"), ".png");
  EXPECT_EQ(NftFileExtension("README"), "");
  // The last dot belongs to a directory name, so it starts no extension.
  EXPECT_EQ(NftFileExtension("dir.v2/README"), "");
}

}  // namespace
}  // namespace norvex
