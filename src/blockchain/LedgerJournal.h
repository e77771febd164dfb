// The ledger's crash journal: the sizes of every chain file before a batch is written, and the
// counts from which the state chains are replayed for it.
//
// A batch (an applied set of cached updates, or blocks read from a peer) touches many files. The
// journal is written and synced before the first byte of the batch. Once every file of the batch
// is synced, the journal is rewritten without sizes: the blocks are kept, but the state chains
// still have to catch up from the recorded counts. It is removed once that replay is synced too.
// A journal with sizes found when the ledger opens means the batch may be half there: the ledger
// cuts every file back to them; one without sizes means the replay is to be run again. A journal
// naming only state files (the ledger's state not yet synced) cuts nothing but the state, which
// is rebuilt whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace norvex {

struct TJournalEntry {
  std::string FileName;  // name inside the data folder, no path
  uint64_t Size = 0;     // bytes before the batch; a missing file is recorded as 0

  bool operator==(const TJournalEntry&) const = default;
};

// What a journal on disk holds.
struct TJournalState {
  std::vector<TJournalEntry> Entries;  // empty: the batch is complete, only its replay is due
  std::vector<int64_t> ReplayFrom;     // per chain-table slot; empty in journals of older builds
};

class TLedgerJournal {
 public:
  static constexpr const char* kFileName = ".journal";

  explicit TLedgerJournal(std::string dataPath);

  const std::string& FileName() const { return FFileName; }
  bool Exists() const;

  // Records the current sizes of the named files and makes the record durable.
  // Returns the entries recorded.
  std::vector<TJournalEntry> Begin(const std::vector<std::string>& fileNames) const {
    return Begin(fileNames, {});
  }
  std::vector<TJournalEntry> Begin(const std::vector<std::string>& fileNames,
                                   const std::vector<int64_t>& replayFrom) const;
  // Puts the journal back to these sizes before a batch is cut back. When it cannot be made
  // durable, it is still written and renamed (a kill keeps it) and the error is raised.
  void Put(const TJournalState& state) const;
  // The entries of a journal on disk; nullopt when there is none. A journal that does not parse
  // is broken stored state (it is written atomically, so this never comes from a crash).
  std::optional<std::vector<TJournalEntry>> Read() const;
  std::optional<TJournalState> ReadState() const;
  // Cuts every recorded file that grew back to its recorded size and syncs it. A file shorter
  // than recorded lost synced data: that is a corrupted ledger.
  void Restore(const std::vector<TJournalEntry>& entries) const;
  // Removes the journal and syncs the folder: the batch is complete.
  void End() const;
  // Removes what a journal write cut short by a crash left (never a journal itself).
  void RemoveStaleTemporaries() const;

 private:
  std::string FDataPath;
  std::string FFileName;
};

// fsync of a file by name (any descriptor of a file flushes its data); a missing file is fine.
void SyncFileByName(const std::string& fileName);
// Cuts a file to Size bytes and syncs it; a missing file is fine.
void TruncateFileByName(const std::string& fileName, uint64_t Size);
void SyncFolder(const std::string& path);
// Everything written to the file system that holds the folder reaches the disk: one syncfs
// costs about what a single fsync does, where a batch touches dozens of files.
void SyncFileSystem(const std::string& path);

}  // namespace norvex
