// The chain templates under TNodesStateChain, compiled once.
#include "blockchain/DynamicChainImpl.h"
#include "blockchain/NodeChains.h"

namespace norvex {

template class TBaseChain<TDynamicBlock<TBlockNodeState>>;
template class TDynamicChain<TBlockNodeState>;

}  // namespace norvex
