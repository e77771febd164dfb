// The chain templates under TNftChain and its creation, compiled once.
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DataChainImpl.h"
#include "blockchain/NftChains.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockDataNft>>;
template class TDataChain<TBlockDataNft>;

template std::unique_ptr<TChain> NewLedgerChain<TNftChain>(const std::string&, bool);

}  // namespace norvex
