// The chain templates under TRawTransactionChain, compiled once.
#include "blockchain/RawTransactionChain.h"
#include "blockchain/DataChainImpl.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockRawTransaction>>;
template class TDataChain<TBlockRawTransaction>;

}  // namespace norvex
