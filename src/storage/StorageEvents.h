// What the storage clients and the storage core tell the application core, which passes it on
// to the screens.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "queries/StorageTypes.h"

namespace norvex {

class IStorageEvents {
 public:
  virtual ~IStorageEvents() = default;
  virtual void DoUploadFileIdentity(const std::string& identity, int64_t fileID) = 0;
  virtual void DoChangeUploadFiles(const std::vector<int64_t>& queue) = 0;
  virtual void DoBeginUploadFile(int64_t fileID) = 0;
  virtual void DoProcessUploadFile(int64_t fileID, int64_t size, int64_t position) = 0;
  virtual void DoEndUploadFile(int64_t fileID, bool success) = 0;
  virtual void DoBeginDownloadFile(int64_t fileID) = 0;
  virtual void DoProcessDownloadFile(int64_t fileID, int64_t size, int64_t position) = 0;
  virtual void DoEndDownloadFile(int64_t fileID, const std::string& localFileName) = 0;
  virtual void SetStorageScope(const queries::TStorage& storage) = 0;
};

// Tells nobody: clients work without an application core (tools, tests).
class TNoStorageEvents : public IStorageEvents {
 public:
  void DoUploadFileIdentity(const std::string&, int64_t) override {}
  void DoChangeUploadFiles(const std::vector<int64_t>&) override {}
  void DoBeginUploadFile(int64_t) override {}
  void DoProcessUploadFile(int64_t, int64_t, int64_t) override {}
  void DoEndUploadFile(int64_t, bool) override {}
  void DoBeginDownloadFile(int64_t) override {}
  void DoProcessDownloadFile(int64_t, int64_t, int64_t) override {}
  void DoEndDownloadFile(int64_t, const std::string&) override {}
  void SetStorageScope(const queries::TStorage&) override {}
};

}  // namespace norvex
