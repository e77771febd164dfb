// Contract payments as the payment screens show them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lib/UnixTime.h"

namespace norvex {

enum class TPaymentStatus : uint8_t { UNPAID = 0, PAID = 1, DECLAIN = 2, ERROR = 3 };

struct TPayment {
  int64_t ID = 0;  // the contract result that created the payment
  std::string PaymentIdentity;
  TPaymentStatus Status = TPaymentStatus::UNPAID;
  std::string StatusText;
  int64_t ContractID = 0;
  int32_t Invoice = 0;
  std::string Detail;
  int64_t SellerID = 0;
  long double Amount = 0;
  std::string CurrencySymbol;
  TDateTime PaymentDate = 0;  // local time
  TDateTime ChangeDate = 0;   // local time
  int64_t PaymentContractID = 0;
  std::string PaymentContractName;
  bool Waiting = false;  // an answer was sent and is not confirmed yet
  bool CanPay = false;
};
using TPayments = std::vector<TPayment>;

}  // namespace norvex
