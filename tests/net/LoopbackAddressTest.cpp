#include "net/LoopbackAddress.h"

#include <gtest/gtest.h>

namespace norvex {
namespace {

// Plain HTTP to loopback literals only; a name or a user part that merely looks like one is not.
TEST(LoopbackAddress, PlainHttpOnlyToLoopbackLiterals) {
  const struct {
    const char* Url;
    bool Loopback;
  } cases[] = {
      {"http://127.0.0.1:8080/data.json", true},
      {"http://127.3.4.5/", true},
      {"http://localhost:1/x", true},
      {"http://[::1]:80/x", true},
      {"http://127.0.0.1", true},
      {"https://127.0.0.1/x", false},
      {"http://127.0.0.1.example.com/x", false},
      {"http://127.0.0.1@example.com/x", false},
      {"http://example.com/?to=127.0.0.1", false},
      {"http://[::1]x/", false},
      {"http://10.0.0.1/", false},
      {"ftp://127.0.0.1/", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsLoopbackHttpAddress(c.Url), c.Loopback) << c.Url;
}

}  // namespace
}  // namespace norvex
