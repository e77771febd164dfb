// The chain templates under TStateTokenChain and its creation, compiled once.
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DynamicChainImpl.h"
#include "blockchain/Token.h"

namespace norvex {

template class TBaseChain<TDynamicBlock<TBlockStateToken>>;
template class TDynamicChain<TBlockStateToken>;

template std::unique_ptr<TChain> NewLedgerChain<TStateTokenChain>(const std::string&, bool);

}  // namespace norvex
