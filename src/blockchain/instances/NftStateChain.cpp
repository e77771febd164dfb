// The chain templates under TNftStateChain and its creation, compiled once.
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DynamicChainImpl.h"
#include "blockchain/NftChains.h"

namespace norvex {

template class TBaseChain<TDynamicBlock<TBlockDataNftState>>;
template class TDynamicChain<TBlockDataNftState>;

template std::unique_ptr<TChain> NewLedgerChain<TNftStateChain>(const std::string&, bool);

}  // namespace norvex
