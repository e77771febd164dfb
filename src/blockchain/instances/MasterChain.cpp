// The chain templates under TMasterChain, compiled once.
#include "blockchain/Master.h"
#include "blockchain/SparseDataChainImpl.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockMaster>>;
template class TDataChain<TBlockMaster>;
template class TSparseDataChain<TBlockMaster>;

}  // namespace norvex
