// The chains of ValidatorChain.h, compiled once for every user of the header.
#include "blockchain/DataChainImpl.h"
#include "blockchain/ValidatorChain.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockValidator>>;
template class TDataChain<TBlockValidator>;

}  // namespace norvex
