// The HTTP service light nodes read: a listener on one address of this machine whose every answer
// is computed on the main thread from the node's open ledger (LightNodeAnswer). GET only, small
// requests, bounded reads and writes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace norvex {

class TAppCore;

class TLightApiServer {
 public:
  explicit TLightApiServer(TAppCore& Core);
  // Stops the listener and waits for it.
  ~TLightApiServer();
  TLightApiServer(const TLightApiServer&) = delete;
  TLightApiServer& operator=(const TLightApiServer&) = delete;

  // Binds Host:Port and serves on a thread of its own; raises when the address cannot be bound.
  void Start(const std::string& Host, uint16_t Port);
  void Stop();

 private:
  TAppCore& FCore;
  std::unique_ptr<httplib::Server> FServer;
  std::thread FThread;
};

}  // namespace norvex
