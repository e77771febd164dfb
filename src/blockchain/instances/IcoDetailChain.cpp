// The chain templates under TIcoDetailChain, compiled once.
#include "blockchain/DataChainImpl.h"
#include "blockchain/Ico.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockIcoDetail>>;
template class TDataChain<TBlockIcoDetail>;

}  // namespace norvex
