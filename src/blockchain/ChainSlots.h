// The registry of the ledger's chains: their types in the order of the chain table, from which
// the ledger creates them and finds each type's position, so callers ask the ledger for a chain by
// its type (TBlockchain::Chain<T>) instead of keeping a pointer to it.
#pragma once

#include <cstddef>
#include <type_traits>

namespace norvex {

class TAccountChain;
class TDetailAccountChain;
class TKeysAccountChain;
class TAddressAccountChain;
class TSignIntoChain;
class TStateAccountChain;
class TIcoChain;
class TIcoFeeChain;
class TStateIcoChain;
class TIcoDetailChain;
class TStateIcoDetailChain;
class TOwnedTokenChain;
class TStateTokenChain;
class TTransferChain;
class TNodesChain;
class TNodesUpdateChain;
class TNodesStateChain;
class TStoragesChain;
class TStoragesSettingsChain;
class TStoragesStateChain;
class TFilesChain;
class TFilesLocateChain;
class TFilesStateChain;
class TNotesChain;
class TContractsChain;
class TContractsResultChain;
class TContractsAgentsChain;
class TRoyaltyChain;
class TStakingChain;
class TUnstakingChain;
class TStateStakingChain;
class TRewardChain;
class TPaymentsChain;
class TNftChain;
class TNftStateChain;
class TNftItemsChain;
class TNftConditionsChain;
class TNftOwnerChain;
class TNftItemsStateChain;
class TNftBidsChain;
class TNftCoauthorsChain;
class TRawTransactionChain;
class TValidatorChain;
class TMasterChain;

template <class... C>
struct TChainTypes {
  static constexpr size_t Count = sizeof...(C);
};

// In the order of kChainTable (ChainTable.h); the ledger checks each type's record size against it.
using TLedgerChainTypes = TChainTypes<
    TAccountChain, TDetailAccountChain, TKeysAccountChain, TAddressAccountChain, TSignIntoChain,
    TStateAccountChain, TIcoChain, TIcoFeeChain, TStateIcoChain, TIcoDetailChain,
    TStateIcoDetailChain, TOwnedTokenChain, TStateTokenChain, TTransferChain, TNodesChain,
    TNodesUpdateChain, TNodesStateChain, TStoragesChain, TStoragesSettingsChain,
    TStoragesStateChain, TFilesChain, TFilesLocateChain, TFilesStateChain, TNotesChain,
    TContractsChain, TContractsResultChain, TContractsAgentsChain, TRoyaltyChain, TStakingChain,
    TUnstakingChain, TStateStakingChain, TRewardChain, TPaymentsChain, TNftChain, TNftStateChain,
    TNftItemsChain, TNftConditionsChain, TNftOwnerChain, TNftItemsStateChain, TNftBidsChain,
    TNftCoauthorsChain, TRawTransactionChain, TValidatorChain, TMasterChain>;

namespace chain_slots {
template <class C, class... Cs>
constexpr size_t SlotOf(TChainTypes<Cs...>) {
  size_t slot = 0;
  const bool found = ((std::is_same_v<C, Cs> ? true : (++slot, false)) || ...);
  return found ? slot : static_cast<size_t>(-1);
}
}  // namespace chain_slots

// A type that is no chain of the ledger has no slot; TBlockchain::Chain refuses it at compile time.
template <class C>
inline constexpr size_t kChainSlot = chain_slots::SlotOf<C>(TLedgerChainTypes{});

}  // namespace norvex
