// The chain templates under TKeysAccountChain and its creation, compiled once.
#include "blockchain/Account.h"
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DataChainImpl.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockKeyAccount>>;
template class TDataChain<TBlockKeyAccount>;

template std::unique_ptr<TChain> NewLedgerChain<TKeysAccountChain>(const std::string&, bool);

}  // namespace norvex
