/*
 * Drives the log with a temporary folder and a clock the tests can move, then reads back the files
 * it wrote. Rotation by size and removal of old parts happen inside a call to Log, on the first
 * call for a category in a time window. Folder, clock and the memory of those checks are shared by
 * the process, so the fixture sets them up before each test and resets them after it.
 */
#include "lib/Log.h"
#include "lib/LogSafe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/Files.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

namespace norvex {
namespace {

std::string ReadText(const fs::path& file) {
  return test::ReadFileText(file.string());
}
// Resizing needs an existing file, so an empty one is created and closed first. Growing it this
// way avoids writing 20 MiB of data.
void MakeFileOfSize(const fs::path& file, uintmax_t size) {
  { std::ofstream(file, std::ios::binary); }
  fs::resize_file(file, size);
}

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogFolder(Dir.Path().string());
    ResetLogChecks();
    // The clock reads the member at each call, so a test moves time by changing Now. It refers to
    // this fixture and must be removed in TearDown, before the fixture is gone.
    SetLogClock([this] { return Now; });
  }
  void TearDown() override {
    SetLogFolder("");
    SetLogClock(nullptr);
    ResetLogChecks();
  }

  test::TempDir Dir;
  // Starts at the real time because files made by the tests carry real modification times; moving
  // it forward makes them old.
  Clock::time_point Now = Clock::now();
};

TEST_F(LogTest, LineFormat) {
  Log("net", "connected");
  Log("net", "");
  const std::string text = ReadText(Dir.Path() / "net.log");
  // POSIX extended syntax (gtest's matcher): std::regex costs more to compile than the suite.
  const std::string stamp =
      R"(\[[0-9]{2}\.[0-9]{2}\.[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}\])";
  // An empty message still gets its stamp, the space and the line end.
  EXPECT_THAT(text, testing::MatchesRegex(stamp + " connected\r\n" + stamp + " \r\n"));
}

// Outside text with line breaks stays on its own line: nothing it holds reads as another line.
TEST_F(LogTest, ControlBytesAreEscapedSoNoLineCanBeForged) {
  struct Case {
    std::string text;
    std::string written;
  };
  const Case cases[] = {
      {"a\r\n[01.01.2020 00:00:00.000] forged", "a\\r\\n[01.01.2020 00:00:00.000] forged"},
      {"x\ny", "x\\ny"},
      {"tab\there", "tab\\there"},
      {std::string("nul\0bell\a\x7f", 10), "nul\\x00bell\\x07\\x7f"},
      {"caf\xc3\xa9 \\n kept", "caf\xc3\xa9 \\n kept"},  // UTF-8 and a typed backslash
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(LogSafe(c.text), c.written);
    // Backslashes are left as they are, so a second pass finds nothing to change.
    EXPECT_EQ(LogSafe(LogSafe(c.text)), c.written) << "applied twice, the same";
  }
  for (const Case& c : cases) Log("net", c.text);
  const std::string text = ReadText(Dir.Path() / "net.log");
  // Each call adds one CR and one LF of its own, so equal counts mean that none came from the
  // messages.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(std::size(cases)));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), static_cast<long>(std::size(cases)));
  EXPECT_EQ(text.find("\n[01.01.2020"), std::string::npos);
}

TEST_F(LogTest, FormatsLocalTimeWithMilliseconds) {
  std::tm local{};
  // Years count from 1900 and months from 0, so 2 is March. With tm_isdst at -1, mktime works out
  // itself whether summer time applies.
  local.tm_year = 2024 - 1900;
  local.tm_mon = 2;
  local.tm_mday = 5;
  local.tm_hour = 14;
  local.tm_min = 7;
  local.tm_sec = 9;
  local.tm_isdst = -1;
  const auto t = Clock::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(42);
  EXPECT_EQ(FormatLogTime(t), "05.03.2024 14:07:09.042");
}

TEST_F(LogTest, NoFolderMeansNoFile) {
  const fs::path sub = Dir.Path() / "never";
  SetLogFolder("");
  EXPECT_NO_THROW(Log("net", "x"));
  EXPECT_TRUE(fs::is_empty(Dir.Path()));
  // A folder removed after it was set: the line is dropped, nothing is raised.
  SetLogFolder(sub.string());
  fs::remove(sub);
  EXPECT_NO_THROW(Log("net", "x"));
}

TEST_F(LogTest, RotatesOnlyAboveTwentyMiB) {
  const struct {
    uintmax_t size;
    bool rotated;
  } cases[] = {{kLogRotateSize, false}, {kLogRotateSize + 1, true}};
  for (const auto& c : cases) {
    // The first case has used up the check for this window; without the reset the second would
    // never rotate.
    ResetLogChecks();
    for (const auto& f : fs::directory_iterator(Dir.Path())) fs::remove(f.path());
    MakeFileOfSize(Dir.Path() / "net.log", c.size);
    Log("net", "after");
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(Now.time_since_epoch()).count();
    // The part is named by the seconds of the log's clock, which stands still here, so the name
    // can be predicted.
    const std::string part = "net_" + std::to_string(seconds) + ".log";
    EXPECT_EQ(fs::exists(Dir.Path() / part), c.rotated) << c.size;
    if (c.rotated) {
      EXPECT_EQ(fs::file_size(Dir.Path() / part), c.size);
      const std::string text = ReadText(Dir.Path() / "net.log");
      // A search from the end limited to position 0 tests for a prefix: the new file opens with an
      // unstamped line that names the part, followed by the first stamped one.
      EXPECT_EQ(text.rfind("Previous part in file \"" + part + "\"\r\n[", 0), 0u) << text;
    }
  }
}

TEST_F(LogTest, ChecksEachCategoryOncePerWindow) {
  Log("net", "first");
  MakeFileOfSize(Dir.Path() / "net.log", kLogRotateSize + 1);
  Log("net", "second");  // checked already in this window: no rotation
  // Counts the files in the folder: one here, and two once a part has been split off.
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir.Path()), fs::directory_iterator()), 1);
  Now += std::chrono::hours(49);  // a new window
  Log("net", "third");
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir.Path()), fs::directory_iterator()), 2);
}

TEST_F(LogTest, RemovesOldPartsByPattern) {
  for (const char* name : {"net_1.log", "net_dex_2.log", "dex_3.log", "net_4.txt"})
    MakeFileOfSize(Dir.Path() / name, 1);
  Now += std::chrono::hours(24 * 11);
  Log("net", "x");
  EXPECT_FALSE(fs::exists(Dir.Path() / "net_1.log"));
  EXPECT_FALSE(fs::exists(Dir.Path() / "net_dex_2.log"));  // matches "net_*.log" too
  EXPECT_TRUE(fs::exists(Dir.Path() / "dex_3.log"));
  EXPECT_TRUE(fs::exists(Dir.Path() / "net_4.txt"));
}

TEST_F(LogTest, KeepsRecentParts) {
  MakeFileOfSize(Dir.Path() / "net_1.log", 1);
  // Together with the 11 days above, this puts the age limit between 9 and 11 days.
  Now += std::chrono::hours(24 * 9);
  Log("net", "x");
  EXPECT_TRUE(fs::exists(Dir.Path() / "net_1.log"));
}

}  // namespace
}  // namespace norvex
