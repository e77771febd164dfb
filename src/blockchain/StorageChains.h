// The registry of the distributed storage: storages, their settings history and a local state
// record per storage naming its latest settings and its latest placed file part.
#pragma once

#include <cstddef>
#include <cstdint>

#include "blockchain/ChainLookup.h"
#include "blockchain/DataChain.h"
#include "blockchain/DynamicChain.h"
#include "crypto/FixedStrings.h"
#include "crypto/TextValues.h"

namespace norvex {

// Values of TBlockSettingsStorage::Flags.
inline constexpr int32_t kStorageActive = 0;
inline constexpr int32_t kStorageDisabled = 1;
inline constexpr int32_t kStorageDeleted = 2;

struct TBlockStorage {
  TIdentity Identity;  // unique among storages
  int64_t OwnerID;
  TString<32> Name;
  TString<61> EndPoint;  // "host:port"; empty for a storage without a reachable address
  uint8_t Gap[6];
};
static_assert(offsetof(TBlockStorage, OwnerID) == 32);
static_assert(offsetof(TBlockStorage, Name) == 40);
static_assert(offsetof(TBlockStorage, EndPoint) == 104);
static_assert(offsetof(TBlockStorage, Gap) == 226);
static_assert(sizeof(TBlockStorage) == 232);

struct TBlockSettingsStorage {
  int64_t StorageID;
  int64_t SizeKb;
  int32_t Flags;  // kStorageActive, kStorageDisabled or kStorageDeleted
  uint8_t Gap[4];
  int64_t FromBlock;  // the storage's previous settings; 0 for its first
};
static_assert(offsetof(TBlockSettingsStorage, SizeKb) == 8);
static_assert(offsetof(TBlockSettingsStorage, Flags) == 16);
static_assert(offsetof(TBlockSettingsStorage, Gap) == 20);
static_assert(offsetof(TBlockSettingsStorage, FromBlock) == 24);
static_assert(sizeof(TBlockSettingsStorage) == 32);

struct TBlockStorageState {
  int64_t LastSettings;
  int64_t LastFileLocate;  // newest "files-locate" record on this storage; 0 for none
};
static_assert(offsetof(TBlockStorageState, LastFileLocate) == 8);
static_assert(sizeof(TBlockStorageState) == 16);

static_assert(offsetof(TDataBlock<TBlockStorage>, Data) == 48);
static_assert(offsetof(TDataBlock<TBlockStorage>, TimeEvent) == 280);
static_assert(sizeof(TDataBlock<TBlockStorage>) == 288);
static_assert(offsetof(TDataBlock<TBlockSettingsStorage>, Data) == 48);
static_assert(offsetof(TDataBlock<TBlockSettingsStorage>, TimeEvent) == 80);
static_assert(sizeof(TDataBlock<TBlockSettingsStorage>) == 88);
static_assert(offsetof(TDynamicBlock<TBlockStorageState>, Data) == 16);
static_assert(sizeof(TDynamicBlock<TBlockStorageState>) == 32);

// Compiled once, each in its file of instances/ (named after the chain).
extern template class TBaseChain<TDataBlock<TBlockStorage>>;
extern template class TDataChain<TBlockStorage>;
extern template class TBaseChain<TDataBlock<TBlockSettingsStorage>>;
extern template class TDataChain<TBlockSettingsStorage>;
extern template class TBaseChain<TDynamicBlock<TBlockStorageState>>;
extern template class TDynamicChain<TBlockStorageState>;

// "storages", chain ID 10.
// Lookup by identity is answered from a value index kept in step with the chain.
class TStoragesChain : public TIndexedChain<TDataChain<TBlockStorage>, TStoragesChain> {
 public:
  using TIndexedChain::TIndexedChain;

  // The lowest-indexed storage with that identity from record 1 on; a miss leaves Block alone.
  bool GetByIdentity(const TIdentity& Identity, TDataBlock<TBlockStorage>& Block) {
    if (Identity == TIdentity{})  // record 0 holds it too: look past it
      return FindFirst(*this, Block, [&](const TDataBlock<TBlockStorage>& block) {
        return block.ID > 0 && block.Data.Identity == Identity;
      });
    return FByIdentity.Find(
        *this, Identity, [](const TDataBlock<TBlockStorage>& block) { return block.Data.Identity; },
        Block);
  }

 private:
  friend TIndexedChain;
  void ForgetIndexed(int64_t Count) { FByIdentity.Forget(Count); }

  TChainValueIndex<TIdentity, TBytesHash> FByIdentity;
};

// "storages_settings", chain ID 16.
class TStoragesSettingsChain : public TDataChain<TBlockSettingsStorage> {
 public:
  using TDataChain<TBlockSettingsStorage>::TDataChain;
};

// "storages_state", local; record s belongs to storage s.
class TStoragesStateChain : public TDynamicChain<TBlockStorageState> {
 public:
  using TDynamicChain<TBlockStorageState>::TDynamicChain;
};

}  // namespace norvex
