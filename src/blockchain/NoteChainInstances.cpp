// The chains of NoteChain.h, compiled once for every user of the header.
#include "blockchain/DataChainImpl.h"
#include "blockchain/NoteChain.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockNote>>;
template class TDataChain<TBlockNote>;

}  // namespace norvex
