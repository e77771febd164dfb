// The chain templates under TStateIcoChain, compiled once.
#include "blockchain/DynamicChainImpl.h"
#include "blockchain/Ico.h"

namespace norvex {

template class TBaseChain<TDynamicBlock<TBlockStateIco>>;
template class TDynamicChain<TBlockStateIco>;

}  // namespace norvex
