// The private folder of the files handed to the desktop: hostile names stay inside it, nothing
// is replaced, a failed write or move leaves nothing behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "lib/FileEnv.h"
#include "lib/Types.h"
#include "support/FaultFileEnv.h"
#include "support/TempDir.h"
#include "ui/util/PrivateFiles.h"

namespace norvex::ui::test {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

mode_t Mode(const std::string& Path) {
  struct stat st {};
  ::lstat(Path.c_str(), &st);
  return st.st_mode & 07777;
}

std::span<const uint8_t> Bytes(const std::string& Text) {
  return {reinterpret_cast<const uint8_t*>(Text.data()), Text.size()};
}

TEST(PrivateFilesTest, HostileNamesBecomeSafeBaseNames) {
  const std::string nul("a\0b.png", 7);
  const std::string longName = std::string(300, 'x') + ".png";
  // 60 two-byte letters: a cut must not split one.
  std::string cyrillic;
  for (int i = 0; i < 70; ++i) cyrillic += "\xD0\x96";
  const struct {
    std::string Name;
    std::string Expected;
  } cases[] = {
      {"../../x", "x"},
      {"a/b/c.txt", "c.txt"},
      {"..\\..\\win.ini", "win.ini"},
      {"..", "file"},
      {".hidden", "hidden"},
      {"", "file"},
      {nul, "a"},
      {"tab\tname\n.png", "tabname.png"},
      {"a.desktop", "a.desktop"},
      // A long run of broken UTF-8: the cut leaves no stem, the name must not turn hidden.
      {std::string(200, '\x80') + ".png", "file.png"},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeBaseName(c.Name, "file"), c.Expected) << c.Name;
  const std::string cut = SafeBaseName(longName, "file");
  EXPECT_LE(cut.size(), kMaxBaseName);
  EXPECT_TRUE(cut.ends_with(".png"));
  const std::string cutUtf8 = SafeBaseName(cyrillic, "file");
  EXPECT_LE(cutUtf8.size(), kMaxBaseName);
  EXPECT_EQ(cutUtf8.size() % 2, 0u) << "a letter was split";
}

TEST(PrivateFilesTest, WritesInsideThePrivateFolderWithoutReplacing) {
  norvex::test::TempDir temp;
  const std::string folder = MakePrivateFolder(temp.Path().string());
  EXPECT_EQ(Mode(folder), 0700u);
  const std::string first = WritePrivateFile(folder, "../../x", Bytes("one"));
  const std::string second = WritePrivateFile(folder, "../../x", Bytes("two"));
  EXPECT_EQ(first, folder + "/x");
  EXPECT_EQ(second, folder + "/x (2)");
  EXPECT_EQ(ReadAll(first), "one");
  EXPECT_EQ(ReadAll(second), "two");
  EXPECT_EQ(Mode(first), 0600u);
  const std::string third = WritePrivateFile(folder, "photo.png", Bytes("a"));
  const std::string fourth = WritePrivateFile(folder, "photo.png", Bytes("b"));
  EXPECT_EQ(fourth, folder + "/photo (2).png");
  EXPECT_EQ(ReadAll(third), "a");
  // Nothing left the folder.
  for (const auto& entry : fs::directory_iterator(temp.Path()))
    EXPECT_EQ(entry.path().string(), folder);
}

TEST(PrivateFilesTest, ACopyKeepsTheBytesAndNeverFollowsALink) {
  norvex::test::TempDir temp;
  const std::string folder = MakePrivateFolder(temp.Path().string());
  const std::string source = (temp.Path() / "source.bin").string();
  std::ofstream(source, std::ios::binary) << std::string(200000, 'z');
  // A name taken by a link to a file outside: the copy takes another name, the target stays.
  const std::string outside = (temp.Path() / "victim").string();
  std::ofstream(outside) << "keep";
  fs::create_symlink(outside, folder + "/doc.pdf");
  const std::string copy = CopyToPrivateFile(source, folder, "doc.pdf");
  EXPECT_EQ(copy, folder + "/doc (2).pdf");
  EXPECT_EQ(ReadAll(copy), std::string(200000, 'z'));
  EXPECT_EQ(ReadAll(outside), "keep");
  EXPECT_THROW(CopyToPrivateFile(source + ".missing", folder, "x"), EInOutError);
}

TEST(PrivateFilesTest, AFailedWriteOrMoveLeavesNoFile) {
  norvex::test::TempDir temp;
  const std::string folder = MakePrivateFolder(temp.Path().string());
  for (const auto op : {norvex::test::TFaultOp::Write, norvex::test::TFaultOp::Rename}) {
    norvex::test::TFaultFileEnv env;
    env.FailAt(op, 1);
    EXPECT_THROW(WritePrivateFile(folder, "a.png", Bytes("data")), EInOutError);
  }
  EXPECT_TRUE(fs::is_empty(folder));
  // The next try works and takes the plain name.
  EXPECT_EQ(WritePrivateFile(folder, "a.png", Bytes("data")), folder + "/a.png");
}

// Someone else takes the free name between the look and the move.
class TNameTakenEnv final : public TFileEnv {
 public:
  TNameTakenEnv() { SetFileEnv(this); }
  ~TNameTakenEnv() override { SetFileEnv(nullptr); }
  int RenameNoReplace(const std::string& From, const std::string& To) override {
    if (Taken++ == 0) std::ofstream(To) << "theirs";
    return TFileEnv::RenameNoReplace(From, To);
  }
  int Taken = 0;
};

// "a.png" written where another "a.png" turns up: ours goes beside it, theirs stays as it was.
void ExpectWrittenBesideTheirs(const std::string& folder) {
  EXPECT_EQ(WritePrivateFile(folder, "a.png", Bytes("ours")), folder + "/a (2).png");
  EXPECT_EQ(ReadAll(folder + "/a.png"), "theirs");
  EXPECT_EQ(ReadAll(folder + "/a (2).png"), "ours");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

TEST(PrivateFilesTest, ANameTakenBeforeTheMoveIsNeverReplaced) {
  norvex::test::TempDir temp;
  const std::string folder = MakePrivateFolder(temp.Path().string());
  TNameTakenEnv env;
  ExpectWrittenBesideTheirs(folder);
}

// What a file system without the no-replace rename gets instead.
TEST(PrivateFilesTest, MovingByLinkNeverReplaces) {
  norvex::test::TempDir temp;
  const std::string from = temp.Path() / "from";
  const std::string to = temp.Path() / "to";
  std::ofstream(from) << "new";
  std::ofstream(to) << "old";
  EXPECT_EQ(MoveByLink(from, to), -1);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(ReadAll(from), "new");
  EXPECT_EQ(ReadAll(to), "old");
  fs::remove(to);
  EXPECT_EQ(MoveByLink(from, to), 0);
  EXPECT_FALSE(fs::exists(from));
  EXPECT_EQ(ReadAll(to), "new");
}

// File systems without the no-replace rename, some without hard links as well: the move still
// works, and a name already there is never replaced.
TEST(PrivateFilesTest, WithoutTheNoReplaceRenameTheMoveStillNeverReplaces) {
  norvex::test::TempDir temp;
  const struct {
    const char* What;
    int LinkError;  // 0: links work
    bool Taken;
    int Error;  // 0: moved
  } cases[] = {
      {"links", 0, false, 0},          {"links, name taken", 0, true, EEXIST},
      {"no links", EPERM, false, 0},   {"no links, name taken", EPERM, true, EEXIST},
      {"link fails", EIO, false, EIO},
  };
  for (const auto& c : cases) {
    const fs::path dir = temp.Path() / c.What;
    fs::create_directory(dir);
    const std::string from = dir / "from";
    const std::string to = dir / "to";
    std::ofstream(from) << "new";
    if (c.Taken) std::ofstream(to) << "old";
    norvex::test::TFaultFileEnv env;
    env.RefuseNoReplace(true);
    if (c.LinkError != 0) env.FailAt(norvex::test::TFaultOp::Link, 1, true, c.LinkError);
    errno = 0;
    const int result = MoveNoReplace(from, to);
    const int error = errno;
    if (c.Error == 0) {
      EXPECT_EQ(result, 0) << c.What;
      EXPECT_FALSE(fs::exists(from)) << c.What;
      EXPECT_EQ(ReadAll(to), "new") << c.What;
    } else {
      EXPECT_EQ(result, -1) << c.What;
      EXPECT_EQ(error, c.Error) << c.What;
      EXPECT_EQ(ReadAll(from), "new") << c.What;
      EXPECT_EQ(fs::exists(to) ? ReadAll(to) : "", c.Taken ? "old" : "") << c.What;
    }
  }
}

// The link made, the old name cannot go: the file is there under both, nothing is lost.
TEST(PrivateFilesTest, AFailedUnlinkAfterTheLinkLosesNothing) {
  norvex::test::TempDir temp;
  const std::string from = temp.Path() / "from";
  const std::string to = temp.Path() / "to";
  std::ofstream(from) << "new";
  norvex::test::TFaultFileEnv env;
  env.RefuseNoReplace(true);
  env.CrashAfter(1);
  EXPECT_EQ(MoveNoReplace(from, to), 0);
  EXPECT_EQ(ReadAll(to), "new");
  EXPECT_EQ(ReadAll(from), "new");
}

TEST(PrivateFilesTest, WrittenWhereTheFileSystemHasNoHardLinks) {
  norvex::test::TempDir temp;
  const std::string folder = MakePrivateFolder(temp.Path().string());
  std::ofstream(folder + "/a.png") << "theirs";
  norvex::test::TFaultFileEnv env;
  env.RefuseNoReplace(true);
  env.FailAt(norvex::test::TFaultOp::Link, 1, true, EPERM);
  ExpectWrittenBesideTheirs(folder);
}

TEST(PrivateFilesTest, OnlyPreviewsAreRemovedAsPreviews) {
  norvex::test::TempDir temp;
  const std::string folder = MakePrivateFolder(temp.Path().string());
  const std::string previews = folder + "/" + std::string(kPreviewFolderName);
  fs::create_directory(previews);
  const std::string preview = WritePrivateFile(previews, "art.promo.png", Bytes("p"));
  // A shared copy of a ledger promo carries the same kind of name.
  const std::string shared = WritePrivateFile(folder, "art.promo.png", Bytes("s"));
  RemovePreviewFile(shared);
  RemovePreviewFile(preview);
  RemovePreviewFile("");
  RemovePreviewFile(std::string(kPreviewFolderName) + "/x");
  EXPECT_FALSE(fs::exists(preview));
  EXPECT_TRUE(fs::exists(shared));
}

// Folders of earlier runs: old previews and partial writes go, what the user shared or opened
// stays whatever its name, and so does everything that is recent or not ours.
TEST(PrivateFilesTest, LeftoversOfEarlierRunsAreSweptOut) {
  norvex::test::TempDir temp;
  const fs::path parent = temp.Path();
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
  const auto make = [&](const std::string& Folder, fs::perms Perms,
                        std::initializer_list<std::pair<const char*, bool>> Files) {
    fs::create_directories(parent / Folder);
    for (const auto& [name, aged] : Files) {
      std::ofstream(parent / Folder / name) << name;
      if (aged) fs::last_write_time(parent / Folder / name, old);
    }
    fs::permissions(parent / Folder, Perms);
    fs::last_write_time(parent / Folder, old);
  };
  make("norvex-mixed/previews", fs::perms::owner_all,
       {{"a.promo.png", true}, {"a.promo (2).png", true}, {"b.promo.png", false}});
  make("norvex-mixed", fs::perms::owner_all,
       {{".part-x1", true}, {"doc.pdf", true}, {"shared.promo.png", true}});
  make("norvex-gone/previews", fs::perms::owner_all, {{"c.promo.png", true}});
  make("norvex-gone", fs::perms::owner_all, {});
  make("norvex-open/previews", fs::perms::owner_all, {{"d.promo.png", true}});
  make("norvex-open", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec, {});
  make("other/previews", fs::perms::owner_all, {{"e.promo.png", true}});
  make("other", fs::perms::owner_all, {});
  // A previews folder that is a link leads elsewhere: nothing there is touched.
  make("elsewhere", fs::perms::owner_all, {{"f.png", true}});
  make("norvex-link", fs::perms::owner_all, {});
  fs::create_directory_symlink(parent / "elsewhere", parent / "norvex-link" / "previews");
  fs::last_write_time(parent / "norvex-link", old);
  make("elsewhere2/previews", fs::perms::owner_all, {{"g.png", true}});
  make("elsewhere2", fs::perms::owner_all, {{".part-x2", true}});
  fs::create_directory_symlink(parent / "elsewhere2", parent / "norvex-sym");

  SweepPreviewLeftovers(parent.string(), std::chrono::hours(24));

  const struct {
    const char* Path;
    bool Stays;
  } cases[] = {
      {"norvex-mixed/previews/a.promo.png", false},
      {"norvex-mixed/previews/a.promo (2).png", false},
      {"norvex-mixed/previews/b.promo.png", true},
      {"norvex-mixed/.part-x1", false},
      {"norvex-mixed/doc.pdf", true},
      {"norvex-mixed/shared.promo.png", true},
      {"norvex-gone", false},
      {"norvex-open/previews/d.promo.png", true},
      {"other/previews/e.promo.png", true},
      {"elsewhere/f.png", true},
      {"elsewhere2/previews/g.png", true},
      {"elsewhere2/.part-x2", true},
  };
  for (const auto& c : cases) EXPECT_EQ(fs::exists(parent / c.Path), c.Stays) << c.Path;
}

TEST(PrivateFilesTest, LaunchersAndProgramsAreToldApart) {
  norvex::test::TempDir temp;
  const auto make = [&](const std::string& Name, const std::string& Text, mode_t Mode) {
    const std::string path = (temp.Path() / Name).string();
    std::ofstream(path, std::ios::binary) << Text;
    ::chmod(path.c_str(), Mode);
    return path;
  };
  EXPECT_TRUE(IsLauncherFile(make("a.desktop", "[Desktop Entry]", 0600)));
  EXPECT_TRUE(IsLauncherFile(make("run.SH", "echo", 0600)));
  EXPECT_TRUE(IsLauncherFile(make("script", "#!/bin/sh\n", 0600)));
  EXPECT_TRUE(IsLauncherFile(make("prog",
                                  std::string("\x7f"
                                              "ELF\x02",
                                              5),
                                  0600)));
  EXPECT_TRUE(IsLauncherFile(make("tool.dat", "data", 0700)));
  // Without a telling name the desktop goes by the contents: a launcher, a Windows program.
  EXPECT_TRUE(IsLauncherFile(make("readme", "[Desktop Entry]\nType=Application\nExec=sh\n", 0600)));
  EXPECT_TRUE(IsLauncherFile(make("notes.desktop.", "# made by hand\n[Desktop Entry]\n", 0600)));
  EXPECT_TRUE(IsLauncherFile(make("setup", std::string("MZ\x90\0", 4), 0600)));
  EXPECT_FALSE(IsLauncherFile(make("photo.png", "\x89PNG", 0600)));
  EXPECT_FALSE(IsLauncherFile(make("notes.txt", "plain", 0600)));
}

}  // namespace
}  // namespace norvex::ui::test
