// The chain templates under TNftItemsChain, compiled once.
#include "blockchain/DataChainImpl.h"
#include "blockchain/NftItemChains.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockDataNftItem>>;
template class TDataChain<TBlockDataNftItem>;

}  // namespace norvex
