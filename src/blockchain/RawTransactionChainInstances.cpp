// The chains of RawTransactionChain.h, compiled once for every user of the header.
#include "blockchain/DataChainImpl.h"
#include "blockchain/RawTransactionChain.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockRawTransaction>>;
template class TDataChain<TBlockRawTransaction>;

}  // namespace norvex
