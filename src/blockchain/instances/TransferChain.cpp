// The chain templates under TTransferChain and its creation, compiled once.
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DataChainImpl.h"
#include "blockchain/Transfer.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockTransfer>>;
template class TDataChain<TBlockTransfer>;

template std::unique_ptr<TChain> NewLedgerChain<TTransferChain>(const std::string&, bool);

}  // namespace norvex
