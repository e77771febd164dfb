// A loopback stand-in of the cloud exchange service: greets each connection with a connection
// ID, records the request lines, answers from a script keyed by command word, pushes lines of
// its own and drops connections on demand.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/TCPSocket.h"

namespace norvex::test {

class TCloudStandIn {
 public:
  // The answer to one request line: the lines to send (each gets CR LF), or none.
  using TScript = std::function<std::vector<std::string>(const std::vector<std::string>& fields)>;

  TCloudStandIn() {
    FListener.SetOnAccept([this](TTCPSocket& server) {
      const int fd = server.Accept();
      if (fd < 0) return;
      FPeer = std::make_unique<TTCPSocket>(fd);
      FPeer->SetOnReceived([this](TTCPSocket& s) { Received(s.ReceiveString()); });
      FPeer->SetOnClose([this](TTCPSocket&) { ++Closes; });
      FPeer->Connect();
      ++Accepted;
      if (Greet) Push("c2 " + ConnectionID + std::to_string(Accepted));
    });
    FListener.Start(0, "127.0.0.1");
  }

  uint16_t Port() const { return FListener.Port(); }

  // The reply lines for a command word; "{id}" in a line becomes the connection ID.
  void Answer(const std::string& word, std::vector<std::string> lines) {
    FScripts[word] = [lines](const std::vector<std::string>&) { return lines; };
  }
  void Answer(const std::string& word, TScript script) { FScripts[word] = std::move(script); }

  // Sends raw text as it is (no line end added).
  void PushRaw(const std::string& text) {
    if (FPeer) FPeer->Send(text);
  }
  void Push(const std::string& line) { PushRaw(line + "\r\n"); }
  void Drop() { FPeer.reset(); }
  bool HasPeer() const { return FPeer && FPeer->Connected(); }

  // Request lines as received (without their CR).
  std::vector<std::string> Lines;
  std::vector<std::string> Words() const {
    std::vector<std::string> words;
    for (const auto& l : Lines) words.push_back(l.substr(0, l.find(' ')));
    return words;
  }
  std::string ConnectionID = "conn";
  bool Greet = true;
  int Accepted = 0;
  int Closes = 0;

 private:
  void Received(const std::string& text) {
    FBuffer += text;
    for (std::size_t cr = FBuffer.find('\r'); cr != std::string::npos; cr = FBuffer.find('\r')) {
      const std::string line = FBuffer.substr(0, cr);
      FBuffer.erase(0, cr + 1);
      Lines.push_back(line);
      std::vector<std::string> fields;
      std::size_t start = 0;
      for (std::size_t b = line.find(' '); b != std::string::npos; b = line.find(' ', start)) {
        fields.push_back(line.substr(start, b - start));
        start = b + 1;
      }
      fields.push_back(line.substr(start));
      const auto it = FScripts.find(fields[0]);
      if (it == FScripts.end()) continue;
      for (std::string reply : it->second(fields)) {
        const std::size_t at = reply.find("{id}");
        if (at != std::string::npos) reply.replace(at, 4, ConnectionID + std::to_string(Accepted));
        Push(reply);
      }
    }
  }

  TTCPSocket FListener;
  std::unique_ptr<TTCPSocket> FPeer;
  std::string FBuffer;
  std::map<std::string, TScript> FScripts;
};

}  // namespace norvex::test
