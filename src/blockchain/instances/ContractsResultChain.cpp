// The chain templates under TContractsResultChain and its creation, compiled once.
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/Contracts.h"
#include "blockchain/SparseDataChainImpl.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockContractResult>>;
template class TDataChain<TBlockContractResult>;
template class TSparseDataChain<TBlockContractResult>;

template std::unique_ptr<TChain> NewLedgerChain<TContractsResultChain>(const std::string&, bool);

}  // namespace norvex
