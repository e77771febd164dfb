// The chain templates under TFilesLocateChain and its creation, compiled once.
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DataChainImpl.h"
#include "blockchain/FileChains.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockFileLocate>>;
template class TDataChain<TBlockFileLocate>;

template std::unique_ptr<TChain> NewLedgerChain<TFilesLocateChain>(const std::string&, bool);

}  // namespace norvex
