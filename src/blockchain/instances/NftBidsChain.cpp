// The chain templates under TNftBidsChain and its creation, compiled once.
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DataChainImpl.h"
#include "blockchain/NftItemChains.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockDataNftBid>>;
template class TDataChain<TBlockDataNftBid>;

template std::unique_ptr<TChain> NewLedgerChain<TNftBidsChain>(const std::string&, bool);

}  // namespace norvex
