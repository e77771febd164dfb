// Ports and intervals of the storage network; the defaults are the network's, tests shorten them.
#pragma once

#include <cstdint>
#include <string>

namespace norvex {

struct TStorageSettings {
  uint16_t WhitePort = 8888;
  // Listening address of a white storage; empty for every local address.
  std::string WhiteBindAddress;
  int GrayReconnectMs = 5000;
  // A gray storage whose connections keep ending backs off up to this.
  int GrayReconnectMaxMs = 300000;
  int SyncFirstPassMs = 20000;
  int SyncPassMs = 1800000;
  // A white storage that cannot listen is tried again after this, doubling up to the maximum.
  int ListenRetryMs = 5000;
  int ListenRetryMaxMs = 300000;
  // Closes without an answer a client accepts from one storage before it counts as failed.
  int ClientCloseRetries = 1;
};

}  // namespace norvex
