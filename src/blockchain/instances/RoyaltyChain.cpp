// The chain templates under TRoyaltyChain and its creation, compiled once.
#include "blockchain/RoyaltyChain.h"
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DataChainImpl.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockRoyalty>>;
template class TDataChain<TBlockRoyalty>;

template std::unique_ptr<TChain> NewLedgerChain<TRoyaltyChain>(const std::string&, bool);

}  // namespace norvex
