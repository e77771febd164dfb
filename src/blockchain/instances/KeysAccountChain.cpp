// The chain templates under TKeysAccountChain, compiled once.
#include "blockchain/Account.h"
#include "blockchain/DataChainImpl.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockKeyAccount>>;
template class TDataChain<TBlockKeyAccount>;

}  // namespace norvex
