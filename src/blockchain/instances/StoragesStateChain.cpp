// The chain templates under TStoragesStateChain and its creation, compiled once.
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DynamicChainImpl.h"
#include "blockchain/StorageChains.h"

namespace norvex {

template class TBaseChain<TDynamicBlock<TBlockStorageState>>;
template class TDynamicChain<TBlockStorageState>;

template std::unique_ptr<TChain> NewLedgerChain<TStoragesStateChain>(const std::string&, bool);

}  // namespace norvex
