/*
 * Runs the helpers for folders, file sizes, allocation and locking on real files in temporary
 * directories, and the opening of paths and addresses on a fake desktop. Failures are checked for
 * message, file name and errno value together. Some tests change state that the whole process
 * shares, such as the background handler, the desktop or an environment variable, and reset it
 * before they end so that later tests do not see it.
 */
#include "lib/Folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "lib/Desktop.h"
#include "lib/ExceptionHandler.h"
#include "lib/PosixFile.h"
#include "support/Raises.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace norvex {
namespace {

TEST(FolderTest, BytesToKb) {
  // Whole kilobytes, cut down, but at least 1 for a positive size: 2047 gives 1, and so does 1.
  // Zero and negative values pass through, so -5 stays -5.
  const std::pair<int64_t, int64_t> cases[] = {{1, 1},    {1023, 1}, {1024, 1}, {2047, 1},
                                               {2048, 2}, {0, 0},    {-5, -5}};
  for (const auto& [bytes, kb] : cases) EXPECT_EQ(BytesToKb(bytes), kb) << bytes;
}

TEST(FolderTest, GetValidFileName) {
  // Slash, tilde and control characters are dropped, while colon, backslash and non-ASCII letters
  // stay. The length 5 is given because a string built from the pointer alone would end at the NUL
  // byte.
  const std::pair<std::string, std::string> cases[] = {
      {"a/b~\nc", "abc"},
      {"a:b\\c", "a:b\\c"},
      {std::string("x\0y\x1f"
                   "z",
                   5),
       "xyz"},
      {"Отчёт 2024.pdf", "Отчёт 2024.pdf"},
  };
  for (const auto& [raw, clean] : cases) EXPECT_EQ(TFolder::GetValidFileName(raw), clean);
}

TEST(FolderTest, MoveExists) {
  test::TempDir dir;
  const std::string src = dir / "src", dst = dir / "dst";
  TFolder::MoveExists(src, dst, true);  // missing source: nothing
  EXPECT_FALSE(fs::exists(dst));

  fs::create_directories(src);
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // move.
  std::ofstream(src + "/a") << "a";
  TFolder::MoveExists(src, dst, false);  // missing destination: moved
  EXPECT_FALSE(fs::exists(src));
  EXPECT_TRUE(fs::exists(dst + "/a"));

  // The move took the source away, so it is made again, with another file name: a "b" in the
  // destination would reveal a merge.
  fs::create_directories(src);
  std::ofstream(src + "/b") << "b";
  TFolder::MoveExists(src, dst, false);  // both: nothing, never merged
  EXPECT_TRUE(fs::exists(src + "/b"));
  EXPECT_FALSE(fs::exists(dst + "/b"));
  TFolder::MoveExists(src, dst, true);  // both with delete: source gone, destination unchanged
  EXPECT_FALSE(fs::exists(src));
  EXPECT_TRUE(fs::exists(dst + "/a"));
  EXPECT_FALSE(fs::exists(dst + "/b"));
}

TEST(FolderTest, CopyExecutableKeepsModeAndNeverOverwrites) {
  test::TempDir dir;
  const std::string src = dir / "tool", dst = dir / "copy";
  std::ofstream(src) << "#!/bin/sh\n";
  // A mode unlike the usual 0644 of a new file, so that a match on the copy shows the mode was
  // carried over. Replacing the bits makes it independent of the umask.
  fs::permissions(src, fs::perms(0750), fs::perm_options::replace);
  TFolder::CopyExecutableFile(src, dst);
  EXPECT_EQ(fs::status(dst).permissions(), fs::perms(0750));
  // The first copy is now in the way. The failure carries the path of the source, although it is
  // the destination that exists.
  EXPECT_RAISES_IO(TFolder::CopyExecutableFile(src, dst),
                   "copy to " + dst + " from " + src + ": " + ErrnoText(EEXIST), src, EEXIST);
}

TEST(FolderTest, FileSizes) {
  test::TempDir dir;
  const std::string file = dir / "f";
  // 3000 / 1024 is 2.9, which the size in kilobytes cuts to 2.
  std::ofstream(file) << std::string(3000, 'x');
  EXPECT_EQ(FileGetSize(file), 3000);
  EXPECT_EQ(FileGetSizeKb(file), 2);
  const std::string missing = dir / "missing";
  EXPECT_RAISES_IO(FileGetSize(missing), ErrnoText(ENOENT) + "\r\n\r\n" + missing, missing, ENOENT);
  EXPECT_GT(GetFreeSpaceKb(dir.Path().string()), 0);
}

TEST(FolderTest, FileAllocateGrowsAndCuts) {
  test::TempDir dir;
  const std::string file = dir / "alloc";
  // The size is given in kilobytes: 10 * 1024 = 10240 bytes.
  FileAllocate(file, 10);
  EXPECT_EQ(fs::file_size(file), 10240u);
  // Opening with "in" as well keeps the content. An output stream without it would cut the file to
  // nothing, and the next call would have to grow it again instead of finding the right size.
  std::ofstream(file, std::ios::binary | std::ios::in) << "keep";
  FileAllocate(file, 10);  // already that size: content stays
  std::ifstream in(file);
  std::string head(4, '\0');
  in.read(head.data(), 4);
  EXPECT_EQ(head, "keep");
  FileAllocate(file, 2);
  EXPECT_EQ(fs::file_size(file), 2048u);
}

TEST(FolderTest, FileOperationFailuresNameTheFile) {
  test::TempDir dir;
  // The second path lies in a folder that does not exist. Allocation creates a file that is merely
  // missing, so only a missing folder makes it fail with ENOENT.
  const std::string missing = dir / "missing", nested = dir / "missing/file";
  EXPECT_RAISES_IO(TFolder::CopyFile(missing, dir / "copy"),
                   "copy to " + (dir / "copy") + " from " + missing + ": " + ErrnoText(ENOENT),
                   missing, ENOENT);
  EXPECT_RAISES_IO(FileAllocate(nested, 1), ErrnoText(ENOENT), nested, ENOENT);
  EXPECT_RAISES_IO(GetFreeSpaceKb(missing), ErrnoText(ENOENT), missing, ENOENT);
  TFolder::DeleteFile(missing);  // nothing to delete is no failure
}

// The allocation threads are owned: waiting for them returns once every file has its size, and
// a failure reaches the background handler with the file name.
TEST(FolderTest, FileAllocateAsyncThreadsAreJoined) {
  test::TempDir dir;
  std::vector<std::string> failures;
  // The handler is called on allocation threads, so the list needs a lock while they run. After
  // the wait below it is read without one.
  std::mutex lock;
  SetBackgroundExceptionHandler([&](const std::string& message) {
    const std::lock_guard guard(lock);
    failures.push_back(message);
  });
  // Sizes run from 4 to 11 KB, one for each file, so a size given to the wrong file would show.
  for (int k = 0; k < 8; ++k) FileAllocateAsync(dir / ("f" + std::to_string(k)), 4 + k);
  const std::string nested = dir / "missing/file";
  FileAllocateAsync(nested, 1);
  // Must come before the handler is taken away: a failure reported later would miss the list, and
  // the handler refers to locals of this test.
  WaitFileAllocations();
  SetBackgroundExceptionHandler(nullptr);
  for (int k = 0; k < 8; ++k)
    EXPECT_EQ(fs::file_size(dir / ("f" + std::to_string(k))),
              static_cast<uintmax_t>((4 + k) * 1024));
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0], ErrnoText(ENOENT) + " " + nested);
}

// A handler that waits for the allocations runs on an allocation thread itself: that thread
// must not be joined by itself (a self-join raises, and a thread left joinable ends the process).
TEST(FolderTest, WaitFileAllocationsFromAnAllocationThread) {
  // This style starts the test program afresh for the child instead of carrying on from a bare
  // fork, which matters in a process that has already run threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  test::TempDir dir;
  const std::string nested = dir / "missing/file";
  // The body runs in a child process, so a termination there fails this test without ending the
  // suite. It polls for up to 500 * 10 ms = 5 s, then exits with 0 if the handler got past its
  // wait and with 2 if it did not.
  EXPECT_EXIT(
      {
        std::atomic<bool> waited{false};
        SetBackgroundExceptionHandler([&](const std::string&) {
          // Called on the very thread that is being waited for; the flag is set only if this
          // returns.
          WaitFileAllocations();
          waited.store(true);
        });
        FileAllocateAsync(nested, 1);
        for (int k = 0; k < 500 && !waited.load(); ++k)
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        WaitFileAllocations();
        SetBackgroundExceptionHandler(nullptr);
        std::exit(waited.load() ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(FolderTest, DataPathFollowsXdg) {
  // The text is copied at once, because setenv may invalidate the pointer. Later the pointer only
  // tells whether the variable was set at all, so that an unset one is removed again rather than
  // left empty.
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", "/srv/data", 1);
  EXPECT_EQ(TFolder::GetDataPath(), std::string("/srv/data/") + kApplicationId);
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  // The XDG rules accept absolute paths only, so a relative value must be ignored.
  EXPECT_EQ(TFolder::GetDataPath().find("relative"), std::string::npos);
  if (old)
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
}

TEST(FolderTest, SecondProcessCannotLockTheSameFolder) {
  test::TempDir dir;
  int handle = -1;
  ASSERT_TRUE(LockDirectory(dir.Path().string(), handle));
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // The child must not return into the test runner. _exit ends it without flushing output buffers
  // inherited from the parent, and its code is 0 when the lock was refused and 1 when it was
  // obtained.
  if (pid == 0) {
    int other = -1;
    ::_exit(LockDirectory(dir.Path().string(), other) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child took the lock";
  UnlockDirectory(handle);
  EXPECT_EQ(handle, -1);
  // Locking again succeeds only if the unlock above really released the folder.
  int again = -1;
  EXPECT_TRUE(LockDirectory(dir.Path().string(), again));
  UnlockDirectory(again);
}

// Stands in for the real desktop: it notes each request with a prefix for its kind and reports
// success, so nothing is opened. The list belongs to the test and can still be read after the
// desktop has been replaced.
class FakeDesktop : public IDesktop {
 public:
  explicit FakeDesktop(std::vector<std::string>& opened) : Opened(opened) {}
  bool OpenPath(const std::string& path) override {
    Opened.push_back("path:" + path);
    return true;
  }
  bool OpenAddress(const std::string& url) override {
    Opened.push_back("url:" + url);
    return true;
  }
  std::vector<std::string>& Opened;
};

// Opens one address from inside its own open, as a desktop that waits for its program lets other
// callers in meanwhile: the desktop's lock must not be held while it opens.
class ReenteringDesktop : public FakeDesktop {
 public:
  using FakeDesktop::FakeDesktop;
  // Notes the path first and then goes in again through the public function, which leads back to
  // this desktop. Hence the path is entry 0 and the address entry 1.
  bool OpenPath(const std::string& path) override {
    FakeDesktop::OpenPath(path);
    return OpenURL("https://example.org/inner");
  }
};

TEST(DesktopTest, OpenRunsWithoutTheLock) {
  test::TempDir dir;
  std::vector<std::string> opened;
  SetDesktop(std::make_unique<ReenteringDesktop>(opened));
  EXPECT_TRUE(OpenFile(dir.Path().string()));
  SetDesktop(nullptr);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], "url:https://example.org/inner");
}

TEST(DesktopTest, OpensOnlyLocalPathsAndWebAddresses) {
  test::TempDir dir;
  std::vector<std::string> opened;
  SetDesktop(std::make_unique<FakeDesktop>(opened));
  EXPECT_TRUE(OpenURL("https://example.org/a?b=c"));
  EXPECT_TRUE(OpenURL("http://127.0.0.1:8080/"));
  EXPECT_FALSE(OpenURL("file:///etc/passwd"));
  EXPECT_FALSE(OpenURL("--help"));
  EXPECT_FALSE(OpenURL("javascript:alert(1)"));
  EXPECT_FALSE(OpenFile(dir / "missing"));
  EXPECT_TRUE(OpenFile(dir.Path().string()));
  SetDesktop(nullptr);
  // Of the seven calls only three got as far as the desktop, two addresses and the folder. The
  // fake never refuses, so each false above was decided before it was asked.
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0], "url:https://example.org/a?b=c");
  EXPECT_EQ(opened[2], "path:" + dir.Path().string());
}

}  // namespace
}  // namespace norvex
