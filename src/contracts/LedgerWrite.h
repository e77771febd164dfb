// The one way contracts append a block: to its chain, then at once its master record.
#pragma once

#include <cstdint>

#include "blockchain/Blockchain.h"
#include "blockchain/ChainSlots.h"
#include "blockchain/ChainTable.h"
#include "blockchain/Master.h"

namespace norvex {

// The ID that master records carry for chain C (0 for state chains).
template <class C>
constexpr int32_t ChainIDOf() {
  return kChainTable[kChainSlot<C>].ID;
}

// Appends Block to the data chain C and its master record; Block comes back as stored.
template <class C>
int64_t AppendBlock(TBlockchain& Ledger, typename C::TBlock& Block) {
  static_assert(ChainIDOf<C>() != 0, "state chains get no master record");
  Ledger.Chain<C>().Add(Block);
  Ledger.Chain<TMasterChain>().AddBlock(ChainIDOf<C>(), Block);
  return Block.ID;
}

// Appends the state record of an entity that was just appended as record Index elsewhere: the
// two chains grow in step, so anything else is a broken ledger.
template <class C>
void AppendState(TBlockchain& Ledger, typename C::TBlock& Block, int64_t Index) {
  Ledger.Chain<C>().Add(Block);
  PanicIf(Block.ID != Index, "state record out of step with its entity");
}

}  // namespace norvex
