// The chain templates under TFilesChain, compiled once.
#include "blockchain/DataChainImpl.h"
#include "blockchain/FileChains.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockFile>>;
template class TDataChain<TBlockFile>;

}  // namespace norvex
