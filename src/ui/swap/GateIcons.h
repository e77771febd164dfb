// The gates' icons, fetched on a worker with the shared HTTP client and decoded under the
// picture limits. A fetch that a newer one replaced, or whose loader is gone, delivers nothing.
#pragma once

#include <QImage>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/HttpClient.h"

namespace norvex::ui::swap {

// An icon is small: a larger body or a slow server gives no icon rather than a stalled list.
THttpOptions GateIconHttpOptions();

// Whether the loader may fetch the address: https always; plain http only when the options
// allow it and the host is this machine (test servers).
bool IsIconAddressAllowed(const std::string& Address, const THttpOptions& Options);

class TGateIconLoader {
 public:
  // One picture per address, in order; a null picture where the fetch or the decoding failed.
  using TDone = std::function<void(std::vector<QImage> Icons)>;

  explicit TGateIconLoader(THttpOptions Options = GateIconHttpOptions());
  ~TGateIconLoader();
  TGateIconLoader(const TGateIconLoader&) = delete;
  TGateIconLoader& operator=(const TGateIconLoader&) = delete;

  // Starts fetching; Done runs later on the main thread, unless Load is called again first.
  void Load(const std::vector<std::string>& Addresses, TDone Done);
  // Drops the running fetch: its Done never runs.
  void Cancel();
  bool Loading() const;

  // The options every new loader takes; tests point them at a loopback server.
  static void SetDefaultOptions(const THttpOptions& Options);
  static void ResetDefaultOptions();
  static THttpOptions DefaultOptions();

 private:
  struct TRun;
  THttpOptions FOptions;
  std::shared_ptr<TRun> FRun;
};

}  // namespace norvex::ui::swap
