// A TCP socket that speaks the framing: an 8-byte little-endian body length, then the body (a
// TNetStream). Received bytes are reassembled and delivered one complete message at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/MessageAssembler.h"
#include "net/NetStream.h"
#include "net/TCPSocket.h"

namespace norvex {

class TStreamSocket : public TTCPSocket {
 public:
  // A message announcing a longer body closes the connection instead of being buffered.
  static constexpr uint64_t kDefaultMaxMessageSize = 256ull << 20;

  using TTCPSocket::TTCPSocket;

  void SendStream(const TNetStream& stream);
  void SendPackage(const void* data, int32_t dataSize, int32_t dataType);
  void SendPackage(const std::vector<uint8_t>& data, int32_t dataType);
  void SendPackage(const std::string& data, int32_t dataType);

  // True once a complete message arrived on the current connection.
  bool Validated() const { return FValidated; }
  // The body being delivered; valid inside the OnReceived handler.
  const TNetStream& DataStream() const { return FDataStream; }
  void SetMaxMessageSize(uint64_t size) { FAssembler.SetMaxMessageSize(size); }
  // Bytes of a message not yet complete.
  std::size_t Buffered() const { return FAssembler.Buffered(); }
  // Called on the main thread whenever bytes were added to the buffer, before any message is
  // taken from it; the handler may free the socket (an owner bounding what peers hold).
  void SetOnBuffered(TNotifyEvent e) { FOnBuffered = std::move(e); }

 protected:
  void DoConnected() override;
  void DoClose() override;
  void DoReceived() override;

 private:
  TMessageAssembler FAssembler{kDefaultMaxMessageSize};
  TNetStream FDataStream;
  TNotifyEvent FOnBuffered;
  bool FValidated = false;
};

}  // namespace norvex
