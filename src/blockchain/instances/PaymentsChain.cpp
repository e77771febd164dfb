// The chain templates under TPaymentsChain and its creation, compiled once.
#include "blockchain/PaymentsChain.h"
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DataChainImpl.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockDataPayment>>;
template class TDataChain<TBlockDataPayment>;

template std::unique_ptr<TChain> NewLedgerChain<TPaymentsChain>(const std::string&, bool);

}  // namespace norvex
