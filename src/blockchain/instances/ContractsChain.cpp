// The chain templates under TContractsChain and its creation, compiled once.
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/Contracts.h"
#include "blockchain/DataChainImpl.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockContract>>;
template class TDataChain<TBlockContract>;

template std::unique_ptr<TChain> NewLedgerChain<TContractsChain>(const std::string&, bool);

}  // namespace norvex
