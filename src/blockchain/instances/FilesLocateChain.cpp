// The chain templates under TFilesLocateChain, compiled once.
#include "blockchain/DataChainImpl.h"
#include "blockchain/FileChains.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockFileLocate>>;
template class TDataChain<TBlockFileLocate>;

}  // namespace norvex
