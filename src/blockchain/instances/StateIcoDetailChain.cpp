// The chain templates under TStateIcoDetailChain and its creation, compiled once.
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DynamicChainImpl.h"
#include "blockchain/Ico.h"

namespace norvex {

template class TBaseChain<TDynamicBlock<TBlockStateIcoDetail>>;
template class TDynamicChain<TBlockStateIcoDetail>;

template std::unique_ptr<TChain> NewLedgerChain<TStateIcoDetailChain>(const std::string&, bool);

}  // namespace norvex
