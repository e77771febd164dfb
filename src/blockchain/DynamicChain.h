// TDynamicChain<T>: state derived from the data chains, one TDynamicBlock<T> per index,
// rewritten in place. Not distributed, no links: every node rebuilds it by reindexing.
// Member definitions: DynamicChainImpl.h.
#pragma once

#include <string>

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
  void Update(int64_t Index, const TBlock& Block) override;

  // Appends zero records with their IDs up to Value records, straight to the file. A smaller
  // Value is refused and changes nothing. Refused under cached updates: the cache's base would not
  // move with the file, and later appends would land on the wrong positions.
  void SetCount(int64_t Value) override;

  // Every record carries its index as ID.
  void Validate() override;

 protected:
  void PrepareNewBlock(int64_t Index, TBlock& Block) override { Block.ID = Index; }
};

}  // namespace norvex
