// The NFT contract's fee rule and the records it lays over payments and contract results. The
// application shows the forging fee with the same functions the contract charges by.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "contracts/PaymentTypes.h"
#include "crypto/BinaryValues.h"

namespace norvex {

// KOB fee of forging an NFT of Count items, before the data file's size is added.
long double GetNftForgeFee(uint64_t Count);
// Size in MiB, not rounded.
long double BytesToMB(int64_t Size);

// The account that collects the network's NFT fees and sale shares; 0 where there is none.
int64_t NftFeeAccount(std::string_view NetworkName);

// Contract data of an NFT payment: the bid it pays for.
struct TPaymentMarketData {
  uint32_t BidNumber;

  TContractData ToContractData() const noexcept {
    TContractData data{};
    std::memcpy(data.data(), &BidNumber, sizeof(BidNumber));
    return data;
  }
};

inline constexpr uint8_t kPayMarketDataType = 75;

// Written by "Buy" just before its payment when the item is to go to an account other than the
// payer.
struct TPayMarketData {
  uint8_t DataType;  // kPayMarketDataType
  uint8_t Gap[7];
  int64_t ConditionID;  // the item's SALE condition record
  int64_t OwnerID;      // who receives the item

  TResultData ToResultData() const noexcept {
    TResultData result{};
    std::memcpy(result.Data.data(), this, sizeof(*this));
    return result;
  }
  static TPayMarketData From(const TResultData& Data) noexcept {
    TPayMarketData pay;
    std::memcpy(&pay, Data.Data.data(), sizeof(pay));
    return pay;
  }
};
static_assert(sizeof(TPayMarketData) == 24);
static_assert(offsetof(TPayMarketData, ConditionID) == 8 &&
              offsetof(TPayMarketData, OwnerID) == 16);

}  // namespace norvex
