#include "blockchain/FileHints.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <vector>

#include "lib/PosixFile.h"

namespace norvex {

void PrefetchFile(const std::string& FileName, int64_t Offset) noexcept {
  const TFileDescriptor fd(::open(FileName.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Valid()) ::posix_fadvise(fd.Get(), Offset < 0 ? 0 : Offset, 0, POSIX_FADV_WILLNEED);
}

void ForEachRecord(const std::string& FileName, size_t BlockSize,
                   const std::function<void(const uint8_t* Record)>& Fn) {
  const TFileDescriptor fd(::open(FileName.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.Valid()) ThrowInOutError("open " + FileName, FileName);
  ::posix_fadvise(fd.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
  // Up to 4 MB a read, but no more than the file holds: a small ledger's checks would
  // otherwise clear megabytes per file for a few records.
  size_t records = std::max<size_t>(1, (size_t{4} << 20) / BlockSize);
  struct stat info {};
  if (::fstat(fd.Get(), &info) == 0 && info.st_size >= 0)
    records = std::clamp<size_t>(static_cast<size_t>(info.st_size) / BlockSize + 1, 1, records);
  std::vector<uint8_t> buffer(records * BlockSize);
  for (int64_t offset = 0;;) {
    const TIoResult read = ReadAllAt(fd.Get(), buffer.data(), buffer.size(), offset);
    if (read.Error != 0) ThrowInOutError("read " + FileName, FileName, read.Error);
    // An incomplete last record is no record.
    const size_t whole = read.Done / BlockSize * BlockSize;
    for (size_t at = 0; at < whole; at += BlockSize) Fn(buffer.data() + at);
    if (read.Done < buffer.size()) return;
    offset += static_cast<int64_t>(whole);
  }
}

}  // namespace norvex
