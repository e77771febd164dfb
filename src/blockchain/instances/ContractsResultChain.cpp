// The chain templates under TContractsResultChain, compiled once.
#include "blockchain/Contracts.h"
#include "blockchain/SparseDataChainImpl.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockContractResult>>;
template class TDataChain<TBlockContractResult>;
template class TSparseDataChain<TBlockContractResult>;

}  // namespace norvex
