/*
 * Checks on real files in temporary folders how the ledger journal undoes growth: Begin records
 * file sizes, Read returns them, Restore cuts the files back and End removes the journal. An
 * absent journal reads as no value, while a malformed one, or a file shorter than its recorded
 * size, raises a panic. The first test covers the text and fields of errors from the file helpers
 * and the chain file.
 */
#include "blockchain/LedgerJournal.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>

#include "blockchain/ChainFile.h"
#include "lib/PosixFile.h"
#include "lib/Types.h"
#include "support/FaultFileEnv.h"
#include "support/Raises.h"
#include "support/TempDir.h"

namespace norvex {
namespace {

// Replaces any earlier content. The temporary stream closes at the end of the statement, so the
// full size is on the file before the next step looks at it.
void WriteBytes(const std::string& path, size_t size, char fill = 'x') {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(size, fill);
}

// Throws if the file is missing, so a size check also proves that the file exists.
uint64_t SizeOf(const std::string& path) {
  return std::filesystem::file_size(path);
}

// A failed file operation of the ledger names the file and the system's reason in the text a
// user sees, and carries both in the error's fields.
TEST(LedgerJournalTest, FileErrorsNameThePathAndTheReason) {
  test::TempDir dir;
  WriteBytes(dir / "plain", 10);
  const std::string under = dir / "plain/x";  // below a file: ENOTDIR
  const std::string file = dir / "plain";
  const std::string missing = dir / "missing";
  struct Case {
    const char* Name;
    std::function<void()> Run;
    std::string What;
    std::string Path;
    int Error;
  };
  // Two real failures need no injection: a path below a plain file gives ENOTDIR and an absent
  // name gives ENOENT. Sync on the missing chain file must therefore report it and not create it.
  const Case cases[] = {
      {"sync of a file", [&] { SyncFileByName(under); }, "Cannot open file", under, ENOTDIR},
      {"truncation", [&] { TruncateFileByName(under, 0); }, "Cannot open file", under, ENOTDIR},
      {"chain file sync", [&] { TChainFile64(missing, 8).Sync(); }, "Cannot open file", missing,
       ENOENT},
      {"chain file open", [&] { TChainFile64(under, 8).Open(); }, "Cannot open file", under,
       ENOTDIR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_RAISES_IO(c.Run(), c.What + " \"" + c.Path + "\": " + ErrnoText(c.Error), c.Path,
                     c.Error);
  }
  test::TFaultFileEnv env;
  // The file exists, so opening it succeeds and the injected EIO can come only from the sync step,
  // which has its own message.
  env.FailAt(test::TFaultOp::Sync, 1);
  EXPECT_RAISES_IO(SyncFileByName(file), "Cannot sync file \"" + file + "\": " + ErrnoText(EIO),
                   file, EIO);
}

TEST(LedgerJournalTest, RestoreCutsGrownFilesBackToRecordedSizes) {
  test::TempDir dir;
  WriteBytes(dir / "a", 100);
  WriteBytes(dir / "b", 48);
  TLedgerJournal journal(dir.Path().string());
  // No journal is a normal state and gives no value, unlike an empty journal file, which panics in
  // BrokenJournalsPanic.
  ASSERT_FALSE(journal.Read().has_value());

  journal.Begin({"a", "b", "rawtx-data"});  // rawtx-data does not exist yet
  EXPECT_TRUE(journal.Exists());
  WriteBytes(dir / "a", 300);
  WriteBytes(dir / "rawtx-data", 77);

  const auto entries = journal.Read();
  ASSERT_TRUE(entries.has_value());
  // The sizes date from Begin: "a" is listed with 100 although it holds 300 bytes by now, and the
  // file that was absent is listed with 0.
  const std::vector<TJournalEntry> expected{{"a", 100}, {"b", 48}, {"rawtx-data", 0}};
  EXPECT_EQ(*entries, expected);

  journal.Restore(*entries);
  EXPECT_EQ(SizeOf(dir / "a"), 100u);
  EXPECT_EQ(SizeOf(dir / "b"), 48u);
  // A file born after Begin is emptied, not deleted.
  EXPECT_EQ(SizeOf(dir / "rawtx-data"), 0u);

  journal.End();
  EXPECT_FALSE(journal.Exists());
  EXPECT_FALSE(journal.Read().has_value());
  journal.End();  // ending twice is harmless

  // What a write killed before its rename leaves goes; the journal and other files stay.
  WriteBytes(dir / "..journal.Ab12Cd", 5);
  WriteBytes(dir / ".journal.Ab12Cd", 5);
  // A live journal is needed here to show that the cleanup spares it; the two planted names differ
  // only by one leading dot.
  journal.Begin({"a"});
  journal.RemoveStaleTemporaries();
  EXPECT_FALSE(std::filesystem::exists(dir / "..journal.Ab12Cd"));
  EXPECT_TRUE(std::filesystem::exists(dir / ".journal.Ab12Cd"));
  EXPECT_TRUE(journal.Exists());
}

// Cutting can only remove bytes. With 100 recorded and 10 present, the other 90 cannot be brought
// back, so Restore has to panic.
TEST(LedgerJournalTest, FileShorterThanRecordedIsCorruption) {
  test::TempDir dir;
  WriteBytes(dir / "a", 100);
  TLedgerJournal journal(dir.Path().string());
  journal.Begin({"a"});
  WriteBytes(dir / "a", 10);
  // Caught by hand because the panic code matters as well as the type.
  try {
    journal.Restore(*journal.Read());
    FAIL() << "no panic";
  } catch (const EPanicException& e) {
    EXPECT_EQ(e.Code(), kPanicChainIntegrity);
  }
}

// The accepted shape is a header line, one "size name" line per file, and "end" with the number of
// files, as in "12 a" followed by "end 1".
TEST(LedgerJournalTest, BrokenJournalsPanic) {
  const std::vector<std::string> texts{
      "",
      "garbage\n",
      "norvex-ledger-journal 1\n12 a\n",                 // no end line
      "norvex-ledger-journal 1\n12 a\nend 2\n",          // count mismatch
      "norvex-ledger-journal 1\n-1 a\nend 1\n",          // negative size
      "norvex-ledger-journal 1\n12 ../a\nend 1\n",       // escapes the folder
      "norvex-ledger-journal 1\n12 a\nend 1\ntrailing",  // bytes after the end
  };
  for (const std::string& text : texts) {
    // A fresh folder for each text keeps one broken journal from affecting the next.
    test::TempDir dir;
    std::ofstream(dir / TLedgerJournal::kFileName, std::ios::binary) << text;
    TLedgerJournal journal(dir.Path().string());
    EXPECT_THROW(journal.Read(), EPanicException) << text;
  }
}

}  // namespace
}  // namespace norvex
