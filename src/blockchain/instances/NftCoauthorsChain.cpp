// The chain templates under TNftCoauthorsChain, compiled once.
#include "blockchain/DataChainImpl.h"
#include "blockchain/NftChains.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockDataNftCoauthors>>;
template class TDataChain<TBlockDataNftCoauthors>;

}  // namespace norvex
