#include "net/StreamSocket.h"

#include <cstring>

namespace norvex {

void TStreamSocket::SendStream(const TNetStream& stream) {
  const uint64_t length = stream.Size();
  WriteLog("Send " + std::to_string(length) + " bytes to " + RemoteAddress());
  // Length and body leave in one write: a separate small write of the length makes the body wait
  // for the peer's delayed acknowledgement (Nagle), tens of milliseconds per message.
  std::vector<uint8_t> message(8 + length);
  for (int i = 0; i < 8; ++i)
    message[static_cast<size_t>(i)] = static_cast<uint8_t>(length >> (8 * i));
  if (length > 0) std::memcpy(message.data() + 8, stream.Bytes().data(), length);
  Send(message.data(), static_cast<int>(message.size()));
  WriteLog("End Send");
}

void TStreamSocket::SendPackage(const void* data, int32_t dataSize, int32_t dataType) {
  SendStream(CreatePackageStream(data, dataSize, dataType));
}

void TStreamSocket::SendPackage(const std::vector<uint8_t>& data, int32_t dataType) {
  SendStream(CreatePackageStream(data, dataType));
}

void TStreamSocket::SendPackage(const std::string& data, int32_t dataType) {
  SendStream(CreatePackageStream(data, dataType));
}

void TStreamSocket::DoConnected() {
  FValidated = false;
  FAssembler.Reset();
  TTCPSocket::DoConnected();
}

void TStreamSocket::DoClose() {
  FValidated = false;
  TTCPSocket::DoClose();
}

void TStreamSocket::DoReceived() {
  const std::vector<uint8_t> bytes = Receive();
  if (bytes.empty()) return;
  WriteLog("Received " + std::to_string(bytes.size()) + " bytes from " + RemoteAddress());
  FAssembler.Append(bytes.data(), bytes.size());
  // A handler may free this socket: its lock tells, and nothing of the object is touched after.
  const ILock lock = Lock();
  if (auto handler = FOnBuffered) {  // a copy: the handler may free this socket
    handler(*this);
    if (!lock || lock->GetTerminated()) return;
  }
  while (lock && !lock->GetTerminated() && Connected()) {
    const TMessageAssembler::TNext next = FAssembler.Next(FDataStream);
    if (next == TMessageAssembler::TNext::NeedMore) return;
    if (next == TMessageAssembler::TNext::TooLong) {
      WriteLog("Message of " + std::to_string(FAssembler.PendingLength()) + " bytes from " +
               RemoteAddress() + " is too long, connection closed");
      FAssembler.Reset();
      Disconnect();
      DoClose();
      return;
    }
    FValidated = true;
    if (auto handler = FOnReceived)  // a copy: the handler may free this socket
      handler(*this);
  }
}

}  // namespace norvex
