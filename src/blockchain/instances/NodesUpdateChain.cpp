// The chain templates under TNodesUpdateChain, compiled once.
#include "blockchain/NodeChains.h"
#include "blockchain/SparseDataChainImpl.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockNodeUpdate>>;
template class TDataChain<TBlockNodeUpdate>;
template class TSparseDataChain<TBlockNodeUpdate>;

}  // namespace norvex
