// The one place where the program's HTTP clients are made, so that every caller gets the same
// kind of client with the same safe defaults (https only, certificates verified).
#pragma once

#include <memory>

#include "net/HttpClient.h"

namespace norvex {

class THTTPSClient {
 public:
  THTTPSClient() = delete;

  // A new client with the default options; the caller owns it.
  static std::unique_ptr<THttpClient> Create();
  // The same with the caller's options (timeouts, a test CA, http for loopback tests).
  static std::unique_ptr<THttpClient> Create(THttpOptions options);
};

}  // namespace norvex
