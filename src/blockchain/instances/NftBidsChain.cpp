// The chain templates under TNftBidsChain, compiled once.
#include "blockchain/DataChainImpl.h"
#include "blockchain/NftItemChains.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockDataNftBid>>;
template class TDataChain<TBlockDataNftBid>;

}  // namespace norvex
