// The chain templates under TNftStateChain, compiled once.
#include "blockchain/DynamicChainImpl.h"
#include "blockchain/NftChains.h"

namespace norvex {

template class TBaseChain<TDynamicBlock<TBlockDataNftState>>;
template class TDynamicChain<TBlockDataNftState>;

}  // namespace norvex
