// The chain templates under TTransferChain, compiled once.
#include "blockchain/DataChainImpl.h"
#include "blockchain/Transfer.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockTransfer>>;
template class TDataChain<TBlockTransfer>;

}  // namespace norvex
