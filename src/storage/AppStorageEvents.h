// The storage's reports as the application core and the screens take them: progress and ends
// of uploads and downloads go to IAppCore, the node's storage record to IUI.
#pragma once

#include "app/IAppCore.h"
#include "app/IUI.h"
#include "storage/StorageEvents.h"

namespace norvex {

class TAppStorageEvents : public IStorageEvents {
 public:
  TAppStorageEvents(IAppCore& appCore, IUI& ui) : FAppCore(appCore), FUI(ui) {}

  void DoUploadFileIdentity(const std::string& identity, int64_t fileID) override {
    FAppCore.DoUploadFileIdentity(identity, fileID);
  }
  void DoChangeUploadFiles(const std::vector<int64_t>& queue) override {
    FAppCore.DoChangeUploadFiles(queue);
  }
  void DoBeginUploadFile(int64_t fileID) override { FAppCore.DoBeginUploadFile(fileID); }
  void DoProcessUploadFile(int64_t fileID, int64_t size, int64_t position) override {
    FAppCore.DoProcessUploadFile(fileID, size, position);
  }
  void DoEndUploadFile(int64_t fileID, bool success) override {
    FAppCore.DoEndUploadFile(fileID, success);
  }
  void DoBeginDownloadFile(int64_t fileID) override { FAppCore.DoBeginDownloadFile(fileID); }
  void DoProcessDownloadFile(int64_t fileID, int64_t size, int64_t position) override {
    FAppCore.DoProcessDownloadFile(fileID, size, position);
  }
  void DoEndDownloadFile(int64_t fileID, const std::string& localFileName) override {
    FAppCore.DoEndDownloadFile(fileID, localFileName);
  }
  void SetStorageScope(const queries::TStorage& storage) override { FUI.SetStorageScope(storage); }

 private:
  IAppCore& FAppCore;
  IUI& FUI;
};

}  // namespace norvex
