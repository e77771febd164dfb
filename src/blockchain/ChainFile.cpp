/*
 * Reads and writes fixed-size records in one file through a POSIX descriptor, using byte offsets
 * it tracks itself. Rewrite and Open both go through OpenWith, which takes the lock where one is
 * due and sets the position and size that the other methods rely on. Seek sets the position, Read
 * and Write advance it, and ReadAt works from its own offset. Record counts become byte counts
 * through checks against overflow, and failures leave as exceptions that carry the file name. Sync
 * is the operation here that also works on a closed file.
 */
#include "blockchain/ChainFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <utility>

#include "lib/FileEnv.h"
#include "lib/PosixFile.h"

namespace norvex {
namespace {

[[noreturn]] void RaiseOsError(const std::string& what, const std::string& fileName, int error) {
  ThrowFileError(what, fileName, error);
}

}  // namespace

TChainFile::TChainFile(std::string FileName, int64_t RecordSize)
    : FFileName(std::move(FileName)), FSizeT(RecordSize) {
  // Seek, ByteCount and Count divide by the record size, so zero must not get past construction.
  Require(RecordSize > 0, "invalid record size");
}

bool TChainFile::Exists() const {
  struct stat st {};
  return ::stat(FFileName.c_str(), &st) == 0;
}

void TChainFile::Sync() {
  // A descriptor of its own, opened for reading and without a lock, is enough: fdatasync flushes
  // the file's data whichever descriptor wrote it.
  const TFileDescriptor fd(FileEnv().Open(FFileName, O_RDONLY | O_CLOEXEC, 0));
  if (!fd.Valid()) RaiseOsError("Cannot open file", FFileName, errno);
  if (FileEnv().DataSync(fd.Get()) != 0) RaiseOsError("Cannot sync file", FFileName, errno);
}

std::string TChainFile::QuotedName() const {
  const auto slash = FFileName.find_last_of('/');
  return "\"" + (slash == std::string::npos ? FFileName : FFileName.substr(slash + 1)) + "\"";
}

void TChainFile64::OpenWith(int flags) {
  if (FFd.Valid()) throw EInOutError("File already open " + QuotedName());
  const int raw = FileEnv().Open(FFileName, flags | O_RDWR | O_CLOEXEC, 0644);
  if (raw < 0) RaiseOsError("Cannot open file", FFileName, errno);
  TFileDescriptor fd(raw);
  // Only a reader opening an existing file goes without the lock. LOCK_NB makes a held lock fail
  // at once instead of waiting, and that case is reported as EBUSY.
  const bool locked = !FReader || (flags & O_CREAT) != 0;
  if (locked && ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0)
    RaiseOsError("Cannot open file", FFileName, errno == EWOULDBLOCK ? EBUSY : errno);
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) {
    // The unlock below may change errno, so the cause is kept first.
    const int error = errno;
    ::flock(fd.Get(), LOCK_UN);
    RaiseOsError("Cannot open file", FFileName, error);
  }
  // Members change only after every check has passed, so a failed opening leaves the object
  // closed.
  FFd = std::move(fd);
  FPosition = 0;
  FSize = st.st_size;
}

void TChainFile64::Rewrite() {
  OpenWith(O_CREAT);
  // Cut only once the lock is ours: another holder's data must not vanish under it.
  if (FileEnv().Truncate(FFd.Get(), 0) != 0) {
    // Close makes system calls that can overwrite errno.
    const int error = errno;
    Close();
    RaiseOsError("Cannot rewrite file", FFileName, error);
  }
  FSize = 0;
  FWritten = true;
}

void TChainFile64::Open() {
  OpenWith(0);
}

void TChainFile64::Close() {
  if (!FFd.Valid()) return;
  // The lock belongs to the open file, which outlives this close while anyone else holds it (a
  // forked child, or another process looking at the descriptor in /proc at this moment): drop
  // the lock first, so the next opening finds it free.
  ::flock(FFd.Get(), LOCK_UN);
  FFd.Reset();
  FPosition = 0;
  FSize = 0;
}

void TChainFile64::RequireOpen() const {
  if (!FFd.Valid()) throw EInOutError("File not open " + QuotedName());
}

int64_t TChainFile64::ByteCount(int64_t Count) const {
  // Dividing the limit avoids the overflow that multiplying first could cause. With 100-byte
  // records the largest count accepted is 92233720368547758; zero is valid and gives zero bytes.
  if (Count < 0 || Count > std::numeric_limits<int64_t>::max() / FSizeT)
    throw EInOutError("Invalid record count " + QuotedName());
  return Count * FSizeT;
}

void TChainFile64::Truncate() {
  RequireOpen();
  // Marked before the call, so a failed cut still counts as a possible change. Write does the
  // same.
  FWritten = true;
  if (FileEnv().Truncate(FFd.Get(), FPosition) != 0)
    RaiseOsError("Cannot truncate file", FFileName, errno);
  FSize = FPosition;
}

void TChainFile64::Seek(int64_t Index) {
  RequireOpen();
  // An index past the end is accepted here; a Read of records from there then raises.
  if (Index < 0 || Index > std::numeric_limits<int64_t>::max() / FSizeT)
    throw EInOutError("Seek error " + QuotedName());
  FPosition = Index * FSizeT;
}

int64_t TChainFile64::ReadBytes(int64_t Offset, uint8_t* Out, int64_t Size) const {
  const TIoResult read = ReadAllAt(FFd.Get(), Out, static_cast<size_t>(Size), Offset);
  if (read.Error != 0) RaiseOsError("Read error", FFileName, read.Error);
  return static_cast<int64_t>(read.Done);
}

void TChainFile64::Read(void* Block, int64_t Count) {
  RequireOpen();
  const int64_t total = ByteCount(Count);
  const int64_t done = ReadBytes(FPosition, static_cast<uint8_t*>(Block), total);
  // The position moves by the bytes actually read, even on failure. Asking for two 100-byte
  // records with 150 bytes left advances it by 150 and then raises, so the caller must Seek before
  // going on.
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
  FWritten = true;
  const TIoResult written = WriteAllAt(FFd.Get(), Blocks, static_cast<size_t>(total), FPosition);
  FPosition += static_cast<int64_t>(written.Done);
  // Overwriting inside the file leaves the size alone; only a write that ends past it raises it.
  if (FPosition > FSize) FSize = FPosition;
  if (written.Done < static_cast<size_t>(total)) {
    // A short or failed write may still have grown the file.
    struct stat st {};
    if (::fstat(FFd.Get(), &st) == 0) FSize = st.st_size;
    // A short write without an error code is treated as a full disk, like ENOSPC and EDQUOT.
    if (written.Error == 0 || written.Error == ENOSPC || written.Error == EDQUOT)
      throw EInOutError("Disk full " + QuotedName());
    RaiseOsError("Write error", FFileName, written.Error);
  }
}

void TChainFile64::Sync() {
  if (!FFd.Valid()) return TChainFile::Sync();
  if (FileEnv().DataSync(FFd.Get()) != 0) RaiseOsError("Cannot sync file", FFileName, errno);
}

int64_t TChainFile64::Count() const {
  RequireOpen();
  // Integer division drops an incomplete last record: 250 bytes of 100-byte records count as 2.
  return FSize / FSizeT;
}

}  // namespace norvex
