/*
 * Exercises a file of fixed-size records addressed by record index, using real files in a
 * temporary directory. Each test has its own directory and creates the file with Rewrite before it
 * writes. Seek, Count and Truncate work in whole records, while the file_size checks are in bytes.
 * An open file is also locked: a second object gets the same path only after the first has closed
 * it, and failures arrive as EInOutError.
 */
#include "blockchain/ChainFile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "support/TempDir.h"

namespace norvex::test {
namespace {

constexpr int64_t kSize = 24;
using TRecord = std::array<uint8_t, kSize>;

TRecord Record(uint8_t fill) {
  TRecord r;
  r.fill(fill);
  return r;
}

void AppendBytes(const std::string& path, size_t n) {
  // The unnamed stream dies at the end of this statement, so the bytes are on file before the
  // caller opens it again.
  std::ofstream(path, std::ios::binary | std::ios::app) << std::string(n, 'x');
}

TEST(ChainFileTest, CountIgnoresPartialTailAndReadingItFails) {
  TempDir dir;
  TChainFile64 file(dir / "tokens", kSize);
  EXPECT_FALSE(file.Exists());
  file.Rewrite();
  const std::array<TRecord, 2> two = {Record(1), Record(2)};
  file.Write(two.data(), 2);
  file.Close();
  // The file is now 2 * 24 + 23 = 71 bytes long, and Count has to round down to 2.
  AppendBytes(dir / "tokens", kSize - 1);

  file.Open();
  EXPECT_TRUE(file.Exists());
  EXPECT_EQ(file.Count(), 2);
  TRecord r = Record(0);
  file.Seek(1);
  file.Read(&r, 1);
  EXPECT_EQ(r, Record(2));
  try {
    file.Read(&r, 1);
    FAIL() << "read the partial record";
  } catch (const EInOutError& e) {
    EXPECT_STREQ(e.what(), "Read beyond end of file \"tokens\"");
  }
  EXPECT_EQ(r[0], 'x');  // what was read stays in the buffer
}

TEST(ChainFileTest, WriteBeyondEndExtendsWithZeros) {
  TempDir dir;
  TChainFile64 file(dir / "c", kSize);
  file.Rewrite();
  const TRecord one = Record(9);
  file.Write(&one, 1);
  // Skips indexes 1 and 2, which nothing has written; the next Write has to fill that gap.
  file.Seek(3);
  file.Write(&one, 1);
  EXPECT_EQ(file.Count(), 4);
  std::array<TRecord, 4> all{};
  file.Seek(0);
  file.Read(all.data(), 4);
  EXPECT_EQ(all[1], Record(0));
  EXPECT_EQ(all[2], Record(0));
  EXPECT_EQ(all[3], one);
  EXPECT_EQ(std::filesystem::file_size(dir / "c"), 4 * kSize);

  // Truncate cuts at the current position, so Seek(2) keeps records 0 and 1.
  file.Seek(2);
  file.Truncate();
  EXPECT_EQ(file.Count(), 2);
  EXPECT_EQ(std::filesystem::file_size(dir / "c"), 2 * kSize);
}

TEST(ChainFileTest, OpenIsExclusiveAndMissingFileFails) {
  TempDir dir;
  TChainFile64 first(dir / "c", kSize);
  TChainFile64 second(dir / "c", kSize);
  EXPECT_THROW(second.Open(), EInOutError);  // missing
  first.Rewrite();
  EXPECT_THROW(second.Open(), EInOutError);  // held by `first`
  first.Close();
  EXPECT_NO_THROW(second.Open());
}

// A second holder of the open file (here a forked child; in the wild another process that
// looks at the descriptor in /proc while it is closed) must not keep the lock after Close.
TEST(ChainFileTest, CloseFreesTheLockWhileAnotherHolderKeepsTheFile) {
  TempDir dir;
  TChainFile64 file(dir / "c", kSize);
  file.Rewrite();
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Keeps its copy of the descriptor until the parent has reopened the file.
    ::close(gate[1]);
    char byte = 0;
    // Blocks until the parent closes the write end, when read returns 0; a signal only restarts
    // the wait.
    while (::read(gate[0], &byte, 1) < 0 && errno == EINTR) {
    }
    ::_exit(0);
  }
  ::close(gate[0]);
  file.Close();
  TChainFile64 again(dir / "c", kSize);
  EXPECT_NO_THROW(again.Open());
  ::close(gate[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(ChainFileTest, RefusesNegativeOrOverflowingPositions) {
  TempDir dir;
  TChainFile64 file(dir / "c", kSize);
  file.Rewrite();
  EXPECT_THROW(file.Seek(-1), EInOutError);
  // The index itself fits in 64 bits, but its byte offset, the index times 24, does not.
  EXPECT_THROW(file.Seek(INT64_MAX / 2), EInOutError);
  TRecord r;
  EXPECT_THROW(file.Read(&r, -1), EInOutError);
}

}  // namespace
}  // namespace norvex::test
