// Which position of the chain table each chain type holds, so callers ask the ledger for a chain
// by its type (TBlockchain::Chain<T>) instead of keeping a pointer to it.
#pragma once

#include <cstddef>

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

// A type that is no chain of the ledger has no slot; TBlockchain::Chain refuses it at compile time.
template <class C>
inline constexpr size_t kChainSlot = static_cast<size_t>(-1);

template <>
inline constexpr size_t kChainSlot<TAccountChain> = 0;
template <>
inline constexpr size_t kChainSlot<TDetailAccountChain> = 1;
template <>
inline constexpr size_t kChainSlot<TKeysAccountChain> = 2;
template <>
inline constexpr size_t kChainSlot<TAddressAccountChain> = 3;
template <>
inline constexpr size_t kChainSlot<TSignIntoChain> = 4;
template <>
inline constexpr size_t kChainSlot<TStateAccountChain> = 5;
template <>
inline constexpr size_t kChainSlot<TIcoChain> = 6;
template <>
inline constexpr size_t kChainSlot<TIcoFeeChain> = 7;
template <>
inline constexpr size_t kChainSlot<TStateIcoChain> = 8;
template <>
inline constexpr size_t kChainSlot<TIcoDetailChain> = 9;
template <>
inline constexpr size_t kChainSlot<TStateIcoDetailChain> = 10;
template <>
inline constexpr size_t kChainSlot<TOwnedTokenChain> = 11;
template <>
inline constexpr size_t kChainSlot<TStateTokenChain> = 12;
template <>
inline constexpr size_t kChainSlot<TTransferChain> = 13;
template <>
inline constexpr size_t kChainSlot<TNodesChain> = 14;
template <>
inline constexpr size_t kChainSlot<TNodesUpdateChain> = 15;
template <>
inline constexpr size_t kChainSlot<TNodesStateChain> = 16;
template <>
inline constexpr size_t kChainSlot<TStoragesChain> = 17;
template <>
inline constexpr size_t kChainSlot<TStoragesSettingsChain> = 18;
template <>
inline constexpr size_t kChainSlot<TStoragesStateChain> = 19;
template <>
inline constexpr size_t kChainSlot<TFilesChain> = 20;
template <>
inline constexpr size_t kChainSlot<TFilesLocateChain> = 21;
template <>
inline constexpr size_t kChainSlot<TFilesStateChain> = 22;
template <>
inline constexpr size_t kChainSlot<TNotesChain> = 23;
template <>
inline constexpr size_t kChainSlot<TContractsChain> = 24;
template <>
inline constexpr size_t kChainSlot<TContractsResultChain> = 25;
template <>
inline constexpr size_t kChainSlot<TContractsAgentsChain> = 26;
template <>
inline constexpr size_t kChainSlot<TRoyaltyChain> = 27;
template <>
inline constexpr size_t kChainSlot<TStakingChain> = 28;
template <>
inline constexpr size_t kChainSlot<TUnstakingChain> = 29;
template <>
inline constexpr size_t kChainSlot<TStateStakingChain> = 30;
template <>
inline constexpr size_t kChainSlot<TRewardChain> = 31;
template <>
inline constexpr size_t kChainSlot<TPaymentsChain> = 32;
template <>
inline constexpr size_t kChainSlot<TNftChain> = 33;
template <>
inline constexpr size_t kChainSlot<TNftStateChain> = 34;
template <>
inline constexpr size_t kChainSlot<TNftItemsChain> = 35;
template <>
inline constexpr size_t kChainSlot<TNftConditionsChain> = 36;
template <>
inline constexpr size_t kChainSlot<TNftOwnerChain> = 37;
template <>
inline constexpr size_t kChainSlot<TNftItemsStateChain> = 38;
template <>
inline constexpr size_t kChainSlot<TNftBidsChain> = 39;
template <>
inline constexpr size_t kChainSlot<TNftCoauthorsChain> = 40;
template <>
inline constexpr size_t kChainSlot<TRawTransactionChain> = 41;
template <>
inline constexpr size_t kChainSlot<TValidatorChain> = 42;
template <>
inline constexpr size_t kChainSlot<TMasterChain> = 43;

}  // namespace norvex
