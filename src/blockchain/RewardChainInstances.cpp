// The chains of RewardChain.h, compiled once for every user of the header.
#include "blockchain/DataChainImpl.h"
#include "blockchain/RewardChain.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockReward>>;
template class TDataChain<TBlockReward>;

}  // namespace norvex
