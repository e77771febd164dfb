// How the price of every NFT sale was split: one record per share paid.
#pragma once

#include <cstddef>
#include <cstdint>

#include "blockchain/DataChain.h"
#include "blockchain/NftTypes.h"
#include "lib/Amount.h"

namespace norvex {

struct TBlockDataPayment {
  uint8_t Purpose;  // a TNftPurpose; never PURPOSE_NONE in a written record
  uint8_t Gap[7];
  TAmount Percent;   // percentage x 10^10
  int64_t Payment;   // the settled request's "contracts-result" record
  int64_t Transfer;  // the "tokens-transfer" record that moved the share
  int64_t Reserved;
};
static_assert(offsetof(TBlockDataPayment, Gap) == 1);
static_assert(offsetof(TBlockDataPayment, Percent) == 8);
static_assert(offsetof(TBlockDataPayment, Payment) == 16);
static_assert(offsetof(TBlockDataPayment, Transfer) == 24);
static_assert(offsetof(TBlockDataPayment, Reserved) == 32);
static_assert(sizeof(TBlockDataPayment) == 40);

static_assert(offsetof(TDataBlock<TBlockDataPayment>, Data) == 48);
static_assert(offsetof(TDataBlock<TBlockDataPayment>, TimeEvent) == 88);
static_assert(sizeof(TDataBlock<TBlockDataPayment>) == 96);

// Compiled once, in instances/PaymentsChain.cpp.
extern template class TBaseChain<TDataBlock<TBlockDataPayment>>;
extern template class TDataChain<TBlockDataPayment>;

// "payments", chain ID 30.
class TPaymentsChain : public TDataChain<TBlockDataPayment> {
 public:
  using TDataChain<TBlockDataPayment>::TDataChain;
};

}  // namespace norvex
