// The chain templates under TNodesStateChain and its creation, compiled once.
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DynamicChainImpl.h"
#include "blockchain/NodeChains.h"

namespace norvex {

template class TBaseChain<TDynamicBlock<TBlockNodeState>>;
template class TDynamicChain<TBlockNodeState>;

template std::unique_ptr<TChain> NewLedgerChain<TNodesStateChain>(const std::string&, bool);

}  // namespace norvex
