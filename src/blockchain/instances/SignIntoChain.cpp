// The chain templates under TSignIntoChain, compiled once.
#include "blockchain/Account.h"
#include "blockchain/SparseDataChainImpl.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockSignInto>>;
template class TDataChain<TBlockSignInto>;
template class TSparseDataChain<TBlockSignInto>;

}  // namespace norvex
