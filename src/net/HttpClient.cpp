/*
 * Runs blocking HTTP requests on a libcurl handle that belongs to the calling thread. GET and the
 * POST variants all end in Perform, which sets every option anew, runs the transfer and turns its
 * outcome into a response or an exception. While it runs, libcurl calls back into OnHeader, OnBody
 * and OnProgress, which share one Transfer on Perform's stack. The callbacks record why they
 * stopped a transfer there, because libcurl's own code does not tell a full body from a sink that
 * refused more.
 */
#include "net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <memory>
#include <mutex>

namespace norvex {

namespace {

// The library's global setup must come before the first handle; call_once makes threads that start
// together wait until it has finished.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Runs when the owning thread ends, which also closes the connections kept in the handle.
struct HandleDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

// One easy handle per thread, reset between requests: connections and the DNS cache are kept.
CURL* ThreadHandle() {
  thread_local std::unique_ptr<CURL, HandleDeleter> handle;
  if (!handle) {
    GlobalInit();
    handle.reset(curl_easy_init());
    if (!handle) throw EHttpError("cannot create an HTTP handle");
  } else {
    // Drops the options of the previous request, such as its POST body or CA file, which would
    // otherwise carry over into this one.
    curl_easy_reset(handle.get());
  }
  return handle.get();
}

// Owns the header lines for one request; libcurl only borrows them, so the list must live until
// the transfer has ended.
struct HeaderList {
  curl_slist* List = nullptr;
  ~HeaderList() { curl_slist_free_all(List); }
  void Add(const std::string& line) {
    // A failed append leaves the old list intact, so List is replaced only on success and the
    // destructor can still free it.
    curl_slist* next = curl_slist_append(List, line.c_str());
    if (next == nullptr) throw EHttpError("out of memory for HTTP headers");
    List = next;
  }
};

// Points to the client's options and to Perform's response, so it is valid only during that call.
// Received counts accepted body bytes, whether they go to the sink or into Body.
struct Transfer {
  const THttpOptions* Options = nullptr;
  THttpResponse* Response = nullptr;
  std::size_t Received = 0;
  bool TooLarge = false;
  bool SinkStopped = false;
};

// Cuts the front first, then the back; text that is all spaces is already empty after the first
// cut. The unsigned parameter matters because isspace is undefined for negative char values.
std::string Trim(std::string text) {
  auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
  text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
  return text;
}

bool SameHeaderName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Returning fewer bytes than were given makes libcurl fail the transfer. The cap is inclusive and
// checked before anything is stored: with a cap of 10 and 8 bytes received, a chunk of 2 passes
// and a chunk of 3 stops the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  if (transfer.Received + bytes > transfer.Options->MaxBodySize) {
    transfer.TooLarge = true;
    return 0;
  }
  transfer.Received += bytes;
  if (transfer.Options->OnBody) {
    if (transfer.Options->OnBody(data, bytes)) return bytes;
    transfer.SinkStopped = true;
    return 0;
  }
  transfer.Response->Body.append(data, bytes);
  return bytes;
}

// Each status line starts a fresh header set, so only the final answer's headers remain after
// redirects and interim 100 answers.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& response = *static_cast<Transfer*>(user)->Response;
  const size_t bytes = size * count;
  std::string line(data, bytes);
  if (line.rfind("HTTP/", 0) == 0) {
    response.Headers.clear();
    // The text after the second space is the reason: "HTTP/1.1 404 Not Found" gives "Not Found",
    // while "HTTP/2 200" has no second space and gives an empty text.
    const std::string status = Trim(line);
    const size_t first = status.find(' ');
    const size_t second = first == std::string::npos ? first : status.find(' ', first + 1);
    response.StatusText = second == std::string::npos ? std::string() : status.substr(second + 1);
    return bytes;
  }
  // Splits at the first colon only, so a value such as "localhost:8080" stays whole. The blank
  // line that ends the headers has no colon and is skipped.
  const size_t colon = line.find(':');
  if (colon != std::string::npos)
    response.Headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
  return bytes;
}

// A nonzero result makes libcurl end with CURLE_ABORTED_BY_CALLBACK, which Perform raises as
// EHttpAborted. A total of 0 means the length is not known and is passed on as -1.
int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto& transfer = *static_cast<Transfer*>(user);
  const auto& progress = transfer.Options->OnProgress;
  if (!progress) return 0;
  // No exception may cross the library's frames: a failing handler aborts the transfer.
  try {
    return progress(total > 0 ? static_cast<std::int64_t>(total) : -1,
                    static_cast<std::int64_t>(now))
               ? 0
               : 1;
  } catch (...) {
    return 1;
  }
}

// curl_easy_setopt is variadic and converts nothing, so T must be exactly the type the option
// expects; hence the 1L literals and the casts at the calls.
template <typename T>
void Set(CURL* handle, CURLoption option, T value) {
  const CURLcode code = curl_easy_setopt(handle, option, value);
  if (code != CURLE_OK) throw EHttpError(curl_easy_strerror(code));
}

}  // namespace

std::string THttpResponse::Header(const std::string& name) const {
  for (const auto& [key, value] : Headers)
    if (SameHeaderName(key, name)) return value;
  return {};
}

// Tells a missing header from one with an empty value, which Header returns alike.
bool THttpResponse::HasHeader(const std::string& name) const {
  return std::any_of(Headers.begin(), Headers.end(),
                     [&](const auto& header) { return SameHeaderName(header.first, name); });
}

THttpResponse THttpClient::Get(const std::string& url, const THttpHeaders& headers) {
  return Perform(url, nullptr, headers);
}

// Fields a = "1 2" and b = "&" become "a=1%202&b=%26". Once a field is written the body holds at
// least "=", so the separator test works even for empty names and values.
THttpResponse THttpClient::PostForm(const std::string& url,
                                    const std::vector<std::pair<std::string, std::string>>& fields,
                                    const THttpHeaders& headers) {
  CURL* handle = ThreadHandle();
  std::string body;
  for (const auto& [name, value] : fields) {
    std::unique_ptr<char, decltype(&curl_free)> escapedName(
        curl_easy_escape(handle, name.data(), static_cast<int>(name.size())), &curl_free);
    std::unique_ptr<char, decltype(&curl_free)> escapedValue(
        curl_easy_escape(handle, value.data(), static_cast<int>(value.size())), &curl_free);
    if (!escapedName || !escapedValue) throw EHttpError("cannot escape a form field", url);
    if (!body.empty()) body += '&';
    body += escapedName.get();
    body += '=';
    body += escapedValue.get();
  }
  return Post(url, body, "application/x-www-form-urlencoded", headers);
}

THttpResponse THttpClient::PostJson(const std::string& url, const std::string& json,
                                    const THttpHeaders& headers) {
  return Post(url, json, "application/json", headers);
}

// Works on a copy of the headers, so the caller's list is not changed by the added line.
THttpResponse THttpClient::Post(const std::string& url, const std::string& body,
                                const std::string& contentType, const THttpHeaders& headers) {
  THttpHeaders all = headers;
  all.emplace_back("Content-Type", contentType);
  return Perform(url, &body, all);
}

// A null body means GET; a pointer to an empty string is still a POST, with length 0.
THttpResponse THttpClient::Perform(const std::string& url, const std::string* body,
                                   const THttpHeaders& headers) {
  CURL* handle = ThreadHandle();
  THttpResponse response;
  Transfer transfer{&FOptions, &response};
  HeaderList list;
  for (const auto& [name, value] : headers) list.Add(name + ": " + value);
  // No "Expect: 100-continue" round trip for larger posts.
  if (body) list.Add("Expect:");

  const char* protocols = FOptions.AllowHttp ? "http,https" : "https";
  Set(handle, CURLOPT_URL, url.c_str());
  Set(handle, CURLOPT_PROTOCOLS_STR, protocols);
  // Redirects have a protocol list of their own in libcurl; the one above covers only the first
  // address.
  Set(handle, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  Set(handle, CURLOPT_FOLLOWLOCATION, FOptions.FollowRedirects ? 1L : 0L);
  Set(handle, CURLOPT_MAXREDIRS, 5L);
  Set(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  Set(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!FOptions.CaFile.empty()) Set(handle, CURLOPT_CAINFO, FOptions.CaFile.c_str());
  // Keeps libcurl from using signals for timeouts, which would not be safe in a program with
  // several threads.
  Set(handle, CURLOPT_NOSIGNAL, 1L);
  Set(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(FOptions.ConnectTimeout.count()));
  Set(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(FOptions.TotalTimeout.count()));
  // Refuses an announced length over the cap before the body is read; OnBody covers answers that
  // announce none.
  Set(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(FOptions.MaxBodySize));
  Set(handle, CURLOPT_ACCEPT_ENCODING, "");
  Set(handle, CURLOPT_HTTPHEADER, list.List);
  Set(handle, CURLOPT_WRITEFUNCTION, &OnBody);
  Set(handle, CURLOPT_WRITEDATA, static_cast<void*>(&transfer));
  Set(handle, CURLOPT_HEADERFUNCTION, &OnHeader);
  Set(handle, CURLOPT_HEADERDATA, static_cast<void*>(&transfer));
  // Progress calls are off by default; without this line OnProgress would not run.
  Set(handle, CURLOPT_NOPROGRESS, 0L);
  Set(handle, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  Set(handle, CURLOPT_XFERINFODATA, static_cast<void*>(&transfer));
  if (body) {
    Set(handle, CURLOPT_POST, 1L);
    Set(handle, CURLOPT_POSTFIELDS, body->data());
    // The size is given explicitly, so zero bytes inside the body are sent too. libcurl does not
    // copy the data; the caller's string outlives the transfer.
    Set(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
  } else {
    Set(handle, CURLOPT_HTTPGET, 1L);
  }

  const CURLcode code = curl_easy_perform(handle);
  // The handle lives on in the thread; it must not keep pointers into this frame.
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, nullptr);
  // The specific causes come before the general check: a stop by OnBody reaches here as a plain
  // write error.
  if (code == CURLE_ABORTED_BY_CALLBACK || transfer.SinkStopped) throw EHttpAborted(url);
  if (transfer.TooLarge || code == CURLE_FILESIZE_EXCEEDED)
    throw EHttpError("response body too large", url);
  if (code != CURLE_OK) throw EHttpError(curl_easy_strerror(code), url);
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.Status);
  return response;
}

// Field names come from fixed tables indexed by tm_wday (0 is Sunday) and tm_mon (0 is January),
// as strftime would follow the locale. An input of 0 gives "Thu, 01 Jan 1970 00:00:00 GMT".
std::string HttpDate(std::int64_t unixSeconds) {
  static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t time = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  gmtime_r(&time, &tm);
  char text[40];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[tm.tm_wday],
                tm.tm_mday, months[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

}  // namespace norvex
