// The cached updates of one chain, with one level of transaction and one savepoint inside it.
//
// A transaction is a savepoint plus an undo log of the cached records it overwrote, so
// starting, committing and rolling back cost nothing per record already cached. An inner
// savepoint marks the log and the sizes once more, so a part of a request can be undone alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace norvex {

template <typename TBlock>
class TCache {
 public:
  // The chain's record count when cached updates began: the index of Additional[0].
  int64_t MemoryIndex = 0;
  // Records appended under cached updates, Additional[k] being record MemoryIndex + k.
  std::vector<TBlock> Additional;
  // Records replaced under cached updates outside Additional, one entry per index, in the
  // order of each index's first update.
  std::vector<std::pair<int64_t, TBlock>> Updated;

  // Empty, based at index 0, no transaction.
  void Clear() noexcept {
    MemoryIndex = 0;
    Additional.clear();
    Updated.clear();
    FUpdatedAt.clear();
    EndTransaction();
  }

  int64_t Count() const noexcept { return MemoryIndex + static_cast<int64_t>(Additional.size()); }
  bool InAdditional(int64_t Index) const noexcept {
    return Index >= MemoryIndex && Index - MemoryIndex < static_cast<int64_t>(Additional.size());
  }

  void Append(const TBlock& Block) { Additional.push_back(Block); }

  // The cached record of Index, or null.
  const TBlock* Find(int64_t Index) const noexcept {
    if (InAdditional(Index)) return &Additional[static_cast<size_t>(Index - MemoryIndex)];
    if (Updated.empty()) return nullptr;
    const auto it = FUpdatedAt.find(Index);
    return it == FUpdatedAt.end() ? nullptr : &Updated[it->second].second;
  }
  bool HasUpdates() const noexcept { return !Updated.empty(); }

  void Update(int64_t Index, const TBlock& Block) {
    if (InAdditional(Index)) {
      const auto k = static_cast<size_t>(Index - MemoryIndex);
      if (FInTransaction && k < FLogAdditionalBelow) FUndo.push_back({true, k, Additional[k]});
      Additional[k] = Block;
      return;
    }
    const auto [it, inserted] = FUpdatedAt.try_emplace(Index, Updated.size());
    if (inserted) {
      Updated.emplace_back(Index, Block);  // a rollback drops entries past the savepoint
      return;
    }
    if (FInTransaction && it->second < FLogUpdatedBelow)
      FUndo.push_back({false, it->second, Updated[it->second].second});
    Updated[it->second].second = Block;
  }

  bool InTransaction() const noexcept { return FInTransaction; }

  void StartTransaction() {
    FInTransaction = true;
    FSavedAdditional = FLogAdditionalBelow = Additional.size();
    FSavedUpdated = FLogUpdatedBelow = Updated.size();
    FUndo.clear();
  }

  bool HasSavepoint() const noexcept { return FHasSavepoint; }
  // Inside a transaction: RollbackToSavepoint drops what changes from here on. Records cached
  // before it are logged when overwritten, which also serves the transaction's own rollback.
  void SetSavepoint() {
    FHasSavepoint = true;
    FSavepointAdditional = FLogAdditionalBelow = Additional.size();
    FSavepointUpdated = FLogUpdatedBelow = Updated.size();
    FSavepointUndo = FUndo.size();
  }
  // Keeps the changes since the savepoint in the transaction.
  void ReleaseSavepoint() noexcept {
    FHasSavepoint = false;
    FLogAdditionalBelow = FSavedAdditional;
    FLogUpdatedBelow = FSavedUpdated;
  }
  void RollbackToSavepoint() {
    while (FUndo.size() > FSavepointUndo) {
      const TUndo& undo = FUndo.back();
      if (undo.InAdditional)
        Additional[undo.Slot] = undo.Old;
      else
        Updated[undo.Slot].second = undo.Old;
      FUndo.pop_back();
    }
    Additional.resize(FSavepointAdditional);
    while (Updated.size() > FSavepointUpdated) {
      FUpdatedAt.erase(Updated.back().first);
      Updated.pop_back();
    }
    ReleaseSavepoint();
  }
  // Keeps every change since the start.
  void CommitTransaction() noexcept { EndTransaction(); }
  // Drops every change since the start.
  void RollbackTransaction() {
    for (auto it = FUndo.rbegin(); it != FUndo.rend(); ++it) {
      if (it->InAdditional)
        Additional[it->Slot] = it->Old;
      else
        Updated[it->Slot].second = it->Old;
    }
    Additional.resize(FSavedAdditional);
    while (Updated.size() > FSavedUpdated) {
      FUpdatedAt.erase(Updated.back().first);
      Updated.pop_back();
    }
    EndTransaction();
  }

 private:
  struct TUndo {
    bool InAdditional;
    size_t Slot;  // in Additional or Updated
    TBlock Old;
  };

  void EndTransaction() noexcept {
    FInTransaction = false;
    FHasSavepoint = false;
    FUndo.clear();  // keeps its capacity for the next transaction
  }

  std::unordered_map<int64_t, size_t> FUpdatedAt;  // index -> position in Updated
  bool FInTransaction = false;
  size_t FSavedAdditional = 0;
  size_t FSavedUpdated = 0;
  // Overwritten records below these sizes are logged: the transaction's or the savepoint's.
  size_t FLogAdditionalBelow = 0;
  size_t FLogUpdatedBelow = 0;
  bool FHasSavepoint = false;
  size_t FSavepointAdditional = 0;
  size_t FSavepointUpdated = 0;
  size_t FSavepointUndo = 0;
  std::vector<TUndo> FUndo;
};

}  // namespace norvex
