// The chains of FileChains.h, compiled once for every user of the header.
#include "blockchain/DataChainImpl.h"
#include "blockchain/DynamicChainImpl.h"
#include "blockchain/FileChains.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockFile>>;
template class TDataChain<TBlockFile>;
template class TBaseChain<TDataBlock<TBlockFileLocate>>;
template class TDataChain<TBlockFileLocate>;
template class TBaseChain<TDynamicBlock<TBlockFileState>>;
template class TDynamicChain<TBlockFileState>;

}  // namespace norvex
