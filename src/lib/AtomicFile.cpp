/*
 * Replaces a file in one step by way of a temporary neighbour, and reads whole files in blocks.
 * The write order matters: contents are written, synced and closed before the rename, and the
 * folder is synced after it. Failures up to the rename remove the temporary file and are rethrown;
 * a failed folder sync raises with the new content already in place.
 */
#include "lib/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <filesystem>

#include <random>

#include "lib/FileEnv.h"
#include "lib/PosixFile.h"

namespace norvex {
namespace {

// Creates "." + name + "." + six random characters beside the target (what mkstemp would make,
// but through the file layer).
TFileDescriptor CreateTemporary(const std::filesystem::path& folder, const std::string& name,
                                mode_t mode, std::string& temp) {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // Each thread has its own generator, so concurrent writers share no state. Uniqueness rests on
  // O_EXCL below, not on the random suffix.
  thread_local std::mt19937 random(std::random_device{}());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string suffix(6, ' ');
    for (char& c : suffix) c = kChars[random() % (sizeof kChars - 1)];
    temp = (folder / ("." + name + "." + suffix)).string();
    TFileDescriptor fd(FileEnv().Open(temp, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    // Only a name collision is retried; any other error ends the search at once, with temp holding
    // the name that failed.
    if (fd.Valid() || errno != EEXIST) return fd;
  }
  return TFileDescriptor();
}

void WriteEvery(int fd, std::span<const uint8_t> bytes, const std::string& path) {
  const TIoResult written = WriteAll(fd, bytes.data(), bytes.size());
  // A short write without an error code is reported as a full disk.
  if (written.Done < bytes.size())
    ThrowInOutError("write " + path, path, written.Error != 0 ? written.Error : ENOSPC);
}

}  // namespace

void WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes, mode_t mode) {
  const std::filesystem::path target(path);
  // A bare file name has no parent path, so "." stands in. The temporary file must share the
  // target's folder because a rename cannot cross file systems.
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  std::string temp;
  TFileDescriptor fd = CreateTemporary(folder, target.filename().string(), mode, temp);
  if (fd.Get() < 0) ThrowInOutError("create " + temp, temp);
  try {
    // The mode passed to open is reduced by the process umask; fchmod sets it exactly.
    if (::fchmod(fd.Get(), mode) != 0) ThrowInOutError("chmod " + temp, temp);
    WriteEvery(fd.Get(), bytes, temp);
    if (FileEnv().Sync(fd.Get()) != 0) ThrowInOutError("fsync " + temp, temp);
    // Closed explicitly so that a late write error is raised while the old target is still
    // untouched.
    if (!fd.Close()) ThrowInOutError("close " + temp, temp);
    if (FileEnv().Rename(temp, path) != 0) ThrowInOutError("rename " + path, path);
  } catch (...) {
    FileEnv().Remove(temp);
    throw;
  }
  // The new name must survive a power loss as well: a caller that goes on after this relies on it.
  if (FileEnv().SyncFolder(folder.string()) != 0 && errno != EINVAL)
    ThrowInOutError("fsync " + folder.string(), folder.string());
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  bytes.clear();
  TFileDescriptor fd(FileEnv().Open(path, O_RDONLY | O_CLOEXEC, 0));
  if (fd.Get() < 0) {
    if (errno == ENOENT) return false;
    ThrowInOutError("open " + path, path);
  }
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) ThrowInOutError("stat " + path, path);
  // The size is only a reservation; the loop below reads to the actual end, even if the file has
  // changed length since.
  bytes.reserve(static_cast<size_t>(st.st_size));
  uint8_t buffer[65536];
  for (;;) {
    const TIoResult read = ReadAll(fd.Get(), buffer, sizeof buffer);
    if (read.Error != 0) ThrowInOutError("read " + path, path, read.Error);
    bytes.insert(bytes.end(), buffer, buffer + read.Done);
    // A block that is not full marks the end. A file of exactly 65536 bytes takes a second pass
    // that reads nothing.
    if (read.Done < sizeof buffer) break;
  }
  return true;
}

}  // namespace norvex
