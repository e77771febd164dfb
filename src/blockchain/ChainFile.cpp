#include "blockchain/ChainFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

namespace norvex {
namespace {

[[noreturn]] void RaiseOsError(const std::string& what, const std::string& fileName, int error) {
  throw EInOutError(what + " \"" + fileName + "\": " + std::strerror(error));
}

}  // namespace

TChainFile::TChainFile(std::string FileName, int64_t RecordSize)
    : FFileName(std::move(FileName)), FSizeT(RecordSize) {
  Require(RecordSize > 0, "invalid record size");
}

bool TChainFile::Exists() const {
  struct stat st {};
  return ::stat(FFileName.c_str(), &st) == 0;
}

std::string TChainFile::QuotedName() const {
  const auto slash = FFileName.find_last_of('/');
  return "\"" + (slash == std::string::npos ? FFileName : FFileName.substr(slash + 1)) + "\"";
}

TChainFile64::~TChainFile64() {
  if (FFd >= 0) ::close(FFd);
}

void TChainFile64::OpenWith(int flags) {
  if (FFd >= 0) throw EInOutError("File already open " + QuotedName());
  int fd;
  do {
    fd = ::open(FFileName.c_str(), flags | O_RDWR | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) RaiseOsError("Cannot open file", FFileName, errno);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    RaiseOsError("Cannot open file", FFileName, error == EWOULDBLOCK ? EBUSY : error);
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    RaiseOsError("Cannot open file", FFileName, error);
  }
  FFd = fd;
  FPosition = 0;
  FSize = st.st_size;
}

void TChainFile64::Rewrite() {
  OpenWith(O_CREAT);
  // Cut only once the lock is ours: another holder's data must not vanish under it.
  if (::ftruncate(FFd, 0) != 0) {
    const int error = errno;
    Close();
    RaiseOsError("Cannot rewrite file", FFileName, error);
  }
  FSize = 0;
}

void TChainFile64::Open() {
  OpenWith(0);
}

void TChainFile64::Close() {
  if (FFd < 0) return;
  ::close(std::exchange(FFd, -1));  // releases the lock too
  FPosition = 0;
  FSize = 0;
}

void TChainFile64::RequireOpen() const {
  if (FFd < 0) throw EInOutError("File not open " + QuotedName());
}

int64_t TChainFile64::ByteCount(int64_t Count) const {
  if (Count < 0 || Count > std::numeric_limits<int64_t>::max() / FSizeT)
    throw EInOutError("Invalid record count " + QuotedName());
  return Count * FSizeT;
}

void TChainFile64::Truncate() {
  RequireOpen();
  if (::ftruncate(FFd, FPosition) != 0) RaiseOsError("Cannot truncate file", FFileName, errno);
  FSize = FPosition;
}

void TChainFile64::Seek(int64_t Index) {
  RequireOpen();
  if (Index < 0 || Index > std::numeric_limits<int64_t>::max() / FSizeT)
    throw EInOutError("Seek error " + QuotedName());
  FPosition = Index * FSizeT;
}

int64_t TChainFile64::ReadBytes(int64_t Offset, uint8_t* Out, int64_t Size) const {
  int64_t done = 0;
  while (done < Size) {
    const ssize_t n = ::pread(FFd, Out + done, static_cast<size_t>(Size - done), Offset + done);
    if (n < 0) {
      if (errno == EINTR) continue;
      RaiseOsError("Read error", FFileName, errno);
    }
    if (n == 0) break;
    done += n;
  }
  return done;
}

void TChainFile64::Read(void* Block, int64_t Count) {
  RequireOpen();
  const int64_t total = ByteCount(Count);
  const int64_t done = ReadBytes(FPosition, static_cast<uint8_t*>(Block), total);
  FPosition += done;
  if (done < total) throw EInOutError("Read beyond end of file " + QuotedName());
}

void TChainFile64::ReadAt(int64_t Position, void* Block, int64_t Count) const {
  RequireOpen();
  if (Position < 0 || Position > std::numeric_limits<int64_t>::max() / FSizeT)
    throw EInOutError("Seek error " + QuotedName());
  const int64_t total = ByteCount(Count);
  if (ReadBytes(Position * FSizeT, static_cast<uint8_t*>(Block), total) < total)
    throw EInOutError("Read beyond end of file " + QuotedName());
}

void TChainFile64::Write(const void* Blocks, int64_t Count) {
  RequireOpen();
  const int64_t total = ByteCount(Count);
  const auto* in = static_cast<const uint8_t*>(Blocks);
  int64_t done = 0;
  while (done < total) {
    const ssize_t n = ::pwrite(FFd, in + done, static_cast<size_t>(total - done), FPosition);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A short or failed write may still have grown the file.
      struct stat st {};
      if (::fstat(FFd, &st) == 0) FSize = st.st_size;
      if (n == 0 || errno == ENOSPC || errno == EDQUOT)
        throw EInOutError("Disk full " + QuotedName());
      RaiseOsError("Write error", FFileName, errno);
    }
    done += n;
    FPosition += n;
    if (FPosition > FSize) FSize = FPosition;
  }
}

int64_t TChainFile64::Count() const {
  RequireOpen();
  return FSize / FSizeT;
}

}  // namespace norvex
