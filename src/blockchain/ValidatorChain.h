// One signed record per executed request: the executing node's signature over the hashes of the
// master records the request appended. The ledger stores the signatures without checking them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "blockchain/DataChain.h"
#include "crypto/BinaryValues.h"
#include "crypto/HashValues.h"

namespace norvex {

struct TBlockValidator {
  TSignData ValidatorSign;  // over the 32 bytes of HashBlocks
  int64_t ValidatorAccountID;
  TBlockHash HashBlocks;  // hash of the concatenated hashes of the request's master records
  int32_t SubChainID;     // never set
  uint8_t Gap[4];
  int64_t SubBlockIndex;    // never set
  TBlockHash SubBlockHash;  // never set
};
static_assert(offsetof(TBlockValidator, ValidatorAccountID) == 64);
static_assert(offsetof(TBlockValidator, HashBlocks) == 72);
static_assert(offsetof(TBlockValidator, SubChainID) == 104);
static_assert(offsetof(TBlockValidator, Gap) == 108);
static_assert(offsetof(TBlockValidator, SubBlockIndex) == 112);
static_assert(offsetof(TBlockValidator, SubBlockHash) == 120);
static_assert(sizeof(TBlockValidator) == 152);

static_assert(offsetof(TDataBlock<TBlockValidator>, Data) == 48);
static_assert(offsetof(TDataBlock<TBlockValidator>, TimeEvent) == 200);
static_assert(sizeof(TDataBlock<TBlockValidator>) == 208);

// Compiled once, in instances/ValidatorChain.cpp.
extern template class TBaseChain<TDataBlock<TBlockValidator>>;
extern template class TDataChain<TBlockValidator>;

// "validator", chain ID 34.
class TValidatorChain : public TDataChain<TBlockValidator> {
 public:
  using TDataChain<TBlockValidator>::TDataChain;
};

}  // namespace norvex
