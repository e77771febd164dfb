// The chains of StorageChains.h, compiled once for every user of the header.
#include "blockchain/DataChainImpl.h"
#include "blockchain/DynamicChainImpl.h"
#include "blockchain/StorageChains.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockStorage>>;
template class TDataChain<TBlockStorage>;
template class TBaseChain<TDataBlock<TBlockSettingsStorage>>;
template class TDataChain<TBlockSettingsStorage>;
template class TBaseChain<TDynamicBlock<TBlockStorageState>>;
template class TDynamicChain<TBlockStorageState>;

}  // namespace norvex
