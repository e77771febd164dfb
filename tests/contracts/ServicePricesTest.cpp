/*
 * Pins the prices of storage, tokens and contracts, their currency and the account that receives
 * them, using plain function calls without a ledger.
 */
#include "contracts/ServicePrices.h"

#include <gtest/gtest.h>

#include "lib/Types.h"

namespace norvex {
namespace {

TEST(ServicePricesTest, StoragePriceIsPerUnitWithOneUnitMinimum) {
  struct Case {
    int64_t Size;
    uint8_t Category;
    long double Price;
  };
  // A unit is 1048576 bytes. In category 1, 1572864 bytes are 1.5 units and cost 1.5 * 0.01 =
  // 0.015, while 0 or 1000 bytes are charged as one full unit.
  const Case cases[] = {
      {0, 1, 0.01L},       {1000, 1, 0.01L},
      {1048576, 1, 0.01L}, {1572864, 1, 0.015L},  // 1.5 units: proportional, not rounded up
      {1000, 0, 0.0001L},  {10 * 1048576, 0, 0.001L},
  };
  // Compared with a tolerance because prices such as 0.015 have no exact binary form; the
  // whole-number prices in the next test are compared exactly.
  for (const auto& c : cases)
    EXPECT_NEAR(static_cast<double>(GetStoragePrice(c.Size, c.Category)),
                static_cast<double>(c.Price), 1e-15)
        << c.Size << " bytes, category " << int(c.Category);
  EXPECT_EQ(GetStoragePriceCurrency(1), "KOB");
}

TEST(ServicePricesTest, TokenAndContractPricesAndTheirAccount) {
  EXPECT_EQ(GetTokenPrice(0), 2000.0L);
  EXPECT_EQ(GetTokenPrice(1), 20.0L);
  EXPECT_EQ(GetTokenPriceCurrency(0), "KOB");
  EXPECT_EQ(GetContractPrice(), 1000.0L);
  EXPECT_EQ(GetContractPriceCurrency(), "KOB");
  // The name "other" shows that an unrecognised network also gets account 3.
  for (const char* network : {"mainnet", "testnet", "devnet", "other"}) {
    EXPECT_EQ(GetTokenPaymentAccount(network), 3);
    EXPECT_EQ(GetStoragePaymentAccount(network), 3);
    EXPECT_EQ(GetContractPaymentAccount(network), 3);
  }
}

TEST(ServicePricesTest, UnknownCategoryIsRefused) {
  EXPECT_THROW(GetTokenPrice(2), ERequireException);
  EXPECT_THROW(GetStoragePrice(10, 7), ERequireException);
}

}  // namespace
}  // namespace norvex
