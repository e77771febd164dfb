// The chains of NftItemChains.h, compiled once for every user of the header.
#include "blockchain/DataChainImpl.h"
#include "blockchain/DynamicChainImpl.h"
#include "blockchain/NftItemChains.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockDataNftItem>>;
template class TDataChain<TBlockDataNftItem>;
template class TBaseChain<TDataBlock<TBlockDataNftCondition>>;
template class TDataChain<TBlockDataNftCondition>;
template class TBaseChain<TDataBlock<TBlockDataNftOwner>>;
template class TDataChain<TBlockDataNftOwner>;
template class TBaseChain<TDataBlock<TBlockDataNftBid>>;
template class TDataChain<TBlockDataNftBid>;
template class TBaseChain<TDynamicBlock<TBlockDataNftItemState>>;
template class TDynamicChain<TBlockDataNftItemState>;

}  // namespace norvex
