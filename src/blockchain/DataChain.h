// TDataChain<T>: the ledger proper, an append-only sequence of hash-linked TDataBlock<T>
// records. Distributed: new records travel between nodes in the synchronisation stream.
#pragma once

#include <string>
#include <vector>

#include "blockchain/BaseChain.h"
#include "blockchain/DataBlock.h"
#include "blockchain/ValidateLinks.h"

namespace norvex {

template <ChainPayload T>
class TDataChain : public TBaseChain<TDataBlock<T>> {
  static_assert(TDataBlock<T>::LayoutIsExact(), "record layout differs from the chain format");
  using TBase = TBaseChain<TDataBlock<T>>;

 public:
  using TBlock = TDataBlock<T>;

  TDataChain(const std::string& FileName, bool ALightMode) : TBase(FileName, ALightMode) {
    this->FDistributed = true;
  }

  void Update(int64_t, const TBlock&) override { RaiseError("updating block forbidden"); }

  // Record 0 must be the all-zero record; then every record from the enumeration start (0
  // unless preset) must carry its index as ID and the hash of the record before it.
  void Validate() override {
    auto guard = this->OpenDefer();
    if (!(this->Get(0).GetHash() == TBase::NewBlock().GetHash())) Panic(" wrong structure");
    auto [next, last] = this->TakeEnumerationBounds();
    const int64_t positions = this->F->Count();
    if (!this->FCachedUpdates && this->PositionToIndex(positions) == positions) {
      // Every index lies at its own position: slices of the file are checked in parallel.
      Report(ValidateDenseLinks<TBlock>(*this->F, next, last, this->FValidateThreads));
      return;
    }
    TLinkValidator<TBlock> validator(this->FValidateThreads);
    std::vector<TBlock> blocks;
    std::vector<int64_t> indexes;
    while (this->ReadBatch(next, last, TBase::kLargeBatch, blocks, indexes))
      Report(validator.Check(blocks, indexes));
  }

 protected:
  // A fresh record (ID 0) gets its index and link; any other must already carry the right ones.
  void PrepareNewBlock(int64_t Index, TBlock& Block) override {
    const TBlockHash last = this->HashOf(Index - 1);
    if (Block.ID == 0) {
      Block.ID = Index;
      Block.PreviousHash = last;
      return;
    }
    if (Block.ID != Index) Panic(" wrong block index");
    if (!(Block.PreviousHash == last)) Panic(" wrong previous hash");
  }

  void Report(TLinkFault Fault) const {
    switch (Fault) {
      case TLinkFault::None:
        return;
      case TLinkFault::WrongIndex:
        Panic(" wrong block index");
      case TLinkFault::WrongPreviousHash:
        Panic(" wrong previous hash");
    }
  }

  [[noreturn]] void Panic(const char* Fault) const {
    ThrowPanic(this->FDataName + Fault, kPanicChainIntegrity);
  }
};

}  // namespace norvex
