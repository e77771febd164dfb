// The chain templates under TStateIcoChain and its creation, compiled once.
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DynamicChainImpl.h"
#include "blockchain/Ico.h"

namespace norvex {

template class TBaseChain<TDynamicBlock<TBlockStateIco>>;
template class TDynamicChain<TBlockStateIco>;

template std::unique_ptr<TChain> NewLedgerChain<TStateIcoChain>(const std::string&, bool);

}  // namespace norvex
