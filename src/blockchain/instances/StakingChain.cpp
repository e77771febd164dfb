// The chain templates under TStakingChain and its creation, compiled once.
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DataChainImpl.h"
#include "blockchain/StakingChains.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockStaking>>;
template class TDataChain<TBlockStaking>;

template std::unique_ptr<TChain> NewLedgerChain<TStakingChain>(const std::string&, bool);

}  // namespace norvex
