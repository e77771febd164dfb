// The chain templates under TStoragesChain, compiled once.
#include "blockchain/DataChainImpl.h"
#include "blockchain/StorageChains.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockStorage>>;
template class TDataChain<TBlockStorage>;

}  // namespace norvex
