// TBlockchain: the local ledger of one network, the 44 chains of its data folder.
//
// It creates the chains in the order of ChainTable.h, hands every ledger-wide operation to all of
// them in that order, writes and reads the ledger stream and its part files, discards the old
// records of the sparse chains, rebuilds the state chains and checks the ledger.
//
// Threads: the chains take no locks. Every entry point here takes Monitor() (a recursive mutex),
// so a catch-up thread reading blocks and a thread serving parts never mark or read ranges at the
// same time; callers hold it across several calls (RememberCount, ReadFrom, Reindex) as well.
// The public chain fields are used directly by the contract engine and the queries, under the
// caller's own serialisation.
//
// Crash safety: every batch that writes several chains (ApplyUpdates; ReadFrom up to its Reindex;
// Reindex) runs under the crash journal (LedgerJournal.h). Opening a ledger whose journal is
// there cuts every chain back to the sizes before that batch and rebuilds the state chains.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "blockchain/ChainSlots.h"
#include "blockchain/ChainTable.h"

namespace norvex {

class TChain;
class TLedgerJournal;


class TBlockchain {
 public:
  TBlockchain();
  ~TBlockchain();
  TBlockchain(const TBlockchain&) = delete;
  TBlockchain& operator=(const TBlockchain&) = delete;

  // Opens the ledger of a network in its data folder (created when missing) and locks the folder
  // (full mode). "blockchain.discard" of the configuration switches Sparse on. A crash journal
  // left by an interrupted batch is recovered here.
  void Open(const std::string& Network, const std::string& DataPath,
            const nlohmann::json* jsConfig, bool ALightMode);
  void Open(const std::string& Network, const std::string& DataPath,
            const nlohmann::ordered_json* jsConfig, bool ALightMode);
  // No configuration: discard off.
  void Open(const std::string& Network, const std::string& DataPath, std::nullptr_t,
            bool ALightMode) {
    Open(Network, DataPath, static_cast<const nlohmann::json*>(nullptr), ALightMode);
  }
  bool Opened() const;
  void Close();
  // Deletes every file of the data folder but the lock file, and the part folder.
  void Delete();

  const std::string& Network() const { return FNetwork; }
  const std::string& DataPath() const { return FDataPath; }
  const std::string& PartDataPath() const { return FPartDataPath; }
  bool Sparse() const { return FSparse; }
  bool LightMode() const { return FLightMode; }
  bool IsMainnet() const;
  // Bytes of the files directly inside the data folder.
  int64_t Size() const;

  bool CachedUpdates() const { return FCachedUpdates; }
  void SetCachedUpdates(bool Value);
  // Writes every chain's cached blocks under the crash journal. When a write fails half-way,
  // the files are cut back to where they were, the chains are opened again (new objects behind
  // the same fields, still in cached-updates mode, with empty caches) and the error is raised.
  void ApplyUpdates();
  void StartTransaction();
  void RestartTransaction();
  void CommitTransaction();
  void RollbackTransaction();

  // Ranges: RememberCount empties every range at the chain's end and remembers the counts from
  // which Reindex replays; ResetRememberCount moves every range and the replay back to block 0.
  void RememberCount();
  void ResetRememberCount();
  void RangeEndToCount();

  // The ledger stream of the current ranges: per distributed chain with range data its data name,
  // then its section.
  void WriteTo(std::ostream& Stream);
  // Reads sections until the stream ends. A name that is no distributed chain of this ledger is
  // a fault of the sender (EStreamError).
  void ReadFrom(std::istream& Stream);
  void GetBlocks(int64_t MasterStartIndex, std::ostream& Stream);
  void WritePartBlocks(int64_t MasterStartIndex, int64_t MasterEndIndex, std::ostream& Stream);
  // The master count, then the ledger stream of the part from the peer's index; complete parts
  // come from and go to the part folder.
  void GetPartBlocks(int64_t MasterStartIndex, std::ostream& Stream);
  void PrepareGetPartBlocks(int64_t MasterStartIndex, int64_t MasterEndIndex);

  void Discard();
  // Rebuilds the state chains from the data blocks added since RememberCount.
  void Reindex();
  // Every chain's structure, then every token balance against the transfer history.
  void Validate();

  TChain& ChainByDataName(std::string_view DataName) const;
  TChain& ChainBy(std::string_view DataName) const { return ChainByDataName(DataName); }
  TChain& ChainByID(int32_t ID) const;
  const std::vector<std::unique_ptr<TChain>>& Chains() const { return FChains; }
  // The chain of type C (include its header), valid between Open and Close; raises when the
  // ledger holds no chains.
  template <class C>
  C& Chain() const {
    static_assert(kChainSlot<C> < kChainTable.size(), "not a chain of the ledger");
    return static_cast<C&>(ChainAt(kChainSlot<C>));
  }
  TChain& ChainAt(size_t Slot) const;

  std::recursive_mutex& Monitor() { return FMonitor; }

  // The chains, valid between Open and Close.
  TMasterChain* MasterChain = nullptr;
  TAccountChain* AccountChain = nullptr;
  TDetailAccountChain* DetailAccountChain = nullptr;
  TKeysAccountChain* KeysAccountChain = nullptr;
  TAddressAccountChain* AddressAccountChain = nullptr;
  TSignIntoChain* SignIntoChain = nullptr;
  TStateAccountChain* StateAccountChain = nullptr;
  TIcoChain* IcoChain = nullptr;
  TIcoFeeChain* IcoFeeChain = nullptr;
  TStateIcoChain* StateIcoChain = nullptr;
  TOwnedTokenChain* OwnedTokenChain = nullptr;
  TStateTokenChain* StateTokenChain = nullptr;
  TTransferChain* TransferChain = nullptr;
  TNodesChain* NodesChain = nullptr;
  TNodesUpdateChain* NodesUpdateChain = nullptr;
  TNodesStateChain* NodesStateChain = nullptr;
  TStoragesChain* StoragesChain = nullptr;
  TStoragesSettingsChain* StoragesSettingsChain = nullptr;
  TStoragesStateChain* StoragesStateChain = nullptr;
  TFilesChain* FilesChain = nullptr;
  TFilesLocateChain* FilesLocateChain = nullptr;
  TFilesStateChain* FilesStateChain = nullptr;
  TNotesChain* NotesChain = nullptr;
  TContractsChain* ContractsChain = nullptr;
  TContractsResultChain* ContractsResultChain = nullptr;
  TContractsAgentsChain* ContractsAgentsChain = nullptr;
  TRoyaltyChain* RoyaltyChain = nullptr;
  TStakingChain* StakingChain = nullptr;
  TUnstakingChain* UnstakingChain = nullptr;
  TStateStakingChain* StateStakingChain = nullptr;
  TIcoDetailChain* IcoDetailChain = nullptr;
  TStateIcoDetailChain* StateIcoDetailChain = nullptr;
  TRewardChain* RewardChain = nullptr;
  TPaymentsChain* PaymentsChain = nullptr;
  TNftChain* NftChain = nullptr;
  TNftCoauthorsChain* NftCoAuthorsChain = nullptr;
  TNftItemsChain* NftItemsChain = nullptr;
  TNftConditionsChain* NftConditionsChain = nullptr;
  TNftOwnerChain* NftOwnerChain = nullptr;
  TNftBidsChain* NftBidsChain = nullptr;
  TNftStateChain* NftStateChain = nullptr;
  TNftItemsStateChain* NftItemsStateChain = nullptr;
  TRawTransactionChain* RawTransactionChain = nullptr;
  TValidatorChain* ValidatorChain = nullptr;

 private:
  void OpenWith(const std::string& Network, const std::string& DataPath, bool Discard,
                bool ALightMode);
  void CreateChains();
  void FreeChains();
  template <class C>
  void AddChain(C*& Field);

  // The crash journal around a batch; nested batches share the outer one.
  std::vector<std::string> JournalFiles() const;
  void BeginBatch();
  void EndBatch();
  void SyncChainFiles() const;
  void Recover();
  // Cuts the files back to the journal, reopens the chains and rebuilds the state (after a
  // failure inside a batch, whose chain objects no longer match their files).
  void RecoverInPlace();

  // The typed chain fields are set (a failed Open leaves some of them unset).
  void RequireChains() const;
  void ResetRanges();
  void MarkMasterRange(int64_t From, int64_t End, bool ToLastRecord);
  void ReindexFrom(const std::vector<int64_t>& From);

  std::string FNetwork;
  std::string FDataPath;
  std::string FPartDataPath;
  bool FCachedUpdates = false;
  bool FSparse = false;
  int LockHandle = -1;
  bool FLightMode = false;
  std::vector<std::unique_ptr<TChain>> FChains;
  // Counts from which Reindex replays each chain: set by RememberCount, 0 after Open.
  std::vector<int64_t> FRememberedCounts;
  std::unique_ptr<TLedgerJournal> FJournal;
  bool FBatchOpen = false;
  bool FRecoverPending = false;  // a batch failed and could not be undone in place
  mutable std::recursive_mutex FMonitor;
};

}  // namespace norvex
