// A snapshot's files replace the chain files as one crash unit. The extracted files wait in a
// staging folder beside the data folder; a journal beside it, written once every staged byte
// and name is on disk, commits the install. From then on the install only goes forward: every
// open of the ledger first moves what is left of the staging folder over the data folder, so a
// kill or a failing disk at any point leaves the old chain files (no journal) or, once the
// journal is there, the new ones.
#pragma once

#include <string>

namespace norvex {

// Where the archive of a data folder is extracted before it is installed.
std::string SnapshotStagingPath(const std::string& DataPath);
// The install's journal: its presence says the staging folder is complete and goes in.
std::string SnapshotJournalPath(const std::string& DataPath);

// Moves every file of the staging folder over the data folder, the ledger closed, and removes the
// staging folder. Raises EInOutError when a step fails; after the journal is written the next
// RecoverSnapshotInstall (every full open of the ledger) finishes the install.
void InstallSnapshot(const std::string& DataPath);
// Finishes an install whose journal is on disk; false when there was none.
bool RecoverSnapshotInstall(const std::string& DataPath);

}  // namespace norvex
