/*
 * Runs an IPv4 TCP connection or listener, with the waiting done on worker threads and the
 * socket's events raised on the main thread. Connecting by address resolves the host on one
 * worker, then ConnectResolved makes a fresh TSocketHandle and starts a receive thread, which
 * connects, reports the connection and polls for data. A listener polls in AcceptLoop and leaves
 * taking the connection to its handler. The threads share TLock and TSocketHandle with the socket:
 * a terminated lock says the object may be gone, and a different FHandle says a newer connection
 * has replaced theirs.
 */
#include "net/TCPSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "net/HostResolve.h"
#include "net/MainThread.h"
#include "net/WorkerThread.h"

namespace norvex {
namespace {

// Atomic, so sockets created on different threads still get different names; the first one is
// named "1".
std::atomic<uint64_t> GSocketCounter{0};

std::string NextSocketName() {
  return std::to_string(++GSocketCounter);
}

// The error number is an argument because a late connect failure arrives through SO_ERROR and not
// through errno.
std::string SystemError(const char* what, int error) {
  return std::string(what) + ": " + std::strerror(error);
}

// Gives an empty text for a negative descriptor, an unconnected socket or a peer that is not IPv4.
std::string PeerAddress(int fd) {
  sockaddr_in peer{};
  socklen_t size = sizeof(peer);
  if (fd < 0 || getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0 ||
      peer.sin_family != AF_INET)
    return {};
  return IPv4ToText(peer.sin_addr.s_addr);
}

// The result stays all zero when fd is negative or getsockname fails, so callers then see address
// 0 and port 0.
sockaddr_in LocalEndpoint(int fd) {
  sockaddr_in local{};
  socklen_t size = sizeof(local);
  if (fd >= 0) getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size);
  return local;
}

// Changes O_NONBLOCK alone and keeps the other status flags. When the flags cannot be read, the
// mode stays as it was.
void SetBlocking(int fd, bool blocking) {
  const int flags = fcntl(fd, F_GETFL, 0);
  if (flags >= 0) fcntl(fd, F_SETFL, blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK));
}

// Readable byte count; -1 on error.
int ReadableBytes(int fd) {
  int count = 0;
  if (ioctl(fd, FIONREAD, &count) != 0) return -1;
  return count;
}

}  // namespace

// The marks are set before the shutdown, because the shutdown wakes a thread waiting in poll and
// that thread must already find Connected false.
void TSocketHandle::Close() noexcept {
  Closed = true;
  Connected = false;
  const int fd = Fd.load();
  if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

// Runs when the last shared_ptr goes, which may happen on a worker thread after the socket object
// is gone.
TSocketHandle::~TSocketHandle() {
  const int fd = Fd.exchange(-1);
  if (fd >= 0) ::close(fd);
}

// The bodies of the socket's threads. They hold the lock, the handle, the name and the log handler
// themselves and touch the socket object only on the main thread while it is not terminated.
struct TSocketThreads {
  // A reference of the thread's own, so the Terminated mark can still be read after the socket was
  // destroyed.
  ILock Lock;
  // May dangle: look at Lock, on the main thread, before following it.
  TTCPSocket* Socket;
  // The connection this thread was started for, which Current compares with the socket's FHandle.
  std::shared_ptr<TSocketHandle> Handle;
  std::string Name;
  TTCPSocket::TLogEvent OnLog;

  // Runs on the calling thread without asking Current, which works because the handler is a copy
  // and the socket is not touched.
  void Log(const std::string& line) const {
    if (OnLog) OnLog(line);
  }

  // The socket object still belongs to this thread: not terminated, and no newer connection.
  bool Current() const { return !Lock->GetTerminated() && Socket->FHandle == Handle; }

  // Runs on the main thread when the socket is still this thread's; false when it was not.
  bool OnMain(const std::function<void()>& call) const {
    // Set inside the synchronous call, so false tells the caller that the socket was terminated or
    // reconnected before the call could run.
    bool ran = false;
    Synchronize([&] {
      // Asked on the main thread, where Terminate runs too, so the socket cannot go away between
      // this check and the call.
      if (!Current()) return;
      ran = true;
      call();
    });
    return ran;
  }

  // An exception of this thread, reported on the main thread.
  void Report(std::exception_ptr error) const {
    // Called from inside catch blocks, so a failure of the handler itself is passed to
    // HandleUIException instead of leaving the thread.
    try {
      OnMain([&] { Socket->DoHandleException(error); });
    } catch (const ECallCancelled&) {
    } catch (...) {
      HandleUIException(std::current_exception());
    }
  }

  // Non-blocking connect polled in steps, so a terminated socket's thread does not linger.
  void ConnectHandle() const {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) throw ESocketError(SystemError("socket", errno));
    // Stored at once, so the handle owns the descriptor and releases it when a later step throws.
    Handle->Fd = fd;
    if (Handle->Address == 0) throw ESocketError("Cannot resolve the host address");
    if (Handle->Source != 0) {
      // The port stays 0, which lets the system pick a free local port.
      sockaddr_in local{};
      local.sin_family = AF_INET;
      local.sin_addr.s_addr = Handle->Source;
      if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0)
        throw ESocketError(SystemError("bind", errno));
    }
    sockaddr_in endpoint{};
    endpoint.sin_family = AF_INET;
    endpoint.sin_addr.s_addr = Handle->Address;
    endpoint.sin_port = htons(Handle->Port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&endpoint), sizeof(endpoint)) != 0) {
      // EINPROGRESS is the normal answer of a non-blocking connect; another error means that the
      // attempt failed at once.
      if (errno != EINPROGRESS) throw ESocketError(SystemError("connect", errno));
      for (;;) {
        pollfd p{fd, POLLOUT, 0};
        const int ready = ::poll(&p, 1, TTCPSocket::kPollMs);
        // Checked after each wait of at most 250 ms, so a cancelled connect ends soon. Terminate
        // sets Closed itself for this case, since Disconnect does nothing while Connected is still
        // false.
        if (Lock->GetTerminated() || Handle->Closed) throw ESocketError("connect: cancelled");
        if (ready < 0 && errno != EINTR) throw ESocketError(SystemError("poll", errno));
        if (ready > 0) break;
      }
      // Poll reports the descriptor writable after a failed connect as well, so SO_ERROR has to
      // tell how it ended.
      int error = 0;
      socklen_t size = sizeof(error);
      getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
      if (error != 0) throw ESocketError(SystemError("connect", error));
    }
    // The non-blocking mode was needed for the polled connect; Send and Receive ask for
    // MSG_DONTWAIT on each call.
    SetBlocking(fd, true);
  }

  // The body of the receive thread. It holds the lock's section until it ends, so after a
  // reconnect the new thread waits in Enter until the previous one has left.
  void Receive(bool alreadyConnected) const {
    if (Lock->GetTerminated()) return;
    Lock->Enter();
    struct Leave {
      const ILock& L;
      ~Leave() { L->Leave(); }
    } leave{Lock};
    // Asked again because the wait for an earlier thread may have been long and the socket may
    // have been terminated meanwhile.
    if (Lock->GetTerminated()) return;
    try {
      if (!alreadyConnected) ConnectHandle();
      const std::string peer = PeerAddress(Handle->Fd);
      // Connected only now, on the main thread, together with the peer's address.
      OnMain([&] {
        // Set before DoConnected, so the connect handler already finds the socket connected and
        // can send.
        Handle->Connected = true;
        // An accepted socket has had its peer address since construction.
        if (!alreadyConnected) Socket->FRemoteAddress = peer;
        Socket->DoConnected();
        // The connect handler may have freed the socket or started another connection, so
        // ownership is checked again before the second event.
        if (Current()) Socket->DoAfterConnect();
      });
      Loop();
    } catch (const ECallCancelled&) {
      // The main thread takes no more calls, so the connection is closed without trying to report
      // anything.
      Handle->Close();
      return;
    } catch (...) {
      if (Lock->GetTerminated()) return;
      Report(std::current_exception());
    }
    // After a failed connect Connected is still false, so End raises no close event for a
    // connection that never was.
    End();
  }

  // Waits for data in steps of kPollMs and looks at the marks before and after each wait.
  // Returning leads to End, which closes the connection.
  void Loop() const {
    const int fd = Handle->Fd;
    for (;;) {
      if (Lock->GetTerminated() || !Handle->Connected) return;
      pollfd p{fd, POLLIN, 0};
      const int ready = ::poll(&p, 1, TTCPSocket::kPollMs);
      if (Lock->GetTerminated() || !Handle->Connected) return;
      if (ready < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (ready == 0) continue;
      if (ReadableBytes(fd) <= 0) return;  // the peer closed, or the connection failed
      try {
        // The call is synchronous, so the next poll starts after the handler has had its turn.
        // Bytes it leaves unread make that poll return at once and raise the event again.
        if (!OnMain([&] { Socket->DoReceived(); })) return;
      } catch (const ESocketError&) {
        // A socket error from the handler ends the connection, while other exceptions are reported
        // below and the loop goes on.
        Report(std::current_exception());
        return;
      } catch (const ECallCancelled&) {
        throw;
      } catch (...) {
        HandleUIException(std::current_exception());
      }
    }
  }

  void End() const {
    if (Lock->GetTerminated()) return;
    Log("Socket(" + Name + ") Receive loop is terminated");
    try {
      OnMain([&] {
        // False after a Disconnect or a failed Send, so the close event is raised for a connection
        // that ended by itself and not for one closed on this side.
        if (Socket->Connected()) {
          // Comes before DoClose, so the handler sees an unconnected socket, and DoClose stays the
          // last use of an object the handler may free.
          Socket->Disconnect();
          Socket->DoClose();
        }
      });
    } catch (const ECallCancelled&) {
    } catch (...) {
      HandleUIException(std::current_exception());
    }
    // Closes this thread's own handle even when OnMain refused because a newer connection had
    // taken its place.
    Handle->Close();
    Log("Socket(" + Name + ") Lock.Leave");
  }

  // The listener's counterpart of Loop. It does not take the lock's section, and it never reads
  // the descriptor itself: the handler takes the connection by calling Accept.
  void AcceptLoop() const {
    const int fd = Handle->Fd;
    try {
      for (;;) {
        if (Lock->GetTerminated() || !Handle->Connected) break;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, TTCPSocket::kPollMs);
        if (Lock->GetTerminated()) return;
        if (!Handle->Connected) break;
        if (ready < 0 && errno != EINTR) break;
        // A timeout or an interrupted wait just starts the next round.
        if (ready <= 0) continue;
        OnMain([&] {
          // One event is raised per round. Connections still waiting keep the descriptor readable,
          // so the next poll returns at once for them.
          if (auto handler = Socket->FOnAccept; handler && Socket->Connected()) handler(*Socket);
        });
      }
    } catch (const ESocketError&) {
    } catch (const ECallCancelled&) {
      return;
    } catch (...) {
      HandleUIException(std::current_exception());
    }
    if (Lock->GetTerminated()) return;
    try {
      // As in End, the close event is raised only if the socket still counts as connected.
      OnMain([&] {
        if (Socket->Connected()) {
          Socket->Disconnect();
          Socket->DoClose();
        }
      });
    } catch (const ECallCancelled&) {
    } catch (...) {
      HandleUIException(std::current_exception());
    }
  }
};

TTCPSocket::TTCPSocket() : FName(NextSocketName()), FLock(std::make_shared<TLock>()) {}

// Address and Port take the local end of the accepted connection, while the peer goes to
// FRemoteAddress. Address keeps network byte order and Port is converted to host order. A negative
// descriptor gives an unconnected socket.
TTCPSocket::TTCPSocket(int acceptedFd)
    : FHandle(std::make_shared<TSocketHandle>()),
      FName(NextSocketName()),
      FLock(std::make_shared<TLock>()) {
  FHandle->Fd = acceptedFd;
  FHandle->Connected = acceptedFd >= 0;
  const sockaddr_in local = LocalEndpoint(acceptedFd);
  FHandle->Address = local.sin_addr.s_addr;
  FHandle->Port = ntohs(local.sin_port);
  FRemoteAddress = PeerAddress(acceptedFd);
}

// Marks the lock, which is what keeps threads still running from using the destroyed object.
TTCPSocket::~TTCPSocket() {
  Terminate();
}

// Does nothing after Terminate. The socket may be destroyed while the name is being resolved, so
// the worker carries its own reference to the lock and uses self on the main thread once the lock
// is found not terminated.
void TTCPSocket::Connect(const std::string& address, uint16_t port) {
  if (!FLock) return;
  ILock lock = FLock;
  TTCPSocket* self = this;
  TWorkerThread::Start([lock, self, address, port] {
    uint32_t resolved = 0;
    // Carries a resolver failure over to the main thread, where it is handled as the socket's own
    // error.
    std::exception_ptr error;
    try {
      resolved = ResolveHostIPv4(address);
    } catch (...) {
      error = std::current_exception();
    }
    try {
      Synchronize([&] {
        if (lock->GetTerminated()) return;
        if (error)
          self->DoHandleException(error);
        else
          self->ConnectResolved(resolved, port);
      });
    } catch (const ECallCancelled&) {
    }
  });
}

// Splits at the last colon, so "node:8080" gives host "node" and port 8080. Without a colon, with
// text that is not a number, or with a value above 65535 such as 70000, the port becomes 0.
void TTCPSocket::Connect(const std::string& url) {
  const auto colon = url.rfind(':');
  std::string host = colon == std::string::npos ? url : url.substr(0, colon);
  uint16_t port = 0;
  if (colon != std::string::npos) {
    const std::string text = url.substr(colon + 1);
    unsigned long value = 0;
    try {
      value = std::stoul(text);
    } catch (...) {
      value = 0;
    }
    port = value <= 65535 ? static_cast<uint16_t>(value) : 0;
  }
  Connect(host, port);
}

// True makes the thread skip ConnectHandle and go straight to the connect events.
void TTCPSocket::Connect() {
  DoConnect(true);
}

void TTCPSocket::ConnectResolved(uint32_t address, uint16_t port) {
  if (Connected()) {
    // Already connected to this endpoint: the connection is kept and just the after-connect event
    // is raised.
    if (FHandle->Address == address && FHandle->Port == port) {
      DoAfterConnect();
      return;
    }
    Disconnect();
  }
  // A new handle rather than the old one reset: the old thread still holds its own and learns by
  // comparing that it is no longer current.
  FHandle = std::make_shared<TSocketHandle>();
  FHandle->Address = address;
  FHandle->Port = port;
  // Stays zero when no bind address is set or it does not parse, and the system then chooses the
  // local address.
  in_addr source{};
  if (!FBindAddress.empty() && inet_pton(AF_INET, FBindAddress.c_str(), &source) == 1)
    FHandle->Source = source.s_addr;
  DoConnect(false);
}

void TTCPSocket::DoConnect(bool alreadyConnected) {
  if (!FLock || !FHandle) return;
  WriteLog("Socket(" + FName + ") DoConnect");
  StartReceiveThread(alreadyConnected);
}

// Copies everything the thread needs while still on the calling thread. A log handler set later is
// therefore not seen by a thread already running.
void TTCPSocket::StartReceiveThread(bool alreadyConnected) {
  TSocketThreads threads{FLock, this, FHandle, FName, FOnLog};
  TWorkerThread::Start([threads, alreadyConnected] { threads.Receive(alreadyConnected); });
}

void TTCPSocket::StartAcceptThread() {
  TSocketThreads threads{FLock, this, FHandle, FName, FOnLog};
  TWorkerThread::Start([threads] { threads.AcceptLoop(); });
}

// A failure goes to DoHandleException, so the caller learns of it through the events.
void TTCPSocket::Start(uint16_t port, const std::string& bindAddress) {
  try {
    if (!FLock) return;
    if (Connected()) Disconnect();
    // Built aside and moved into FHandle once the socket listens, so a failed start releases its
    // descriptor and never shows a half-made listener.
    auto handle = std::make_shared<TSocketHandle>();
    sockaddr_in endpoint{};
    endpoint.sin_family = AF_INET;
    endpoint.sin_port = htons(port);
    endpoint.sin_addr.s_addr = htonl(INADDR_ANY);
    if (!bindAddress.empty() && inet_pton(AF_INET, bindAddress.c_str(), &endpoint.sin_addr) != 1)
      throw ESocketError("Invalid listening address " + bindAddress);
    // Non-blocking, so a connection that is aborted between the poll and accept cannot hang it.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) throw ESocketError(SystemError("socket", errno));
    handle->Fd = fd;
    const int on = 1;
    // Lets a restarted listener bind while old connections on the port are still in TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&endpoint), sizeof(endpoint)) != 0)
      throw ESocketError(SystemError("bind", errno));
    if (::listen(fd, 128) != 0) throw ESocketError(SystemError("listen", errno));
    // Read back because port 0 makes the system choose one, and Port() should give the real
    // number.
    const sockaddr_in bound = LocalEndpoint(fd);
    handle->Address = bound.sin_addr.s_addr;
    handle->Port = ntohs(bound.sin_port);
    handle->Listening = true;
    handle->Connected = true;
    FHandle = std::move(handle);
    DoConnected();
    if (FLock) StartAcceptThread();
  } catch (...) {
    DoHandleException(std::current_exception());
  }
}

int TTCPSocket::Accept() {
  if (!FHandle || !FHandle->Listening || !FHandle->Connected) return -1;
  // The listener's non-blocking mode is not inherited on Linux, so the accepted descriptor is a
  // blocking one.
  const int fd = ::accept4(FHandle->Fd, nullptr, nullptr, SOCK_CLOEXEC);
  return fd;
}

// A second call does nothing. FDisconnecting makes Connected answer false while the handle is
// being closed.
void TTCPSocket::Disconnect() {
  if (!FHandle || !FHandle->Connected) return;
  FDisconnecting = true;
  FHandle->Close();
  FDisconnecting = false;
}

bool TTCPSocket::Connected() const {
  return FLock && FHandle && !FDisconnecting && FHandle->Connected;
}

// The mark is set before the reference is dropped, since the threads keep the lock alive and read
// it there. From then on the empty FLock is what tells the other methods that the socket is
// finished.
void TTCPSocket::Terminate() {
  if (FLock) {
    FLock->SetTerminated();
    FLock.reset();
  }
  if (FHandle && !FHandle->Connected) FHandle->Closed = true;  // stops a connect in progress
  Disconnect();
}

// Takes what has already arrived and does not wait. The result is empty when unconnected, when
// nothing is there and on an error, so it does not tell these apart.
std::vector<uint8_t> TTCPSocket::Receive() {
  std::vector<uint8_t> bytes;
  if (!Connected()) return bytes;
  const int fd = FHandle->Fd;
  const int count = ReadableBytes(fd);
  if (count <= 0) return bytes;
  bytes.resize(static_cast<size_t>(count));
  const ssize_t got = ::recv(fd, bytes.data(), bytes.size(), MSG_DONTWAIT);
  // Fewer bytes than counted may come, and a failure gives -1; neither may leave padding zeros in
  // the result.
  bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return bytes;
}

std::string TTCPSocket::ReceiveString() {
  const std::vector<uint8_t> bytes = Receive();
  return std::string(bytes.begin(), bytes.end());
}

int TTCPSocket::Send(const void* buf, int count) {
  if (!Connected()) {
    WriteLog("Do not sent: client not connected");
    return 0;
  }
  if (count <= 0) return 0;
  // Held for the whole call, so the descriptor cannot be closed and its number reused while it is
  // in use here.
  const auto handle = FHandle;
  const int fd = handle->Fd;
  const auto* bytes = static_cast<const uint8_t*>(buf);
  int sent = 0;
  // For 4 MiB the deadline is 1000 + 4 * 1000 = 5000 ms from now; the int64_t cast keeps the
  // product from overflowing.
  try {
    // One send may take only part of a large buffer: go on until all is out or the deadline,
    // which grows with the size, passes.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kSendTimeoutMs) +
        std::chrono::milliseconds(static_cast<int64_t>(count) * kSendTimeoutPerMiBMs / (1 << 20));
    while (sent < count) {
      // MSG_NOSIGNAL turns a connection closed by the peer into an error instead of a SIGPIPE that
      // would end the process. MSG_DONTWAIT keeps a full send buffer from blocking past the
      // deadline.
      const ssize_t n =
          ::send(fd, bytes + sent, static_cast<size_t>(count - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) {
        sent += static_cast<int>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      // EAGAIN means that the send buffer is full, which is worth waiting for; other errors end
      // the attempt.
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    }
    if (sent < count)
      throw ESocketError(
          Format("Error sending data: send %d bytes, sending %d bytes", count, sent));
  } catch (const std::exception& e) {
    WriteLog(std::string("Exception send: ") + e.what());
    // Part of the data may be out already, and a receiver could not find the start of the next
    // message, so the connection is closed.
    if (handle->Connected) handle->Close();
    DoHandleException(std::current_exception());
  }
  // Only locals are used after DoHandleException, since its handler may free the socket.
  return sent;
}

int TTCPSocket::Send(const std::vector<uint8_t>& bytes) {
  return Send(bytes.data(), static_cast<int>(bytes.size()));
}

int TTCPSocket::Send(const std::string& text) {
  return Send(text.data(), static_cast<int>(text.size()));
}

// The system takes whole seconds, so 1500 ms becomes 1 and 400 ms is raised from 0 to 1. Switching
// off sets SO_KEEPALIVE alone and leaves the times as they are.
bool TTCPSocket::SetKeepAlive(bool enabled, int idleMs, int intervalMs) {
  if (!FHandle || FHandle->Fd < 0) return false;
  const int fd = FHandle->Fd;
  const int on = enabled ? 1 : 0;
  const int idle = std::max(1, idleMs / 1000);
  const int interval = std::max(1, intervalMs / 1000);
  return setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof(on)) == 0 &&
         (!enabled ||
          (setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof(idle)) == 0 &&
           setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof(interval)) == 0));
}

int TTCPSocket::Handle() const {
  return FHandle ? FHandle->Fd.load() : -1;
}

std::string TTCPSocket::Address() const {
  return FHandle ? IPv4ToText(FHandle->Address) : std::string("0.0.0.0");
}

uint16_t TTCPSocket::Port() const {
  return FHandle ? FHandle->Port : 0;
}

std::string TTCPSocket::LocalHost() const {
  return LocalHostName();
}

std::string TTCPSocket::LocalAddress() const {
  if (FHandle && FHandle->Listening) return IPv4ToText(ResolveHostIPv4(LocalHostName()));
  return IPv4ToText(LocalEndpoint(Handle()).sin_addr.s_addr);
}

std::string TTCPSocket::ExceptionText() const {
  return ExceptionMessage(FException);
}

void TTCPSocket::DoAfterConnect() {
  if (auto handler = FOnAfterConnect)  // a copy: the handler may free this socket
    handler(*this);
}

void TTCPSocket::DoConnected() {
  if (auto handler = FOnConnect)  // a copy: the handler may free this socket
    handler(*this);
}

void TTCPSocket::DoReceived() {
  if (auto handler = FOnReceived)  // a copy: the handler may free this socket
    handler(*this);
}

void TTCPSocket::DoClose() {
  if (auto handler = FOnClose)  // a copy: the handler may free this socket
    handler(*this);
}

// Rethrows to learn the type: an ESocketError goes to OnExcept when a handler is set, and the rest
// goes to HandleUIException. After Terminate the error is dropped.
void TTCPSocket::DoHandleException(std::exception_ptr error) {
  if (!FLock) return;
  bool socketError = false;
  try {
    std::rethrow_exception(error);
  } catch (const ESocketError&) {
    socketError = true;
  } catch (...) {
  }
  if (socketError && FOnExcept) {
    struct Clear {
      std::exception_ptr& E;
      ~Clear() { E = nullptr; }
    } clear{FException};
    FException = error;
    DoExcept();
    return;
  }
  HandleUIException(error);
}

void TTCPSocket::DoExcept() {
  if (auto handler = FOnExcept)  // a copy: the handler may free this socket
    handler(*this);
}

void TTCPSocket::WriteLog(const std::string& line) const {
  if (FOnLog) FOnLog(line);
}

}  // namespace norvex
