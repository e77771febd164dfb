// The chain templates under TIcoChain and its creation, compiled once.
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DataChainImpl.h"
#include "blockchain/Ico.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockIco>>;
template class TDataChain<TBlockIco>;

template std::unique_ptr<TChain> NewLedgerChain<TIcoChain>(const std::string&, bool);

}  // namespace norvex
