#include "blockchain/Blockchain.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <filesystem>
#include <istream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include "blockchain/BlockchainLog.h"
#include "blockchain/Chain.h"
#include "blockchain/ChainStream.h"
#include "blockchain/LedgerJournal.h"
#include "blockchain/PartFiles.h"
#include "blockchain/SnapshotInstall.h"
#include "lib/ByteSink.h"
#include "lib/FileEnv.h"
#include "lib/Folder.h"
#include "lib/PosixFile.h"
#include "lib/StreamUtils.h"
#include "lib/Types.h"

namespace norvex {

namespace fs = std::filesystem;

namespace {

// Data names are a few dozen bytes; a peer announcing more is not sending a ledger stream.
constexpr uint64_t kMaxNameLength = 256;

bool ConfigDiscard(const auto* jsConfig) {
  if (jsConfig == nullptr || !jsConfig->is_object()) return false;
  const auto blockchain = jsConfig->find("blockchain");
  if (blockchain == jsConfig->end() || !blockchain->is_object()) return false;
  const auto discard = blockchain->find("discard");
  return discard != blockchain->end() && discard->is_boolean() && discard->template get<bool>();
}

// A chain name from the stream: a stream cut short inside it is the sender's fault, as anywhere
// else in the stream.
std::string ReadChainName(std::istream& Stream) {
  try {
    return StreamReadString(Stream, kMaxNameLength);
  } catch (const EStreamError&) {
    throw;
  } catch (const ERequireException& e) {
    throw EStreamError(e.what());
  }
}

// Temporaries of atomic whole-file writes: "." + name + "." + six characters.
bool IsAtomicTemporary(const std::string& Name) {
  return Name.size() > 8 && Name[0] == '.' && Name[Name.size() - 7] == '.';
}

}  // namespace

TBlockchain::TBlockchain() = default;

TBlockchain::~TBlockchain() {
  try {
    Close();
  } catch (...) {
  }
}

void TBlockchain::Open(const std::string& Network, const std::string& DataPath,
                       const nlohmann::json* jsConfig, bool ALightMode) {
  OpenWith(Network, DataPath, ConfigDiscard(jsConfig), ALightMode);
}

void TBlockchain::Open(const std::string& Network, const std::string& DataPath,
                       const nlohmann::ordered_json* jsConfig, bool ALightMode) {
  OpenWith(Network, DataPath, ConfigDiscard(jsConfig), ALightMode);
}

void TBlockchain::OpenWith(const std::string& Network, const std::string& DataPath, bool Discard,
                           bool ALightMode) {
  std::lock_guard lock(FMonitor);
  Close();
  FFailure.clear();
  FLightMode = ALightMode;
  FNetwork = Network;
  FDataPath = DataPath;
  FPartDataPath = DataPath + "-parts";
  FLastDataPath = DataPath;
  try {
    std::error_code ec;
    fs::create_directories(FDataPath, ec);
    PanicIfCode(!fs::is_directory(FDataPath),
                "can't create data directory \n\n" + FDataPath +
                    (ec ? "\n\n" + ec.message() : std::string()),
                kPanicGeneral);
    if (!FLightMode && !LockDirectory(FDataPath, LockHandle)) {
      // Only another holder of the lock means "locked"; anything else is the system's own cause.
      const int error = errno;
      PanicIfCode(error == EWOULDBLOCK, "data directory is locked \n\n" + FDataPath, kPanicGeneral);
      throw EInOutError("Cannot lock data directory \"" + FDataPath + "\": " + ErrnoText(error),
                        TFolder::Combine(FDataPath, kLockFileName), error);
    }
    BlockchainLog("Open Blockchain " + FDataPath);
    // A snapshot install cut short goes in before a chain file is read.
    if (!FLightMode && RecoverSnapshotInstall(FDataPath))
      BlockchainLog("Snapshot install finished " + FDataPath);

    FJournal = std::make_unique<TLedgerJournal>(FDataPath);
    // A light ledger holds no lock, so a full one may be working on the same files: leave them.
    std::optional<TJournalState> journal;
    if (!FLightMode) {
      FJournal->RemoveStaleTemporaries();
      RemoveLeftovers();
      journal = FJournal->ReadState();
    }
    const bool cutBack = journal && !journal->Entries.empty();
    if (cutBack) Recover(journal->Entries);
    const bool fresh =
        !fs::exists(TFolder::Combine(FDataPath, std::string(kChainTable.back().DataName)));
    CreateChains();
    FStateSyncedPerBatch = StateOutlivesItsRecords();
    // The files of a new ledger are on the disk before any journal names their sizes.
    if (fresh && !FLightMode) {
      SyncChainFiles();
      SyncFileSystem(FDataPath);  // the folder may be new as well
    }
    FRememberedCounts.assign(FChains.size(), 0);
    FSparse = Discard;
    if (journal) {
      BlockchainLog("Recover Blockchain " + FDataPath);
      // Cut back: the state was cut to record 0 and is rebuilt whole; otherwise the batch is
      // complete and its replay runs again from where it started.
      FReplayFrom = cutBack ? std::vector<int64_t>() : journal->ReplayFrom;
      FReplayFrom.resize(FChains.size(), 0);
      FReplayPending = true;
      try {
        FinishReplay();
      } catch (const EInOutError&) {
        throw;
      } catch (const std::exception& e) {
        // The ledger cannot be rebuilt from its own blocks: it is corrupted (the application
        // offers to load it again).
        ThrowPanic(std::string("blockchain recovery failed: ") + e.what(), kPanicChainIntegrity);
      }
    }
  } catch (...) {
    // Never half open: no chains, no lock, Opened() false.
    FreeChains();
    UnlockDirectory(LockHandle);
    FJournal.reset();
    FDataPath.clear();
    FNetwork.clear();
    FBatchOpen = FReplayPending = false;
    throw;
  }
}

void TBlockchain::RemoveLeftovers() const {
  std::vector<std::string> names;
  const auto removeAll = [&](const std::string& folder, auto&& leftover) {
    if (FileEnv().List(folder, names) != 0) {
      if (errno == ENOENT) return;
      throw EInOutError("Cannot list folder", folder, errno);
    }
    for (const std::string& name : names) {
      if (!leftover(name)) continue;
      const std::string path = TFolder::Combine(folder, name);
      if (FileEnv().Remove(path) != 0 && errno != ENOENT)
        throw EInOutError("Cannot remove file", path, errno);
    }
  };
  // A discard killed before its rename leaves "<chain>.new".
  removeAll(FDataPath, [](const std::string& name) {
    return std::any_of(kChainTable.begin(), kChainTable.end(), [&](const TChainInfo& info) {
      return name == std::string(info.DataName) + ".new";
    });
  });
  removeAll(FPartDataPath, IsAtomicTemporary);
}

bool TBlockchain::Opened() const {
  return !FDataPath.empty();
}

void TBlockchain::Close() {
  std::lock_guard lock(FMonitor);
  if (!Opened()) return;
  // A batch whose replay is still due is finished, so the next Open has nothing to recover.
  // Blocks of a peer that cannot be replayed are cut away; when that fails too, the journal
  // stays for the next Open.
  if (FBatchOpen || FReplayPending) {
    try {
      FinishReplay();
    } catch (...) {
      if (FBatchOpen) {
        try {
          RecoverInPlace();
        } catch (...) {
        }
      }
    }
  }
  // Chains first: the folder stays locked until no file of it is open any more.
  FreeChains();
  UnlockDirectory(LockHandle);
  BlockchainLog("Close Blockchain " + FDataPath);
  FDataPath.clear();
  FNetwork.clear();
  FJournal.reset();
  FBatchOpen = FReplayPending = FStateUnsynced = false;
}

void TBlockchain::CloseAfterFailure(const std::string& Cause) noexcept {
  try {
    BlockchainLog("Blockchain closed: " + Cause);
    FFailure = "blockchain closed after a failed recovery: " + Cause;
  } catch (...) {
  }
  // The journal stays on disk: the next Open recovers from it.
  FreeChains();
  UnlockDirectory(LockHandle);
  FDataPath.clear();
  FNetwork.clear();
  FJournal.reset();
  FBatchOpen = FReplayPending = FStateUnsynced = false;
}

void TBlockchain::FreeChains() {
  for (auto& chain : FChains) chain.reset();
  FChains.clear();
}

void TBlockchain::Delete() {
  std::lock_guard lock(FMonitor);
  if (Opened()) {
    RemoveFiles(FDataPath, FPartDataPath);
    return;
  }
  // A ledger that failed its recovery is closed, and deleting it is the way out: the folder is
  // locked for the time, so no other node's ledger loses its files.
  if (FLastDataPath.empty() || !fs::is_directory(FLastDataPath)) return;
  int handle = -1;
  if (!LockDirectory(FLastDataPath, handle)) {
    const int error = errno;
    PanicIfCode(error == EWOULDBLOCK, "data directory is locked \n\n" + FLastDataPath,
                kPanicGeneral);
    throw EInOutError("Cannot lock data directory \"" + FLastDataPath + "\": " + ErrnoText(error),
                      TFolder::Combine(FLastDataPath, kLockFileName), error);
  }
  try {
    RemoveFiles(FLastDataPath, FLastDataPath + "-parts");
  } catch (...) {
    UnlockDirectory(handle);
    throw;
  }
  UnlockDirectory(handle);
  BlockchainLog("Delete Blockchain " + FLastDataPath);
}

void TBlockchain::RemoveFiles(const std::string& DataPath, const std::string& PartDataPath) const {
  std::vector<std::string> names;
  if (FileEnv().List(DataPath, names) != 0)
    throw EInOutError("Cannot list folder", DataPath, errno);
  for (const std::string& name : names) {
    const std::string path = TFolder::Combine(DataPath, name);
    if (name == kLockFileName || fs::is_directory(path)) continue;
    if (FileEnv().Remove(path) != 0 && errno != ENOENT)
      throw EInOutError("Cannot remove file", path, errno);
  }
  if (fs::exists(PartDataPath)) fs::remove_all(PartDataPath);
}

bool TBlockchain::IsMainnet() const {
  return FNetwork == "mainnet";
}

int64_t TBlockchain::Size() const {
  std::lock_guard lock(FMonitor);
  int64_t size = 0;
  if (!Opened()) return 0;
  for (const auto& entry : fs::directory_iterator(FDataPath))
    if (entry.is_regular_file()) size += static_cast<int64_t>(entry.file_size());
  return size;
}

void TBlockchain::RequireChains() const {
  Require(FChains.size() == kChainTable.size(),
          FFailure.empty() ? std::string("blockchain not opened") : FFailure);
}

TChain& TBlockchain::ChainAt(size_t Slot) const {
  AssertHeld();
  RequireChains();
  return *FChains[Slot];
}

TChain& TBlockchain::ChainByDataName(std::string_view DataName) const {
  AssertHeld();
  RequireChains();
  for (const auto& chain : FChains)
    if (chain->DataName() == DataName) return *chain;
  RaiseError("unknown chain: " + std::string(DataName));
}

TChain& TBlockchain::ChainByID(int32_t ID) const {
  AssertHeld();
  RequireChains();
  for (const auto& chain : FChains)
    if (chain->ID() == ID) return *chain;
  RaiseError("unknown chain: " + std::to_string(ID));
}

// Cached updates and transactions ----------------------------------------------------------

void TBlockchain::SetCachedUpdates(bool Value) {
  std::lock_guard lock(FMonitor);
  // Blocks read from a peer and still waiting for their reindex are replayed before the node
  // works on the state they change: the replay cannot run under cached updates.
  if (Value && !FCachedUpdates && FBatchOpen) {
    try {
      FinishReplay();
    } catch (const std::exception& e) {
      UndoBatch(e.what());
      throw;
    }
  }
  FCachedUpdates = Value;
  for (const auto& chain : FChains) chain->SetCachedUpdates(Value);
}

void TBlockchain::ApplyUpdates() {
  std::lock_guard lock(FMonitor);
  RequireChains();
  // Refusals come before the batch: only a failure while writing needs the journal.
  for (const auto& chain : FChains) {
    chain->CheckCachedUpdates();
    Require(!chain->InTransaction(), "transaction started");
  }
  if (FLightMode) {  // nothing here is journalled
    for (const auto& chain : FChains) chain->ApplyUpdates();
    return;
  }
  // Blocks read from a peer and still waiting for their reindex are their own crash unit.
  if (FBatchOpen) {
    try {
      FinishReplay();
    } catch (const std::exception& e) {
      UndoBatch(e.what());
      throw;
    }
  }
  try {
    BeginBatch();
  } catch (const std::exception& e) {
    // The caller is told the batch failed, so its blocks must not stay cached for the next
    // apply to write. No file has changed yet: emptying the caches is all the undo it needs.
    DropCaches(e.what());
    throw;
  }
  try {
    for (const auto& chain : FChains) chain->ApplyUpdates();
    CommitBatch();
  } catch (const std::exception& e) {
    // Some chains hold the batch and others not, or it is not on the disk: put the files back
    // as they were before it.
    UndoBatch(e.what());
    throw;
  }
}

void TBlockchain::StartTransaction() {
  std::lock_guard lock(FMonitor);
  RequireChains();
  for (const auto& chain : FChains) chain->StartTransaction();
}

void TBlockchain::RestartTransaction() {
  std::lock_guard lock(FMonitor);
  RequireChains();
  for (const auto& chain : FChains) chain->RestartTransaction();
}

void TBlockchain::CommitTransaction() {
  std::lock_guard lock(FMonitor);
  RequireChains();
  for (const auto& chain : FChains) chain->CommitTransaction();
}

void TBlockchain::RollbackTransaction() {
  std::lock_guard lock(FMonitor);
  RequireChains();
  for (const auto& chain : FChains) chain->RollbackTransaction();
}

void TBlockchain::SetSavepoint() {
  std::lock_guard lock(FMonitor);
  size_t set = 0;
  try {
    for (; set < FChains.size(); ++set) FChains[set]->SetSavepoint();
  } catch (...) {
    for (size_t i = 0; i < set; ++i) FChains[i]->ReleaseSavepoint();
    throw;
  }
}

void TBlockchain::ReleaseSavepoint() {
  std::lock_guard lock(FMonitor);
  for (const auto& chain : FChains) chain->ReleaseSavepoint();
}

void TBlockchain::RollbackToSavepoint() {
  std::lock_guard lock(FMonitor);
  for (const auto& chain : FChains) chain->RollbackToSavepoint();
}

// Ranges -----------------------------------------------------------------------------------

void TBlockchain::ResetRanges() {
  for (const auto& chain : FChains) chain->RangeReset();
}

void TBlockchain::RememberCount() {
  std::lock_guard lock(FMonitor);
  RequireChains();
  ResetRanges();
  // Blocks whose replay is still due stay in it: the journal keeps its own start.
  FRememberedCounts.resize(FChains.size());
  for (size_t i = 0; i < FChains.size(); ++i) FRememberedCounts[i] = FChains[i]->Count();
}

void TBlockchain::ResetRememberCount() {
  std::lock_guard lock(FMonitor);
  RequireChains();
  for (const auto& chain : FChains) chain->RangeInclude(0);
  FRememberedCounts.assign(FChains.size(), 0);
}

void TBlockchain::RangeEndToCount() {
  std::lock_guard lock(FMonitor);
  RequireChains();
  for (const auto& chain : FChains) chain->SetRangeEnd(chain->Count() - 1);
}

// The ledger stream ------------------------------------------------------------------------

void TBlockchain::WriteTo(std::ostream& Stream) {
  std::lock_guard lock(FMonitor);
  RequireChains();
  for (const auto& chain : FChains) {
    if (!chain->Distributed() || !chain->ExistRangeData()) continue;
    StreamWriteString(Stream, chain->DataName());
    chain->WriteTo(Stream);
  }
}

void TBlockchain::ReadFrom(std::istream& Stream) {
  std::lock_guard lock(FMonitor);
  while (ReadSection(Stream)) {
  }
}

bool TBlockchain::ReadSection(std::istream& Stream) {
  std::lock_guard lock(FMonitor);
  RequireChains();
  const auto atEnd = [&] { return Stream.peek() == std::char_traits<char>::eof(); };
  if (atEnd()) return false;
  // Blocks read now are rebuilt into the state by Reindex: the batch ends there. Reads before
  // that Reindex join this batch (their blocks have no replay either).
  if (!FBatchOpen) BeginBatch();
  try {
    const std::string name = ReadChainName(Stream);
    const auto found = std::find_if(FChains.begin(), FChains.end(),
                                    [&](const auto& c) { return c->DataName() == name; });
    TChain* chain = found == FChains.end() ? nullptr : found->get();
    if (chain == nullptr) throw EStreamError("unknown chain: " + name);
    // State is never sent: each node derives its own.
    if (!chain->Distributed()) throw EStreamError("not a distributed chain: " + name);
    chain->ReadFrom(Stream);
  } catch (const ERequireException&) {
    // A rejected stream: the sections read before it stay; their replay ends the batch now, so
    // nothing that follows inherits it.
    if (FBatchOpen) {
      try {
        FinishReplay();
      } catch (const std::exception& e) {
        UndoBatch(e.what());
      }
    }
    throw;
  } catch (const std::exception& e) {
    // A failed write: the chain objects may not match their files any more.
    if (FBatchOpen) UndoBatch(e.what());
    throw;
  }
  return !atEnd();
}

void TBlockchain::GetBlocks(int64_t MasterStartIndex, std::ostream& Stream) {
  std::lock_guard lock(FMonitor);
  MarkMasterRange(MasterStartIndex, -1, true);
  WriteTo(Stream);
}

void TBlockchain::WritePartBlocks(int64_t MasterStartIndex, int64_t MasterEndIndex,
                                  std::ostream& Stream) {
  std::lock_guard lock(FMonitor);
  MarkMasterRange(MasterStartIndex, MasterEndIndex, false);
  WriteTo(Stream);
  BlockchainLog("Created PartBlocks Data");
}

void TBlockchain::PrepareGetPartBlocks(int64_t MasterStartIndex, int64_t MasterEndIndex) {
  std::lock_guard lock(FMonitor);
  MarkMasterRange(MasterStartIndex, MasterEndIndex, false);
}

void TBlockchain::GetPartBlocks(int64_t MasterStartIndex, std::ostream& Stream) {
  std::lock_guard lock(FMonitor);
  RequireChains();
  const int64_t count = FChains[chain_index::Master]->Count();
  const TPartBounds bounds = GetPartBounds(count, MasterStartIndex);
  StreamWriteInt64(Stream, count);
  if (bounds.Empty) return;
  if (!bounds.Cacheable) {
    WritePartBlocks(bounds.From, bounds.To, Stream);
    return;
  }
  const TPartCache cache(FPartDataPath);
  std::vector<uint8_t> bytes;
  if (!cache.Load(bounds.From, bounds.To, bytes)) {
    bytes.clear();
    TByteSink part(bytes);
    WritePartBlocks(bounds.From, bounds.To, part);
    cache.Store(bounds.From, bounds.To, bytes);
  }
  StreamWriteBuffer(Stream, bytes.data(), bytes.size());
}

// Crash journal ----------------------------------------------------------------------------

std::vector<std::string> TBlockchain::JournalFiles() const {
  std::vector<std::string> files;
  for (const TChainInfo& info : kChainTable) files.emplace_back(info.DataName);
  files.push_back(std::string(kChainTable[chain_index::RawTransaction].DataName) +
                  std::string(kRawDataSuffix));
  return files;
}

std::vector<int64_t> TBlockchain::ReplayStart() const {
  std::vector<int64_t> from(FChains.size(), 0);
  for (size_t i = 0; i < from.size(); ++i) {
    from[i] = i < FRememberedCounts.size() ? FRememberedCounts[i] : 0;
    if ((FBatchOpen || FReplayPending) && i < FReplayFrom.size())
      from[i] = std::min(from[i], FReplayFrom[i]);
  }
  return from;
}

void TBlockchain::BeginBatch() {
  if (FLightMode || !FJournal) return;
  // Fresh sizes always: a batch never inherits the sizes of an earlier one.
  FReplayFrom = ReplayStart();
  FBatchSizes = FJournal->Begin(JournalFiles(), FReplayFrom);
  FBatchOpen = true;
  FReplayPending = false;
}

void TBlockchain::CommitBatch() {
  if (!FBatchOpen) return;
  if (FStateSyncedPerBatch) {
    // No full rebuild is possible: the state reaches the disk with the blocks, and a crash
    // replays from the recorded start only.
    SyncChainFiles();
    FJournal->Begin({}, FReplayFrom);
    FBatchOpen = false;
    FReplayPending = true;
    return;
  }
  // The state's sync grows with the random pages a batch rewrites; it waits for the checkpoint.
  SyncChainFiles(TSyncState::Leave);
  // The blocks are on the disk: from here a crash keeps them and rebuilds their state. Naming
  // the state files (and no other) makes the next Open cut them to record 0 and replay them all.
  FJournal->Begin(StateFiles(), FReplayFrom);
  FBatchOpen = false;
  FReplayPending = true;
  FStateUnsynced = true;
}

void TBlockchain::FinishReplay() {
  if (!FBatchOpen && !FReplayPending) return;
  ReindexFrom(FReplayFrom);
  if (FJournal) {
    SyncChainFiles();
    FJournal->End();
  }
  FBatchOpen = FReplayPending = FStateUnsynced = false;
}

void TBlockchain::SyncStateFiles() {
  if (!FStateUnsynced || FBatchOpen || !FJournal) return;
  SyncChainFiles();
  // Only the replay start stays due, as after a batch whose state was synced with it.
  FJournal->Begin({}, FReplayFrom);
  FStateUnsynced = false;
}

std::vector<std::string> TBlockchain::StateFiles() const {
  std::vector<std::string> files;
  for (const TChainInfo& info : kChainTable)
    if (info.Kind == TChainKind::Dynamic) files.emplace_back(info.DataName);
  return files;
}

void TBlockchain::UndoBatch(const std::string& Cause) noexcept {
  try {
    RecoverInPlace();
  } catch (const std::exception& e) {
    CloseAfterFailure(Cause + "; " + e.what());
  } catch (...) {
    CloseAfterFailure(Cause);
  }
}

void TBlockchain::DropCaches(const std::string& Cause) noexcept {
  try {
    for (const auto& chain : FChains) {
      chain->SetCachedUpdates(false);
      chain->SetCachedUpdates(true);
    }
  } catch (...) {
    UndoBatch(Cause);
  }
}

void TBlockchain::SyncChainFiles(TSyncState State) {
  // Only what the ledger wrote: a syncfs would also wait for every other writer on the disk.
  // The files are synced side by side, so the file system commits them together instead of
  // one flush after the other.
  constexpr size_t kSyncThreads = 4;
  std::atomic<size_t> next{0};
  std::atomic<bool> created{false};
  std::mutex failureLock;
  std::exception_ptr failure;
  const auto syncSome = [&] {
    for (size_t i = next++; i < FChains.size(); i = next++) {
      if (State == TSyncState::Leave && kChainTable[i].Kind == TChainKind::Dynamic) continue;
      try {
        if (FChains[i]->SyncWrites()) created = true;
      } catch (...) {
        const std::lock_guard lock(failureLock);
        if (!failure) failure = std::current_exception();
      }
    }
  };
  {
    std::vector<std::jthread> helpers;
    for (size_t k = 1; k < kSyncThreads; ++k) {
      try {
        helpers.emplace_back(syncSome);
      } catch (const std::system_error&) {
        break;  // no thread to spare: the caller syncs the rest alone
      }
    }
    syncSome();
  }
  if (failure) std::rethrow_exception(failure);
  if (created) SyncFolder(FDataPath);
}

void TBlockchain::Recover(const std::vector<TJournalEntry>& Entries) {
  // State files are rebuilt below, so they are not cut back: a crash during an earlier
  // recovery leaves them shorter than the journal says, which loses nothing.
  std::vector<TJournalEntry> entries = Entries;
  std::erase_if(entries, [](const TJournalEntry& entry) {
    return std::any_of(kChainTable.begin(), kChainTable.end(), [&](const TChainInfo& info) {
      return info.Kind == TChainKind::Dynamic && info.DataName == entry.FileName;
    });
  });
  FJournal->Restore(entries);
  // State records may have been rewritten in place by the batch: rebuild them from record 0.
  for (const TChainInfo& info : kChainTable) {
    if (info.Kind != TChainKind::Dynamic) continue;
    const std::string fileName = TFolder::Combine(FDataPath, std::string(info.DataName));
    std::error_code ec;
    const auto size = fs::file_size(fileName, ec);
    if (!ec && size > info.BlockSize) TruncateFileByName(fileName, info.BlockSize);
  }
}

void TBlockchain::RecoverInPlace() {
  const bool cached = FCachedUpdates;
  FreeChains();
  if (FBatchOpen) {
    // The journal on the disk may already say the batch is complete (its rewrite failed half-way):
    // it must name the sizes before any file is cut.
    FJournal->Put({FBatchSizes, FReplayFrom});
    Recover(FBatchSizes);
  } else {
    const auto journal = FJournal->ReadState();
    if (journal && !journal->Entries.empty()) Recover(journal->Entries);
  }
  CreateChains();
  // The state is rebuilt whole.
  FReplayFrom.assign(FChains.size(), 0);
  FBatchOpen = false;
  FReplayPending = true;
  FinishReplay();
  FRememberedCounts.resize(FChains.size());
  for (size_t i = 0; i < FChains.size(); ++i) FRememberedCounts[i] = FChains[i]->Count();
  BlockchainLog("Recover Blockchain " + FDataPath);
  if (cached)
    for (const auto& chain : FChains) chain->SetCachedUpdates(true);
}

}  // namespace norvex
