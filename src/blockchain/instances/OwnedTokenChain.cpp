// The chain templates under TOwnedTokenChain, compiled once.
#include "blockchain/DataChainImpl.h"
#include "blockchain/Token.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockOwnedToken>>;
template class TDataChain<TBlockOwnedToken>;

}  // namespace norvex
