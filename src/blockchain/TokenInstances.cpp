// The chains of Token.h, compiled once for every user of the header.
#include "blockchain/DataChainImpl.h"
#include "blockchain/DynamicChainImpl.h"
#include "blockchain/Token.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockOwnedToken>>;
template class TDataChain<TBlockOwnedToken>;
template class TBaseChain<TDynamicBlock<TBlockStateToken>>;
template class TDynamicChain<TBlockStateToken>;

}  // namespace norvex
