// A chain snapshot archive as a peer or a download may deliver it, extracted into a sandbox: it
// is refused or extracted, and nothing is ever written outside the target folder.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzFolder.h"
#include "net/NetDataUnzip.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Sandbox() {
  static const fs::path folder(norvex::fuzz::ProcessFolder("fuzz-unzip"));
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path archive = Sandbox() / "in.zip";
  const fs::path target = Sandbox() / "out" / "data";
  std::ofstream(archive, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  fs::create_directories(target);
  try {
    norvex::TNetDataUnzip::ExtractTo(
        archive.string(), target.string(),
        [](int64_t, int64_t, const std::string&, int64_t, int64_t) { return true; });
  } catch (const std::exception&) {
    // Refused, or failed while writing: the caller reports it.
  }
  // Everything besides the archive lies inside the target folder.
  for (const auto& entry : fs::recursive_directory_iterator(Sandbox())) {
    const fs::path path = entry.path();
    if (path == archive || path == Sandbox() / "out") continue;
    // Judged by its first part: a name such as "..data" inside the folder is allowed.
    const fs::path relative = fs::relative(path, target);
    if (relative.empty() || *relative.begin() == "..") std::abort();
  }
  fs::remove_all(Sandbox() / "out");
  return 0;
}
