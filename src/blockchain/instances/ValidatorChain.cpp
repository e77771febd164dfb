// The chain templates under TValidatorChain and its creation, compiled once.
#include "blockchain/ValidatorChain.h"
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DataChainImpl.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockValidator>>;
template class TDataChain<TBlockValidator>;

template std::unique_ptr<TChain> NewLedgerChain<TValidatorChain>(const std::string&, bool);

}  // namespace norvex
