/*
 * Compares the blocks the ledger assigns to this storage with those held locally and downloads the
 * difference, one block at a time. A timer starts each pass; from there the socket's handlers
 * drive it, with a connect leading to a request and a reply to the next request. A reply that
 * cannot be used, an error or a close moves the pass to another randomly drawn storage, at the
 * same missing block. NumLoadIndex and NumStorage hold the position in the missing blocks and in
 * the storage list, and -1 means none. Every way out of a pass goes through StartTimer, which arms
 * the next one.
 */
#include "storage/SyncStorageSystem.h"

#include <algorithm>

#include "blockchain/DistributedStorage.h"

namespace norvex {
namespace {

std::string SyncNum(int64_t value) {
  return std::to_string(value);
}

// Orders by file, then by block. Pass sorts both lists and searches with this same order;
// binary_search is only valid while the two agree.
bool BlockLess(const queries::TStorageBlock& a, const queries::TStorageBlock& b) {
  if (a.FileId != b.FileId) return a.FileId < b.FileId;
  return a.BlockIndex < b.BlockIndex;
}

constexpr int kMaxDraws = 999;

}  // namespace

TSyncStorageSystem::TSyncStorageSystem(const queries::TStorage& storage, IStorageQueries& queries,
                                       TDistributedStorage& distributedStorage,
                                       const TStorageSettings& settings)
    : DistributedStorage(distributedStorage),
      Queries(queries),
      ThisStorage(storage),
      FSettings(settings),
      FRandom(std::random_device{}()) {
  Client.SetOnAfterConnect([this](TTCPSocket&) {
    // A connection may come up after its pass was reset; without this check the index below would
    // be -1.
    if (FMissingBlocks.empty() || NumStorage < 0) return;
    SyncLog("Ask Missing Blocks from StorageID  : " +
            SyncNum(StoragesList[static_cast<size_t>(NumStorage)].StorageID));
    AskMissingBlock();
  });
  Client.SetOnConnect([](TTCPSocket& s) { SyncLog("Connected to Server: " + s.RemoteAddress()); });
  Client.SetOnReceived([this](TTCPSocket&) { Received(); });
  Client.SetOnExcept([this](TTCPSocket& s) {
    SyncLog("Client Exception: " + s.ExceptionText());
    if (Client.Connected()) Client.Disconnect();
    StorageFailed();
  });
  Client.SetOnClose([this](TTCPSocket&) {
    SyncLog("Client Closed");
    StorageFailed();
  });
  RefreshStorageTimer.SetOnTimer([this] { Pass(); });
  StartTimer(FSettings.SyncFirstPassMs);
}

TSyncStorageSystem::~TSyncStorageSystem() {
  // The timer goes first so that no new pass begins. Client is declared before the lists its
  // handlers read and is thus destroyed after them, so it is terminated here, while they still
  // exist.
  RefreshStorageTimer.SetEnabled(false);
  Client.Terminate();
}

void TSyncStorageSystem::ResetPass() {
  NumLoadIndex = -1;
  NumStorage = -1;
  BadStorageList.clear();
  StoragesList.clear();
  FWaiting = false;
}

void TSyncStorageSystem::StartTimer(int intervalMs) {
  // ResetPass leaves FMissingBlocks alone, so a non-empty list means that the pass now ending had
  // found something to fetch, whether or not it got it. The constructor's call finds the list
  // empty and raises nothing.
  const bool endOfPass = !FMissingBlocks.empty() && FOnEndSynchronization;
  ResetPass();
  RefreshStorageTimer.SetInterval(intervalMs);
  RefreshStorageTimer.SetEnabled(true);
  SyncLog("Timer started " + SyncNum(intervalMs) + " ms");
  if (endOfPass) FOnEndSynchronization();  // last: the handler may free this object
}

int32_t TSyncStorageSystem::RandomStorageIndex(int32_t count, const std::vector<int32_t>& bad) {
  // Stops before drawing when nothing is left. With count 3 and bad {0, 2} the only possible
  // result is 1; with all three positions bad it is -1.
  if (count <= 0 || static_cast<int32_t>(bad.size()) >= count) return -1;
  std::uniform_int_distribution<int32_t> draw(0, count - 1);
  // Draws again on hitting a bad position. The limit keeps the loop finite, at the price that -1
  // can, very rarely, come back while a good position remains.
  for (int i = 0; i < kMaxDraws; ++i) {
    const int32_t position = draw(FRandom);
    if (std::find(bad.begin(), bad.end(), position) == bad.end()) return position;
  }
  return -1;
}

void TSyncStorageSystem::Pass() {
  // Off for the whole pass, so passes cannot overlap; the interval runs from the end of one pass
  // to the start of the next.
  RefreshStorageTimer.SetEnabled(false);
  SyncLog("Timer stopped");
  SyncLog("Storage synchronization started");
  std::vector<queries::TStorageBlock> held;
  for (const TStorageBlock& block : DistributedStorage.GetBlockDescriptors())
    held.push_back({block.FileId, block.BlockIndex});
  std::vector<queries::TStorageBlock> assigned = Queries.GetStorageBlocks(ThisStorage.StorageID);
  std::sort(held.begin(), held.end(), BlockLess);
  std::sort(assigned.begin(), assigned.end(), BlockLess);
  // Holds the assigned blocks that are not held, in file and block order. With assigned 1, 2, 3
  // and held 2, 4 it becomes 1, 3; the surplus 4 is ignored.
  FMissingBlocks.clear();
  for (const queries::TStorageBlock& block : assigned)
    if (!std::binary_search(held.begin(), held.end(), block, BlockLess))
      FMissingBlocks.push_back(block);
  if (FMissingBlocks.empty()) {
    SyncLog("No missing blocks");
    StartTimer(FSettings.SyncPassMs);
    return;
  }
  SyncLog("Have missing blocks");
  ResetPass();
  for (const queries::TStorage& storage : Queries.GetStorages())
    if (!storage.EndPoint.empty()) StoragesList.push_back(storage);
  // Must be set after ResetPass and before connecting: StorageFailed takes a negative index as
  // being between passes and would not move on to another storage.
  NumLoadIndex = 0;
  if (!ConnectToRandomWhiteStorage()) StartTimer(FSettings.SyncPassMs);
}

bool TSyncStorageSystem::ConnectToRandomWhiteStorage() {
  NumStorage = RandomStorageIndex(static_cast<int32_t>(StoragesList.size()), BadStorageList);
  SyncLog("ConnectToRandomWhiteStorage Index in StorgeList : " + SyncNum(NumStorage));
  if (NumStorage < 0) return false;
  Client.Connect(StoragesList[static_cast<size_t>(NumStorage)].EndPoint);
  return true;
}

bool TSyncStorageSystem::MarkStorageBad() {
  // BadStorageList holds positions in StoragesList, not storage ids, so the two are only valid
  // together and ResetPass clears both. Marking the last good storage still returns true; the
  // connect that follows then finds no position and ends the pass.
  if (NumStorage < 0 || BadStorageList.size() >= StoragesList.size()) return false;
  BadStorageList.push_back(NumStorage);
  return true;
}

void TSyncStorageSystem::AskMissingBlock() {
  const int32_t storageID =
      NumStorage < 0 ? -1 : StoragesList[static_cast<size_t>(NumStorage)].StorageID;
  if (storageID < 0 || NumLoadIndex < 0 ||
      NumLoadIndex >= static_cast<int32_t>(FMissingBlocks.size())) {
    SyncLog("AskMissingBlock bad storage id");
    StartTimer(FSettings.SyncPassMs);
    return;
  }
  const queries::TStorageBlock& block = FMissingBlocks[static_cast<size_t>(NumLoadIndex)];
  SyncLog("Request File Data (FileID=" + SyncNum(block.FileId) +
          " PartID=" + SyncNum(block.BlockIndex) + ") Storage=" + SyncNum(storageID));
  TDataTransfer header;
  header.Whom = storageID;
  header.IDFile = block.FileId;
  header.IDPart = block.BlockIndex;
  // Set before sending, since Received drops whatever arrives while no request is open.
  FWaiting = true;
  Client.SendPackage(&header, sizeof(header), kPackageRequestData);
}

bool TSyncStorageSystem::SavePart(const TPackage& package) {
  const auto header = ReadRecord<TDataTransfer>(package.obj);
  if (!header) return false;
  const queries::TStorageBlock& asked = FMissingBlocks[static_cast<size_t>(NumLoadIndex)];
  // The record check above guarantees at least 16 bytes, which subspan needs. A payload of exactly
  // 16 leaves no data and is refused below.
  const auto data = std::span<const uint8_t>(package.obj).subspan(sizeof(TDataTransfer));
  SyncLog("SYNCSYSTEM Save data: FileID=" + SyncNum(header->IDFile) +
          " PartID=" + SyncNum(header->IDPart));
  // Only the part asked for, one block of its file long, goes into the store.
  if (header->IDFile != asked.FileId || header->IDPart != asked.BlockIndex) return false;
  try {
    const queries::TStorageFile file = Queries.GetStorageFile(asked.FileId);
    if (static_cast<int64_t>(data.size()) > file.BlockSize || data.empty()) return false;
    DistributedStorage.Put(header->IDFile, header->IDPart, data);
  } catch (const std::exception& e) {
    SyncLog(std::string("SYNCSYSTEM Exception: ") + e.what());
  }
  return true;
}

void TSyncStorageSystem::Received() {
  const TPackages packages = Client.DataStream().ReadPackages();
  for (const TPackage& package : packages) {
    SyncLog("Server -" + SyncNum(package.typ) + "-> Client");
    if (!FWaiting || NumLoadIndex < 0 ||
        NumLoadIndex >= static_cast<int32_t>(FMissingBlocks.size()))
      return;
    // Each request accepts one reply; AskMissingBlock opens the next.
    FWaiting = false;
    if (package.typ == kPackagePartData && SavePart(package)) {
      ++NumLoadIndex;
      if (NumLoadIndex < static_cast<int32_t>(FMissingBlocks.size())) {
        AskMissingBlock();
        continue;
      }
      SyncLog("ALL BLOCKS LOADED");
      Client.Disconnect();
      StartTimer(FSettings.SyncPassMs);
      return;
    }
    // Any other package type, or a part that SavePart refuses, rules this storage out for the rest
    // of the pass. NumLoadIndex does not move, so the next storage is asked for the same block.
    Client.Disconnect();
    if (MarkStorageBad()) {
      SyncLog("Connect to next storage");
      if (!ConnectToRandomWhiteStorage()) {
        SyncLog("Can't find block in storages whos real have it)");
        StartTimer(FSettings.SyncPassMs);
      }
    } else {
      const queries::TStorageBlock& block = FMissingBlocks[static_cast<size_t>(NumLoadIndex)];
      SyncLog("Server -" + SyncNum(package.typ) + "-> Client can`t load block File ID: " +
              SyncNum(block.FileId) + "+BlockID:" + SyncNum(block.BlockIndex) + " from storages ");
      StartTimer(FSettings.SyncPassMs);
    }
    return;
  }
}

// Errors and closes both end here. Blocks already fetched stay counted: if the connection ends
// while the block at index 5 is awaited, the next storage is asked for index 5, not 0.
void TSyncStorageSystem::StorageFailed() {
  FWaiting = false;
  if (NumLoadIndex < 0) return;  // between passes: the timer runs already
  // Whatever happens, a pass that cannot go on restarts the timer, so later passes still run.
  if (MarkStorageBad() && ConnectToRandomWhiteStorage()) return;
  StartTimer(FSettings.SyncPassMs);
}

}  // namespace norvex
