// Keeps a storage node complete: in passes, fetches the parts the ledger assigns to this node
// and its local store lacks from other white storages.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "net/StreamSocket.h"
#include "net/Timer.h"
#include "storage/StorageQueries.h"
#include "storage/StorageSettings.h"
#include "storage/StorageTypes.h"

namespace norvex {

class TDistributedStorage;

class TSyncStorageSystem {
 public:
  TSyncStorageSystem(const queries::TStorage& storage, IStorageQueries& queries,
                     TDistributedStorage& distributedStorage,
                     const TStorageSettings& settings = {});
  ~TSyncStorageSystem();
  TSyncStorageSystem(const TSyncStorageSystem&) = delete;
  TSyncStorageSystem& operator=(const TSyncStorageSystem&) = delete;

  // Raised at the end of a pass that found missing parts. It runs last in the handler that
  // raises it, so it may free this object.
  void SetOnEndSynchronization(std::function<void()> handler) {
    FOnEndSynchronization = std::move(handler);
  }

  // A position in a list of count storages that is not in bad; -1 when every position is bad.
  int32_t RandomStorageIndex(int32_t count, const std::vector<int32_t>& bad);

  // The pass, as the timer runs it.
  void Pass();

  int TimerInterval() const { return RefreshStorageTimer.Interval(); }
  bool TimerEnabled() const { return RefreshStorageTimer.Enabled(); }
  const std::vector<queries::TStorageBlock>& MissingBlocks() const { return FMissingBlocks; }

 private:
  void StartTimer(int intervalMs);
  void ResetPass();
  bool ConnectToRandomWhiteStorage();
  bool MarkStorageBad();
  void AskMissingBlock();
  void Received();
  bool SavePart(const TPackage& package);
  void StorageFailed();

  TStreamSocket Client;
  TDistributedStorage& DistributedStorage;
  IStorageQueries& Queries;
  queries::TStorage ThisStorage;
  std::vector<queries::TStorage> StoragesList;
  std::vector<queries::TStorageBlock> FMissingBlocks;
  int32_t NumLoadIndex = -1;
  int32_t NumStorage = -1;
  std::vector<int32_t> BadStorageList;
  TTimer RefreshStorageTimer;
  std::function<void()> FOnEndSynchronization;
  TStorageSettings FSettings;
  // Seeded once: reseeding from the clock for every draw repeats the same draw within a tick.
  std::mt19937 FRandom;
  bool FWaiting = false;
};

}  // namespace norvex
