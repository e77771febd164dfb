// TUpdateCore: reads the update manifest ("updates.json") on a timer or on request, offers a
// newer version, downloads this platform's package into the downloads folder and, once its
// detached signature verifies against the publisher key, hands it to the system's default
// handler, after which the application ends.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "net/HttpClient.h"
#include "net/Timer.h"

namespace norvex {

// What the update service tells the application core and the screens, on the main thread.
class IUpdateEvents {
 public:
  virtual ~IUpdateEvents() = default;
  virtual void SetAvailableUpdate(const std::string& /*version*/,
                                  const std::string& /*description*/, int64_t /*unixTime*/) {}
  virtual void HandleException(std::exception_ptr /*error*/) {}
  virtual void DoCancelUpdate() {}
  virtual void Terminate() {}
  virtual void ShowMessage(const std::string& /*text*/) {}
  // Download progress; setting abort cancels the download.
  virtual void DoReceiveUpdate(int64_t /*contentLength*/, int64_t /*readCount*/, bool& /*abort*/) {}
  virtual void DoInstallAction(const std::string& /*text*/) {}
};

struct TUpdateSettings {
  // The manifest address (path "/updates.json"); the update server's credentials; the
  // publisher's public key (PEM, Ed25519 or RSA, checked with PSS and SHA-256). None has a
  // built-in value.
  std::string ManifestURL;
  std::string UserName;
  std::string Password;
  std::string PublisherKeyPem;
  // This platform's package in the manifest.
  std::string PackageName = "linux-desktop-x64-main";
  THttpOptions Http;
  // Empty: taken from the system (the executable, its version, the user's folders).
  std::string AppPath;
  std::string AppVersion;
  std::string DownloadsPath;
  std::string LocalTempPath;
  // Where the install writes the program's launcher.
  std::string LaunchersPath;
};

class TUpdateCore {
 public:
  explicit TUpdateCore(TUpdateSettings settings);
  // Stops a running download; waits for running reads and downloads.
  ~TUpdateCore();
  TUpdateCore(const TUpdateCore&) = delete;
  TUpdateCore& operator=(const TUpdateCore&) = delete;

  void SetEvents(IUpdateEvents* events) { FEvents = events; }

  // Dotted versions, part by part: numeric parts as numbers, others as text; a missing part
  // counts as 0, so 1.2.1 is newer than 1.2 and 1.2 equals 1.2.0. An empty version (nothing
  // read yet) equals every version.
  static int CompareVersions(const std::string& a, const std::string& b);
  // The detached signature over the version text, a line feed and the package bytes.
  static bool VerifyPackage(const std::string& publisherKeyPem, const std::string& version,
                            const std::string& package, const std::vector<uint8_t>& signature);

  static bool AppRunAsUpdater() { return false; }
  bool RunFromDownloads(const std::string& firstArgument) const;
  void DoLaunch() {}
  // The update server of the network about to be switched to: the manifest address, the
  // credentials and the publisher key. Reads and downloads already running keep what they
  // started with; plain HTTP is used for a loopback address only.
  void SetService(const std::string& manifestURL, const std::string& userName,
                  const std::string& password, const std::string& publisherKeyPem);
  void DoSwitchNetwork();
  void DoGetUpdatesSync(bool silent);
  void DoGetUpdatesAsync(bool silent);
  // A silent run (the remote command) only reads the manifest and offers the version.
  void DoStartUpdate(bool force, bool silent);
  void DoCancelUpdate() { FReceiveAbort = true; }
  void DoTerminate() { FReceiveAbort = true; }
  void DoMoveApp(const std::string& toPath, const std::string& dataPath, std::string& movedApp);

  const std::string& AvailableVersion() const { return FAvailableVersion; }
  const std::string& AvailableDescription() const { return FAvailableDescription; }
  int64_t AvailableDate() const { return FAvailableDate; }
  const std::string& DownloadPackage() const { return FDownloadPackage; }
  const std::string& AppVersion() const { return FAppVersion; }
  const std::string& AppPath() const { return FAppPath; }
  // The executable's last-write time when this object was made, Unix seconds; 0 without a file.
  int64_t AppDate() const { return FAppDate; }
  TTimer& CheckTimer() { return *FCheckTimer; }
  // Waits, running main-thread events, until no read or download runs.
  bool WaitIdle(std::chrono::milliseconds timeout);

  // One package's entry of the update server's manifest.
  struct TManifest {
    std::string Path;
    std::string Version;
    int64_t Timestamp = 0;
    std::string Description;
    std::vector<uint8_t> Signature;
  };
  // The entry of packageName in the manifest's text; raises when it is missing or incomplete.
  static TManifest ParseManifest(const std::string& body, const std::string& packageName);

 private:
  // What a download works on, taken from the manifest when it starts: a manifest read while it
  // runs changes neither the package it fetches nor the version its signature is checked for.
  struct TDownload {
    std::string URI;
    std::string Version;
    std::vector<uint8_t> Signature;
    // Set by the worker: where the package was saved.
    std::string Package;
  };
  TManifest ReadUpdates() const;
  void ApplyManifest(const TManifest& manifest);
  void AfterReadUpdates(std::exception_ptr error);
  void ScheduleCheck();
  void DoUpdateAsync();
  void DownloadPackageFile(TDownload& download, bool force, bool silent);
  void AfterUpdate(std::exception_ptr error);
  void InstallPackage();
  void Report(std::exception_ptr error);

  // A copy of the settings, taken under FSettingsLock (reads and downloads run on workers).
  TUpdateSettings Settings() const;

  mutable std::mutex FSettingsLock;
  TUpdateSettings FSettings;
  IUpdateEvents* FEvents = nullptr;
  std::string FAppPath;
  std::string FAppVersion;
  int64_t FAppDate = 0;
  std::string FAvailableVersion;
  std::string FAvailableDescription;
  int64_t FAvailableDate = 0;
  std::vector<uint8_t> FAvailableSignature;
  std::string FDownloadsPath;
  std::string FLocalTempPath;
  std::string FDownloadState;
  std::string FDownloadPackage;
  TDownload FDownload;
  std::string URIPackage;
  std::function<void()> AfterReadUpdatesProc;
  std::unique_ptr<TTimer> FCheckTimer;
  std::atomic<bool> FReceiveAbort{false};
  bool ForceUpdate = false;
  bool SilentUpdate = false;
  // Tells late worker ends and the download's progress calls that this object is going.
  std::shared_ptr<std::atomic<bool>> FAlive = std::make_shared<std::atomic<bool>>(true);
  // Reads and downloads whose end handler has not run yet.
  std::shared_ptr<std::atomic<int>> FRunning = std::make_shared<std::atomic<int>>(0);
};

}  // namespace norvex
