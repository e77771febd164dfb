// The chains of Master.h, compiled once for every user of the header.
#include "blockchain/Master.h"
#include "blockchain/SparseDataChainImpl.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockMaster>>;
template class TDataChain<TBlockMaster>;
template class TSparseDataChain<TBlockMaster>;

}  // namespace norvex
