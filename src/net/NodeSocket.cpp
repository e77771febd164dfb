/*
 * Renders a connection as one colon-separated line, with 1 as second field when BindAddress is
 * set.
 */
#include "net/NodeSocket.h"

namespace norvex {

std::string TNodeSocket::GetNetInfo() const {
  return RemoteAddress() + ":" + (BindAddress.empty() ? "0" : "1") + ":" +
         std::to_string(AccountID) + ":" + Name() + ":" + std::to_string(AcceptTime) + ":" +
         std::to_string(OS);
}

}  // namespace norvex
