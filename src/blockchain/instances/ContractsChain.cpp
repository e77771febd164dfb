// The chain templates under TContractsChain, compiled once.
#include "blockchain/Contracts.h"
#include "blockchain/DataChainImpl.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockContract>>;
template class TDataChain<TBlockContract>;

}  // namespace norvex
