/*
 * Answers what a storage, token or contract service costs, in which currency, and which account is
 * paid. Storage and token prices come from small tables indexed by PayCategory, and the currency
 * getters read the same row as the price getters, so the two cannot disagree. The contract price
 * is one constant in the main token.
 */
#include "contracts/ServicePrices.h"

#include <algorithm>
#include <array>

#include "contracts/NetworkConstants.h"
#include "lib/Types.h"

namespace norvex {

namespace {

struct TStoragePriceRow {
  const char* Currency;
  long double PricePerUnit;
  int64_t UnitBytes;
};

struct TTokenPriceRow {
  const char* Currency;
  long double Price;
};

constexpr std::array<TStoragePriceRow, 2> kStoragePrices{{
    {"KOB", 0.0001L, 1048576},
    {"KOB", 0.01L, 1048576},
}};

constexpr std::array<TTokenPriceRow, 2> kTokenPrices{{
    {"KOB", 2000.0L},
    {"KOB", 20.0L},
}};

constexpr long double kContractPrice = 1000.0L;

// Only two categories exist; an unknown one is a request the network cannot price.
template <typename TRow, size_t N>
const TRow& Row(const std::array<TRow, N>& Table, uint8_t PayCategory) {
  // The bound is the table's own length, so with two rows 0 and 1 pass and 2 is refused. It must
  // precede the lookup, because operator[] checks nothing.
  Require(PayCategory < N, "wrong PayCategory");
  return Table[PayCategory];
}

}  // namespace

long double GetStoragePrice(int64_t FileSize, uint8_t PayCategory) {
  const auto& row = Row(kStoragePrices, PayCategory);
  // Dividing as long double keeps the fraction. In category 0 a file of 1572864 bytes is 1.5 units
  // and costs 0.00015, while an empty file is raised to one unit and costs 0.0001.
  const long double units =
      static_cast<long double>(FileSize) / static_cast<long double>(row.UnitBytes);
  return std::max(1.0L, units) * row.PricePerUnit;
}

std::string GetStoragePriceCurrency(uint8_t PayCategory) {
  return Row(kStoragePrices, PayCategory).Currency;
}

int64_t GetStoragePaymentAccount(const std::string&) {
  return kServicePaymentAccount;
}

long double GetTokenPrice(uint8_t PayCategory) {
  return Row(kTokenPrices, PayCategory).Price;
}

std::string GetTokenPriceCurrency(uint8_t PayCategory) {
  return Row(kTokenPrices, PayCategory).Currency;
}

int64_t GetTokenPaymentAccount(const std::string&) {
  return kServicePaymentAccount;
}

long double GetContractPrice() {
  return kContractPrice;
}

std::string GetContractPriceCurrency() {
  return std::string(kMainTokenSymbol);
}

int64_t GetContractPaymentAccount(const std::string&) {
  return kServicePaymentAccount;
}

}  // namespace norvex
