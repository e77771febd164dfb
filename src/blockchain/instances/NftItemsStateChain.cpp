// The chain templates under TNftItemsStateChain and its creation, compiled once.
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DynamicChainImpl.h"
#include "blockchain/NftItemChains.h"

namespace norvex {

template class TBaseChain<TDynamicBlock<TBlockDataNftItemState>>;
template class TDynamicChain<TBlockDataNftItemState>;

template std::unique_ptr<TChain> NewLedgerChain<TNftItemsStateChain>(const std::string&, bool);

}  // namespace norvex
