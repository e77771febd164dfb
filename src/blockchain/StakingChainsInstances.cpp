// The chains of StakingChains.h, compiled once for every user of the header.
#include "blockchain/DataChainImpl.h"
#include "blockchain/DynamicChainImpl.h"
#include "blockchain/StakingChains.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockStaking>>;
template class TDataChain<TBlockStaking>;
template class TBaseChain<TDataBlock<TBlockUnstaking>>;
template class TDataChain<TBlockUnstaking>;
template class TBaseChain<TDynamicBlock<TBlockStateStaking>>;
template class TDynamicChain<TBlockStateStaking>;

}  // namespace norvex
