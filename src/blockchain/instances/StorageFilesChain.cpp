// The chain templates under a storage node's "storage-files" chain, compiled once.
#include "blockchain/DistributedStorage.h"
#include "blockchain/DynamicChainImpl.h"

namespace norvex {

template class TBaseChain<TDynamicBlock<TBlockFileData>>;
template class TDynamicChain<TBlockFileData>;

}  // namespace norvex
