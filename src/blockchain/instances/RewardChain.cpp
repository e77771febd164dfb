// The chain templates under TRewardChain and its creation, compiled once.
#include "blockchain/RewardChain.h"
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DataChainImpl.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockReward>>;
template class TDataChain<TBlockReward>;

template std::unique_ptr<TChain> NewLedgerChain<TRewardChain>(const std::string&, bool);

}  // namespace norvex
