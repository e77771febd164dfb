// The chain templates under TAddressAccountChain and its creation, compiled once.
#include "blockchain/Account.h"
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DataChainImpl.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockAddressAccount>>;
template class TDataChain<TBlockAddressAccount>;

template std::unique_ptr<TChain> NewLedgerChain<TAddressAccountChain>(const std::string&, bool);

}  // namespace norvex
