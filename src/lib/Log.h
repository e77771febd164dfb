// Plain-text log files, one per category, in the current network's "logs" folder.
//
// Every line is written through at once (each category's file stays open for appending; a file
// deleted meanwhile is created again) under one process-wide lock, which guards the folder,
// the clock and the rotation state; the functions that touch that state take it themselves, so
// none of them may be called from the clock function (that runs under the lock). A file above 20
// MiB is moved aside as "<category>_<unix time>.log" at its first line of a two-day window, and
// parts older than ten days are deleted then. Logging never raises: a failed write is dropped.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace norvex {

inline constexpr uint64_t kLogRotateSize = 20 * 1024 * 1024;

// Empty path switches logging off (the state at start-up). Creates the folder with its parents;
// raises EInOutError when that fails.
void SetLogFolder(const std::string& path);
std::string GetLogFolder();

void Log(std::string_view category, std::string_view text) noexcept;
void NetLog(std::string_view text) noexcept;

// The time source of log lines, rotation and clean-up; tests inject their own.
using LogClock = std::function<std::chrono::system_clock::time_point()>;
void SetLogClock(LogClock clock);
// Forgets the checked categories and the window (what a restart of the process does).
void ResetLogChecks();

// "dd.mm.yyyy hh:nn:ss.zzz" in local time.
std::string FormatLogTime(std::chrono::system_clock::time_point time);

}  // namespace norvex
