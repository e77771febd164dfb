/*
 * Cuts the master ledger into ranges for peers and keeps complete ones as files named by their
 * bounds; Load treats a missing and an empty file alike, as no part.
 */
#include "blockchain/PartFiles.h"

#include <algorithm>
#include <filesystem>

#include "lib/AtomicFile.h"
#include "lib/Folder.h"
#include "lib/Types.h"

namespace norvex {

TPartBounds GetPartBounds(int64_t masterCount, int64_t from) {
  TPartBounds bounds;
  if (from < 0 || from >= masterCount) {
    bounds.From = bounds.To = masterCount;
    return bounds;
  }
  bounds.From = from;
  bounds.To = std::min(masterCount, from + (kPartMasterRecords - 1));
  bounds.Empty = false;
  // Only a range that starts one past a multiple of 10,000 passes: from 1 gives To 10000,
  // cacheable from master count 10001 on, while from 0 gives To 9999 and is not.
  bounds.Cacheable = bounds.To % kPartMasterRecords == 0 && bounds.To < masterCount;
  return bounds;
}

std::string PartFileName(int64_t from, int64_t to) {
  return std::to_string(from) + "-" + std::to_string(to);
}

std::string TPartCache::PathOf(int64_t from, int64_t to) const {
  return TFolder::Combine(FFolder, PartFileName(from, to));
}

bool TPartCache::Load(int64_t from, int64_t to, std::vector<uint8_t>& bytes) const {
  return ReadWholeFile(PathOf(from, to), bytes) && !bytes.empty();
}

void TPartCache::Store(int64_t from, int64_t to, std::span<const uint8_t> bytes) const {
  std::error_code ec;
  std::filesystem::create_directories(FFolder, ec);
  PanicIfCode(!std::filesystem::is_directory(FFolder, ec),
              "can't create part-data directory \n\n" + FFolder, kPanicGeneral);
  WriteFileAtomic(PathOf(from, to), bytes);
}

}  // namespace norvex
