// What the shell hands to the storage screens that exist.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "queries/StorageTypes.h"

namespace norvex::ui {

class IStorageScopeScreen {
 public:
  virtual ~IStorageScopeScreen() = default;
  virtual void SetStorageScope(const queries::TStorage& Storage) = 0;
};

class IStorageFilesScreen {
 public:
  virtual ~IStorageFilesScreen() = default;
  virtual void SetFiles(const std::vector<queries::TFileItem>& Files) = 0;
};

// One upload followed from the request to its end; reports for other files are ignored.
class IStorageUploadScreen {
 public:
  virtual ~IStorageUploadScreen() = default;
  virtual void DoAddUploadFile(const std::string& FileIdentity) = 0;
  virtual void SetFileIdentity(const std::string& FileIdentity, int64_t FileID) = 0;
  virtual void BeginUpload(int64_t FileID) = 0;
  virtual void DoProcessUploadFile(int64_t FileID, int64_t Size, int64_t Position) = 0;
  virtual void EndUpload(int64_t FileID, bool Success) = 0;
};

}  // namespace norvex::ui
