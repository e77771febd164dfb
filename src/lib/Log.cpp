/*
 * Appends time-stamped, escaped lines to one file per category. Log takes the lock, drops the line
 * when no folder is set, lets CheckLogFile rotate and clean up, then fetches a descriptor from
 * LogFileOf and hands the line to WriteLine. The folder, clock, check window and open descriptors
 * sit in one LogState, and the helpers that receive it rely on the caller holding its lock.
 * Whatever moves a file or changes the folder must close the cached descriptors first, or lines
 * would keep going to the old file.
 */
#include "lib/Log.h"
#include "lib/LogSafe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "lib/Types.h"

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

namespace norvex {
namespace {

// Lock guards every other field.
struct LogState {
  std::mutex Lock;
  std::string Folder;
  // Categories checked in this window, with a comma on both sides of each, as in ",net,peer,": a
  // search for ",net," cannot match inside a longer name.
  std::string CheckedNames;
  // Starts at the epoch, so the first check finds the window expired and opens a new one.
  Clock::time_point NextReset{};
  LogClock Now = [] { return Clock::now(); };
  // Files kept open for appending, by category: a line costs one write, not an open and a close.
  std::map<std::string, int, std::less<>> Files;
};

LogState& State() {
  // Built on first use, so logging also works from the constructors of other static objects.
  static LogState state;
  return state;
}

void AppendText(const fs::path& file, std::string_view text) {
  std::ofstream out(file, std::ios::binary | std::ios::app);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void CloseLogFile(LogState& state, std::string_view category) noexcept {
  const auto found = state.Files.find(category);
  if (found == state.Files.end()) return;
  ::close(found->second);
  state.Files.erase(found);
}

void CloseLogFiles(LogState& state) noexcept {
  for (const auto& [category, fd] : state.Files) ::close(fd);
  state.Files.clear();
}

// The open file of a category; opened again when it was deleted meanwhile. -1 when it cannot be
// opened.
int LogFileOf(LogState& state, std::string_view category) {
  const auto found = state.Files.find(category);
  if (found != state.Files.end()) {
    struct stat st {};
    // A link count of zero means the file was deleted while open; writes would still succeed but
    // be lost. A renamed file keeps its link and passes this test.
    if (::fstat(found->second, &st) == 0 && st.st_nlink > 0) return found->second;
    CloseLogFile(state, category);
  }
  const fs::path file = fs::path(state.Folder) / (std::string(category) + ".log");
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  // A failed open is not stored, so the next line of the category tries again.
  if (fd >= 0) state.Files.emplace(std::string(category), fd);
  return fd;
}

void WriteLine(int fd, std::string_view text) {
  // A write may take only part of the line; the loop sends the rest, repeats after a signal, and
  // gives up on other errors.
  while (!text.empty()) {
    const ssize_t done = ::write(fd, text.data(), text.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return;
    text.remove_prefix(static_cast<size_t>(done));
  }
}

// Rotation and age clean-up of one category. Reads and writes the log state: the caller holds
// its lock (only Log calls it).
void CheckLogFile(LogState& state, std::string_view category) {
  const Clock::time_point now = state.Now();
  if (now > state.NextReset) {
    state.NextReset = now + std::chrono::hours(48);
    state.CheckedNames = ",";
  }
  const std::string entry = "," + std::string(category) + ",";
  if (state.CheckedNames.find(entry) != std::string::npos) return;
  // Marked before the work starts, so a rotation that fails is not repeated for each line until
  // the window ends.
  state.CheckedNames.append(category).append(",");

  const fs::path folder(state.Folder);
  const fs::path current = folder / (std::string(category) + ".log");
  std::error_code ec;
  // On failure file_size returns the largest possible value, which would pass the size test; the
  // error check after it rejects that case.
  if (fs::is_regular_file(current, ec) && fs::file_size(current, ec) > kLogRotateSize && !ec) {
    const auto unixTime = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch());
    const std::string partName =
        std::string(category) + "_" + std::to_string(unixTime.count()) + ".log";
    CloseLogFile(state, category);  // the open file would follow the rename
    fs::rename(current, folder / partName, ec);
    if (!ec) AppendText(current, "Previous part in file \"" + partName + "\"\r\n");
  }

  // Parts are "<category>_*.log"; a category whose name extends this one with "_" matches too.
  const auto threshold = now - std::chrono::hours(24 * 10);
  // For "net" the prefix is "net_": "net_1700000000.log" matches, while the current "net.log" does
  // not and is therefore never deleted here.
  const std::string prefix = std::string(category) + "_";
  for (const auto& item : fs::directory_iterator(folder, ec)) {
    const std::string name = item.path().filename().string();
    if (name.size() < prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - 4, 4, ".log") != 0 || !item.is_regular_file(ec))
      continue;
    const auto written = fs::last_write_time(item.path(), ec);
    if (ec) continue;
    // Age comes from the last write, not from the number in the name; to_sys converts the file
    // clock so that both sides share one epoch.
    if (std::chrono::file_clock::to_sys(written) < threshold) fs::remove(item.path(), ec);
  }
}

}  // namespace

std::string FormatLogTime(Clock::time_point time) {
  const auto sinceEpoch = time.time_since_epoch();
  // Rounding down keeps the milliseconds in 0..999 before 1970 too: -0.25 s becomes second -1 and
  // 750 ms.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch - seconds);
  const std::time_t t = static_cast<std::time_t>(seconds.count());
  std::tm local{};
  localtime_r(&t, &local);
  return Format("%02d.%02d.%04d %02d:%02d:%02d.%03d", local.tm_mday, local.tm_mon + 1,
                local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec,
                static_cast<int>(millis.count()));
}

void SetLogFolder(const std::string& path) {
  std::error_code ec;
  if (!path.empty()) fs::create_directories(path, ec);
  if (ec) throw EInOutError("create folder " + path + ": " + ec.message(), path, ec.value());
  // Taken only after the folder exists, so a failure above leaves the previous folder in use. The
  // descriptors belong to the old folder and are reopened in the new one on demand.
  std::lock_guard guard(State().Lock);
  CloseLogFiles(State());
  State().Folder = path;
}

std::string GetLogFolder() {
  std::lock_guard guard(State().Lock);
  return State().Folder;
}

void SetLogClock(LogClock clock) {
  std::lock_guard guard(State().Lock);
  // An empty function restores the system clock.
  State().Now = clock ? std::move(clock) : LogClock([] { return Clock::now(); });
}

void ResetLogChecks() {
  std::lock_guard guard(State().Lock);
  CloseLogFiles(State());
  State().CheckedNames.clear();
  State().NextReset = {};
}

std::string LogSafe(std::string_view text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Unsigned, so bytes from 0x80 up count as printable and UTF-8 text passes unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      out += c;
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += "\\x";
      // High half first: byte 0x1b gives "\x1b".
      out += kDigits[byte >> 4];
      out += kDigits[byte & 15];
    }
  }
  return out;
}

void Log(std::string_view category, std::string_view text) noexcept {
  try {
    LogState& state = State();
    std::lock_guard guard(state.Lock);
    if (state.Folder.empty()) return;
    try {
      CheckLogFile(state, category);
    } catch (...) {
      // A failed rotation must not cost the line itself.
    }
    std::string line = "[" + FormatLogTime(state.Now()) + "] ";
    // The line end is added after escaping, so it is the only real line break in the entry.
    line.append(LogSafe(text)).append("\r\n");
    const int fd = LogFileOf(state, category);
    if (fd >= 0) WriteLine(fd, line);
  } catch (...) {
    // Logging never takes the caller down.
  }
}

void NetLog(std::string_view text) noexcept {
  Log("net", text);
}

}  // namespace norvex
