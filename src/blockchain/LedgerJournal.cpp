#include "blockchain/LedgerJournal.h"

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "lib/AtomicFile.h"
#include "lib/Folder.h"
#include "lib/PosixFile.h"
#include "lib/Types.h"

namespace norvex {
namespace {

constexpr std::string_view kHeader = "norvex-ledger-journal 1\n";

uint64_t SizeOf(const std::string& fileName) {
  struct stat st {};
  if (::stat(fileName.c_str(), &st) != 0) {
    if (errno == ENOENT) return 0;
    ThrowErrno("stat " + fileName);
  }
  return static_cast<uint64_t>(st.st_size);
}

bool ParseUInt(std::string_view text, uint64_t& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// A name is one plain file of the data folder: no separator, no dot entries, no control bytes.
bool IsPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name)
    if (c == '/' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

}  // namespace

void SyncFileByName(const std::string& fileName) {
  const TFileDescriptor fd(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.Valid()) {
    if (errno == ENOENT) return;
    ThrowErrno("open " + fileName);
  }
  if (::fsync(fd.Get()) != 0) ThrowErrno("fsync " + fileName);
}

void SyncFolder(const std::string& path) {
  const TFileDescriptor fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Valid()) ::fsync(fd.Get());
}

void SyncFileSystem(const std::string& path) {
  const TFileDescriptor fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.Valid()) ThrowErrno("open " + path);
  if (::syncfs(fd.Get()) != 0) ThrowErrno("syncfs " + path);
}

TLedgerJournal::TLedgerJournal(std::string dataPath)
    : FDataPath(std::move(dataPath)), FFileName(TFolder::Combine(FDataPath, kFileName)) {}

bool TLedgerJournal::Exists() const {
  struct stat st {};
  return ::stat(FFileName.c_str(), &st) == 0;
}

void TLedgerJournal::Begin(const std::vector<std::string>& fileNames) const {
  std::string text(kHeader);
  for (const std::string& name : fileNames) {
    Require(IsPlainName(name), "invalid journal entry " + name);
    text += std::to_string(SizeOf(TFolder::Combine(FDataPath, name)));
    text += ' ';
    text += name;
    text += '\n';
  }
  text += "end " + std::to_string(fileNames.size()) + "\n";
  WriteFileAtomic(FFileName,
                  {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

std::optional<std::vector<TJournalEntry>> TLedgerJournal::Read() const {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(FFileName, bytes)) return std::nullopt;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::string broken = "ledger journal is broken: " + FFileName;
  PanicIf(!text.starts_with(kHeader), broken);

  std::vector<TJournalEntry> entries;
  size_t pos = kHeader.size();
  for (;;) {
    const size_t eol = text.find('\n', pos);
    PanicIf(eol == std::string_view::npos, broken);
    const std::string_view line = text.substr(pos, eol - pos);
    pos = eol + 1;
    const size_t blank = line.find(' ');
    PanicIf(blank == std::string_view::npos, broken);
    const std::string_view head = line.substr(0, blank);
    const std::string_view tail = line.substr(blank + 1);
    if (head == "end") {
      uint64_t n = 0;
      PanicIf(!ParseUInt(tail, n) || n != entries.size() || pos != text.size(), broken);
      return entries;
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
    PanicIf(size < entry.Size, "ledger file lost synced data: " + fileName);
    if (size == entry.Size) continue;
    if (::truncate(fileName.c_str(), static_cast<off_t>(entry.Size)) != 0)
      ThrowErrno("truncate " + fileName);
    SyncFileByName(fileName);
  }
}

void TLedgerJournal::RemoveStaleTemporaries() const {
  // WriteFileAtomic writes "." + the name + "." + six random characters, then renames.
  const std::string prefix = std::string(".") + kFileName + ".";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(FDataPath, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix)) std::filesystem::remove(entry.path(), ec);
  }
}

void TLedgerJournal::End() const {
  if (::unlink(FFileName.c_str()) != 0 && errno != ENOENT) ThrowErrno("unlink " + FFileName);
  SyncFolder(FDataPath);
}

}  // namespace norvex
