// The chain templates under TFilesChain and its creation, compiled once.
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DataChainImpl.h"
#include "blockchain/FileChains.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockFile>>;
template class TDataChain<TBlockFile>;

template std::unique_ptr<TChain> NewLedgerChain<TFilesChain>(const std::string&, bool);

}  // namespace norvex
