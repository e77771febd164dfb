// The chain templates under TStoragesStateChain, compiled once.
#include "blockchain/DynamicChainImpl.h"
#include "blockchain/StorageChains.h"

namespace norvex {

template class TBaseChain<TDynamicBlock<TBlockStorageState>>;
template class TDynamicChain<TBlockStorageState>;

}  // namespace norvex
