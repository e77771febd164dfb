// The chain templates under TStoragesChain and its creation, compiled once.
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DataChainImpl.h"
#include "blockchain/StorageChains.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockStorage>>;
template class TDataChain<TBlockStorage>;

template std::unique_ptr<TChain> NewLedgerChain<TStoragesChain>(const std::string&, bool);

}  // namespace norvex
