// The chain snapshot's manifest reader and archive downloader. Each works on a thread of its own
// and reports on the main thread; an aborted run reports nothing.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "net/HttpClient.h"
#include "net/WorkerRun.h"

namespace norvex {

// Reads the manifest ("data.json"): the archive address and master count of each network.
class TNetSourceDownload {
 public:
  // The manifest address is a setting; options.AllowHttp only for loopback test servers.
  explicit TNetSourceDownload(std::string manifestURL = {}, THttpOptions options = {});
  ~TNetSourceDownload();
  TNetSourceDownload(const TNetSourceDownload&) = delete;
  TNetSourceDownload& operator=(const TNetSourceDownload&) = delete;

  std::function<void()> FOnReceived;
  std::function<void(std::exception_ptr)> FOnException;

  void SetManifestURL(std::string url) { FManifestURL = std::move(url); }
  void SetAllowHttp(bool allow) { FOptions.AllowHttp = allow; }
  const std::string& ManifestURL() const { return FManifestURL; }
  void DoSwitchNetwork(const std::string& networkName, bool lightMode);
  // Does nothing while a read runs.
  void GetSource(bool sparse);
  void Abort();

  bool Active() const { return FActive; }
  const std::string& DataURL() const { return FDataURL; }
  // -1 until a read for the current network got past the status check.
  int64_t MasterCount() const { return FMasterCount; }

 private:
  std::string FManifestURL;
  THttpOptions FOptions;
  bool FActive = false;
  std::string FNetworkName;
  std::string FDataURL;
  int64_t FMasterCount = -1;
  bool FLightMode = false;
  std::shared_ptr<TWorkerRun> FRun;
};

// Downloads the snapshot archive into the download folder, streaming to the file.
class TNetDataDownload {
 public:
  explicit TNetDataDownload(THttpOptions options = {});
  ~TNetDataDownload();
  TNetDataDownload(const TNetDataDownload&) = delete;
  TNetDataDownload& operator=(const TNetDataDownload&) = delete;

  std::function<void(int64_t contentLength, int64_t readCount)> FOnReceiveData;
  std::function<void()> FOnReceived;
  std::function<void(std::exception_ptr)> FOnException;

  // For the downloads started after it.
  void SetAllowHttp(bool allow) { FOptions.AllowHttp = allow; }
  // Aborts a running download; creates the folder when missing.
  void SetDownloadPath(const std::string& downloadPath);
  // Does nothing while a download runs.
  void GetData(const std::string& url);
  // Stops a running download, waits for its thread and deletes the partial file.
  void Abort();
  void DeleteDownloadedFile();

  bool Active() const { return FActive; }
  const std::string& DownloadedFileName() const { return FDownloadedFileName; }

 private:
  THttpOptions FOptions;
  bool FActive = false;
  std::string FDownloadPath;
  std::string FDownloadedFileName;
  std::shared_ptr<TWorkerRun> FRun;
};

}  // namespace norvex
