// The chain templates under TNftItemsChain and its creation, compiled once.
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DataChainImpl.h"
#include "blockchain/NftItemChains.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockDataNftItem>>;
template class TDataChain<TBlockDataNftItem>;

template std::unique_ptr<TChain> NewLedgerChain<TNftItemsChain>(const std::string&, bool);

}  // namespace norvex
