// The chains of Contracts.h, compiled once for every user of the header.
#include "blockchain/Contracts.h"
#include "blockchain/DataChainImpl.h"
#include "blockchain/SparseDataChainImpl.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockContract>>;
template class TDataChain<TBlockContract>;
template class TBaseChain<TDataBlock<TBlockContractResult>>;
template class TDataChain<TBlockContractResult>;
template class TSparseDataChain<TBlockContractResult>;
template class TBaseChain<TDataBlock<TBlockContractAgent>>;
template class TDataChain<TBlockContractAgent>;

}  // namespace norvex
