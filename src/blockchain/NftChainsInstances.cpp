// The chains of NftChains.h, compiled once for every user of the header.
#include "blockchain/DataChainImpl.h"
#include "blockchain/DynamicChainImpl.h"
#include "blockchain/NftChains.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockDataNft>>;
template class TDataChain<TBlockDataNft>;
template class TBaseChain<TDataBlock<TBlockDataNftCoauthors>>;
template class TDataChain<TBlockDataNftCoauthors>;
template class TBaseChain<TDynamicBlock<TBlockDataNftState>>;
template class TDynamicChain<TBlockDataNftState>;

}  // namespace norvex
