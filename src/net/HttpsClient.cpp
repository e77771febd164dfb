/*
 * Builds each client on the heap, moving the options in and handing ownership to the caller.
 */
#include "net/HttpsClient.h"

namespace norvex {

std::unique_ptr<THttpClient> THTTPSClient::Create() {
  return Create(THttpOptions{});
}

std::unique_ptr<THttpClient> THTTPSClient::Create(THttpOptions options) {
  return std::make_unique<THttpClient>(std::move(options));
}

}  // namespace norvex
