// Creating one chain of the ledger's table. A chain whose virtual members are all inline has its
// vtable, and so every one of those members, compiled wherever it is constructed: each is made
// in the file of instances/ that compiles its templates (ChainFactoryImpl.h), never all 44 in one
// file.
#pragma once

#include <memory>
#include <string>

namespace norvex {

class TChain;

// The chain C (a type of TLedgerChainTypes) over its file in DataPath, with its table ID.
template <class C>
std::unique_ptr<TChain> NewLedgerChain(const std::string& DataPath, bool LightMode);

}  // namespace norvex
