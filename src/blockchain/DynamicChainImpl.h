// The member definitions of TDynamicChain<T>; see BaseChainImpl.h for where they are included.
#pragma once

#include <algorithm>
#include <vector>

#include "blockchain/BaseChainImpl.h"
#include "blockchain/DynamicChain.h"
#include "lib/Types.h"

namespace norvex {

// Writes through the cache or straight to the file, never both. Only the uncached path opens the
// chain through OpenDefer, and InvalidateReaders runs on either path.
template <ChainPayload T>
void TDynamicChain<T>::Update(int64_t Index, const TBlock& Block) {
  if (this->FCachedUpdates) {
    this->Cache.Update(Index, Block);
  } else {
    auto guard = this->OpenDefer();
    this->WriteBlocks(Index, &Block, 1);
  }
  this->InvalidateReaders();
}

template <ChainPayload T>
void TDynamicChain<T>::SetCount(int64_t Value) {
  if (this->FCachedUpdates) RaiseError("not implemented in cached mode");
  auto guard = this->OpenDefer();
  const int64_t count = this->GetCount();
  Require(Value >= count, "invalid count");
  // About 1 MiB of records per write, so 43690 records of 24 bytes. The floor of 1 keeps the loop
  // advancing when one record is larger than that. If Value equals the count, the loop writes
  // nothing.
  constexpr int64_t kChunk = std::max<int64_t>(1, (int64_t{1} << 20) / int64_t{sizeof(TBlock)});
  std::vector<TBlock> blocks;
  for (int64_t from = count; from < Value; from += kChunk) {
    const int64_t n = std::min(kChunk, Value - from);
    blocks.assign(static_cast<size_t>(n), TBase::NewBlock());
    for (int64_t k = 0; k < n; ++k) blocks[static_cast<size_t>(k)].ID = from + k;
    this->WriteBlocks(from, blocks.data(), n);
  }
}

template <ChainPayload T>
void TDynamicChain<T>::Validate() {
  auto guard = this->OpenDefer();
  auto [next, last] = this->TakeEnumerationBounds();
  std::vector<TBlock> blocks;
  std::vector<int64_t> indexes;
  // One mismatch stops the whole pass. Both vectors are reused from batch to batch and are read in
  // parallel, position by position.
  while (this->ReadBatch(next, last, TBase::kLargeBatch, blocks, indexes))
    for (size_t k = 0; k < blocks.size(); ++k)
      PanicIf(blocks[k].ID != indexes[k], "wrong block index");
}

}  // namespace norvex
