// The chain templates under TRewardChain, compiled once.
#include "blockchain/RewardChain.h"
#include "blockchain/DataChainImpl.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockReward>>;
template class TDataChain<TBlockReward>;

}  // namespace norvex
