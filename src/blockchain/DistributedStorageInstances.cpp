// The chains of DistributedStorage.h, compiled once for every user of the header.
#include "blockchain/DataChainImpl.h"
#include "blockchain/DistributedStorage.h"
#include "blockchain/DynamicChainImpl.h"

namespace norvex {

template class TBaseChain<TDynamicBlock<TBlockFileData>>;
template class TDynamicChain<TBlockFileData>;
template class TBaseChain<TDataBlock<TBlockFileBlocks>>;
template class TDataChain<TBlockFileBlocks>;

}  // namespace norvex
