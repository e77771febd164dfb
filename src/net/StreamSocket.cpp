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
  // The framed message is built in place: length, body header, package header, data, so a large
  // package is copied once instead of into a body and then into the message.
  const std::size_t payload = dataSize > 0 ? static_cast<std::size_t>(dataSize) : 0;
  const uint64_t length = TNetStream::kHeaderSize + TNetStream::kPackageHeaderSize + payload;
  WriteLog("Send " + std::to_string(length) + " bytes to " + RemoteAddress());
  std::vector<uint8_t> message;
  message.reserve(8 + length);
  for (int i = 0; i < 8; ++i) message.push_back(static_cast<uint8_t>(length >> (8 * i)));
  const auto appendInt32 = [&message](int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) message.push_back(static_cast<uint8_t>(v >> shift));
  };
  appendInt32(1);
  message.insert(message.end(), TNetStream::kHeaderSize - 4, 0);
  appendInt32(dataSize);
  appendInt32(dataType);
  if (payload > 0) {
    const auto* p = static_cast<const uint8_t*>(data);
    message.insert(message.end(), p, p + payload);
  }
  Send(message.data(), static_cast<int>(message.size()));
  WriteLog("End Send");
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
