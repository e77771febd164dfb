#include "net/HttpClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>

#include "support/HttpStandIn.h"

namespace norvex {
namespace {

using namespace std::chrono_literals;
using test::HttpStandIn;
using test::StandInReply;

THttpClient LoopbackClient() {
  THttpOptions options;
  options.AllowHttp = true;
  options.ConnectTimeout = 2s;
  options.TotalTimeout = 5s;
  return THttpClient(options);
}

TEST(HttpClient, GetReturnsStatusTextHeadersAndBody) {
  HttpStandIn server;
  StandInReply data = StandInReply::Of(200, "{\"a\":1}", "application/json");
  data.Headers = {{"X-Tag", "t1"}};
  server.Set("/data.json", data);
  THttpClient client = LoopbackClient();
  THttpResponse response = client.Get(server.Url("/data.json"), {{"Accept", "application/json"}});
  EXPECT_EQ(response.Status, 200);
  EXPECT_EQ(response.StatusText, "OK");
  EXPECT_EQ(response.Body, "{\"a\":1}");
  // Header names match regardless of case: the server sent "X-Tag".
  EXPECT_EQ(response.Header("x-tag"), "t1");
  EXPECT_EQ(response.Header("content-type"), "application/json");
  EXPECT_FALSE(response.HasHeader("X-Missing"));
  EXPECT_EQ(server.Requests("/data.json").at(0).Header("Accept"), "application/json");
}

TEST(HttpClient, ErrorStatusesAreAnswersNotFailures) {
  HttpStandIn server;
  struct Case {
    int Status;
    const char* Text;
  };
  for (const Case& c : {Case{304, "Not Modified"}, Case{401, "Unauthorized"},
                        Case{404, "Not Found"}, Case{500, "Internal Server Error"}}) {
    // Replaces the reply on the same path for each round. The 304 has no body, since HTTP does not
    // allow one there.
    server.Set("/x", StandInReply::Of(c.Status, c.Status == 304 ? "" : "no"));
    THttpClient client = LoopbackClient();
    THttpResponse response = client.Get(server.Url("/x"));
    EXPECT_EQ(response.Status, c.Status);
    EXPECT_EQ(response.StatusText, c.Text);
  }
}

TEST(HttpClient, PostsFormFieldsEscapedAndJsonAsIs) {
  HttpStandIn server;
  server.Set("/form", StandInReply::Of(200, "ok"));
  server.Set("/json", StandInReply::Of(201, "made"));
  THttpClient client = LoopbackClient();
  EXPECT_EQ(client.PostForm(server.Url("/form"), {{"name", "a b&c"}, {"k", "=ü"}}).Body, "ok");
  EXPECT_EQ(client.PostJson(server.Url("/json"), "{\"x\":[1,2]}").Status, 201);
  auto form = server.Requests("/form").at(0);
  EXPECT_EQ(form.Method, "POST");
  // Reserved characters inside a value are escaped, so "&" and "=" remain only as separators: "a
  // b&c" becomes a%20b%26c. Other text is escaped byte by byte from its UTF-8 form, so "ü" gives
  // %C3%BC.
  EXPECT_EQ(form.Body, "name=a%20b%26c&k=%3D%C3%BC");
  EXPECT_EQ(form.Header("Content-Type"), "application/x-www-form-urlencoded");
  auto json = server.Requests("/json").at(0);
  EXPECT_EQ(json.Body, "{\"x\":[1,2]}");
  EXPECT_EQ(json.Header("Content-Type"), "application/json");
}

TEST(HttpClient, PlainHttpIsRefusedUnlessAllowed) {
  HttpStandIn server;
  server.Set("/x", StandInReply::Of(200, "secret"));
  THttpClient strict;
  EXPECT_THROW(strict.Get(server.Url("/x")), EHttpError);
  // An empty request log shows that the refusal came before anything was sent.
  EXPECT_TRUE(server.Requests().empty());
  // A redirect from an allowed address must not lead to another protocol either.
  THttpClient noFile = LoopbackClient();
  // AllowHttp widens the choice of protocols by HTTP alone, and the restriction has to hold for
  // redirect targets as well as for the address first given.
  StandInReply hop = StandInReply::Of(302);
  hop.Headers = {{"Location", "file:///etc/passwd"}};
  server.Set("/hop", hop);
  EXPECT_THROW(noFile.Get(server.Url("/hop")), EHttpError);
}

TEST(HttpClient, TransferFailuresRaise) {
  HttpStandIn server;
  const std::string big(4096, 'b');
  server.Set("/big", StandInReply::Of(200, big));
  StandInReply cut = StandInReply::Of(200, big);
  // The connection delivers less than the full 4096 bytes; the client must raise instead of
  // returning the shortened body as complete.
  cut.TruncateAt = 1000;
  server.Set("/cut", cut);
  StandInReply slow = StandInReply::Of(200, "late");
  slow.Delay = 800ms;
  server.Set("/slow", slow);

  THttpClient capped = LoopbackClient();
  // Well under the 4096 bytes served, so the cap is what stops this transfer.
  capped.Options().MaxBodySize = 1000;
  try {
    capped.Get(server.Url("/big"));
    FAIL() << "a body over the cap was accepted";
  } catch (const EHttpError& e) {
    EXPECT_STREQ(e.what(), "response body too large");
    EXPECT_EQ(e.Path(), server.Url("/big"));
  }

  THttpClient client = LoopbackClient();
  EXPECT_THROW(client.Get(server.Url("/cut")), EHttpError);

  THttpClient hurried = LoopbackClient();
  // Shorter than the 800 ms delay of the reply, whereas the 5 s from LoopbackClient would let it
  // succeed.
  hurried.Options().TotalTimeout = 300ms;
  EXPECT_THROW(hurried.Get(server.Url("/slow")), EHttpError);
}

TEST(HttpClient, ProgressReportsLengthAndCanAbort) {
  HttpStandIn server;
  // Sent as 16 chunks of 4096 bytes with pauses between them, so the callback gets to run while
  // the body is still arriving.
  StandInReply package = StandInReply::Of(200, std::string(64 * 1024, 'p'));
  package.ChunkSize = 4096;
  package.ChunkDelay = 20ms;
  server.Set("/pkg", package);
  THttpClient client = LoopbackClient();
  std::int64_t announced = 0;
  std::int64_t last = 0;
  client.Options().OnProgress = [&](std::int64_t length, std::int64_t received) {
    // The length is kept only when positive, because a call may come before the size is known and
    // would otherwise overwrite it with zero.
    if (length > 0) announced = length;
    last = received;
    return true;
  };
  EXPECT_EQ(client.Get(server.Url("/pkg")).Body.size(), 64u * 1024);
  EXPECT_EQ(announced, 64 * 1024);
  EXPECT_EQ(last, 64 * 1024);

  std::atomic<bool> abort = false;
  client.Options().OnProgress = [&](std::int64_t, std::int64_t received) {
    // Returning false asks for the stop. 8192 of 65536 bytes is early enough that the transfer
    // cannot have finished first.
    if (received >= 8192) abort = true;
    return !abort;
  };
  // The separate exception type lets a caller tell its own cancellation from a failed transfer.
  EXPECT_THROW(client.Get(server.Url("/pkg")), EHttpAborted);
}

TEST(HttpClient, HttpDateIsEnglishGmtWhateverTheLocale) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // Copied at once, because a later setlocale call may overwrite the string behind the returned
  // pointer.
  std::string saved = previous ? previous : "C";
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  struct Case {
    std::int64_t Seconds;
    const char* Text;
  };
  // Day and month names from strftime would follow the locale, but HTTP requires the English ones.
  for (const Case& c : {Case{0, "Thu, 01 Jan 1970 00:00:00 GMT"},
                        Case{1744018200, "Mon, 07 Apr 2025 09:30:00 GMT"}})
    EXPECT_EQ(HttpDate(c.Seconds), c.Text);
  // The locale belongs to the whole process, so it is put back for the tests that run afterwards.
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace norvex
