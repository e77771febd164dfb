// The chain templates under TAccountChain, compiled once.
#include "blockchain/Account.h"
#include "blockchain/DataChainImpl.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockAccount>>;
template class TDataChain<TBlockAccount>;

}  // namespace norvex
