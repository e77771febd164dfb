// One connection of the node network: the node's own client connection or a client accepted by
// its server.
#pragma once

#include <cstdint>
#include <string>

#include "net/StreamSocket.h"

namespace norvex {

class TNodeSocket : public TStreamSocket {
 public:
  using TStreamSocket::TStreamSocket;

  // Platform code: the platform number + 1 (6 Linux), negated in light mode; on an accepted
  // client the value of its CLIENT_INFO.
  int32_t OS = 0;
  int64_t AcceptTime = 0;
  int64_t AcceptedAtMs = 0;  // steady clock, for how long it has held bytes
  int64_t AccountID = 0;
  // Accepted client: its reachable address, set only when what it claims is what the server
  // sees. Own client connection: this node's confirmed external address.
  std::string BindAddress;
  uint32_t Roll = 0;

  bool IsCandidate() const { return AccountID != 0 && !BindAddress.empty() && Connected(); }
  // address:bound:account:name:accept time:OS
  std::string GetNetInfo() const;
};

// This platform's code (Linux).
inline constexpr int32_t kPlatformCode = 6;

}  // namespace norvex
