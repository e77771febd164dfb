// The chain templates under TNodesChain, compiled once.
#include "blockchain/DataChainImpl.h"
#include "blockchain/NodeChains.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockNode>>;
template class TDataChain<TBlockNode>;

}  // namespace norvex
