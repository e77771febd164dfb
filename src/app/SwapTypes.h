// The swap service's answers as the swap screens receive them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lib/UnixTime.h"

namespace norvex {

struct TJOVSwapGate {
  std::string Title;
  std::string Currency;
  long double Rate = 0;
  long double MinSum = 0;
  long double MaxSum = 0;
  long double Fee = 0;
  uint8_t DecDigits = 0;
  long double MinFee = 0;
  long double PercentFee = 0;
  long double RateUSD = 0;
  std::string Icon;
  std::string CurrencyType;  // "fiat": paid through a payment form
};
using TJOVSwapGates = std::vector<TJOVSwapGate>;

struct TTransactionData {
  std::string Norvex;  // the account address the transaction belongs to
  long double Course = 0;
  std::string UserEmail;
  std::string UserPhone;
  std::string ExternalID;
  std::string FormURL;
};

struct TJOVSwapTransaction {
  int64_t ID = 0;
  long double Sum = 0;
  long double SumCurrency = 0;
  uint8_t TransactionType = 0;  // 1 purchase, 2 sale
  uint8_t Status = 0;
  TJOVSwapGate Gate;
  TDateTime Created = 0;  // local
  std::string Icon;
  std::string TransactionAddress;
  TTransactionData Data;
};
using TJOVSwapTransactions = std::vector<TJOVSwapTransaction>;

struct TJOVSwapTransactionsData {
  TJOVSwapTransactions JOVSwapTransactions;
  int32_t PagesCount = 0;
  int32_t Total = 0;
};

}  // namespace norvex
