// Extracts a chain snapshot archive. Every entry is checked before anything is written, and the
// entries go into a staging folder beside the data folder; the owner swaps them in with the
// ledger closed (InstallStaged), so a failed or aborted extraction leaves the chain files as
// they were.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "net/WorkerRun.h"

namespace norvex {

class TNetDataUnzip {
 public:
  TNetDataUnzip() = default;
  ~TNetDataUnzip();
  TNetDataUnzip(const TNetDataUnzip&) = delete;
  TNetDataUnzip& operator=(const TNetDataUnzip&) = delete;

  std::function<void(int64_t totalSize, int64_t position, const std::string& fileName,
                     int64_t fileSize, int64_t filePosition)>
      FOnUnzip;
  // The archive is complete in StagingPath(unzipPath).
  std::function<void()> FOnUnziped;
  std::function<void(std::exception_ptr)> FOnException;

  void Unzip(const std::string& zipFile, const std::string& unzipPath);
  // Stops a running extraction, waits for it and removes the staging folder.
  void Abort();
  bool Active() const { return FRun != nullptr; }

  // Where the archive of unzipPath is extracted before it is installed.
  static std::string StagingPath(const std::string& unzipPath);
  // Moves every file of the staging folder over the data folder as one crash unit (the ledger
  // must be closed) and removes the staging folder.
  static void InstallStaged(const std::string& unzipPath);

  // The checks and the extraction themselves, on the calling thread. Progress may return false
  // to abort (EAbort). Nothing is written when an entry fails its checks.
  using TProgress =
      std::function<bool(int64_t totalSize, int64_t position, const std::string& fileName,
                         int64_t fileSize, int64_t filePosition)>;
  static void ExtractTo(const std::string& zipFile, const std::string& targetPath,
                        const TProgress& progress);

 private:
  std::shared_ptr<TWorkerRun> FRun;
  std::string FStaging;
};

}  // namespace norvex
