// The chain templates under TFilesStateChain and its creation, compiled once.
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DynamicChainImpl.h"
#include "blockchain/FileChains.h"

namespace norvex {

template class TBaseChain<TDynamicBlock<TBlockFileState>>;
template class TDynamicChain<TBlockFileState>;

template std::unique_ptr<TChain> NewLedgerChain<TFilesStateChain>(const std::string&, bool);

}  // namespace norvex
