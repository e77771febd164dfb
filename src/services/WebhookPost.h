// What the three webhooks share: their settings, the checks of an address before anything is
// posted to it, the JSON text they post, and one delivery at a time on a worker thread.
//
// A delivery posts bodies that were built on the main thread; the worker touches nothing else.
// Its end is handed back to the main thread, where the owner moves its read positions. A stop
// aborts the transfer in progress and waits for it only for a bounded time; a delivery left
// behind then ends on its own and reaches nobody.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "blockchain/JsonValues.h"
#include "net/HttpClient.h"

namespace norvex {

// 83 letters, digits and "_": how the receivers recognise this sender.
inline constexpr const char* kDefaultWebhookSign =
    "nvx_JewM2MsfG7wzAb_cg2CPoZwfFv6MIA1UmC_koBYARYRKHmIRBtrGWo0A9YEHjWtWtLTPEz0N2X5gU84";

struct TWebhookSettings {
  // The "sign" text of the payments and games change sets.
  std::string Sign = kDefaultWebhookSign;
  // Plain http is refused except to a loopback host, and to that only when this is set.
  bool AllowLoopbackHttp = false;
  std::chrono::milliseconds ConnectTimeout{10000};
  std::chrono::milliseconds TotalTimeout{60000};
  std::size_t MaxResponseSize = std::size_t{1} << 20;
  // How long a stop waits for the post in progress after aborting it.
  std::chrono::milliseconds StopWait{5000};
};

// The address without user info, query and fragment: what the logs may show of it.
std::string WebhookLogUrl(const std::string& Url);

// Raises ERequireException "invalid webhook address: <address for the log>" unless the address
// is https, or http to a loopback host while the settings allow it.
void CheckWebhookUrl(const std::string& Url, const TWebhookSettings& Settings);

// Compact JSON in which every character below 32 and above 127 is a "\u" escape; invalid UTF-8
// is written as U+FFFD.
std::string WebhookJsonText(const TJson& Json);

// The answer rules. Status: HTTP 200 or "<code> <status text>". Confirmed: in addition a JSON
// object with "success" true ("not success") and "status" 200 ("status=<value>").
void RequireHttpOk(const THttpResponse& Response);
void RequireConfirmed(const THttpResponse& Response);

// "<class name>: <message>" for the logs.
std::string WebhookFailureText(std::exception_ptr Error);

struct TWebhookPost {
  std::string Url;
  std::string Body;
  // Written to the log before the post (empty: nothing).
  std::string LogText;
};

class TWebhookDelivery {
 public:
  // Runs on the worker; raises when the answer is not a confirmation.
  using TCheck = std::function<void(const THttpResponse&)>;
  // Main thread: which posts were confirmed, and the first failure (none when all were).
  using TOnEnd = std::function<void(const std::vector<bool>& Confirmed, std::exception_ptr Error)>;

  TWebhookDelivery(std::string LogCategory, TWebhookSettings Settings);
  ~TWebhookDelivery();
  TWebhookDelivery(const TWebhookDelivery&) = delete;
  TWebhookDelivery& operator=(const TWebhookDelivery&) = delete;

  const TWebhookSettings& Settings() const { return FSettings; }
  bool Running() const { return FJob != nullptr; }

  // Main thread, not while running. Posts in order; a failed post does not hold up the others.
  void Start(std::vector<TWebhookPost> Posts, TCheck Check, TOnEnd OnEnd);
  // Main thread: the end handler of the running delivery will not be called.
  void Stop();

 private:
  struct TJob;
  static void Run(TJob& Job);

  std::string FCategory;
  TWebhookSettings FSettings;
  std::shared_ptr<TJob> FJob;
};

}  // namespace norvex
