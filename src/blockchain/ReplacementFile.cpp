#include "blockchain/ReplacementFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "blockchain/ChainFile.h"

namespace norvex {

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path) {
  const int error = errno;
  throw EInOutError(what + " \"" + std::filesystem::path(path).filename().string() +
                    "\": " + std::strerror(error));
}

}  // namespace

TReplacementFile::TReplacementFile(std::string Target)
    : FTarget(std::move(Target)), FTemp(FTarget + ".new") {
  FFd = ::open(FTemp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (FFd < 0) Fail("Cannot create", FTemp);
}

TReplacementFile::~TReplacementFile() {
  if (FFd >= 0) {
    ::close(FFd);
    ::unlink(FTemp.c_str());
  }
}

void TReplacementFile::Append(const void* Bytes, size_t Size) {
  const auto* p = static_cast<const char*>(Bytes);
  while (Size > 0) {
    const ssize_t done = ::write(FFd, p, Size);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) Fail("Disk full", FTemp);
    p += done;
    Size -= static_cast<size_t>(done);
  }
}

void TReplacementFile::Commit() {
  if (::fsync(FFd) != 0) Fail("Cannot sync", FTemp);
  if (::close(FFd) != 0) {
    FFd = -1;
    ::unlink(FTemp.c_str());
    Fail("Cannot close", FTemp);
  }
  FFd = -1;
  if (::rename(FTemp.c_str(), FTarget.c_str()) != 0) {
    const int error = errno;
    ::unlink(FTemp.c_str());
    errno = error;
    Fail("Cannot replace", FTarget);
  }
  // The rename itself must survive a crash too.
  std::string folder = std::filesystem::path(FTarget).parent_path().string();
  if (folder.empty()) folder = ".";
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace norvex
