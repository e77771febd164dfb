/*
 * Finds, downloads, checks and starts updates, and moves the program into a chosen folder.
 * DoStartUpdate stores the next step in AfterReadUpdatesProc and starts a manifest read;
 * AfterReadUpdates then runs DoUpdateAsync, whose download ends in AfterUpdate and InstallPackage.
 * Both paths finish in ScheduleCheck, which arms the timer for the next silent read. Workers fill
 * their own result objects, and the completion handlers copy these into the members after checking
 * FAlive. FRunning counts the work under way, and FReceiveAbort stops a download.
 */
#include "net/UpdateCore.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <sys/stat.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <span>

#include "lib/AtomicFile.h"
#include "lib/Desktop.h"
#include "lib/DesktopEntry.h"
#include "lib/Encodings.h"
#include "lib/Folder.h"
#include "lib/JsonText.h"
#include "lib/Log.h"
#include "lib/Types.h"
#include "net/LoopbackAddress.h"
#include "net/MainThread.h"
#include "net/WorkerThread.h"

namespace norvex {

namespace fs = std::filesystem;

namespace {

constexpr int kDayMs = 86400000;
constexpr int kTenMinutesMs = 600000;
const char* const kNoUpdates = "There are currently no updates available";
const char* const kNewerThanPublished = "Version your application is newer than published";

// Where the desktop finds the user's own launchers: $XDG_DATA_HOME/applications, by default
// ~/.local/share/applications.
std::string UserLaunchersPath() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // A relative path is ignored, as the XDG base directory rules ask.
  if (data && data[0] == '/') return (fs::path(data) / "applications").string();
  return (fs::path(TFolder::GetHomePath()) / ".local" / "share" / "applications").string();
}

void UpdateLog(const std::string& text) {
  Log("update", text);
}

// "1.2.3" gives three parts and "1..2" has an empty one in the middle; an empty text gives none.
std::vector<std::string> SplitVersion(const std::string& text) {
  std::vector<std::string> parts;
  if (text.empty()) return parts;
  size_t start = 0;
  for (;;) {
    const size_t dot = text.find('.', start);
    // Without a further dot the count is larger than what is left, and substr then takes the rest
    // of the text.
    parts.push_back(text.substr(start, dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}

// The whole text must be a number that fits 32 bits: "12b", an empty part and "3000000000" fail
// and leave value untouched.
bool ReadInt32(const std::string& text, int64_t& value) {
  int32_t parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return false;
  value = parsed;
  return true;
}

// An empty reason phrase gives a text such as "404 No Reason Phrase", so the error is never blank.
std::string StatusFailure(const THttpResponse& response) {
  return response.StatusText.empty() ? std::to_string(response.Status) + " No Reason Phrase"
                                     : response.StatusText;
}

// With these deleters each early return in VerifyPackage frees its OpenSSL objects.
struct PKeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdDeleter {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

std::string LocalTimeText(int64_t unixSeconds) {
  const std::time_t time = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  localtime_r(&time, &tm);
  char text[80];
  // tm counts years from 1900 and months from 0, so 124 and 0 print as 2024-01.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

// The last-write time in Unix seconds; false when the file is not there.
bool FileUnixTime(const std::string& path, int64_t& seconds) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  seconds = static_cast<int64_t>(info.st_mtim.tv_sec);
  return true;
}

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix) {
  // An empty prefix matches nothing, so an unset folder path does not count as holding the
  // program.
  if (prefix.empty() || text.size() < prefix.size()) return false;
  // The casts matter for bytes above 127: tolower is undefined for negative char values.
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) !=
        std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

}  // namespace

// Gives -1, 0 or 1, comparing part by part from the left; the first part that differs decides.
int TUpdateCore::CompareVersions(const std::string& a, const std::string& b) {
  // No version known yet (an unread manifest) is no reason to change anything.
  if (a.empty() || b.empty()) return 0;
  const std::vector<std::string> left = SplitVersion(a);
  const std::vector<std::string> right = SplitVersion(b);
  const size_t count = std::max(left.size(), right.size());
  for (size_t i = 0; i < count; ++i) {
    // A missing part counts as 0, so "1.2" equals "1.2.0".
    const std::string x = i < left.size() ? left[i] : "0";
    const std::string y = i < right.size() ? right[i] : "0";
    if (x == y) continue;
    int64_t nx = 0, ny = 0;
    // Numbers are compared by value, so "1.9" is older than "1.10", and "1.01" equals "1.1"
    // although the texts differ.
    if (ReadInt32(x, nx) && ReadInt32(y, ny)) {
      if (nx != ny) return nx < ny ? -1 : 1;
      continue;
    }
    // If either part is not a number, the texts are compared: "2b" comes after "10", because '2'
    // sorts after '1'.
    return x.compare(y) < 0 ? -1 : 1;
  }
  return 0;
}

bool TUpdateCore::VerifyPackage(const std::string& publisherKeyPem, const std::string& version,
                                const std::string& package, const std::vector<uint8_t>& signature) {
  // A missing key or signature is a failed check, so an unsigned package is refused.
  if (publisherKeyPem.empty() || signature.empty()) return false;
  // The BIO reads the key text in place without copying it, so publisherKeyPem must stay unchanged
  // while bio is in use.
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(
      BIO_new_mem_buf(publisherKeyPem.data(), static_cast<int>(publisherKeyPem.size())), &BIO_free);
  if (!bio) return false;
  std::unique_ptr<EVP_PKEY, PKeyDeleter> key(
      PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
  if (!key) return false;
  std::unique_ptr<EVP_MD_CTX, MdDeleter> context(EVP_MD_CTX_new());
  if (!context) return false;
  // The version is part of the signed text, so a signature holds only for the version it was made
  // for. A signer must build exactly these bytes, newline included.
  const std::string message = version + "\n" + package;
  const int type = EVP_PKEY_get_base_id(key.get());
  if (type == EVP_PKEY_ED25519) {
    // Ed25519 hashes internally, so no digest is named and the message goes in with one call.
    if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
      return false;
    return EVP_DigestVerify(context.get(), signature.data(), signature.size(),
                            reinterpret_cast<const unsigned char*>(message.data()),
                            message.size()) == 1;
  }
  if (type == EVP_PKEY_RSA || type == EVP_PKEY_RSA_PSS) {
    // Owned by context and freed with it, so it must not be freed here.
    EVP_PKEY_CTX* keyContext = nullptr;
    if (EVP_DigestVerifyInit(context.get(), &keyContext, EVP_sha256(), nullptr, key.get()) != 1)
      return false;
    // Padding has to be set between init and the first update. The automatic salt length is read
    // from the signature, so signers may use different lengths.
    if (EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PSS_PADDING) != 1 ||
        EVP_PKEY_CTX_set_rsa_pss_saltlen(keyContext, RSA_PSS_SALTLEN_AUTO) != 1)
      return false;
    if (EVP_DigestVerifyUpdate(context.get(), message.data(), message.size()) != 1) return false;
    return EVP_DigestVerifyFinal(context.get(), signature.data(), signature.size()) == 1;
  }
  // Other key types are not supported and count as a failed check.
  return false;
}

TUpdateCore::TUpdateCore(TUpdateSettings settings)
    : FSettings(std::move(settings)), FCheckTimer(std::make_unique<TTimer>(kTenMinutesMs)) {
  // Empty settings fall back to the real application's values; the same holds for the version and
  // both folders below.
  FAppPath = FSettings.AppPath.empty() ? TFolder::GetAppPath() : FSettings.AppPath;
  FAppVersion = FSettings.AppVersion.empty() ? GetAppVersion() : FSettings.AppVersion;
  if (!FileUnixTime(FAppPath, FAppDate)) FAppDate = 0;
  FDownloadsPath =
      FSettings.DownloadsPath.empty() ? TFolder::GetDownloadsPath() : FSettings.DownloadsPath;
  FLocalTempPath =
      FSettings.LocalTempPath.empty() ? TFolder::GetTempPath() : FSettings.LocalTempPath;
  // The timer is periodic, so it is stopped while a read is under way; ScheduleCheck starts it
  // again at the end. It does not run until the first read has finished.
  FCheckTimer->SetOnTimer([this] {
    UpdateLog("Check available update");
    FCheckTimer->SetEnabled(false);
    DoGetUpdatesAsync(true);
  });
}

TUpdateCore::~TUpdateCore() {
  // Goes first, so that no new check starts while events are served below.
  FCheckTimer.reset();
  *FAlive = false;
  // Makes the next progress call return false, which ends a running download.
  FReceiveAbort = true;
  // Progress calls of a download wait for the main thread: keep serving them until it ends.
  ProcessEventsUntil([this] { return *FRunning == 0; }, std::chrono::minutes(1));
}

// Serves main-thread events while it waits, so completion handlers and other events may run inside
// this call.
bool TUpdateCore::WaitIdle(std::chrono::milliseconds timeout) {
  return ProcessEventsUntil([this] { return *FRunning == 0; }, timeout);
}

// The argument "move" is enough by itself; otherwise the program's path must begin with the
// downloads or the temporary folder, in any letter case.
bool TUpdateCore::RunFromDownloads(const std::string& firstArgument) const {
  return firstArgument == "move" || StartsWithIgnoringCase(FAppPath, FDownloadsPath) ||
         StartsWithIgnoringCase(FAppPath, FLocalTempPath);
}

// Logs the version with the program file's time and changes nothing; the date is left empty when
// the file cannot be read.
void TUpdateCore::DoSwitchNetwork() {
  int64_t written = 0;
  const std::string date = FileUnixTime(FAppPath, written) ? LocalTimeText(written) : "";
  UpdateLog("Application version: " + FAppVersion + " " + date);
}

void TUpdateCore::SetService(const std::string& manifestURL, const std::string& userName,
                             const std::string& password, const std::string& publisherKeyPem) {
  // Workers read these settings through Settings() while the main thread may be changing them; the
  // lock keeps address, login and key from being mixed between two services.
  std::lock_guard lock(FSettingsLock);
  FSettings.ManifestURL = manifestURL;
  FSettings.UserName = userName;
  FSettings.Password = password;
  FSettings.PublisherKeyPem = publisherKeyPem;
}

// Returns a copy, so a worker can use it through a long request without holding the lock.
TUpdateSettings TUpdateCore::Settings() const {
  std::lock_guard lock(FSettingsLock);
  return FSettings;
}

// Changes no members, so it can run on a worker; the result is handed to ApplyManifest afterwards.
TUpdateCore::TManifest TUpdateCore::ReadUpdates() const {
  UpdateLog("Download update info");
  const TUpdateSettings settings = Settings();
  THttpOptions options = settings.Http;
  // A loopback address may use plain HTTP even when the options forbid it, since that traffic
  // stays on this machine.
  options.AllowHttp = options.AllowHttp || IsLoopbackHttpAddress(settings.ManifestURL);
  THttpClient client(options);
  const THttpResponse response = client.Get(settings.ManifestURL);
  Require(response.Status == 200, StatusFailure(response));
  return ParseManifest(response.Body, settings.PackageName);
}

// Expects an object keyed by package name, for example {"app": {"path": "...", "version": "1.5",
// "timestamp": 1700000000}}. Those three fields are required with the right type, while
// description and signature may be missing.
TUpdateCore::TManifest TUpdateCore::ParseManifest(const std::string& body,
                                                  const std::string& packageName) {
  const auto manifest = ParsePlainJsonText(body);
  const auto package = manifest.find(packageName);
  Require(package != manifest.end() && package->is_object(),
          "unknown package \"" + packageName + "\"");
  TManifest result;
  const auto path = package->find("path");
  Require(path != package->end() && path->is_string(), "package path is not defined");
  result.Path = path->get<std::string>();
  const auto version = package->find("version");
  Require(version != package->end() && version->is_string(), "unknown version");
  result.Version = version->get<std::string>();
  const auto timestamp = package->find("timestamp");
  Require(timestamp != package->end() && timestamp->is_number_integer(), "unknown version date");
  result.Timestamp = timestamp->get<int64_t>();
  const auto description = package->find("description");
  if (description != package->end() && description->is_string())
    result.Description = description->get<std::string>();
  // A manifest without a signature still parses, so the version can be shown, but VerifyPackage
  // will refuse the package.
  const auto signature = package->find("signature");
  if (signature != package->end() && signature->is_string())
    result.Signature = Base64ToBytes(signature->get<std::string>());
  return result;
}

// Called after a complete, successful read, so a failed one leaves the previously known version in
// place.
void TUpdateCore::ApplyManifest(const TManifest& manifest) {
  URIPackage = manifest.Path;
  FAvailableVersion = manifest.Version;
  FAvailableDate = manifest.Timestamp;
  FAvailableDescription = manifest.Description;
  FAvailableSignature = manifest.Signature;
}

// Errors are logged in silent mode too, but shown to the user only otherwise.
void TUpdateCore::Report(std::exception_ptr error) {
  UpdateLog("Exception: " + ExceptionMessage(error));
  if (!SilentUpdate && FEvents) FEvents->HandleException(error);
}

void TUpdateCore::AfterReadUpdates(std::exception_ptr error) {
  // The first read to end carries the update run on; reads that overlapped it find it gone, so
  // a run never downloads twice.
  const std::function<void()> proc = std::move(AfterReadUpdatesProc);
  // A moved-from std::function has no specified content, so it is emptied explicitly, and before
  // proc runs.
  AfterReadUpdatesProc = nullptr;
  if (error) {
    Report(error);
    // Without a waiting run there is no update to cancel, so a failed background check stays out
    // of the way.
    if (proc && FEvents) FEvents->DoCancelUpdate();
  } else {
    UpdateLog("Available version: " + FAvailableVersion + " " + LocalTimeText(FAvailableDate));
    // A published version older than the running one is not offered, nor is an unknown one, which
    // compares as equal.
    if (CompareVersions(FAvailableVersion, FAppVersion) > 0 && FEvents)
      FEvents->SetAvailableUpdate(FAvailableVersion, FAvailableDescription, FAvailableDate);
    if (proc) proc();
  }
  // Reached on failure as well, so a failed read is tried again later.
  ScheduleCheck();
}

void TUpdateCore::ScheduleCheck() {
  if (!FCheckTimer) return;
  // With 1.4 running and 1.5 published the next check comes in a day. Equal versions, or a version
  // not known yet, compare as 0 and are checked again in ten minutes.
  const int interval =
      CompareVersions(FAvailableVersion, FAppVersion) != 0 ? kDayMs : kTenMinutesMs;
  FCheckTimer->SetInterval(interval);
  UpdateLog("Start check with interval: " + std::to_string(interval) + " ms");
  FCheckTimer->SetEnabled(true);
}

// Reads on the calling thread and blocks it for the whole request. Failures go to
// AfterReadUpdates, as in the asynchronous form.
void TUpdateCore::DoGetUpdatesSync(bool silent) {
  // A read asked for meanwhile leaves a waiting update run, and its screen, as they are.
  if (!AfterReadUpdatesProc) SilentUpdate = silent;
  std::exception_ptr error;
  try {
    ApplyManifest(ReadUpdates());
  } catch (...) {
    error = std::current_exception();
  }
  AfterReadUpdates(error);
}

void TUpdateCore::DoGetUpdatesAsync(bool silent) {
  if (FCheckTimer) FCheckTimer->SetEnabled(false);
  if (!AfterReadUpdatesProc) SilentUpdate = silent;
  // Filled by the worker and read by the completion handler; shared ownership keeps it alive for
  // both.
  auto manifest = std::make_shared<TManifest>();
  // Counted before the thread starts, so WaitIdle cannot find zero while the work is about to
  // begin.
  ++*FRunning;
  std::weak_ptr<std::atomic<bool>> alive = FAlive;
  TWorkerThread::Start([this, manifest] { *manifest = ReadUpdates(); },
                       [this, alive, manifest, running = FRunning](std::exception_ptr error) {
                         // Uses its own reference to the counter, so it can count down even when
                         // this object is gone. The members are touched only after the check that
                         // follows.
                         --*running;
                         const auto living = alive.lock();
                         if (!living || !*living) return;
                         if (!error) ApplyManifest(*manifest);
                         AfterReadUpdates(error);
                       });
}

void TUpdateCore::DoStartUpdate(bool force, bool silent) {
  // A command from the network only offers the update: nothing is installed unasked.
  if (silent) {
    DoGetUpdatesAsync(true);
    return;
  }
  // Called before AfterReadUpdatesProc is set, because it takes over the new SilentUpdate only
  // while no run is waiting.
  DoGetUpdatesAsync(silent);
  ForceUpdate = force;
  // A second start before the read ends replaces this step instead of adding one, so a single run
  // follows.
  AfterReadUpdatesProc = [this] { DoUpdateAsync(); };
}

void TUpdateCore::DoUpdateAsync() {
  UpdateLog("Update current version " + FAppVersion + " to " + FAvailableVersion);
  // A forced update skips the comparison and installs the published version even when it is equal
  // or older.
  if (!ForceUpdate) {
    const int order = CompareVersions(FAppVersion, FAvailableVersion);
    if (order >= 0) {
      // A non-empty FDownloadState makes AfterUpdate show this text instead of installing.
      FDownloadState = order == 0 ? kNoUpdates : kNewerThanPublished;
      AfterUpdate(nullptr);
      return;
    }
  }
  FDownloadState.clear();
  FReceiveAbort = false;
  ++*FRunning;
  std::weak_ptr<std::atomic<bool>> alive = FAlive;
  // Copied for the worker, since another call may change the members while the download runs.
  const bool force = ForceUpdate;
  const bool silent = SilentUpdate;
  // A snapshot of one manifest: a read that ends during the download may change the members, but
  // address, version and signature here still belong together.
  auto download = std::make_shared<TDownload>(
      TDownload{URIPackage, FAvailableVersion, FAvailableSignature, std::string()});
  TWorkerThread::Start(
      [this, download, force, silent] { DownloadPackageFile(*download, force, silent); },
      [this, alive, download, running = FRunning](std::exception_ptr error) {
        --*running;
        const auto living = alive.lock();
        if (!living || !*living) return;
        FDownload = std::move(*download);
        // Empty if the download failed before a file name was found; the earlier path is then
        // kept.
        if (!FDownload.Package.empty()) FDownloadPackage = FDownload.Package;
        AfterUpdate(error);
      });
}

void TUpdateCore::DownloadPackageFile(TDownload& download, bool force, bool silent) {
  const std::string& uri = download.URI;
  UpdateLog("Download package: " + uri);
  const size_t slash = uri.find_last_of('/');
  const std::string name = slash == std::string::npos ? uri : uri.substr(slash + 1);
  // The server's file name must stay inside the downloads folder.
  Require(!name.empty() && name != "." && name != ".." && name.find('\\') == std::string::npos,
          "package path is not defined");
  const std::string package = (fs::path(FDownloadsPath) / name).string();
  // Set before the request, so the path is also known when the server answers that the saved copy
  // is current.
  download.Package = package;
  THttpHeaders headers;
  int64_t written = 0;
  // A copy from an earlier run is fetched again only if the server has a newer one; a forced
  // update skips this and always downloads.
  if (!force && FileUnixTime(package, written)) {
    const std::string date = HttpDate(written);
    headers.emplace_back("If-Modified-Since", date);
    UpdateLog("If-Modified-Since: " + date);
  }
  const TUpdateSettings settings = Settings();
  const std::string credentials = settings.UserName + ":" + settings.Password;
  headers.emplace_back(
      "Authorization",
      "Basic " + BytesToBase64(std::span(reinterpret_cast<const uint8_t*>(credentials.data()),
                                         credentials.size()),
                               false));
  THttpOptions options = settings.Http;
  options.AllowHttp = options.AllowHttp || IsLoopbackHttpAddress(uri);
  options.TotalTimeout = std::chrono::milliseconds(0);
  std::weak_ptr<std::atomic<bool>> alive = FAlive;
  // Runs during the download on the worker; returning false stops it. The weak reference is
  // checked first because the object may be on its way out.
  options.OnProgress = [this, alive, silent](int64_t length, int64_t read) {
    const auto living = alive.lock();
    if (!living || !*living || FReceiveAbort) return false;
    if (!silent && read > 0) {
      try {
        // Waits for the main thread, so abort and the other captured locals stay valid, and the
        // handler's wish to cancel is known before the next block.
        Synchronize([&] {
          bool abort = FReceiveAbort;
          if (FEvents) FEvents->DoReceiveUpdate(length, read, abort);
          if (abort) FReceiveAbort = true;
        });
      } catch (const ECallCancelled&) {
        // The program is ending: the download stops with it.
        FReceiveAbort = true;
      }
    }
    return !FReceiveAbort;
  };
  THttpClient client(options);
  THttpResponse response;
  try {
    response = client.Get(uri, headers);
  } catch (const EHttpAborted&) {
    if (FReceiveAbort) return;  // cancelled: nothing saved, nothing reported
    throw;
  }
  // The saved copy is still current, so InstallPackage will check and start that one.
  if (response.Status == 304) return;
  Require(response.Status == 200, StatusFailure(response));
  // A cancel may arrive after the last progress call, when the whole body is already here.
  if (FReceiveAbort) return;
  // Written under another name and then renamed, so a broken write never leaves a partial file
  // under the package's name.
  const std::string temporary = package + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(response.Body.data(), static_cast<std::streamsize>(response.Body.size()));
    // Closed before the test, because a full disk may show only when the last buffer is flushed.
    out.close();
    if (!out) throw EInOutError("Cannot write file", temporary, errno);
  }
  fs::rename(temporary, package);
}

// Ends the run for each outcome: an error is reported, a stored message is shown, and a cancelled
// download installs nothing.
void TUpdateCore::AfterUpdate(std::exception_ptr error) {
  if (error) {
    Report(error);
  } else if (!FDownloadState.empty()) {
    UpdateLog("Error: " + FDownloadState);
    if (!SilentUpdate && FEvents) FEvents->ShowMessage(FDownloadState);
  } else if (!FReceiveAbort) {
    try {
      InstallPackage();
    } catch (...) {
      Report(std::current_exception());
    }
  }
  if (!SilentUpdate && FEvents) FEvents->DoCancelUpdate();
  ScheduleCheck();
}

void TUpdateCore::InstallPackage() {
  UpdateLog("Install package: " + FDownloadPackage);
  std::ifstream in(FDownloadPackage, std::ios::binary);
  if (!in) throw EInOutError("Cannot open file", FDownloadPackage, errno);
  // The whole file is read into memory because VerifyPackage takes the signed text in one piece.
  const std::string package((std::istreambuf_iterator<char>(in)), {});
  in.close();
  // Uses the version and signature kept with this download, not the members a later manifest read
  // may have replaced.
  if (!VerifyPackage(Settings().PublisherKeyPem, FDownload.Version, package, FDownload.Signature)) {
    std::error_code ec;
    // Were the file kept, the next run would send its date, could be told it is current and would
    // fail on it again. A failed removal is ignored so the signature error still gets reported.
    fs::remove(FDownloadPackage, ec);
    UpdateLog("Package signature check failed: " + FDownloadPackage);
    ThrowRequire("package signature is not valid", 0);
  }
  if (!ExecuteFile(FDownloadPackage)) {
    if (FEvents) FEvents->ShowMessage("package not installed");
    return;
  }
  if (FEvents) FEvents->Terminate();
}

// The target folder may hold other programs (the user's program folder does): only a file of
// the program's own name, its launcher or its data folder there refuses the move, so nothing the
// user has is ever replaced.
void TUpdateCore::DoMoveApp(const std::string& toPath, const std::string& dataPath,
                            std::string& movedApp) {
  auto announce = [&](const std::string& text) {
    if (FEvents) FEvents->DoInstallAction(text);
  };
  // Looks at the link itself and not its target, so a dangling symbolic link also counts as taken.
  auto requireFree = [](const fs::path& path) {
    std::error_code ec;
    Require(!fs::exists(fs::symlink_status(path, ec)),
            "File already exists: \"" + path.string() + "\"");
  };
  // Cleared first, so a refused move leaves no path behind.
  movedApp.clear();
  if (!fs::exists(toPath)) {
    announce("Creating destination folder");
    std::error_code ec;
    // The error code is ignored here because the directory check below catches a folder that could
    // not be made.
    fs::create_directories(toPath, ec);
  }
  Require(fs::is_directory(toPath), "Can't create folder \"" + toPath + "\"");
  const fs::path target = fs::path(toPath) / fs::path(FAppPath).filename();
  const fs::path launchers =
      FSettings.LaunchersPath.empty() ? UserLaunchersPath() : FSettings.LaunchersPath;
  const fs::path launcher = launchers / kDesktopEntryFileName;
  const std::string appFolder = fs::path(FAppPath).parent_path().string();
  // Data is copied only when its path begins with the program's own folder; data kept elsewhere
  // stays there and its name in the target is not checked.
  const bool copyData = fs::exists(dataPath) && StartsWithIgnoringCase(dataPath, appFolder);
  const fs::path dataTarget = fs::path(toPath) / fs::path(dataPath).filename();
  // All names are checked before the first file is copied, so a refusal leaves existing files as
  // they were.
  requireFree(target);
  requireFree(launcher);
  if (copyData) requireFree(dataTarget);
  movedApp = target.string();
  announce("Copying executable file");
  TFolder::CopyExecutableFile(FAppPath, movedApp);
  // A half install would refuse the next try: what this move made goes again on a failure.
  try {
    if (copyData) {
      announce("Copying data files");
      fs::copy(dataPath, dataTarget, fs::copy_options::recursive);
    }
    std::error_code ec;
    // A failure here is left to the launcher write, which cannot succeed without the folder.
    fs::create_directories(launchers, ec);
    const std::string text = DesktopEntryText(movedApp);
    // The last step that can fail, which is why the cleanup below does not deal with the launcher.
    WriteFileAtomic(launcher.string(),
                    std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), 0644);
  } catch (...) {
    std::error_code ec;
    // The checks above proved these names free, so what is removed was made by this move. The
    // error code keeps a failed removal from replacing the exception that is passed on.
    fs::remove(target, ec);
    if (copyData) fs::remove_all(dataTarget, ec);
    movedApp.clear();
    throw;
  }
  announce("Done");
}

}  // namespace norvex
