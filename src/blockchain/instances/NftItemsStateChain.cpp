// The chain templates under TNftItemsStateChain, compiled once.
#include "blockchain/DynamicChainImpl.h"
#include "blockchain/NftItemChains.h"

namespace norvex {

template class TBaseChain<TDynamicBlock<TBlockDataNftItemState>>;
template class TDynamicChain<TBlockDataNftItemState>;

}  // namespace norvex
