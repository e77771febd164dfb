// The chains of RoyaltyChain.h, compiled once for every user of the header.
#include "blockchain/DataChainImpl.h"
#include "blockchain/RoyaltyChain.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockRoyalty>>;
template class TDataChain<TBlockRoyalty>;

}  // namespace norvex
