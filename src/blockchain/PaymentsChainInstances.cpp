// The chains of PaymentsChain.h, compiled once for every user of the header.
#include "blockchain/DataChainImpl.h"
#include "blockchain/PaymentsChain.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockDataPayment>>;
template class TDataChain<TBlockDataPayment>;

}  // namespace norvex
