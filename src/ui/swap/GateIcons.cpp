/*
 * Fetches a list of pictures one after another on a worker thread and hands them back as one
 * vector, slot i for address i. Each load has its own shared run record, held by the loader, the
 * worker and the finishing callback, so the loader can be destroyed while a fetch is still going.
 * Dropping a load sets a flag in that record, which the transfer's progress callback, the fetch
 * loop and the finishing callback all read.
 */
#include "ui/swap/GateIcons.h"

#include <atomic>
#include <optional>
#include <utility>

#include "net/HttpsClient.h"
#include "net/WorkerThread.h"
#include "ui/util/Graphics.h"

namespace norvex::ui::swap {
namespace {

constexpr std::chrono::milliseconds kIconConnectTimeout{5000};
constexpr std::chrono::milliseconds kIconTotalTimeout{15000};
constexpr std::size_t kIconMaxBytes = std::size_t{1} << 20;
constexpr long kHttpOK = 200;

std::optional<THttpOptions>& Override() {
  static std::optional<THttpOptions> options;
  return options;
}

bool StartsWith(const std::string& Text, const char* Prefix) {
  return Text.rfind(Prefix, 0) == 0;
}

// The host of an http(s) address, lower case, without port or user part.
std::string HostOf(const std::string& Address) {
  const auto scheme = Address.find("://");
  if (scheme == std::string::npos) return {};
  std::string rest = Address.substr(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const auto at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
  // An IPv6 literal returns before the cut at ':', because its own colons would pass for a port:
  // "[::1]:8080" gives "[::1]". Without a closing bracket, npos + 1 wraps to 0 and the host is
  // empty.
  if (!rest.empty() && rest.front() == '[') return rest.substr(0, rest.find(']') + 1);
  rest = rest.substr(0, rest.find(':'));
  for (char& c : rest)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return rest;
}

bool IsLoopbackHost(const std::string& Host) {
  if (Host == "localhost" || Host == "[::1]") return true;
  // An IPv4 literal only: "127.0.0.1.example" is a name anyone may own.
  return StartsWith(Host, "127.") && Host.find_first_not_of("0123456789.") == std::string::npos;
}

}  // namespace

THttpOptions GateIconHttpOptions() {
  THttpOptions options;
  options.ConnectTimeout = kIconConnectTimeout;
  options.TotalTimeout = kIconTotalTimeout;
  options.MaxBodySize = kIconMaxBytes;
  return options;
}

bool IsIconAddressAllowed(const std::string& Address, const THttpOptions& Options) {
  if (StartsWith(Address, "https://")) return !HostOf(Address).empty();
  return Options.AllowHttp && StartsWith(Address, "http://") && IsLoopbackHost(HostOf(Address));
}

struct TGateIconLoader::TRun {
  std::atomic<bool> Dropped{false};
  std::atomic<bool> Ended{false};
};

TGateIconLoader::TGateIconLoader(THttpOptions Options) : FOptions(std::move(Options)) {}

TGateIconLoader::~TGateIconLoader() {
  Cancel();
}

void TGateIconLoader::Load(const std::vector<std::string>& Addresses, TDone Done) {
  Cancel();
  auto run = std::make_shared<TRun>();
  FRun = run;
  auto icons = std::make_shared<std::vector<QImage>>(Addresses.size());
  THttpOptions options = FOptions;
  // A dropped fetch ends its transfer instead of waiting out a slow server.
  options.OnProgress = [run, previous = std::move(options.OnProgress)](std::int64_t Length,
                                                                       std::int64_t Received) {
    // The caller's own progress callback is kept: while the run is not dropped, its answer decides
    // whether the transfer goes on.
    return !run->Dropped && (!previous || previous(Length, Received));
  };
  TWorkerThread::Start(
      [run, icons, Addresses, options = std::move(options)] {
        auto client = THTTPSClient::Create(options);
        for (std::size_t i = 0; i < Addresses.size() && !run->Dropped; ++i) {
          // A skipped address leaves its slot a null picture, so the later icons keep their
          // places.
          if (!IsIconAddressAllowed(Addresses[i], options)) continue;
          try {
            const THttpResponse response = client->Get(Addresses[i]);
            if (response.Status != kHttpOK) continue;
            QImage icon;
            if (TryDecodeBitmap(response.Body, icon)) (*icons)[i] = std::move(icon);
          } catch (const std::exception&) {
            // An icon that cannot be fetched is simply absent.
          }
        }
      },
      [run, icons, Done = std::move(Done)](std::exception_ptr) {
        // Ended is set before Done, so a Done that asks Loading() about this run gets false.
        // Dropped is tested again because Cancel may come after the worker has finished but before
        // this callback runs. The exception is ignored, and the icons fetched until then are still
        // delivered.
        run->Ended = true;
        if (!run->Dropped && Done) Done(std::move(*icons));
      });
}

void TGateIconLoader::Cancel() {
  if (FRun) FRun->Dropped = true;
  FRun.reset();
}

bool TGateIconLoader::Loading() const {
  return FRun && !FRun->Ended;
}

void TGateIconLoader::SetDefaultOptions(const THttpOptions& Options) {
  Override() = Options;
}

void TGateIconLoader::ResetDefaultOptions() {
  Override().reset();
}

THttpOptions TGateIconLoader::DefaultOptions() {
  return Override() ? *Override() : GateIconHttpOptions();
}

}  // namespace norvex::ui::swap
