// The chain templates under TStateAccountChain, compiled once.
#include "blockchain/Account.h"
#include "blockchain/DynamicChainImpl.h"

namespace norvex {

template class TBaseChain<TDynamicBlock<TBlockStateAccount>>;
template class TDynamicChain<TBlockStateAccount>;

}  // namespace norvex
