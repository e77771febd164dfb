#include <gtest/gtest.h>

#include "app/NftViewTypes.h"

namespace norvex {
namespace {

struct FlagCase {
  uint8_t Condition;
  bool Send, Available, Marketplace;  // for the owner
};

// The owner may move an item only while no marketplace holds it; a marketplace is involved in
// every condition past AVAILABLE, whoever owns the item.
TEST(NftViewFlags, FollowTheConditionForOwnerAndOthers) {
  const FlagCase cases[] = {
      {queries::CONDITION_CODE_NONE, true, true, false},
      {queries::CONDITION_CODE_AVAILABLE, true, false, false},
      {queries::CONDITION_CODE_REQUEST, false, false, true},
      {queries::CONDITION_CODE_APPROVED, false, false, true},
      {queries::CONDITION_CODE_REJECTED, true, true, true},
      {queries::CONDITION_CODE_SALE, false, false, true},
      {queries::CONDITION_CODE_SOLD, true, false, true},
      {queries::CONDITION_CODE_CANCELLED, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Condition));
    EXPECT_EQ(NftCanSend(true, c.Condition), c.Send);
    EXPECT_EQ(NftCanDelete(true, c.Condition), c.Send);
    EXPECT_EQ(NftCanAvailable(true, c.Condition), c.Available);
    EXPECT_EQ(NftCanGoToMarketplace(c.Condition), c.Marketplace);
    EXPECT_FALSE(NftCanSend(false, c.Condition));
    EXPECT_FALSE(NftCanDelete(false, c.Condition));
    EXPECT_FALSE(NftCanAvailable(false, c.Condition));
  }
}

TEST(NftViewFlags, MarketConditionSetsExactlyOneFlag) {
  for (uint8_t code = queries::CONDITION_CODE_AVAILABLE; code <= queries::CONDITION_CODE_CANCELLED;
       ++code) {
    TNftMarket market;
    market.IsSold = true;  // a stale flag from an earlier build must not survive
    SetNftMarketCondition(market, code);
    const bool flags[] = {market.IsAvailabe, market.IsRequest, market.IsApproved, market.IsRejected,
                          market.IsSale,     market.IsSold,    market.IsCancelled};
    int set = 0;
    for (bool f : flags) set += f ? 1 : 0;
    EXPECT_EQ(set, 1) << static_cast<int>(code);
  }
  TNftMarket market;
  SetNftMarketCondition(market, queries::CONDITION_CODE_SALE);
  EXPECT_TRUE(market.IsSale);
}

}  // namespace
}  // namespace norvex
