// TDataChain<T>: the ledger proper, an append-only sequence of hash-linked TDataBlock<T>
// records. Distributed: new records travel between nodes in the synchronisation stream.
// Member definitions: DataChainImpl.h.
#pragma once

#include <cstddef>
#include <string>

#include "blockchain/BaseChain.h"
#include "blockchain/DataBlock.h"
#include "blockchain/ValidateLinks.h"

namespace norvex {

template <ChainPayload T>
class TDataChain : public TBaseChain<TDataBlock<T>> {
  static_assert(TDataBlock<T>::LayoutIsExact(), "record layout differs from the chain format");
  static_assert(offsetof(TDataBlock<T>, ID) == kLinkIDOffset &&
                    offsetof(TDataBlock<T>, PreviousHash) == kLinkPreviousHashOffset,
                "the link check reads ID and PreviousHash at fixed offsets");
  using TBase = TBaseChain<TDataBlock<T>>;

 public:
  using TBlock = TDataBlock<T>;

  TDataChain(const std::string& FileName, bool ALightMode) : TBase(FileName, ALightMode) {
    this->FDistributed = true;
  }

  void Update(int64_t, const TBlock&) override;

  // Record 0 must be the all-zero record; then every record from the enumeration start (0
  // unless preset) must carry its index as ID and the hash of the record before it.
  void Validate() override;

 protected:
  // A fresh record (ID 0) gets its index and link; any other must already carry the right ones.
  void PrepareNewBlock(int64_t Index, TBlock& Block) override;

  void Report(TLinkFault Fault) const;
  [[noreturn]] void Panic(const char* Fault) const;
};

}  // namespace norvex
