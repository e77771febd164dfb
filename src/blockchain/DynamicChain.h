// TDynamicChain<T>: state derived from the data chains, one TDynamicBlock<T> per index,
// rewritten in place. Not distributed, no links: every node rebuilds it by reindexing.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "blockchain/BaseChain.h"
#include "blockchain/DynamicBlock.h"

namespace norvex {

template <ChainPayload T>
class TDynamicChain : public TBaseChain<TDynamicBlock<T>> {
  static_assert(TDynamicBlock<T>::LayoutIsExact(), "record layout differs from the chain format");
  using TBase = TBaseChain<TDynamicBlock<T>>;

 public:
  using TBlock = TDynamicBlock<T>;

  using TBase::TBase;

  // Replaces the record of Index as given (callers pass a record read from the chain, which
  // carries its index). Under cached updates the cache takes it.
  void Update(int64_t Index, const TBlock& Block) override {
    if (this->FCachedUpdates) {
      this->Cache.Update(Index, Block);
    } else {
      auto guard = this->OpenDefer();
      this->F->Seek(this->IndexToPosition(Index));
      this->F->Write(&Block, 1);
    }
    this->InvalidateReaders();
  }

  // Appends zero records with their IDs up to Value records, straight to the file. A smaller
  // Value is refused and changes nothing. Refused under cached updates: the cache's base would not
  // move with the file, and later appends would land on the wrong positions.
  void SetCount(int64_t Value) override {
    if (this->FCachedUpdates) RaiseError("not implemented in cached mode");
    auto guard = this->OpenDefer();
    const int64_t count = this->GetCount();
    Require(Value >= count, "invalid count");
    constexpr int64_t kChunk = std::max<int64_t>(1, (int64_t{1} << 20) / int64_t{sizeof(TBlock)});
    std::vector<TBlock> blocks;
    for (int64_t from = count; from < Value; from += kChunk) {
      const int64_t n = std::min(kChunk, Value - from);
      blocks.assign(static_cast<size_t>(n), TBase::NewBlock());
      for (int64_t k = 0; k < n; ++k) blocks[static_cast<size_t>(k)].ID = from + k;
      this->F->Seek(this->IndexToPosition(from));
      this->F->Write(blocks.data(), n);
    }
  }

  // Every record carries its index as ID.
  void Validate() override {
    auto guard = this->OpenDefer();
    auto [next, last] = this->TakeEnumerationBounds();
    std::vector<TBlock> blocks;
    std::vector<int64_t> indexes;
    while (this->ReadBatch(next, last, TBase::kLargeBatch, blocks, indexes))
      for (size_t k = 0; k < blocks.size(); ++k)
        PanicIf(blocks[k].ID != indexes[k], "wrong block index");
  }

 protected:
  void PrepareNewBlock(int64_t Index, TBlock& Block) override { Block.ID = Index; }
};

}  // namespace norvex
