// The chain templates under TStakingChain, compiled once.
#include "blockchain/DataChainImpl.h"
#include "blockchain/StakingChains.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockStaking>>;
template class TDataChain<TBlockStaking>;

}  // namespace norvex
