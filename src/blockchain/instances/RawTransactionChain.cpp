// The chain templates under TRawTransactionChain and its creation, compiled once.
#include "blockchain/RawTransactionChain.h"
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DataChainImpl.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockRawTransaction>>;
template class TDataChain<TBlockRawTransaction>;

template std::unique_ptr<TChain> NewLedgerChain<TRawTransactionChain>(const std::string&, bool);

}  // namespace norvex
