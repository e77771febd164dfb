/*
 * Fetches a chain snapshot in two independent steps: one class reads a JSON manifest for the
 * chosen network's archive address and master count, the other streams an archive into the
 * download folder. Each starts a worker that uses copies and shared state, and a completion on the
 * main thread that publishes the outcome and calls the handlers. Abort flags the shared run, which
 * makes the HTTP progress callback stop the transfer, then waits for the worker. A completion that
 * finds the flag set returns at once.
 */
#include "net/NetDataDownload.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "lib/JsonText.h"
#include "lib/Types.h"
#include "net/MainThread.h"
#include "net/WorkerThread.h"

namespace norvex {

namespace fs = std::filesystem;

namespace {

std::string StatusFailure(const THttpResponse& response) {
  return std::to_string(response.Status) + " " + response.StatusText;
}

}  // namespace

TNetSourceDownload::TNetSourceDownload(std::string manifestURL, THttpOptions options)
    : FManifestURL(std::move(manifestURL)), FOptions(std::move(options)) {}

TNetSourceDownload::~TNetSourceDownload() {
  Abort();
}

void TNetSourceDownload::DoSwitchNetwork(const std::string& networkName, bool lightMode) {
  // A running read belongs to the old network. It must end before the fields are cleared, or its
  // completion could fill them with the old network's values.
  Abort();
  FLightMode = lightMode;
  FDataURL.clear();
  FMasterCount = -1;
  FNetworkName = networkName;
}

void TNetSourceDownload::Abort() {
  if (FRun) {
    FRun->Aborted = true;
    FRun->Wait();
    FRun.reset();
  }
  FActive = false;
}

void TNetSourceDownload::GetSource(bool sparse) {
  if (FActive) return;
  FActive = true;
  auto run = std::make_shared<TWorkerRun>();
  FRun = run;
  struct Result {
    bool Reached = false;  // past the status check: a failure now leaves count 0
    std::string DataURL;
    int64_t MasterCount = 0;
  };
  auto result = std::make_shared<Result>();
  const std::string url = FManifestURL;
  const std::string network = FNetworkName;
  THttpOptions options = FOptions;
  options.OnProgress = [run](int64_t, int64_t) { return !run->Aborted; };
  TWorkerThread::Start(
      [run, result, url, network, options, sparse] {
        TRunFinisher finisher{run};
        THttpClient client(options);
        const THttpResponse response = client.Get(url);
        Require(response.Status == 200, StatusFailure(response));
        // From here on the completion overwrites both fields, even if parsing then fails. A 404
        // keeps the old values, so after a switch the count stays -1, while a 200 without an entry
        // for the network gives an empty address and count 0.
        result->Reached = true;
        const auto manifest = ParsePlainJsonText(response.Body);
        const auto found = manifest.find(network);
        if (found == manifest.end() || !found->is_object()) return;
        const auto text = found->find(sparse ? "path-sparse" : "path");
        if (text != found->end() && text->is_string()) result->DataURL = text->get<std::string>();
        const auto count = found->find("master-count");
        if (count != found->end() && count->is_number_integer())
          result->MasterCount = count->get<int64_t>();
      },
      [this, run, result](std::exception_ptr error) {
        // The flag is tested before any member is touched: the destructor aborts, so the object of
        // an aborted run may already be gone.
        if (run->Aborted) return;
        FActive = false;
        FRun.reset();
        if (result->Reached) {
          FDataURL = result->DataURL;
          FMasterCount = result->MasterCount;
        }
        if (error) {
          if (!FOnException) std::rethrow_exception(error);
          FOnException(error);
        } else if (FOnReceived) {
          FOnReceived();
        }
      });
}

TNetDataDownload::TNetDataDownload(THttpOptions options) : FOptions(std::move(options)) {
  FOptions.TotalTimeout = std::chrono::milliseconds(3600000);
  // The archive streams to its file; the cap guards the disk against an endless answer.
  FOptions.MaxBodySize = std::size_t{64} << 30;
}

TNetDataDownload::~TNetDataDownload() {
  Abort();
}

void TNetDataDownload::SetDownloadPath(const std::string& downloadPath) {
  Abort();
  FDownloadPath = downloadPath;
  std::error_code ec;
  fs::create_directories(FDownloadPath, ec);
  if (ec) throw EInOutError("Cannot create folder", FDownloadPath, ec.value());
}

void TNetDataDownload::DeleteDownloadedFile() {
  if (FDownloadedFileName.empty()) return;
  std::error_code ec;
  fs::remove(FDownloadedFileName, ec);
}

// Unlike the manifest reader's Abort, this deletes the file even when no run is left. A completed
// archive therefore goes too, also through SetDownloadPath and the destructor, so it must be used
// before those.
void TNetDataDownload::Abort() {
  if (FRun) {
    FRun->Aborted = true;
    FRun->Wait();
    FRun.reset();
  }
  FActive = false;
  DeleteDownloadedFile();
}

void TNetDataDownload::GetData(const std::string& url) {
  if (FActive) return;
  FActive = true;
  // The part after the last separator names the file: "dir/snap.zip" gives "snap.zip".
  const size_t slash = url.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? url : url.substr(slash + 1);
  // The server's name must not lead out of the download folder.
  Require(!name.empty() && name != "." && name != "..", "invalid archive name: " + url);
  FDownloadedFileName = (fs::path(FDownloadPath) / name).string();

  auto run = std::make_shared<TWorkerRun>();
  FRun = run;
  THttpOptions options = FOptions;
  const std::string fileName = FDownloadedFileName;
  // A shared copy of the handler keeps the queued reports valid after the worker ends; a handler
  // set later counts from the next download.
  auto onReceiveData = std::make_shared<std::function<void(int64_t, int64_t)>>(FOnReceiveData);
  TWorkerThread::Start(
      [run, options, url, fileName, onReceiveData]() mutable {
        TRunFinisher finisher{run};
        std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
        if (!file) throw EInOutError("Cannot create file", fileName, errno);
        int64_t nextReport = 0;
        options.OnBody = [&file](const char* data, size_t size) {
          // A failed write, such as on a full disk, returns false and ends the transfer. The catch
          // below tells it from an abort by the stream's state.
          file.write(data, static_cast<std::streamsize>(size));
          return static_cast<bool>(file);
        };
        // About one report per hundredth of the archive, each queued to the main thread.
        options.OnProgress = [run, &nextReport, onReceiveData](int64_t length, int64_t read) {
          if (run->Aborted) return false;
          if (read > nextReport && *onReceiveData) {
            // For a length of 1000000 the step is 10000: the first bytes are reported, the next
            // report needs more than 10000 read. Without a positive length, every call with new
            // bytes reports.
            nextReport += length > 0 ? length / 100 : 0;
            if (length <= 0) nextReport = read;
            PostToMain([run, onReceiveData, length, read] {
              if (!run->Aborted) (*onReceiveData)(length, read);
            });
          }
          return true;
        };
        THttpClient client(options);
        THttpResponse response;
        try {
          response = client.Get(url);
        } catch (const EHttpAborted&) {
          if (!file) throw EInOutError("Cannot write file", fileName, errno);
          throw;
        }
        // Closing writes out the buffered rest and marks the stream failed if that goes wrong,
        // hence the last test of the stream below.
        file.close();
        Require(response.Status == 200, StatusFailure(response));
        if (!file) throw EInOutError("Cannot write file", fileName, errno);
      },
      [this, run](std::exception_ptr error) {
        if (run->Aborted) return;
        FActive = false;
        FRun.reset();
        if (error) {
          if (!FOnException) std::rethrow_exception(error);
          FOnException(error);
        } else if (FOnReceived) {
          FOnReceived();
        }
      });
}

}  // namespace norvex
