// Sizes typed in MB, usage figures, icons, the file order and the search.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "support/TempDir.h"
#include "text/TextLanguage.h"
#include "ui/storage/StorageLogic.h"

namespace norvex::ui {
namespace {

// Checks the storage calculations and the removal of a local copy without a shell or a form,
// mostly through tables of input and expected result. The limit here is 1048576 KB, which is 1024
// MB, so typing 512 gives 524288 KB and 50%. Only the removal test touches the disk, inside its
// own temporary folder.
constexpr int64_t kLogicFree = 1048576;

// Text that is not wholly a number counts as 0, so "12a" does not become 12. 9000000000000000000
// fits in 64 bits but would overflow when multiplied by 1024, and the 26-digit entry does not fit
// at all; both end at the limit. A limit of zero or less gives 0 KB and 0%.
TEST(StorageLogicTest, SizeEntryIsHeldWithinTheLimit) {
  struct TCase {
    const char* Text;
    int64_t Limit;
    int64_t Kb;
    const char* Percent;
  } cases[] = {
      {"512", kLogicFree, 524288, "50%"},
      {"4096", kLogicFree, kLogicFree, "100%"},
      {"", kLogicFree, 0, "0%"},
      {"abc", kLogicFree, 0, "0%"},
      {"12a", kLogicFree, 0, "0%"},
      {"-5", kLogicFree, 0, "0%"},
      {"9000000000000000000", kLogicFree, kLogicFree, "100%"},
      {"99999999999999999999999999", kLogicFree, kLogicFree, "100%"},
      {"341", kLogicFree, 349184, "33.3%"},
      {"512", 0, 0, "0%"},
      {"512", -10, 0, "0%"},
  };
  // Percentages are compared as text, so the language is fixed first. For 341 MB the value is
  // 349184 / 1048576, about 0.33301, shown as 33.3%.
  SetLanguage(TTextLanguage::English);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    const int64_t kb = SizeEntryKb(c.Text, c.Limit);
    EXPECT_EQ(kb, c.Kb);
    EXPECT_EQ(UsagePercentText(kb, c.Limit), c.Percent);
  }
}

TEST(StorageLogicTest, BarNeverUnderTheMinimumNorPastTheTrack) {
  EXPECT_EQ(BarWidth(200, 0.5), 100);
  EXPECT_EQ(BarWidth(200, 0), kMinBarWidth);
  EXPECT_EQ(BarWidth(200, UsageFraction(5, 0)), kMinBarWidth);
  // NaN compares false with everything, so plain range checks could let it through; it must end at
  // the minimum width.
  EXPECT_EQ(BarWidth(200, std::nan("")), kMinBarWidth);
  EXPECT_EQ(BarWidth(200, 3.0), 200);
  EXPECT_EQ(UsageFraction(10, 0), 0);
}

TEST(StorageLogicTest, IconsFollowTheExtensionInAnyCase) {
  struct TCase {
    const char* Name;
    const char* Icon;
  } cases[] = {{"A.JPG", "imagefile"},     {"b.Mp3", "musicfile"},
               {"c.zip", "otherfile"},     {"noext", "otherfile"},
               {"clip.avi", "videofile"},  {"sheet.XLSX", "docfile"},
               {"x.jpg.exe", "otherfile"}, {"archive.tar.webp", "imagefile"}};
  // The last extension alone decides: "x.jpg.exe" is no picture, while "archive.tar.webp" is one.
  for (const TCase& c : cases) EXPECT_EQ(FileIconStyle(c.Name), c.Icon) << c.Name;
}

TEST(StorageLogicTest, NamesSortCodeUnitByCodeUnit) {
  std::vector<queries::TFileItem> files(3);
  files[0].FileName = "b";
  files[1].FileName = "B";
  files[2].FileName = "a";
  // The result holds indexes and leaves the files where they are. "B" (66) comes before "a" (97)
  // and "b" (98), so the order is 1, 2, 0.
  const std::vector<size_t> order = GetSortArray(files);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(files[order[0]].FileName, "B");
  EXPECT_EQ(files[order[1]].FileName, "a");
  EXPECT_EQ(files[order[2]].FileName, "b");
}

TEST(StorageLogicTest, SearchMatchesAnywhereRegardlessOfCase) {
  EXPECT_TRUE(MatchesSearch("report.pdf", "rep"));
  EXPECT_TRUE(MatchesSearch("PREPARE", "rep"));
  EXPECT_FALSE(MatchesSearch("photo.jpg", "rep"));
  EXPECT_TRUE(MatchesSearch("photo.jpg", ""));
}

TEST(StorageLogicTest, OnlyTheListedEntryIsRemoved) {
  norvex::test::TempDir dir;
  const std::string root = dir.Path().string();
  const std::string inside = root + "/file.txt";
  std::filesystem::create_directory(root + "/sub");
  // The link is made before its target exists, which is allowed; the loop writes the target
  // afterwards.
  std::filesystem::create_symlink(inside, root + "/link.txt");
  struct TCase {
    std::string Path;
    std::string Expected;
    bool Removed;
  } cases[] = {
      {root + "/other.txt", inside, false},
      {root, root, false},
      {inside, "", false},
      {root + "/sub/../file.txt", root + "/sub/file.txt", false},
      {root + "/link.txt", root + "/link.txt", false},
      {inside, root + "/link.txt", false},
      {root + "/sub/../file.txt", inside, true},
      {root + "/./file.txt", inside, true},
  };
  // A file goes only when both paths name the same entry once "." and ".." are worked out. Links
  // are not followed for the comparison, and a link or a folder is refused even when both paths
  // are equal.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Path + " / " + c.Expected);
    // Written again for each case because a successful removal takes the file away.
    std::ofstream(inside) << "x";
    EXPECT_EQ(RemoveLocalCopy(c.Path, c.Expected), c.Removed);
    EXPECT_EQ(std::filesystem::exists(inside), !c.Removed);
  }
}

}  // namespace
}  // namespace norvex::ui
