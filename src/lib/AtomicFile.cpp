#include "lib/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "lib/PosixFile.h"

namespace norvex {
namespace {

void WriteEvery(int fd, std::span<const uint8_t> bytes, const std::string& path) {
  const TIoResult written = WriteAll(fd, bytes.data(), bytes.size());
  if (written.Done < bytes.size())
    ThrowErrno("write " + path, written.Error != 0 ? written.Error : ENOSPC);
}

}  // namespace

void WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes, mode_t mode) {
  const std::filesystem::path target(path);
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  TFileDescriptor fd(::mkstemp(temp.data()));
  if (fd.Get() < 0) ThrowErrno("create " + temp);
  try {
    if (::fchmod(fd.Get(), mode) != 0) ThrowErrno("chmod " + temp);
    WriteEvery(fd.Get(), bytes, temp);
    if (::fsync(fd.Get()) != 0) ThrowErrno("fsync " + temp);
    if (!fd.Close()) ThrowErrno("close " + temp);
    if (::rename(temp.c_str(), path.c_str()) != 0) ThrowErrno("rename " + path);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
  TFileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() >= 0) ::fsync(dir.Get());
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  bytes.clear();
  TFileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) {
    if (errno == ENOENT) return false;
    ThrowErrno("open " + path);
  }
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) ThrowErrno("stat " + path);
  bytes.reserve(static_cast<size_t>(st.st_size));
  uint8_t buffer[65536];
  for (;;) {
    const TIoResult read = ReadAll(fd.Get(), buffer, sizeof buffer);
    if (read.Error != 0) ThrowErrno("read " + path, read.Error);
    bytes.insert(bytes.end(), buffer, buffer + read.Done);
    if (read.Done < sizeof buffer) break;
  }
  return true;
}

}  // namespace norvex
