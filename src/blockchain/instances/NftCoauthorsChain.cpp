// The chain templates under TNftCoauthorsChain and its creation, compiled once.
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DataChainImpl.h"
#include "blockchain/NftChains.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockDataNftCoauthors>>;
template class TDataChain<TBlockDataNftCoauthors>;

template std::unique_ptr<TChain> NewLedgerChain<TNftCoauthorsChain>(const std::string&, bool);

}  // namespace norvex
