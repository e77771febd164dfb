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
    ThrowInOutError("write " + path, path, written.Error != 0 ? written.Error : ENOSPC);
}

}  // namespace

void WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes, mode_t mode) {
  const std::filesystem::path target(path);
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  TFileDescriptor fd(::mkstemp(temp.data()));
  if (fd.Get() < 0) ThrowInOutError("create " + temp, temp);
  try {
    if (::fchmod(fd.Get(), mode) != 0) ThrowInOutError("chmod " + temp, temp);
    WriteEvery(fd.Get(), bytes, temp);
    if (::fsync(fd.Get()) != 0) ThrowInOutError("fsync " + temp, temp);
    if (!fd.Close()) ThrowInOutError("close " + temp, temp);
    if (::rename(temp.c_str(), path.c_str()) != 0) ThrowInOutError("rename " + path, path);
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
    ThrowInOutError("open " + path, path);
  }
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) ThrowInOutError("stat " + path, path);
  bytes.reserve(static_cast<size_t>(st.st_size));
  uint8_t buffer[65536];
  for (;;) {
    const TIoResult read = ReadAll(fd.Get(), buffer, sizeof buffer);
    if (read.Error != 0) ThrowInOutError("read " + path, path, read.Error);
    bytes.insert(bytes.end(), buffer, buffer + read.Done);
    if (read.Done < sizeof buffer) break;
  }
  return true;
}

}  // namespace norvex
