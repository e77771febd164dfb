/*
 * Builds the new content in a temporary file next to the target and swaps it in by rename. Append
 * is called as often as needed, then Commit once; if an exception or an early exit comes first,
 * the destructor deletes the temporary file and the target stays as it was.
 */
#include "blockchain/ReplacementFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "blockchain/ChainFile.h"
#include "lib/FileEnv.h"

namespace norvex {

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error = errno) {
  throw EInOutError(what + " \"" + std::filesystem::path(path).filename().string() +
                    "\": " + ErrnoText(error));
}

}  // namespace

TReplacementFile::TReplacementFile(std::string Target)
    : FTarget(std::move(Target)),
      FTemp(FTarget + ".new"),
      FFd(FileEnv().Open(FTemp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) {
  if (!FFd.Valid()) Fail("Cannot create", FTemp);
}

TReplacementFile::~TReplacementFile() {
  // A descriptor still valid here means that Commit did not get as far as closing the file.
  if (FFd.Valid()) {
    FFd.Reset();
    FileEnv().Remove(FTemp);
  }
}

void TReplacementFile::Append(const void* Bytes, size_t Size) {
  const TIoResult written = WriteAll(FFd.Get(), Bytes, Size);
  if (written.Done < Size) Fail("Disk full", FTemp, written.Error != 0 ? written.Error : ENOSPC);
}

void TReplacementFile::Commit() {
  if (FileEnv().Sync(FFd.Get()) != 0) Fail("Cannot sync", FTemp);
  if (!FFd.Close()) {
    // Saved before Remove, which may overwrite errno.
    const int error = errno;
    FileEnv().Remove(FTemp);
    Fail("Cannot close", FTemp, error);
  }
  // The destructor skips a closed file, so a failed rename removes it here.
  if (FileEnv().Rename(FTemp, FTarget) != 0) {
    const int error = errno;
    FileEnv().Remove(FTemp);
    Fail("Cannot replace", FTarget, error);
  }
  // The rename itself must survive a crash too.
  std::string folder = std::filesystem::path(FTarget).parent_path().string();
  if (folder.empty()) folder = ".";
  // A power loss before this reaches the disk leaves the old file, which is still whole.
  FileEnv().SyncFolder(folder);
}

}  // namespace norvex
