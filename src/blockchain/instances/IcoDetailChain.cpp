// The chain templates under TIcoDetailChain and its creation, compiled once.
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DataChainImpl.h"
#include "blockchain/Ico.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockIcoDetail>>;
template class TDataChain<TBlockIcoDetail>;

template std::unique_ptr<TChain> NewLedgerChain<TIcoDetailChain>(const std::string&, bool);

}  // namespace norvex
