// The chain templates under TPaymentsChain, compiled once.
#include "blockchain/PaymentsChain.h"
#include "blockchain/DataChainImpl.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockDataPayment>>;
template class TDataChain<TBlockDataPayment>;

}  // namespace norvex
