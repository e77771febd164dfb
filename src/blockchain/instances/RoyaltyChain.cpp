// The chain templates under TRoyaltyChain, compiled once.
#include "blockchain/RoyaltyChain.h"
#include "blockchain/DataChainImpl.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockRoyalty>>;
template class TDataChain<TBlockRoyalty>;

}  // namespace norvex
