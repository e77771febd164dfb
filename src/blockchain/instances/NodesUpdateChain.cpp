// The chain templates under TNodesUpdateChain and its creation, compiled once.
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/NodeChains.h"
#include "blockchain/SparseDataChainImpl.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockNodeUpdate>>;
template class TDataChain<TBlockNodeUpdate>;
template class TSparseDataChain<TBlockNodeUpdate>;

template std::unique_ptr<TChain> NewLedgerChain<TNodesUpdateChain>(const std::string&, bool);

}  // namespace norvex
