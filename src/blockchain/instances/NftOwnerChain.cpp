// The chain templates under TNftOwnerChain, compiled once.
#include "blockchain/DataChainImpl.h"
#include "blockchain/NftItemChains.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockDataNftOwner>>;
template class TDataChain<TBlockDataNftOwner>;

}  // namespace norvex
