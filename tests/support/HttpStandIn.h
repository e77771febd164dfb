// A scripted HTTP server on 127.0.0.1 for the tests of HTTP clients: each path answers with a
// status, body and headers, optionally after a delay, in slow chunks, or cut short. Every request
// is recorded.
#pragma once

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace norvex::test {

// With the defaults the body goes out in one piece; setting ChunkSize or TruncateAt makes Answer
// stream it through a content provider.
struct StandInReply {
  int Status = 200;
  std::string Body;
  std::string ContentType = "application/octet-stream";
  std::vector<std::pair<std::string, std::string>> Headers;
  // Before the status line.
  std::chrono::milliseconds Delay{0};
  // The body goes out in chunks of this size with ChunkDelay between them (0: all at once).
  std::size_t ChunkSize = 0;
  std::chrono::milliseconds ChunkDelay{0};
  // The full length is announced but the connection closes after this many bytes.
  std::size_t TruncateAt = std::string::npos;

  static StandInReply Of(int status, std::string body = {},
                         std::string contentType = "application/octet-stream") {
    StandInReply reply;
    reply.Status = status;
    reply.Body = std::move(body);
    reply.ContentType = std::move(contentType);
    return reply;
  }
};

struct StandInRequest {
  std::string Method;
  std::string Path;
  std::multimap<std::string, std::string> Headers;
  std::string Body;
  // The path with its query, as sent.
  std::string Target;

  // Compares names ignoring case and returns the first match; a missing header and one sent empty
  // both give an empty string. The length check comes first so that std::equal cannot read past
  // the end of name.
  std::string Header(const std::string& name) const {
    for (const auto& [key, value] : Headers)
      if (key.size() == name.size() &&
          std::equal(key.begin(), key.end(), name.begin(),
                     [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
        return value;
    return {};
  }
};

class HttpStandIn {
 public:
  using Handler = std::function<StandInReply(const StandInRequest&)>;

  HttpStandIn() {
    // One request per connection: a client keeping its connection would hold up stop().
    FServer.set_keep_alive_max_count(1);
    auto dispatch = [this](const httplib::Request& request, httplib::Response& response) {
      Answer(request, response);
    };
    FServer.Get(".*", dispatch);
    FServer.Post(".*", dispatch);
    // Binding before the thread starts fixes FPort for Url and lets a failure throw while there is
    // no thread to join.
    FPort = FServer.bind_to_any_port("127.0.0.1");
    if (FPort <= 0) throw std::runtime_error("stand-in server cannot bind");
    // listen_after_bind blocks until stop(), hence the thread; the wait below lets a test connect
    // as soon as the constructor returns.
    FThread = std::thread([this] { FServer.listen_after_bind(); });
    while (!FServer.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~HttpStandIn() {
    // stop() must come before join(), since it is what makes the thread's listen_after_bind
    // return.
    FServer.stop();
    FThread.join();
  }
  HttpStandIn(const HttpStandIn&) = delete;
  HttpStandIn& operator=(const HttpStandIn&) = delete;

  // The handler returns a fresh copy per request, so Answer can move the body out and the next
  // request still gets it whole.
  void Set(const std::string& path, StandInReply reply) {
    Set(path, [reply = std::move(reply)](const StandInRequest&) { return reply; });
  }
  // Replaces an earlier handler of the same path. The match is exact and leaves out the query:
  // "/a?x=1" is answered by the handler of "/a".
  void Set(const std::string& path, Handler handler) {
    std::lock_guard lock(FMutex);
    FHandlers[path] = std::move(handler);
  }

  int Port() const { return FPort; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(FPort) + path;
  }

  std::vector<StandInRequest> Requests() const {
    std::lock_guard lock(FMutex);
    return FRequests;
  }
  std::vector<StandInRequest> Requests(const std::string& path) const {
    std::vector<StandInRequest> found;
    // Works on the copy Requests() took under the lock; locking FMutex here as well would
    // deadlock.
    for (auto& request : Requests())
      if (request.Path == path) found.push_back(request);
    return found;
  }

 private:
  // Runs on the server's threads. The request is recorded before its handler is looked up, so one
  // answered with 404 is recorded too.
  void Answer(const httplib::Request& request, httplib::Response& response) {
    StandInRequest seen{request.method, request.path, {}, request.body, request.target};
    for (const auto& [name, value] : request.headers) seen.Headers.emplace(name, value);
    // Copied out under the lock but called after its release, so a handler may itself call Set or
    // Requests, and a Delay does not block other requests.
    Handler handler;
    {
      std::lock_guard lock(FMutex);
      FRequests.push_back(seen);
      auto found = FHandlers.find(request.path);
      if (found != FHandlers.end()) handler = found->second;
    }
    if (!handler) {
      response.status = 404;
      return;
    }
    StandInReply reply = handler(seen);
    if (reply.Delay.count() > 0) std::this_thread::sleep_for(reply.Delay);
    response.status = reply.Status;
    for (const auto& [name, value] : reply.Headers) response.set_header(name, value);
    // These statuses carry no body, so Body, ChunkSize and TruncateAt are ignored; Delay and
    // Headers have already been applied.
    if (reply.Status == 304 || reply.Status == 204) return;
    if (reply.ChunkSize == 0 && reply.TruncateAt == std::string::npos) {
      response.set_content(reply.Body, reply.ContentType);
      return;
    }
    // Shared with the provider, which runs after Answer has returned and reply is gone.
    auto body = std::make_shared<std::string>(std::move(reply.Body));
    const std::size_t chunk = reply.ChunkSize == 0 ? body->size() : reply.ChunkSize;
    const std::size_t stopAt = std::min(reply.TruncateAt, body->size());
    const auto chunkDelay = reply.ChunkDelay;
    // Announces the full size whatever stopAt is. With 10 bytes, ChunkSize 4 and TruncateAt 6, the
    // calls send 4 bytes, then min(4, 6 - 4) = 2, and the one at offset 6 returns false, leaving
    // the client 4 bytes short.
    response.set_content_provider(
        body->size(), reply.ContentType,
        [body, chunk, stopAt, chunkDelay](size_t offset, size_t, httplib::DataSink& sink) {
          if (offset >= stopAt) return false;  // closes the connection mid-body
          if (offset > 0 && chunkDelay.count() > 0) std::this_thread::sleep_for(chunkDelay);
          const std::size_t length = std::min(chunk, stopAt - offset);
          sink.write(body->data() + offset, length);
          return true;
        });
  }

  httplib::Server FServer;
  int FPort = 0;
  std::thread FThread;
  // Guards FHandlers and FRequests, which the test's thread and the server's threads share.
  mutable std::mutex FMutex;
  std::map<std::string, Handler> FHandlers;
  std::vector<StandInRequest> FRequests;
};

}  // namespace norvex::test
