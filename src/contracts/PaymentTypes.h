// The payment contract's records, laid byte for byte over the 64-byte result data of a contract
// result: a payment (opened or settled) and the pay data of a vendor payment. Offsets are part of
// the ledger format.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "crypto/BinaryValues.h"
#include "crypto/TextValues.h"
#include "lib/Amount.h"

namespace norvex {

inline constexpr uint8_t kPaymentDataType = 154;
inline constexpr uint8_t kPayDataType = 60;

// Payment states.
inline constexpr uint8_t kPaymentUnpaid = 0;
inline constexpr uint8_t kPaymentPaid = 1;
inline constexpr uint8_t kPaymentDeclined = 2;
inline constexpr uint8_t kPaymentIncorrectData = 3;
inline constexpr uint8_t kPaymentUnknownFormat = 4;
inline constexpr uint8_t kPaymentTransferError = 5;
inline constexpr uint8_t kPaymentContractClosed = 6;

// Amounts in payments have 10 decimals whatever the token.
inline constexpr uint8_t kPaymentDecimals = 10;

// What a payment says to its target contract (the treasury's direction, a lottery's edition).
using TContractData = std::array<uint8_t, 11>;

struct TPaymentData {
  uint8_t DataType;
  uint8_t Status;
  uint8_t Gap1[6];
  int64_t Link;
  int32_t Invoice;
  uint8_t Gap2[4];
  TAmount Amount;
  TCurrency Currency;
  uint8_t Gap3[2];
  int64_t ContractID;
  TContractData ContractData;
  uint8_t Gap4[5];

  TResultData ToResultData() const noexcept {
    TResultData result{};
    std::memcpy(result.Data.data(), this, sizeof(*this));
    return result;
  }
  static TPaymentData From(const TResultData& Data) noexcept {
    TPaymentData payment;
    std::memcpy(&payment, Data.Data.data(), sizeof(payment));
    return payment;
  }
};
static_assert(sizeof(TPaymentData) == 64);
static_assert(offsetof(TPaymentData, Status) == 1 && offsetof(TPaymentData, Link) == 8 &&
              offsetof(TPaymentData, Invoice) == 16 && offsetof(TPaymentData, Amount) == 24 &&
              offsetof(TPaymentData, Currency) == 32 && offsetof(TPaymentData, ContractID) == 40 &&
              offsetof(TPaymentData, ContractData) == 48);

struct TPayData {
  uint8_t DataType;
  uint8_t Gap1[3];
  int32_t Reserved;
  int32_t ToClientID;
  uint8_t Gap2[4];
  long double Commission;  // 10 bytes of x87 extended, then 6 zero bytes
  TAddress ClientAddress;

  TResultData ToResultData() const noexcept {
    TResultData result{};
    std::memcpy(result.Data.data(), this, sizeof(*this));
    // The extended value's padding holds whatever the store left there.
    std::memset(result.Data.data() + offsetof(TPayData, Commission) + 10, 0, 6);
    return result;
  }
  static TPayData From(const TResultData& Data) noexcept {
    TPayData pay;
    std::memcpy(&pay, Data.Data.data(), sizeof(pay));
    return pay;
  }
};
static_assert(sizeof(long double) == 16 && std::numeric_limits<long double>::digits == 64,
              "Extended is the 80-bit x87 format");
static_assert(sizeof(TPayData) == 64);
static_assert(offsetof(TPayData, Reserved) == 4 && offsetof(TPayData, ToClientID) == 8 &&
              offsetof(TPayData, Commission) == 16 && offsetof(TPayData, ClientAddress) == 32);

// The treasury's ContractData: its first byte.
struct TPaymentTreasuryData {
  uint8_t Direction;  // 0 mint, 1 burn
};
inline constexpr uint8_t kTreasuryMint = 0;
inline constexpr uint8_t kTreasuryBurn = 1;

}  // namespace norvex
