#include "blockchain/SnapshotInstall.h"

#include <fcntl.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <vector>

#include "lib/FileEnv.h"
#include "lib/PosixFile.h"
#include "lib/Types.h"

namespace norvex {

namespace fs = std::filesystem;

namespace {

constexpr char kJournalText[] = "snapshot install\n";

fs::path Trimmed(const std::string& DataPath) {
  fs::path path(DataPath);
  if (!path.has_filename()) path = path.parent_path();
  return path;
}

void SyncFolder(const std::string& Folder) {
  if (FileEnv().SyncFolder(Folder) != 0) ThrowInOutError("Cannot sync folder", Folder);
}

struct TStaged {
  std::vector<fs::path> Files;    // relative to the staging folder
  std::vector<fs::path> Folders;  // relative, parents first
};

TStaged ListStaged(const fs::path& Staging) {
  TStaged staged;
  if (!fs::exists(Staging)) return staged;
  for (auto it = fs::recursive_directory_iterator(Staging);
       it != fs::recursive_directory_iterator(); ++it) {
    const fs::path relative = fs::relative(it->path(), Staging);
    if (it->is_directory())
      staged.Folders.push_back(relative);
    else
      staged.Files.push_back(relative);
  }
  return staged;
}

// Moves what is left of the staging folder over the data folder; each rename replaces one file,
// and a file already moved is simply no longer staged. The journal goes only once every new name
// is on disk.
void RollForward(const std::string& DataPath) {
  const fs::path data = Trimmed(DataPath);
  const fs::path staging = SnapshotStagingPath(DataPath);
  const std::string journal = SnapshotJournalPath(DataPath);
  const TStaged staged = ListStaged(staging);
  std::set<std::string> folders{data.string()};
  fs::create_directories(data);
  for (const fs::path& folder : staged.Folders) {
    fs::create_directories(data / folder);
    folders.insert((data / folder).parent_path().string());
  }
  for (const fs::path& file : staged.Files) {
    const fs::path target = data / file;
    fs::create_directories(target.parent_path());
    if (FileEnv().Rename((staging / file).string(), target.string()) != 0)
      ThrowInOutError("Cannot install file", target.string());
    folders.insert(target.parent_path().string());
  }
  for (const std::string& folder : folders) SyncFolder(folder);
  if (FileEnv().Remove(journal) != 0 && errno != ENOENT)
    ThrowInOutError("Cannot remove file", journal);
  SyncFolder(data.parent_path().string());
  // Only empty folders are left of it; one that stays is removed by the next extraction.
  std::error_code ec;
  fs::remove_all(staging, ec);
}

// The journal commits the staging folder: every staged name is on disk before it is.
void WriteJournal(const std::string& DataPath) {
  const fs::path staging = SnapshotStagingPath(DataPath);
  const std::string journal = SnapshotJournalPath(DataPath);
  const std::string parent = fs::path(journal).parent_path().string();
  const TStaged staged = ListStaged(staging);
  SyncFolder(staging.string());
  for (const fs::path& folder : staged.Folders) SyncFolder((staging / folder).string());
  SyncFolder(parent);
  try {
    TFileDescriptor fd(FileEnv().Open(journal, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd.Valid()) ThrowInOutError("Cannot create file", journal);
    const TIoResult written = WriteAll(fd.Get(), kJournalText, sizeof kJournalText - 1);
    if (written.Done != sizeof kJournalText - 1)
      ThrowInOutError("Cannot write file", journal, written.Error);
    if (FileEnv().Sync(fd.Get()) != 0 || !fd.Close()) ThrowInOutError("Cannot write file", journal);
    SyncFolder(parent);
  } catch (...) {
    // Not committed: the chain files stay as they are. Should the journal survive this, the
    // staging folder it names is complete, so going forward later is just as sound.
    FileEnv().Remove(journal);
    throw;
  }
}

}  // namespace

std::string SnapshotStagingPath(const std::string& DataPath) {
  return Trimmed(DataPath).string() + ".unzip";
}

std::string SnapshotJournalPath(const std::string& DataPath) {
  return Trimmed(DataPath).string() + ".install";
}

void InstallSnapshot(const std::string& DataPath) {
  // An earlier install that was cut short goes in first; its staging folder is this one.
  if (RecoverSnapshotInstall(DataPath)) return;
  WriteJournal(DataPath);
  RollForward(DataPath);
}

bool RecoverSnapshotInstall(const std::string& DataPath) {
  if (!fs::exists(SnapshotJournalPath(DataPath))) return false;
  RollForward(DataPath);
  return true;
}

}  // namespace norvex
