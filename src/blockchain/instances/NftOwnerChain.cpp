// The chain templates under TNftOwnerChain and its creation, compiled once.
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DataChainImpl.h"
#include "blockchain/NftItemChains.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockDataNftOwner>>;
template class TDataChain<TBlockDataNftOwner>;

template std::unique_ptr<TChain> NewLedgerChain<TNftOwnerChain>(const std::string&, bool);

}  // namespace norvex
