// The member definitions of TDataChain<T>; see BaseChainImpl.h for where they are included.
#pragma once

#include <vector>

#include "blockchain/BaseChainImpl.h"
#include "blockchain/DataChain.h"
#include "lib/Types.h"

namespace norvex {

template <ChainPayload T>
void TDataChain<T>::Update(int64_t, const TBlock&) {
  // Each record's hash is stored in its successor, so rewriting one would break the link that
  // follows it.
  RaiseError("updating block forbidden");
}

template <ChainPayload T>
void TDataChain<T>::Validate() {
  auto guard = this->OpenDefer();
  // Hashes cover padding too, so a stray byte anywhere in record 0 is caught.
  if (!(this->Get(0).GetHash() == TBase::NewBlock().GetHash())) Panic(" wrong structure");
  auto [next, last] = this->TakeEnumerationBounds();
  const int64_t positions = this->F->Count();
  // The fast path reads the file directly, so it needs no cached updates and no gaps between
  // positions and indexes.
  if (!this->FCachedUpdates && this->PositionToIndex(positions) == positions) {
    // Every index lies at its own position: slices of the file are checked in parallel.
    Report(ValidateDenseLinks(*this->F, next, last, this->FValidateThreads));
    return;
  }
  TLinkValidator validator(sizeof(TBlock), this->FValidateThreads);
  std::vector<TBlock> blocks;
  std::vector<int64_t> indexes;
  while (this->ReadBatch(next, last, TBase::kLargeBatch, blocks, indexes))
    Report(validator.Check(blocks.data(), indexes));
}

template <ChainPayload T>
void TDataChain<T>::PrepareNewBlock(int64_t Index, TBlock& Block) {
  const TBlockHash last = this->HashOf(Index - 1);
  // ID 0 marks a fresh record. At Index 12 it receives ID 12 and the hash of record 11.
  if (Block.ID == 0) {
    Block.ID = Index;
    Block.PreviousHash = last;
    return;
  }
  // A record that already has an ID is checked, never renumbered: arriving at Index 12 with ID 13,
  // it panics.
  if (Block.ID != Index) Panic(" wrong block index");
  if (!(Block.PreviousHash == last)) Panic(" wrong previous hash");
}

template <ChainPayload T>
void TDataChain<T>::Report(TLinkFault Fault) const {
  switch (Fault) {
    case TLinkFault::None:
      return;
    case TLinkFault::WrongIndex:
      Panic(" wrong block index");
    case TLinkFault::WrongPreviousHash:
      Panic(" wrong previous hash");
  }
}

template <ChainPayload T>
void TDataChain<T>::Panic(const char* Fault) const {
  // Each Fault text starts with a space because it is appended directly to the chain's name.
  ThrowPanic(this->FDataName + Fault, kPanicChainIntegrity);
}

}  // namespace norvex
