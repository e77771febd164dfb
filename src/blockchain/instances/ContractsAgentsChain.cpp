// The chain templates under TContractsAgentsChain and its creation, compiled once.
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/Contracts.h"
#include "blockchain/DataChainImpl.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockContractAgent>>;
template class TDataChain<TBlockContractAgent>;

template std::unique_ptr<TChain> NewLedgerChain<TContractsAgentsChain>(const std::string&, bool);

}  // namespace norvex
