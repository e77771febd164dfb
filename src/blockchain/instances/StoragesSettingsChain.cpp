// The chain templates under TStoragesSettingsChain, compiled once.
#include "blockchain/DataChainImpl.h"
#include "blockchain/StorageChains.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockSettingsStorage>>;
template class TDataChain<TBlockSettingsStorage>;

}  // namespace norvex
