// The chain templates under TUnstakingChain, compiled once.
#include "blockchain/DataChainImpl.h"
#include "blockchain/StakingChains.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockUnstaking>>;
template class TDataChain<TBlockUnstaking>;

}  // namespace norvex
