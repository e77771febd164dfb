/*
 * Checks how local files are listed: those under the program's folder come first as Application,
 * those of the data folder follow as Data, and a data folder nested in the program's folder is not
 * listed twice. Each test works on a small tree in a temporary folder.
 */
#include "queries/QueriesDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "lib/Types.h"
#include "queries/ChainReads.h"
#include "support/TempDir.h"

namespace norvex {
namespace {

namespace fs = std::filesystem;
using queries::TLocalFileType;

// Creates the parent folders first, because an ofstream does not. The stream is a temporary, so
// the file is flushed and closed when the statement ends and its size can be read at once.
void Write(const fs::path& Path, size_t Size) {
  fs::create_directories(Path.parent_path());
  std::ofstream(Path, std::ios::binary) << std::string(Size, 'x');
}

TEST(QueriesDevice, ApplicationFilesThenDataFilesOnce) {
  test::TempDir dir;
  const fs::path app = dir.Path() / "app";
  Write(app / "norvex", 10);
  Write(app / "lib" / "plugin.so", 20);
  Write(app / "data" / "chain", 30);  // the data folder lies inside the application folder
  Write(app / "data" / "parts" / "p1", 40);
  // Excluding the data folder by a bare text prefix would lose this file too.
  Write(app / "data2" / "other", 50);  // a sibling whose name starts like the data folder's

  TQueriesDevice device;
  const auto files = device.GetLocalFiles((app / "norvex").string(), (app / "data").string());
  ASSERT_EQ(files.size(), 5u);
  // Dereferences the search result without a check, so the count assertion in the loop must come
  // before it.
  const auto find = [&](const std::string& Name) {
    return *std::find_if(files.begin(), files.end(),
                         [&](const auto& f) { return f.FileName == Name; });
  };
  // Name is relative to the folder the file is listed under, Path to the application folder:
  // data/chain is named chain.
  const struct {
    const char* Name;
    const char* Path;
    int64_t Size;
    TLocalFileType Type;
  } cases[] = {{"norvex", "norvex", 10, TLocalFileType::Application},
               {"lib/plugin.so", "lib/plugin.so", 20, TLocalFileType::Application},
               {"data2/other", "data2/other", 50, TLocalFileType::Application},
               {"chain", "data/chain", 30, TLocalFileType::Data},
               {"parts/p1", "data/parts/p1", 40, TLocalFileType::Data}};
  for (const auto& c : cases) {
    ASSERT_EQ(std::count_if(files.begin(), files.end(),
                            [&](const auto& f) { return f.FileName == c.Name; }),
              1)
        << c.Name;
    const auto f = find(c.Name);
    EXPECT_EQ(f.FilePath, (app / c.Path).string());
    EXPECT_EQ(f.FileSize, c.Size);
    EXPECT_EQ(f.FileType, c.Type);
    // A day is 1.0 in a date-time value, so this allows one hour.
    EXPECT_NEAR(f.CreationTime, queries::UnixToLocalDateTime(TUnixTime::Get()), 1.0 / 24);
  }
  // Application files first.
  EXPECT_EQ(files[0].FileType, TLocalFileType::Application);
  // Places 0 to 2 belong to the three Application files, 3 and 4 to the Data files; the order
  // inside a group is left open.
  EXPECT_EQ(files[2].FileType, TLocalFileType::Application);
  EXPECT_EQ(files[3].FileType, TLocalFileType::Data);

  // A data folder given with a trailing separator is the same folder.
  const auto again = device.GetLocalFiles((app / "norvex").string(), (app / "data").string() + "/");
  EXPECT_EQ(again.size(), 5u);
}

TEST(QueriesDevice, MissingFolderRaises) {
  test::TempDir dir;
  TQueriesDevice device;
  EXPECT_THROW(device.GetLocalFiles((dir.Path() / "none" / "exe").string(),
                                    (dir.Path() / "none" / "data").string()),
               EInOutError);
}

}  // namespace
}  // namespace norvex
