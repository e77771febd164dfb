/*
 * Keeps a small text journal of data file sizes, so that files which grew afterwards can be cut
 * back to them. Begin measures the files and writes the journal, Restore truncates each file to
 * its recorded size, and End deletes the journal. Sizes must therefore be taken before the files
 * grow, and new data must be on disk before End. The text is a header, one "size name" line per
 * file, an optional replay line and a closing count, which the reader checks strictly.
 */
#include "blockchain/LedgerJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "lib/AtomicFile.h"
#include "lib/FileEnv.h"
#include "lib/Folder.h"
#include "lib/PosixFile.h"
#include "lib/Types.h"

namespace norvex {
namespace {

constexpr std::string_view kHeader = "norvex-ledger-journal 2\n";
// Journals of builds that recorded no replay counts; read the same way.
constexpr std::string_view kHeaderV1 = "norvex-ledger-journal 1\n";

uint64_t SizeOf(const std::string& fileName) {
  struct stat st {};
  if (::stat(fileName.c_str(), &st) != 0) {
    // A file not created yet counts as empty. Begin then records 0 for it, and Restore later
    // empties it but does not delete it.
    if (errno == ENOENT) return 0;
    ThrowFileError("Cannot read file size", fileName, errno);
  }
  return static_cast<uint64_t>(st.st_size);
}

bool ParseUInt(std::string_view text, uint64_t& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be digits: "12x", an empty text, a sign or a value past 64 bits is
  // refused.
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// A name is one plain file of the data folder: no separator, no dot entries, no control bytes.
bool IsPlainName(std::string_view name) {
  // These checks keep the combined path inside the data folder. A line feed in a name would also
  // split its journal line, while blanks are fine because the reader splits at the first one only.
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name)
    if (c == '/' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

}  // namespace

void SyncFileByName(const std::string& fileName) {
  const TFileDescriptor fd(FileEnv().Open(fileName, O_RDONLY | O_CLOEXEC, 0));
  if (!fd.Valid()) {
    if (errno == ENOENT) return;
    ThrowFileError("Cannot open file", fileName, errno);
  }
  if (FileEnv().Sync(fd.Get()) != 0) ThrowFileError("Cannot sync file", fileName, errno);
}

void TruncateFileByName(const std::string& fileName, uint64_t Size) {
  const TFileDescriptor fd(FileEnv().Open(fileName, O_WRONLY | O_CLOEXEC, 0));
  if (!fd.Valid()) {
    if (errno == ENOENT) return;
    ThrowFileError("Cannot open file", fileName, errno);
  }
  if (FileEnv().Truncate(fd.Get(), static_cast<off_t>(Size)) != 0)
    ThrowFileError("Cannot truncate file", fileName, errno);
  // The cut has to reach the disk before End removes the journal, or a power loss could bring back
  // the longer file with no record of its proper size.
  if (FileEnv().Sync(fd.Get()) != 0) ThrowFileError("Cannot sync file", fileName, errno);
}

void SyncFolder(const std::string& path) {
  // EINVAL is what fsync gives for something that cannot be synced, as with folders on some file
  // systems, so it is not treated as a failure.
  if (FileEnv().SyncFolder(path) != 0 && errno != EINVAL)
    ThrowFileError("Cannot sync folder", path, errno);
}

void SyncFileSystem(const std::string& path) {
  if (FileEnv().SyncFs(path) != 0) ThrowFileError("Cannot sync file system", path, errno);
}

// FFileName is built from FDataPath, not from the moved-from parameter, so FDataPath has to be
// initialised first.
TLedgerJournal::TLedgerJournal(std::string dataPath)
    : FDataPath(std::move(dataPath)), FFileName(TFolder::Combine(FDataPath, kFileName)) {}

bool TLedgerJournal::Exists() const {
  struct stat st {};
  return ::stat(FFileName.c_str(), &st) == 0;
}

namespace {

// One file of 4248 bytes named files, with replay counts 10 and 0, gives the lines "4248 files",
// "replay 10 0" and "end 1" after the header. Names are checked here as well, so nothing is
// written that ReadState would reject.
std::string JournalText(const TJournalState& state) {
  std::string text(kHeader);
  for (const TJournalEntry& entry : state.Entries) {
    Require(IsPlainName(entry.FileName), "invalid journal entry " + entry.FileName);
    text += std::to_string(entry.Size);
    text += ' ';
    text += entry.FileName;
    text += '\n';
  }
  if (!state.ReplayFrom.empty()) {
    text += "replay";
    for (const int64_t from : state.ReplayFrom)
      text += ' ' + std::to_string(std::max<int64_t>(from, 0));
    text += '\n';
  }
  text += "end " + std::to_string(state.Entries.size()) + "\n";
  return text;
}

// The atomic file raises std::system_error; the ledger reports its I/O failures as EInOutError.
void WriteText(const std::string& fileName, const std::string& text) {
  try {
    WriteFileAtomic(fileName, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  } catch (const std::system_error& e) {
    ThrowFileError("Cannot write ledger journal", fileName, e.code().value());
  }
}

}  // namespace

std::vector<TJournalEntry> TLedgerJournal::Begin(const std::vector<std::string>& fileNames,
                                                 const std::vector<int64_t>& replayFrom) const {
  TJournalState state;
  state.ReplayFrom = replayFrom;
  for (const std::string& name : fileNames) {
    Require(IsPlainName(name), "invalid journal entry " + name);
    // The size is measured before the journal is written, and the caller gets back the same
    // entries that Restore would need.
    state.Entries.push_back({name, SizeOf(TFolder::Combine(FDataPath, name))});
  }
  WriteText(FFileName, JournalText(state));
  return std::move(state.Entries);
}

void TLedgerJournal::Put(const TJournalState& state) const {
  const std::string text = JournalText(state);
  try {
    // If the atomic write fails, the text is written to a fixed side name and renamed over the
    // journal only when every byte went out. The error is rethrown even when that works, so an
    // exception from Put does not mean that the old journal is still in place.
    WriteText(FFileName, text);
  } catch (...) {
    const std::string temp = FFileName + ".put";
    {
      const TFileDescriptor fd(
          FileEnv().Open(temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
      if (fd.Valid() && WriteAll(fd.Get(), text.data(), text.size()).Done == text.size())
        FileEnv().Rename(temp, FFileName);
    }
    // After a successful rename there is nothing left to remove, so the result is ignored.
    FileEnv().Remove(temp);
    throw;
  }
}

std::optional<std::vector<TJournalEntry>> TLedgerJournal::Read() const {
  auto state = ReadState();
  if (!state) return std::nullopt;
  return std::move(state->Entries);
}

std::optional<TJournalState> TLedgerJournal::ReadState() const {
  std::vector<uint8_t> bytes;
  try {
    if (!ReadWholeFile(FFileName, bytes)) return std::nullopt;
  } catch (const std::system_error& e) {
    ThrowFileError("Cannot read ledger journal", FFileName, e.code().value());
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::string broken = "ledger journal is broken: " + FFileName;
  PanicIf(!text.starts_with(kHeader) && !text.starts_with(kHeaderV1), broken);

  TJournalState state;
  std::vector<TJournalEntry>& entries = state.Entries;
  size_t pos = kHeader.size();
  for (;;) {
    const size_t eol = text.find('\n', pos);
    // Every line, the last included, must end in a line feed, so a journal cut off anywhere is
    // reported as broken instead of being read in part.
    PanicIf(eol == std::string_view::npos, broken);
    const std::string_view line = text.substr(pos, eol - pos);
    pos = eol + 1;
    const size_t blank = line.find(' ');
    PanicIf(blank == std::string_view::npos, broken);
    const std::string_view head = line.substr(0, blank);
    const std::string_view tail = line.substr(blank + 1);
    if (head == "end") {
      uint64_t n = 0;
      // The closing line must give the exact number of entries and be the last bytes of the file.
      PanicIf(!ParseUInt(tail, n) || n != entries.size() || pos != text.size(), broken);
      return state;
    }
    if (head == "replay") {
      PanicIf(!state.ReplayFrom.empty(), broken);
      // The bound includes tail.size() so that an empty list or a trailing blank yields an empty
      // number and is refused. For "3 7" the positions are 0, 2 and then 4, which ends the loop.
      for (size_t at = 0; at <= tail.size();) {
        const size_t next = std::min(tail.find(' ', at), tail.size());
        uint64_t from = 0;
        PanicIf(
            !ParseUInt(tail.substr(at, next - at), from) || from > static_cast<uint64_t>(INT64_MAX),
            broken);
        state.ReplayFrom.push_back(static_cast<int64_t>(from));
        at = next + 1;
      }
      continue;
    }
    TJournalEntry entry;
    PanicIf(!ParseUInt(head, entry.Size) || !IsPlainName(tail), broken);
    entry.FileName = std::string(tail);
    entries.push_back(std::move(entry));
  }
}

void TLedgerJournal::Restore(const std::vector<TJournalEntry>& entries) const {
  for (const TJournalEntry& entry : entries) {
    const std::string fileName = TFolder::Combine(FDataPath, entry.FileName);
    const uint64_t size = SizeOf(fileName);
    // Truncating to a larger size would pad the file with zeros and hide the loss, so a short file
    // stops the restore. Files earlier in the list may already have been cut by then.
    PanicIf(size < entry.Size, "ledger file lost synced data: " + fileName);
    // Files already at their size are left alone, so a restore that was interrupted can be run
    // again from the start.
    if (size == entry.Size) continue;
    TruncateFileByName(fileName, entry.Size);
  }
}

// Must not run while Begin or Put is writing, since it would delete the temporary file they are
// about to rename.
void TLedgerJournal::RemoveStaleTemporaries() const {
  // WriteFileAtomic writes "." + the name + "." + six random characters, then renames.
  const std::string prefix = std::string(".") + kFileName + ".";
  std::vector<std::string> names;
  if (FileEnv().List(FDataPath, names) != 0) ThrowFileError("Cannot list folder", FDataPath, errno);
  for (const std::string& name : names) {
    if (!name.starts_with(prefix)) continue;
    const std::string path = TFolder::Combine(FDataPath, name);
    if (FileEnv().Remove(path) != 0 && errno != ENOENT)
      ThrowFileError("Cannot remove file", path, errno);
  }
  // Put's side file has no leading dot, so the prefix search above does not find it.
  const std::string put = FFileName + ".put";
  if (FileEnv().Remove(put) != 0 && errno != ENOENT)
    ThrowFileError("Cannot remove file", put, errno);
}

void TLedgerJournal::End() const {
  if (FileEnv().Remove(FFileName) != 0 && errno != ENOENT)
    ThrowFileError("Cannot remove file", FFileName, errno);
  // Makes the removal durable. Otherwise a power loss could bring the journal back, and a later
  // Restore would cut off data that had been completed.
  SyncFolder(FDataPath);
}

}  // namespace norvex
