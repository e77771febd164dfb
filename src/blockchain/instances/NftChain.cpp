// The chain templates under TNftChain, compiled once.
#include "blockchain/DataChainImpl.h"
#include "blockchain/NftChains.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockDataNft>>;
template class TDataChain<TBlockDataNft>;

}  // namespace norvex
