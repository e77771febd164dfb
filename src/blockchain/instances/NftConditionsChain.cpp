// The chain templates under TNftConditionsChain and its creation, compiled once.
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DataChainImpl.h"
#include "blockchain/NftItemChains.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockDataNftCondition>>;
template class TDataChain<TBlockDataNftCondition>;

template std::unique_ptr<TChain> NewLedgerChain<TNftConditionsChain>(const std::string&, bool);

}  // namespace norvex
