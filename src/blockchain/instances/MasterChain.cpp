// The chain templates under TMasterChain and its creation, compiled once.
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/Master.h"
#include "blockchain/SparseDataChainImpl.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockMaster>>;
template class TDataChain<TBlockMaster>;
template class TSparseDataChain<TBlockMaster>;

template std::unique_ptr<TChain> NewLedgerChain<TMasterChain>(const std::string&, bool);

}  // namespace norvex
