// The chain templates under TStateStakingChain and its creation, compiled once.
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DynamicChainImpl.h"
#include "blockchain/StakingChains.h"

namespace norvex {

template class TBaseChain<TDynamicBlock<TBlockStateStaking>>;
template class TDynamicChain<TBlockStateStaking>;

template std::unique_ptr<TChain> NewLedgerChain<TStateStakingChain>(const std::string&, bool);

}  // namespace norvex
