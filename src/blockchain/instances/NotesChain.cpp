// The chain templates under TNotesChain, compiled once.
#include "blockchain/DataChainImpl.h"
#include "blockchain/NoteChain.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockNote>>;
template class TDataChain<TBlockNote>;

}  // namespace norvex
