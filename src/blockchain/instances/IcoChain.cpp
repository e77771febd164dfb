// The chain templates under TIcoChain, compiled once.
#include "blockchain/DataChainImpl.h"
#include "blockchain/Ico.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockIco>>;
template class TDataChain<TBlockIco>;

}  // namespace norvex
