// The files of the application folder and of the network data folder, for the files screen.
// The only query that reads the local disk rather than the ledger.
#pragma once

#include <string>

#include "queries/DeviceTypes.h"

namespace norvex {

class TQueriesDevice {
 public:
  // Every file below the folder of AppPath but those of DataPath, then every file below
  // DataPath. Times are the files' birth times (their modification times where the file system
  // keeps none). A folder that cannot be listed raises EInOutError.
  queries::TLocalFiles GetLocalFiles(const std::string& AppPath, const std::string& DataPath);
};

}  // namespace norvex
