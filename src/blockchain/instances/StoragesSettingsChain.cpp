// The chain templates under TStoragesSettingsChain and its creation, compiled once.
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DataChainImpl.h"
#include "blockchain/StorageChains.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockSettingsStorage>>;
template class TDataChain<TBlockSettingsStorage>;

template std::unique_ptr<TChain> NewLedgerChain<TStoragesSettingsChain>(const std::string&, bool);

}  // namespace norvex
