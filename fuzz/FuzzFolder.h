// The temporary folder of one fuzz process, made on first use under the system's temporary
// folder. A normal end (the replay under CTest) removes it; a crashed run keeps it to look at.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace norvex::fuzz {

// Prefix names the folder ("fuzz-ledger" gives fuzz-ledger-XXXXXX); only the first call's counts.
inline const std::string& ProcessFolder(const char* Prefix) {
  namespace fs = std::filesystem;
  // Never destroyed: the exit handler that removes the folder runs after static destructors.
  static const std::string* const folder = [Prefix] {
    std::string name = (fs::temp_directory_path() / (std::string(Prefix) + "-XXXXXX")).string();
    if (::mkdtemp(name.data()) == nullptr) std::abort();
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(ProcessFolder(""), ignored);
    });
    return new std::string(name);
  }();
  return *folder;
}

}  // namespace norvex::fuzz
