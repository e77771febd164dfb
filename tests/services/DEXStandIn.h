// A DEX server stand-in on 127.0.0.1: plays a script of request patterns to responses, pushes
// messages on demand and keeps every request it received (split at CR, as the server does).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "net/TCPSocket.h"
#include "services/DEXProtocol.h"

namespace norvex::test {

// One server message on the wire, ended by CR LF.
inline std::string Reply(const std::string& method, const std::string& error,
                         const std::string& result) {
  return TDEXResponse{method, error, result}.ToString() + "\r\n";
}

class TDEXStandIn {
 public:
  TDEXStandIn() {
    FListener.SetOnAccept([this](TTCPSocket& server) {
      const int fd = server.Accept();
      if (fd < 0) return;
      FClient = std::make_unique<TTCPSocket>(fd);
      FClient->SetOnReceived([this](TTCPSocket& s) { Received(s.ReceiveString()); });
      FClient->Connect();
      ++Accepted;
    });
    FListener.Start(0, "127.0.0.1");
  }
  ~TDEXStandIn() {
    if (FClient) FClient->Terminate();
    FListener.Terminate();
  }

  uint16_t Port() const { return FListener.Port(); }
  // A request whose text holds the pattern is answered with the replies (raw wire text).
  void On(std::string pattern, std::string replies) {
    FRules.emplace_back(std::move(pattern), std::move(replies));
  }
  void Push(const std::string& raw) {
    if (FClient) FClient->Send(raw);
  }
  void DropClient() {
    if (FClient) FClient->Disconnect();
  }
  bool HasClient() const { return FClient && FClient->Connected(); }
  bool Got(const std::string& pattern) const {
    for (const auto& r : Requests)
      if (r.find(pattern) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> Requests;
  int Accepted = 0;

 private:
  void Received(const std::string& bytes) {
    FBuffer += bytes;
    for (auto cr = FBuffer.find('\r'); cr != std::string::npos; cr = FBuffer.find('\r')) {
      const std::string request = FBuffer.substr(0, cr);
      FBuffer.erase(0, cr + 1);
      Requests.push_back(request);
      for (const auto& [pattern, replies] : FRules)
        if (request.find(pattern) != std::string::npos) {
          Push(replies);
          break;
        }
    }
  }

  TTCPSocket FListener;
  std::unique_ptr<TTCPSocket> FClient;
  std::vector<std::pair<std::string, std::string>> FRules;
  std::string FBuffer;
};

}  // namespace norvex::test
