// The chain templates under TFilesStateChain, compiled once.
#include "blockchain/DynamicChainImpl.h"
#include "blockchain/FileChains.h"

namespace norvex {

template class TBaseChain<TDynamicBlock<TBlockFileState>>;
template class TDynamicChain<TBlockFileState>;

}  // namespace norvex
