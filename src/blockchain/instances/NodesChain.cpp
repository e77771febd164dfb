// The chain templates under TNodesChain and its creation, compiled once.
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DataChainImpl.h"
#include "blockchain/NodeChains.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockNode>>;
template class TDataChain<TBlockNode>;

template std::unique_ptr<TChain> NewLedgerChain<TNodesChain>(const std::string&, bool);

}  // namespace norvex
