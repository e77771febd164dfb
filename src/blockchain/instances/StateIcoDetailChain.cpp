// The chain templates under TStateIcoDetailChain, compiled once.
#include "blockchain/DynamicChainImpl.h"
#include "blockchain/Ico.h"

namespace norvex {

template class TBaseChain<TDynamicBlock<TBlockStateIcoDetail>>;
template class TDynamicChain<TBlockStateIcoDetail>;

}  // namespace norvex
