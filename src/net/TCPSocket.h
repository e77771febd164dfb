// One TCP connection (or listener) over a POSIX IPv4 socket: connecting and receiving on threads
// of its own, every event on the main thread.
//
// The socket's threads never own the socket object: each keeps the per-socket lock, the
// connection's descriptor and the log handler on its own side and reaches the object only inside
// a synchronous call to the main thread after checking the lock's Terminated mark. Terminate (and
// the destructor) run on the main thread, so an event handler may free its socket.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "lib/Types.h"

namespace norvex {

// A failure of the platform socket (connect, listen, send, a refused peer).
class ESocketError : public Exception {
 public:
  explicit ESocketError(const std::string& message) : Exception(message) {}
};

// The per-socket lock: the receive thread holds the section for its whole life; Terminated tells
// the threads that the socket object may be gone.
class TLock {
 public:
  void Enter() { FSection.lock(); }
  void Leave() { FSection.unlock(); }
  void SetTerminated() { FTerminated = true; }
  bool GetTerminated() const { return FTerminated; }

 private:
  std::mutex FSection;
  std::atomic<bool> FTerminated{false};
};
using ILock = std::shared_ptr<TLock>;

// The descriptor of one connection, shared by the socket and its thread. Closing it shuts the
// connection down at once; the descriptor itself is released by the last holder, so a thread that
// still polls it never sees a reused number.
struct TSocketHandle {
  std::atomic<int> Fd{-1};
  std::atomic<bool> Connected{false};
  std::atomic<bool> Closed{false};
  bool Listening = false;
  uint32_t Address = 0;  // endpoint, network order
  uint32_t Source = 0;   // local address to connect from; 0 for any
  uint16_t Port = 0;

  void Close() noexcept;
  ~TSocketHandle();
};

class TTCPSocket {
 public:
  using TNotifyEvent = std::function<void(TTCPSocket& sender)>;
  using TLogEvent = std::function<void(const std::string& line)>;

  TTCPSocket();
  // Wraps an accepted descriptor; the socket owns it from now on.
  explicit TTCPSocket(int acceptedFd);
  virtual ~TTCPSocket();
  TTCPSocket(const TTCPSocket&) = delete;
  TTCPSocket& operator=(const TTCPSocket&) = delete;

  // Asynchronous: resolves on a thread of its own, then connects on the receive thread.
  void Connect(const std::string& address, uint16_t port);
  // "host:port".
  void Connect(const std::string& url);
  // Local address outgoing connections leave from (any when empty), so nodes sharing one machine
  // on 127.0.0.x are told apart by their peers.
  void SetBindAddress(const std::string& address) { FBindAddress = address; }
  // Starts the receive loop of an accepted socket.
  void Connect();
  // Listens on the address (all local addresses when empty) and starts the accept loop.
  void Start(uint16_t port, const std::string& bindAddress = {});
  // The next pending connection's descriptor, or -1 when none is waiting (a connection aborted
  // before it was taken). The caller wraps it in a socket and calls Connect().
  int Accept();
  void Disconnect();
  bool Connected() const;
  void Terminate();

  std::vector<uint8_t> Receive();
  std::string ReceiveString();
  int Send(const void* buf, int count);
  int Send(const std::vector<uint8_t>& bytes);
  int Send(const std::string& text);

  // TCP keep-alive with the idle time and probe interval; whether the platform accepted it.
  bool SetKeepAlive(bool enabled, int idleMs, int intervalMs);

  const std::string& Name() const { return FName; }
  int Handle() const;
  std::string Address() const;
  uint16_t Port() const;
  const std::string& RemoteAddress() const { return FRemoteAddress; }
  std::string LocalHost() const;
  std::string LocalAddress() const;
  std::exception_ptr Exception() const { return FException; }
  std::string ExceptionText() const;

  void SetOnConnect(TNotifyEvent e) { FOnConnect = std::move(e); }
  void SetOnAfterConnect(TNotifyEvent e) { FOnAfterConnect = std::move(e); }
  void SetOnClose(TNotifyEvent e) { FOnClose = std::move(e); }
  void SetOnAccept(TNotifyEvent e) { FOnAccept = std::move(e); }
  void SetOnReceived(TNotifyEvent e) { FOnReceived = std::move(e); }
  void SetOnExcept(TNotifyEvent e) { FOnExcept = std::move(e); }
  // Called on socket threads too, until Terminate: must be thread-safe and outlive the socket.
  void SetOnLog(TLogEvent e) { FOnLog = std::move(e); }

  // Send gives up on a peer that takes no data for this long, plus this much per MiB.
  static constexpr int kSendTimeoutMs = 1000;
  static constexpr int kSendTimeoutPerMiBMs = 1000;
  static constexpr int kPollMs = 250;

 protected:
  virtual void DoAfterConnect();
  virtual void DoConnected();
  virtual void DoReceived();
  virtual void DoClose();
  virtual void DoHandleException(std::exception_ptr error);
  virtual void DoExcept();

  void WriteLog(const std::string& line) const;
  const ILock& Lock() const { return FLock; }

  TNotifyEvent FOnReceived;
  TNotifyEvent FOnConnect;
  TNotifyEvent FOnClose;

 private:
  friend struct TSocketThreads;
  void ConnectResolved(uint32_t address, uint16_t port);
  void DoConnect(bool alreadyConnected);
  void StartReceiveThread(bool alreadyConnected);
  void StartAcceptThread();

  std::shared_ptr<TSocketHandle> FHandle;
  std::string FBindAddress;
  std::string FName;
  std::string FRemoteAddress;
  TNotifyEvent FOnAfterConnect, FOnAccept, FOnExcept;
  TLogEvent FOnLog;
  std::exception_ptr FException;
  ILock FLock;
  bool FDisconnecting = false;
};

}  // namespace norvex
