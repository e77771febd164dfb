// The chain templates under TNotesChain and its creation, compiled once.
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DataChainImpl.h"
#include "blockchain/NoteChain.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockNote>>;
template class TDataChain<TBlockNote>;

template std::unique_ptr<TChain> NewLedgerChain<TNotesChain>(const std::string&, bool);

}  // namespace norvex
