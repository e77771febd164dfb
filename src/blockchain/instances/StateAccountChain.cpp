// The chain templates under TStateAccountChain and its creation, compiled once.
#include "blockchain/Account.h"
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DynamicChainImpl.h"

namespace norvex {

template class TBaseChain<TDynamicBlock<TBlockStateAccount>>;
template class TDynamicChain<TBlockStateAccount>;

template std::unique_ptr<TChain> NewLedgerChain<TStateAccountChain>(const std::string&, bool);

}  // namespace norvex
