// The chain templates under TIcoFeeChain, compiled once.
#include "blockchain/DataChainImpl.h"
#include "blockchain/Ico.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockIcoFee>>;
template class TDataChain<TBlockIcoFee>;

}  // namespace norvex
