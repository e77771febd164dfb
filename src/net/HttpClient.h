// A small HTTP(S) transport over libcurl: GET and POST, status and headers, timeouts, a cap on
// the body and an abort through the progress callback. Each thread keeps one easy handle, so
// connections are reused by the requests of one worker.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "lib/Types.h"

namespace norvex {

using THttpHeaders = std::vector<std::pair<std::string, std::string>>;

// A transfer that failed below HTTP: no connection, a timeout, a refused protocol, a body over
// the cap. The address is the error's path.
class EHttpError : public EInOutError {
 public:
  using EInOutError::EInOutError;
};

// The progress callback asked to stop the transfer.
class EHttpAborted : public EHttpError {
 public:
  explicit EHttpAborted(std::string url) : EHttpError("transfer aborted", std::move(url)) {}
};

struct THttpOptions {
  std::chrono::milliseconds ConnectTimeout{15000};
  // The whole transfer; 0 means no limit (long downloads rely on the progress callback).
  std::chrono::milliseconds TotalTimeout{60000};
  std::size_t MaxBodySize = std::size_t{64} << 20;
  // Plain http is for loopback test servers and setups that ask for it; https is always allowed.
  // No other protocol (file, ftp, ...) is ever used, not even through a redirect.
  bool AllowHttp = false;
  // Certificates are always verified (peer and host name). Empty: the system's trusted roots;
  // otherwise the PEM file of the only roots trusted, as tests with their own CA need.
  std::string CaFile;
  bool FollowRedirects = true;
  // Called on the transfer's thread with the announced length (-1 when unknown) and the bytes
  // received so far; returning false aborts the transfer with EHttpAborted.
  std::function<bool(std::int64_t contentLength, std::int64_t received)> OnProgress;
  // When set, the body goes here chunk by chunk instead of into THttpResponse::Body (the cap
  // still counts every byte); returning false aborts the transfer with EHttpAborted.
  std::function<bool(const char* data, std::size_t size)> OnBody;
};

struct THttpResponse {
  long Status = 0;
  std::string StatusText;
  THttpHeaders Headers;
  std::string Body;

  // The first header of the name, compared without case; empty when absent.
  std::string Header(const std::string& name) const;
  bool HasHeader(const std::string& name) const;
};

// One client may serve several threads at once: each request uses its own thread's handle and
// only reads the options, which must not change while requests run.
class THttpClient {
 public:
  explicit THttpClient(THttpOptions options = {}) : FOptions(std::move(options)) {}

  THttpOptions& Options() { return FOptions; }

  // Each returns whatever status the server answered; only transport failures raise.
  THttpResponse Get(const std::string& url, const THttpHeaders& headers = {});
  // application/x-www-form-urlencoded from the fields, each name and value escaped.
  THttpResponse PostForm(const std::string& url,
                         const std::vector<std::pair<std::string, std::string>>& fields,
                         const THttpHeaders& headers = {});
  // The body as given, sent as application/json.
  THttpResponse PostJson(const std::string& url, const std::string& json,
                         const THttpHeaders& headers = {});
  THttpResponse Post(const std::string& url, const std::string& body,
                     const std::string& contentType, const THttpHeaders& headers = {});

 private:
  THttpResponse Perform(const std::string& url, const std::string* body,
                        const THttpHeaders& headers);

  THttpOptions FOptions;
};

// RFC 1123 date in GMT ("Mon, 07 Apr 2025 09:30:00 GMT"), English names whatever the locale.
std::string HttpDate(std::int64_t unixSeconds);

}  // namespace norvex
