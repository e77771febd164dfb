// The definition of NewLedgerChain, included by the files of instances/ that instantiate it.
#pragma once

#include <memory>
#include <string>

#include "blockchain/ChainFactory.h"
#include "blockchain/ChainSlots.h"
#include "blockchain/ChainTable.h"
#include "lib/Folder.h"

namespace norvex {

template <class C>
std::unique_ptr<TChain> NewLedgerChain(const std::string& DataPath, bool LightMode) {
  constexpr TChainInfo info = kChainTable[kChainSlot<C>];
  static_assert(sizeof(typename C::TBlockType) == info.BlockSize, "record size off the table");
  auto chain =
      std::make_unique<C>(TFolder::Combine(DataPath, std::string(info.DataName)), LightMode);
  chain->SetID(info.ID);
  // A light ledger holds no lock: a full one may rewrite the files under it, so it reads them.
  if constexpr (requires { C::kResident; }) chain->SetResident(C::kResident && !LightMode);
  return chain;
}

}  // namespace norvex
