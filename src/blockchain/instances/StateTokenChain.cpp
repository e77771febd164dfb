// The chain templates under TStateTokenChain, compiled once.
#include "blockchain/DynamicChainImpl.h"
#include "blockchain/Token.h"

namespace norvex {

template class TBaseChain<TDynamicBlock<TBlockStateToken>>;
template class TDynamicChain<TBlockStateToken>;

}  // namespace norvex
