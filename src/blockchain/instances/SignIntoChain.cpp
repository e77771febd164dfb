// The chain templates under TSignIntoChain and its creation, compiled once.
#include "blockchain/Account.h"
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/SparseDataChainImpl.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockSignInto>>;
template class TDataChain<TBlockSignInto>;
template class TSparseDataChain<TBlockSignInto>;

template std::unique_ptr<TChain> NewLedgerChain<TSignIntoChain>(const std::string&, bool);

}  // namespace norvex
