// The chain templates under TValidatorChain, compiled once.
#include "blockchain/ValidatorChain.h"
#include "blockchain/DataChainImpl.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockValidator>>;
template class TDataChain<TBlockValidator>;

}  // namespace norvex
