// The chain templates under TStateStakingChain, compiled once.
#include "blockchain/DynamicChainImpl.h"
#include "blockchain/StakingChains.h"

namespace norvex {

template class TBaseChain<TDynamicBlock<TBlockStateStaking>>;
template class TDynamicChain<TBlockStateStaking>;

}  // namespace norvex
