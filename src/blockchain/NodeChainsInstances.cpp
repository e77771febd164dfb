// The chains of NodeChains.h, compiled once for every user of the header.
#include "blockchain/DataChainImpl.h"
#include "blockchain/DynamicChainImpl.h"
#include "blockchain/NodeChains.h"
#include "blockchain/SparseDataChainImpl.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockNode>>;
template class TDataChain<TBlockNode>;
template class TBaseChain<TDataBlock<TBlockNodeUpdate>>;
template class TDataChain<TBlockNodeUpdate>;
template class TSparseDataChain<TBlockNodeUpdate>;
template class TBaseChain<TDynamicBlock<TBlockNodeState>>;
template class TDynamicChain<TBlockNodeState>;

}  // namespace norvex
