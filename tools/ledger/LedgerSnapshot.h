// Makes a chain snapshot of a ledger: the archive of its data folder (every chain file, Deflate,
// names relative to the folder) and the manifest "data.json" that names it. The ledger must be
// closed or quiescent: its folder is copied, the copy opened once (which finishes what a journal
// left) and the archive made of the copy, so the snapshot is a ledger that opens.
#pragma once

#include <cstdint>
#include <string>

namespace norvex {

struct TLedgerSnapshot {
  std::string ArchivePath;   // "<out>/<network>.zip"
  std::string ManifestPath;  // "<out>/data.json"
  int64_t MasterCount = 0;
};

// BaseURL is where the archive will be served from: the manifest's "path" is BaseURL + "/" +
// the archive's name. Raises on any failure; nothing of a failed run is left in OutFolder.
TLedgerSnapshot MakeLedgerSnapshot(const std::string& DataPath, const std::string& Network,
                                   const std::string& OutFolder, const std::string& BaseURL);

}  // namespace norvex
