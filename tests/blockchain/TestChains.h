// Small chains for the chain store's tests: payloads of the four alignments the ledgers use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "blockchain/DataChain.h"
#include "blockchain/DynamicChain.h"

namespace norvex::test {

// Alignment 8, 48 bytes: a master-sized payload (104-byte records).
struct TPayload8 {
  int32_t ChainID;
  uint8_t Gap[4];
  int64_t BlockIndex;
  TBlockHash BlockHash;
};
// Alignment 4, 40 bytes (96-byte records).
struct TPayload4 {
  int32_t Words[10];
};
// Alignment 1, 32 bytes (88-byte records).
struct TPayload1 {
  uint8_t Bytes[32];
};
// A 32-byte state record (48-byte dynamic records).
struct TState {
  int64_t Amount;
  int64_t Extra[3];
};

}  // namespace norvex::test

namespace norvex {
// Compiled once, in TestChains.cpp.
extern template class TBaseChain<TDataBlock<test::TPayload8>>;
extern template class TDataChain<test::TPayload8>;
extern template class TBaseChain<TDynamicBlock<test::TState>>;
extern template class TDynamicChain<test::TState>;
}  // namespace norvex

namespace norvex::test {

using TTestChain = TDataChain<TPayload8>;
using TTestBlock = TTestChain::TBlock;
using TStateChain = TDynamicChain<TState>;
using TStateBlock = TStateChain::TBlock;

// A fresh record with a recognisable payload.
inline TTestBlock MakeBlock(int64_t tag) {
  TTestBlock block = TTestChain::NewBlock();
  block.Status = 1;
  block.Data.ChainID = 7;
  block.Data.BlockIndex = tag;
  block.TimeEvent = TUnixTime{1700000000 + tag};
  return block;
}

// Appends records tagged 1 .. n to a fresh chain: Count becomes n + 1.
inline void Fill(TTestChain& chain, int64_t n) {
  auto guard = chain.OpenDefer();
  for (int64_t tag = 1; tag <= n; ++tag) {
    TTestBlock block = MakeBlock(tag);
    chain.Add(block);
  }
}

inline TStateBlock MakeState(int64_t amount) {
  TStateBlock block = TStateChain::NewBlock();
  block.Data.Amount = amount;
  return block;
}

// Rewrites the amount of a state record the way callers do: read, change, update.
inline void SetAmount(TStateChain& chain, int64_t index, int64_t amount) {
  TStateBlock block = chain.Get(index);
  block.Data.Amount = amount;
  chain.Update(index, block);
}

// The indexes an enumeration visits.
template <typename TChain>
std::vector<int64_t> Visited(TChain& chain) {
  std::vector<int64_t> indexes;
  auto e = chain.GetEnumerator();
  while (e.MoveNext()) indexes.push_back(e.Index());
  return indexes;
}

}  // namespace norvex::test
