/*
 * Posts a batch of JSON bodies to webhook addresses on a worker thread and reports which of them
 * the receivers confirmed. Start packs posts, settings and check into a shared job; Run checks
 * each address, posts, applies the check and notes the first error; the end then runs OnEnd with
 * the results. Stop detaches and aborts the job, which stays alive through its shared pointers
 * until the worker is done. The other functions check addresses and answers and prepare texts for
 * posts and logs.
 */
#include "services/WebhookPost.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cctype>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/ExceptionKinds.h"
#include "lib/JsonText.h"
#include "lib/Log.h"
#include "lib/Types.h"
#include "net/WorkerThread.h"

namespace norvex {

namespace {

struct TUrlParts {
  std::string Scheme;  // lower case
  std::string Host;    // lower case, brackets of an IPv6 literal kept
  std::string Shown;   // scheme, host, port and path
};

// Splits without validating; text lacking "://" gives empty parts. An authority of "u:p@Host:81"
// leaves "Host:81" in Shown and "host" in Host.
TUrlParts SplitUrl(const std::string& Url) {
  TUrlParts parts;
  const size_t schemeEnd = Url.find("://");
  if (schemeEnd == std::string::npos) return parts;
  parts.Scheme = Url.substr(0, schemeEnd);
  std::transform(parts.Scheme.begin(), parts.Scheme.end(), parts.Scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const size_t authorityStart = schemeEnd + 3;
  const size_t pathStart = Url.find_first_of("/?#", authorityStart);
  std::string authority =
      Url.substr(authorityStart,
                 pathStart == std::string::npos ? std::string::npos : pathStart - authorityStart);
  // The last "@" ends the user info, so a password that itself contains "@" is dropped whole.
  const size_t at = authority.rfind('@');
  if (at != std::string::npos) authority.erase(0, at + 1);
  std::string host = authority;
  // An IPv6 literal has colons of its own, so it is cut after the bracket: "[::1]:80" gives
  // "[::1]". Other hosts end at the first colon.
  if (!host.empty() && host.front() == '[') {
    const size_t close = host.find(']');
    host = close == std::string::npos ? host : host.substr(0, close + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  std::transform(host.begin(), host.end(), host.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  parts.Host = host;
  std::string path;
  if (pathStart != std::string::npos && Url[pathStart] == '/') {
    const size_t pathEnd = Url.find_first_of("?#", pathStart);
    path = Url.substr(pathStart,
                      pathEnd == std::string::npos ? std::string::npos : pathEnd - pathStart);
  }
  parts.Shown = Url.substr(0, schemeEnd) + "://" + authority + path;
  return parts;
}

bool IsLoopbackHost(const std::string& Host) {
  if (Host == "localhost" || Host == "[::1]") return true;
  // The prefix alone is not enough: a name such as "127.example" could resolve to any machine, so
  // only digits and dots may follow.
  if (Host.rfind("127.", 0) != 0) return false;
  return std::all_of(Host.begin(), Host.end(), [](char c) {
    return c == '.' || std::isdigit(static_cast<unsigned char>(c));
  });
}

}  // namespace

// Leaves out user info, query and fragment, where credentials may sit, so the result can go into
// logs and error texts.
std::string WebhookLogUrl(const std::string& Url) {
  const TUrlParts parts = SplitUrl(Url);
  if (parts.Scheme.empty()) {
    // Not an address at all: no query or fragment, and nothing up to an "@" (user info).
    const std::string shown = Url.substr(0, Url.find_first_of("?#"));
    const size_t at = shown.rfind('@');
    return at == std::string::npos ? shown : shown.substr(at + 1);
  }
  return parts.Shown;
}

// Accepts https with any non-empty host; plain http needs both the setting and a loopback host.
// The error text shows the shortened address.
void CheckWebhookUrl(const std::string& Url, const TWebhookSettings& Settings) {
  const TUrlParts parts = SplitUrl(Url);
  const bool https = parts.Scheme == "https" && !parts.Host.empty();
  const bool loopbackHttp =
      parts.Scheme == "http" && Settings.AllowLoopbackHttp && IsLoopbackHost(parts.Host);
  Require(https || loopbackHttp, "invalid webhook address: " + WebhookLogUrl(Url));
}

std::string WebhookJsonText(const TJson& Json) {
  const std::string text = AsciiJsonText(Json);
  // The library writes five control characters in their short forms.
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char next = text[++i];
    switch (next) {
      case 'b':
        out += "\\u0008";
        break;
      case 't':
        out += "\\u0009";
        break;
      case 'n':
        out += "\\u000a";
        break;
      case 'f':
        out += "\\u000c";
        break;
      case 'r':
        out += "\\u000d";
        break;
      default:
        out += '\\';
        out += next;
    }
  }
  return out;
}

void RequireHttpOk(const THttpResponse& Response) {
  if (Response.Status != 200)
    throw Exception(std::to_string(Response.Status) + " " + Response.StatusText);
}

// Confirmation needs HTTP 200 and a JSON object with "success" true and "status" 200. Both types
// are tested before either value is read, so a malformed answer gets its own error text.
void RequireConfirmed(const THttpResponse& Response) {
  RequireHttpOk(Response);
  const TJson answer = TryParseJsonText(Response.Body);
  if (answer.is_discarded() || !answer.is_object())
    throw Exception("the answer is not a JSON object");
  const auto success = answer.find("success");
  if (success == answer.end() || !success->is_boolean())
    throw Exception("no success in the answer");
  const auto status = answer.find("status");
  // Only an integer counts: 200 passes, while "200" and 200.0 are refused.
  if (status == answer.end() || !status->is_number_integer())
    throw Exception("no status in the answer");
  if (!success->get<bool>()) throw Exception("not success");
  if (status->get<int64_t>() != 200) throw Exception("status=" + JsonText(*status));
}

std::string WebhookFailureText(std::exception_ptr Error) {
  const TExceptionInfo info = DescribeException(Error);
  return info.ClassName + ": " + info.Message;
}

// Shared by the owner and the worker: the worker never reaches the owner.
struct TWebhookDelivery::TJob {
  std::string Category;
  TWebhookSettings Settings;
  std::vector<TWebhookPost> Posts;
  TCheck Check;
  // Atomic because Stop sets it on the main thread while the worker reads it between posts and
  // during transfers.
  std::atomic<bool> Aborted{false};
  // Written by the worker before Finish, read on the main thread after the end.
  std::vector<bool> Confirmed;
  // The first failure only; later ones are just logged.
  std::exception_ptr Error;
  // Main thread only.
  bool Detached = false;

  std::mutex Mutex;
  std::condition_variable Changed;
  bool Done = false;

  void Finish() {
    std::lock_guard lock(Mutex);
    Done = true;
    Changed.notify_all();
  }
  bool WaitDone(std::chrono::milliseconds Timeout) {
    std::unique_lock lock(Mutex);
    // The condition covers both a wake-up without cause and a Finish that came before the wait.
    // False means that the time ran out.
    return Changed.wait_for(lock, Timeout, [&] { return Done; });
  }
};

TWebhookDelivery::TWebhookDelivery(std::string LogCategory, TWebhookSettings Settings)
    : FCategory(std::move(LogCategory)), FSettings(std::move(Settings)) {}

TWebhookDelivery::~TWebhookDelivery() {
  Stop();
}

void TWebhookDelivery::Run(TJob& Job) {
  THttpOptions options;
  options.ConnectTimeout = Job.Settings.ConnectTimeout;
  options.TotalTimeout = Job.Settings.TotalTimeout;
  options.MaxBodySize = Job.Settings.MaxResponseSize;
  options.AllowHttp = Job.Settings.AllowLoopbackHttp;
  // A receiver could otherwise hand the change set on to any host.
  options.FollowRedirects = false;
  // Returning false stops a transfer in progress, so an abort need not wait for the timeout.
  options.OnProgress = [&Job](std::int64_t, std::int64_t) { return !Job.Aborted.load(); };
  THttpClient client(options);
  // Sized before the loop, so posts not reached after an abort still have an entry, left false.
  Job.Confirmed.assign(Job.Posts.size(), false);
  for (size_t i = 0; i < Job.Posts.size() && !Job.Aborted; ++i) {
    const TWebhookPost& post = Job.Posts[i];
    // Each post has its own try, so one failure does not keep the rest from being sent.
    try {
      CheckWebhookUrl(post.Url, Job.Settings);
      if (!post.LogText.empty()) Log(Job.Category, post.LogText);
      const THttpResponse response = client.PostJson(post.Url, post.Body);
      Log(Job.Category, "Response: " + response.Body);
      Job.Check(response);
      // Reached only when the check did not throw, so an answer alone does not count as confirmed.
      Job.Confirmed[i] = true;
    } catch (...) {
      const std::exception_ptr error = std::current_exception();
      Log(Job.Category, WebhookFailureText(error) + " (" + WebhookLogUrl(post.Url) + ")");
      if (!Job.Error) Job.Error = error;
    }
  }
}

// Takes one batch at a time: FJob must be empty, that is, the previous batch has ended or been
// stopped.
void TWebhookDelivery::Start(std::vector<TWebhookPost> Posts, TCheck Check, TOnEnd OnEnd) {
  assert(!FJob);
  auto job = std::make_shared<TJob>();
  job->Category = FCategory;
  job->Settings = FSettings;
  job->Posts = std::move(Posts);
  job->Check = std::move(Check);
  FJob = job;
  TWorkerThread::Start(
      [job] {
        // Its destructor signals the end even if Run throws, so WaitDone does not sit out its
        // whole timeout for a finished worker.
        struct TFinish {
          TJob& Job;
          ~TFinish() { Job.Finish(); }
        } finish{*job};
        Run(*job);
      },
      [this, job, onEnd = std::move(OnEnd)](std::exception_ptr error) {
        // Must come first: after Stop the owner may be gone, and the job is all that may be
        // touched. OnEnd is then not called.
        if (job->Detached) return;
        // Cleared before onEnd, so the callback can start the next batch.
        FJob.reset();
        if (!error) error = job->Error;
        onEnd(job->Confirmed, error);
      });
}

void TWebhookDelivery::Stop() {
  if (!FJob) return;
  // Moving the job out makes a second Stop, such as the destructor's, return at once.
  const std::shared_ptr<TJob> job = std::move(FJob);
  job->Detached = true;
  job->Aborted = true;
  // The wait is bounded by StopWait. A worker that overruns it goes on with its own share of the
  // job and does not need this object.
  if (!job->WaitDone(FSettings.StopWait))
    Log(FCategory, "Stop: the post in progress did not end in time and is left to end alone");
}

}  // namespace norvex
