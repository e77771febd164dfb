// The chain templates under TIcoFeeChain and its creation, compiled once.
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DataChainImpl.h"
#include "blockchain/Ico.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockIcoFee>>;
template class TDataChain<TBlockIcoFee>;

template std::unique_ptr<TChain> NewLedgerChain<TIcoFeeChain>(const std::string&, bool);

}  // namespace norvex
