// The chain templates under TNftConditionsChain, compiled once.
#include "blockchain/DataChainImpl.h"
#include "blockchain/NftItemChains.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockDataNftCondition>>;
template class TDataChain<TBlockDataNftCondition>;

}  // namespace norvex
