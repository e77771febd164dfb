// Parts of the ledger: runs of 10,000 master records served to catching-up peers, and the
// folder in which complete parts are kept so the next peer asking is served from a file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace norvex {

inline constexpr int64_t kPartMasterRecords = 10000;

// What a part request from a peer's master index answers.
struct TPartBounds {
  int64_t From = 0;
  int64_t To = 0;          // last master index asked for (the enumeration stops at the last record)
  bool Empty = true;       // nothing to send: the answer is the master count and no section
  bool Cacheable = false;  // a complete part: every index From..To exists and To ends a part
};

// The index comes from a peer: a negative one, or one at or past the master count, gets an empty
// answer. A part is complete only once the master record at To exists: a part cut at the current
// end would otherwise be kept and served without its last record forever.
TPartBounds GetPartBounds(int64_t masterCount, int64_t from);

// "<from>-<to>", decimal.
std::string PartFileName(int64_t from, int64_t to);

// The folder of part files (created on first store). Files appear only complete: they are written
// under a temporary name, synced and renamed.
class TPartCache {
 public:
  explicit TPartCache(std::string folder) : FFolder(std::move(folder)) {}

  const std::string& Folder() const { return FFolder; }
  std::string PathOf(int64_t from, int64_t to) const;
  // The content of the part file; false when there is none (or it is empty).
  bool Load(int64_t from, int64_t to, std::vector<uint8_t>& bytes) const;
  // Creates the folder when missing (panic code 0 when it cannot be made) and stores the part.
  void Store(int64_t from, int64_t to, std::span<const uint8_t> bytes) const;

 private:
  std::string FFolder;
};

}  // namespace norvex
