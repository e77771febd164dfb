// The chain templates under TOwnedTokenChain and its creation, compiled once.
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DataChainImpl.h"
#include "blockchain/Token.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockOwnedToken>>;
template class TDataChain<TBlockOwnedToken>;

template std::unique_ptr<TChain> NewLedgerChain<TOwnedTokenChain>(const std::string&, bool);

}  // namespace norvex
