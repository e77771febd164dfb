/*
 * Maps each key to one file in the values folder and reads or writes that file whole. Saving and
 * reading both go through FilePath, so a bad key is refused before the disk is touched.
 */
#include "lib/ValuesStorage.h"

#include "lib/AtomicFile.h"
#include "lib/Types.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace norvex {

// The refused characters are given with their length, 2: a plain literal would end at the zero
// byte and leave only the slash. A zero byte inside a key would cut the path short in system
// calls.
std::string TValuesStorage::FilePath(const std::string& uniqueName) const {
  // A key names one file in the folder: nothing that could climb out of it or name the folder.
  if (uniqueName.empty() || uniqueName == "." || uniqueName == ".." ||
      uniqueName.find_first_of(std::string("/\0", 2)) != std::string::npos)
    ThrowRequire("invalid value key: " + uniqueName, 0);
  return (fs::path(FValuesPath) / uniqueName).string();
}

void TValuesStorage::Save(const std::string& uniqueName, const std::vector<uint8_t>& bytes) const {
  const std::string path = FilePath(uniqueName);
  std::error_code ec;
  // A folder that already exists leaves ec clear, so repeated saves pass here.
  fs::create_directories(FValuesPath, ec);
  if (ec)
    throw EInOutError("create folder " + FValuesPath + ": " + ec.message(), FValuesPath,
                      ec.value());
  WriteFileAtomic(path, bytes, 0600);
}

std::vector<uint8_t> TValuesStorage::Get(const std::string& uniqueName) const {
  std::vector<uint8_t> bytes;
  ReadWholeFile(FilePath(uniqueName), bytes);
  return bytes;
}

void TValuesStorage::SetValue(const std::string& key, const std::string& value) const {
  Save(key, std::vector<uint8_t>(value.begin(), value.end()));
}

bool IsMainnet(const std::string& networkName) {
  return networkName == "mainnet";
}

}  // namespace norvex
