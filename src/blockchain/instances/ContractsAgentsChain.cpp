// The chain templates under TContractsAgentsChain, compiled once.
#include "blockchain/Contracts.h"
#include "blockchain/DataChainImpl.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockContractAgent>>;
template class TDataChain<TBlockContractAgent>;

}  // namespace norvex
