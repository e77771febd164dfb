// The chain templates under a storage node's "storage-blocks" chain, compiled once.
#include "blockchain/DataChainImpl.h"
#include "blockchain/DistributedStorage.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockFileBlocks>>;
template class TDataChain<TBlockFileBlocks>;

}  // namespace norvex
