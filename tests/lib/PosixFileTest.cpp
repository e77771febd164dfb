/*
 * Checks the owner of a file descriptor and the loops that read or write a whole buffer, on real
 * files. Their result has two parts, the bytes done and the error, and both matter: a read cut
 * short by the end of the file has error 0, while a failed call gives the errno value beside what
 * was done before it.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "lib/PosixFile.h"
#include "support/TempDir.h"

namespace norvex::test {
namespace {

TFileDescriptor OpenFile(const std::string& path) {
  return TFileDescriptor(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
}

TEST(PosixFile, ReadsStopAtTheEndOfTheFile) {
  TempDir dir;
  const TFileDescriptor fd = OpenFile(dir / "f");
  ASSERT_TRUE(fd.Valid());
  const std::string text = "0123456789";
  ASSERT_EQ(WriteAll(fd.Get(), text.data(), text.size()).Done, text.size());

  struct TCase {
    int64_t Offset;
    size_t Size;
    size_t Done;
  };
  // From offset 4, ten bytes leave 6 to read; at the end or beyond it nothing is left.
  for (const TCase c : {TCase{0, 10, 10}, TCase{4, 10, 6}, TCase{10, 4, 0}, TCase{20, 4, 0}}) {
    std::vector<char> buffer(c.Size, '-');
    const TIoResult read = ReadAllAt(fd.Get(), buffer.data(), buffer.size(), c.Offset);
    EXPECT_EQ(read.Done, c.Done) << c.Offset;
    EXPECT_EQ(read.Error, 0) << c.Offset;  // the file ended: no error
    // The start is capped at 10 because substr raises for a position beyond the text, as offset 20
    // would be.
    EXPECT_EQ(std::string(buffer.data(), read.Done),
              text.substr(static_cast<size_t>(std::min<int64_t>(c.Offset, 10)), c.Done));
  }
}

TEST(PosixFile, WritesAtAnOffsetLeaveThePositionAndRefuseANegativeOne) {
  TempDir dir;
  const TFileDescriptor fd = OpenFile(dir / "f");
  // Writing at 5 in an empty file leaves five zero bytes in front: 5 + 3 = 8. The position stays
  // 0, so the plain read below starts at the beginning.
  ASSERT_EQ(WriteAllAt(fd.Get(), "abc", 3, 5).Done, 3u);
  EXPECT_EQ(::lseek(fd.Get(), 0, SEEK_CUR), 0);
  char buffer[8] = {};
  ASSERT_EQ(ReadAll(fd.Get(), buffer, sizeof buffer).Done, 8u);
  EXPECT_EQ(std::string(buffer, 8), std::string("\0\0\0\0\0abc", 8));

  // A corrupt offset fails; it must never fall back to writing at the file position.
  const TIoResult bad = WriteAllAt(fd.Get(), "xyz", 3, -1);
  EXPECT_EQ(bad.Done, 0u);
  EXPECT_EQ(bad.Error, EINVAL);
  EXPECT_EQ(ReadAllAt(fd.Get(), buffer, 8, -1).Error, EINVAL);
}

TEST(PosixFile, ShortWriteReportsHowFarItGot) {
  TempDir dir;
  const TFileDescriptor fd = OpenFile(dir / "f");
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // Passing the size limit raises SIGXFSZ, which by default ends the process; when it is ignored,
  // write fails with EFBIG instead.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit is lowered, so it can be raised again without privileges.
  small.rlim_cur = 4;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // Four bytes fit and the next attempt fails. The limit is lifted before the checks because it
  // also applies to test output sent to a file.
  const TIoResult written = WriteAll(fd.Get(), "0123456789", 10);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(written.Done, 4u);
  EXPECT_EQ(written.Error, EFBIG);
}

TEST(PosixFile, DescriptorIsClosedOnceByItsLastOwner) {
  TempDir dir;
  TFileDescriptor first = OpenFile(dir / "f");
  const int raw = first.Get();
  TFileDescriptor second = std::move(first);
  EXPECT_FALSE(first.Valid());
  EXPECT_EQ(second.Get(), raw);
  EXPECT_TRUE(second.Close());
  EXPECT_FALSE(second.Valid());
  // Holds only while nothing is opened in between, since the system may hand out the same number
  // again.
  EXPECT_EQ(::fcntl(raw, F_GETFD), -1);  // closed, and the empty owners close nothing more
}

}  // namespace
}  // namespace norvex::test
