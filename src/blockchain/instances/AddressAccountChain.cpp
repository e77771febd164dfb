// The chain templates under TAddressAccountChain, compiled once.
#include "blockchain/Account.h"
#include "blockchain/DataChainImpl.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockAddressAccount>>;
template class TDataChain<TBlockAddressAccount>;

}  // namespace norvex
