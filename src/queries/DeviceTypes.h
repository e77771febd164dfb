// The records of the local file listing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lib/UnixTime.h"

namespace norvex::queries {

enum class TLocalFileType : uint8_t { Application = 0, Data = 1 };

struct TLocalFile {
  std::string FileName;  // relative to the listed folder
  std::string FilePath;  // full path
  int64_t FileSize = 0;
  TDateTime CreationTime = 0;  // local time
  TLocalFileType FileType = TLocalFileType::Application;
};
using TLocalFiles = std::vector<TLocalFile>;

}  // namespace norvex::queries
