// The chain templates under TAccountChain and its creation, compiled once.
#include "blockchain/Account.h"
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DataChainImpl.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockAccount>>;
template class TDataChain<TBlockAccount>;

template std::unique_ptr<TChain> NewLedgerChain<TAccountChain>(const std::string&, bool);

}  // namespace norvex
