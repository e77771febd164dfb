#include "blockchain/Blockchain.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <istream>
#include <ostream>
#include <sstream>

#include "blockchain/BlockchainLog.h"
#include "blockchain/Chain.h"
#include "blockchain/ChainStream.h"
#include "blockchain/LedgerJournal.h"
#include "blockchain/PartFiles.h"
#include "lib/Folder.h"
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

void TBlockchain::OpenWith(const std::string& Network, const std::string& DataPath,
                           bool Discard, bool ALightMode) {
  std::lock_guard lock(FMonitor);
  FLightMode = ALightMode;
  Close();
  FNetwork = Network;
  FDataPath = DataPath;
  FPartDataPath = DataPath + "-parts";

  std::error_code ec;
  fs::create_directories(FDataPath, ec);
  PanicIfCode(!fs::is_directory(FDataPath, ec), "can't create data directory \n\n" + FDataPath,
              kPanicGeneral);
  if (!FLightMode)
    PanicIfCode(!LockDirectory(FDataPath, LockHandle), "data directory is locked \n\n" + FDataPath,
                kPanicGeneral);
  BlockchainLog("Open Blockchain " + FDataPath);

  FJournal = std::make_unique<TLedgerJournal>(FDataPath);
  // A light ledger holds no lock, so a full one may be working on the same files: leave them.
  const bool recover = !FLightMode && FJournal->Exists();
  if (!FLightMode) FJournal->RemoveStaleTemporaries();
  if (recover) Recover();
  CreateChains();
  FRememberedCounts.assign(FChains.size(), 0);
  FSparse = Discard;
  if (recover) {
    BlockchainLog("Recover Blockchain " + FDataPath);
    FBatchOpen = true;
    try {
      ReindexFrom(FRememberedCounts);
    } catch (const std::exception& e) {
      // The ledger cannot be rebuilt from its own blocks: it is corrupted (the application
      // offers to load it again).
      ThrowPanic(std::string("blockchain recovery failed: ") + e.what(), kPanicChainIntegrity);
    }
    EndBatch();
  }
}

bool TBlockchain::Opened() const { return !FDataPath.empty(); }

void TBlockchain::Close() {
  std::lock_guard lock(FMonitor);
  if (!Opened()) return;
  // Blocks read without their reindex yet: finish the batch, so the next Open has nothing to
  // recover. A batch that failed half-way stays journalled for the next Open.
  if (FBatchOpen && !FRecoverPending) {
    try {
      ReindexFrom(FRememberedCounts);
      EndBatch();
    } catch (...) {
    }
  }
  // Chains first: the folder stays locked until no file of it is open any more.
  FreeChains();
  UnlockDirectory(LockHandle);
  BlockchainLog("Close Blockchain " + FDataPath);
  FDataPath.clear();
  FNetwork.clear();
  FJournal.reset();
  FBatchOpen = false;
  FRecoverPending = false;
}

void TBlockchain::FreeChains() {
  for (auto& chain : FChains) chain.reset();
  FChains.clear();
  MasterChain = nullptr;
  AccountChain = nullptr;
  DetailAccountChain = nullptr;
  KeysAccountChain = nullptr;
  AddressAccountChain = nullptr;
  SignIntoChain = nullptr;
  StateAccountChain = nullptr;
  IcoChain = nullptr;
  IcoFeeChain = nullptr;
  StateIcoChain = nullptr;
  OwnedTokenChain = nullptr;
  StateTokenChain = nullptr;
  TransferChain = nullptr;
  NodesChain = nullptr;
  NodesUpdateChain = nullptr;
  NodesStateChain = nullptr;
  StoragesChain = nullptr;
  StoragesSettingsChain = nullptr;
  StoragesStateChain = nullptr;
  FilesChain = nullptr;
  FilesLocateChain = nullptr;
  FilesStateChain = nullptr;
  NotesChain = nullptr;
  ContractsChain = nullptr;
  ContractsResultChain = nullptr;
  ContractsAgentsChain = nullptr;
  RoyaltyChain = nullptr;
  StakingChain = nullptr;
  UnstakingChain = nullptr;
  StateStakingChain = nullptr;
  IcoDetailChain = nullptr;
  StateIcoDetailChain = nullptr;
  RewardChain = nullptr;
  PaymentsChain = nullptr;
  NftChain = nullptr;
  NftCoAuthorsChain = nullptr;
  NftItemsChain = nullptr;
  NftConditionsChain = nullptr;
  NftOwnerChain = nullptr;
  NftBidsChain = nullptr;
  NftStateChain = nullptr;
  NftItemsStateChain = nullptr;
  RawTransactionChain = nullptr;
  ValidatorChain = nullptr;
}

void TBlockchain::Delete() {
  std::lock_guard lock(FMonitor);
  if (!Opened()) return;
  for (const auto& entry : fs::directory_iterator(FDataPath)) {
    if (entry.is_directory() || entry.path().filename() == kLockFileName) continue;
    fs::remove(entry.path());
  }
  if (fs::exists(FPartDataPath)) fs::remove_all(FPartDataPath);
}

bool TBlockchain::IsMainnet() const { return FNetwork == "mainnet"; }

int64_t TBlockchain::Size() const {
  std::lock_guard lock(FMonitor);
  int64_t size = 0;
  if (!Opened()) return 0;
  for (const auto& entry : fs::directory_iterator(FDataPath))
    if (entry.is_regular_file()) size += static_cast<int64_t>(entry.file_size());
  return size;
}

void TBlockchain::RequireChains() const {
  Require(FChains.size() == kChainTable.size(), "blockchain not opened");
}

TChain& TBlockchain::ChainAt(size_t Slot) const {
  RequireChains();
  return *FChains[Slot];
}

TChain& TBlockchain::ChainByDataName(std::string_view DataName) const {
  for (const auto& chain : FChains)
    if (chain->DataName() == DataName) return *chain;
  RaiseError("unknown chain: " + std::string(DataName));
}

TChain& TBlockchain::ChainByID(int32_t ID) const {
  for (const auto& chain : FChains)
    if (chain->ID() == ID) return *chain;
  RaiseError("unknown chain: " + std::to_string(ID));
}

// Cached updates and transactions ----------------------------------------------------------

void TBlockchain::SetCachedUpdates(bool Value) {
  std::lock_guard lock(FMonitor);
  FCachedUpdates = Value;
  for (const auto& chain : FChains) chain->SetCachedUpdates(Value);
}

void TBlockchain::ApplyUpdates() {
  std::lock_guard lock(FMonitor);
  // Refusals come before the batch: only a failure while writing needs the journal.
  for (const auto& chain : FChains) {
    chain->CheckCachedUpdates();
    Require(!chain->InTransaction(), "transaction started");
  }
  const bool outer = !FBatchOpen;
  BeginBatch();
  if (!FBatchOpen) {  // light mode: nothing here is journalled
    for (const auto& chain : FChains) chain->ApplyUpdates();
    return;
  }
  try {
    for (const auto& chain : FChains) chain->ApplyUpdates();
  } catch (...) {
    // Some chains hold the batch and others not: put the files back as they were before it.
    try {
      RecoverInPlace();
    } catch (...) {
      // The journal stays; the next Open recovers.
      FRecoverPending = true;
    }
    throw;
  }
  if (outer) EndBatch();
}

void TBlockchain::StartTransaction() {
  std::lock_guard lock(FMonitor);
  for (const auto& chain : FChains) chain->StartTransaction();
}

void TBlockchain::RestartTransaction() {
  std::lock_guard lock(FMonitor);
  for (const auto& chain : FChains) chain->RestartTransaction();
}

void TBlockchain::CommitTransaction() {
  std::lock_guard lock(FMonitor);
  for (const auto& chain : FChains) chain->CommitTransaction();
}

void TBlockchain::RollbackTransaction() {
  std::lock_guard lock(FMonitor);
  for (const auto& chain : FChains) chain->RollbackTransaction();
}

// Ranges -----------------------------------------------------------------------------------

void TBlockchain::ResetRanges() {
  for (const auto& chain : FChains) chain->RangeReset();
}

void TBlockchain::RememberCount() {
  std::lock_guard lock(FMonitor);
  ResetRanges();
  FRememberedCounts.resize(FChains.size());
  // Blocks read but not rebuilt into the state yet (a read that failed half-way) stay in the
  // next replay.
  for (size_t i = 0; i < FChains.size(); ++i)
    FRememberedCounts[i] = FBatchOpen ? std::min(FRememberedCounts[i], FChains[i]->Count())
                                      : FChains[i]->Count();
}

void TBlockchain::ResetRememberCount() {
  std::lock_guard lock(FMonitor);
  for (const auto& chain : FChains) chain->RangeInclude(0);
  FRememberedCounts.assign(FChains.size(), 0);
}

void TBlockchain::RangeEndToCount() {
  std::lock_guard lock(FMonitor);
  for (const auto& chain : FChains) chain->SetRangeEnd(chain->Count() - 1);
}

// The ledger stream ------------------------------------------------------------------------

void TBlockchain::WriteTo(std::ostream& Stream) {
  std::lock_guard lock(FMonitor);
  for (const auto& chain : FChains) {
    if (!chain->Distributed() || !chain->ExistRangeData()) continue;
    StreamWriteString(Stream, chain->DataName());
    chain->WriteTo(Stream);
  }
}

void TBlockchain::ReadFrom(std::istream& Stream) {
  std::lock_guard lock(FMonitor);
  const auto atEnd = [&] { return Stream.peek() == std::char_traits<char>::eof(); };
  if (atEnd()) return;
  // Blocks read now are rebuilt into the state by Reindex: the batch ends there.
  BeginBatch();
  while (!atEnd()) {
    const std::string name = StreamReadString(Stream, kMaxNameLength);
    const auto found = std::find_if(FChains.begin(), FChains.end(),
                                    [&](const auto& c) { return c->DataName() == name; });
    TChain* chain = found == FChains.end() ? nullptr : found->get();
    if (chain == nullptr) throw EStreamError("unknown chain: " + name);
    // State is never sent: each node derives its own.
    if (!chain->Distributed()) throw EStreamError("not a distributed chain: " + name);
    chain->ReadFrom(Stream);
  }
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
    std::ostringstream part;
    WritePartBlocks(bounds.From, bounds.To, part);
    const std::string written = std::move(part).str();
    bytes.assign(written.begin(), written.end());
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

void TBlockchain::BeginBatch() {
  if (FLightMode || FBatchOpen || !FJournal) return;
  FJournal->Begin(JournalFiles());
  FBatchOpen = true;
}

void TBlockchain::EndBatch() {
  if (!FBatchOpen) return;
  SyncChainFiles();
  FJournal->End();
  FBatchOpen = false;
}

void TBlockchain::SyncChainFiles() const { SyncFileSystem(FDataPath); }

void TBlockchain::Recover() {
  auto entries = FJournal->Read();
  if (!entries) return;
  // State files are rebuilt below, so they are not cut back: a crash during an earlier
  // recovery leaves them shorter than the journal says, which loses nothing.
  std::erase_if(*entries, [](const TJournalEntry& entry) {
    return std::any_of(kChainTable.begin(), kChainTable.end(), [&](const TChainInfo& info) {
      return info.Kind == TChainKind::Dynamic && info.DataName == entry.FileName;
    });
  });
  FJournal->Restore(*entries);
  // State records may have been rewritten in place by the batch: rebuild them from record 0.
  for (const TChainInfo& info : kChainTable) {
    if (info.Kind != TChainKind::Dynamic) continue;
    const std::string fileName = TFolder::Combine(FDataPath, std::string(info.DataName));
    std::error_code ec;
    if (fs::exists(fileName, ec) && fs::file_size(fileName) > info.BlockSize) {
      fs::resize_file(fileName, info.BlockSize);
      SyncFileByName(fileName);
    }
  }
}

void TBlockchain::RecoverInPlace() {
  const bool cached = FCachedUpdates;
  FreeChains();
  Recover();
  CreateChains();
  FRememberedCounts.assign(FChains.size(), 0);
  FBatchOpen = true;
  ReindexFrom(FRememberedCounts);
  EndBatch();
  BlockchainLog("Recover Blockchain " + FDataPath);
  if (cached)
    for (const auto& chain : FChains) chain->SetCachedUpdates(true);
}

}  // namespace norvex
