#include "blockchain/FileHints.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <vector>
#include <unistd.h>

#include "lib/Defer.h"

namespace norvex {

void PrefetchFile(const std::string& FileName, int64_t Offset) noexcept {
  const int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::posix_fadvise(fd, Offset < 0 ? 0 : Offset, 0, POSIX_FADV_WILLNEED);
  ::close(fd);
}

void ForEachRecord(const std::string& FileName, size_t BlockSize,
                   const std::function<void(const uint8_t* Record)>& Fn) {
  const int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "open " + FileName);
  const auto closer = Defer([fd] { ::close(fd); });
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  const size_t perRead = std::max<size_t>(1, (size_t{4} << 20) / BlockSize);
  std::vector<uint8_t> buffer(perRead * BlockSize);
  size_t filled = 0;
  off_t offset = 0;
  for (;;) {
    const ssize_t n = ::pread(fd, buffer.data() + filled, buffer.size() - filled, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "read " + FileName);
    }
    if (n == 0) return;  // an incomplete last record is no record
    offset += n;
    filled += static_cast<size_t>(n);
    const size_t whole = filled / BlockSize * BlockSize;
    for (size_t at = 0; at < whole; at += BlockSize) Fn(buffer.data() + at);
    std::memmove(buffer.data(), buffer.data() + whole, filled - whole);
    filled -= whole;
  }
}

}  // namespace norvex
