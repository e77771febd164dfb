// The chain templates under TDetailAccountChain, compiled once.
#include "blockchain/Account.h"
#include "blockchain/DataChainImpl.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockDetailAccount>>;
template class TDataChain<TBlockDetailAccount>;

}  // namespace norvex
