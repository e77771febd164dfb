// The chains of Ico.h, compiled once for every user of the header.
#include "blockchain/DataChainImpl.h"
#include "blockchain/DynamicChainImpl.h"
#include "blockchain/Ico.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockIco>>;
template class TDataChain<TBlockIco>;
template class TBaseChain<TDataBlock<TBlockIcoFee>>;
template class TDataChain<TBlockIcoFee>;
template class TBaseChain<TDynamicBlock<TBlockStateIco>>;
template class TDynamicChain<TBlockStateIco>;
template class TBaseChain<TDataBlock<TBlockIcoDetail>>;
template class TDataChain<TBlockIcoDetail>;
template class TBaseChain<TDynamicBlock<TBlockStateIcoDetail>>;
template class TDynamicChain<TBlockStateIcoDetail>;

}  // namespace norvex
