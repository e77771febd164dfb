// The chain templates under TUnstakingChain and its creation, compiled once.
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DataChainImpl.h"
#include "blockchain/StakingChains.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockUnstaking>>;
template class TDataChain<TBlockUnstaking>;

template std::unique_ptr<TChain> NewLedgerChain<TUnstakingChain>(const std::string&, bool);

}  // namespace norvex
