// The chains of Transfer.h, compiled once for every user of the header.
#include "blockchain/DataChainImpl.h"
#include "blockchain/Transfer.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockTransfer>>;
template class TDataChain<TBlockTransfer>;

}  // namespace norvex
