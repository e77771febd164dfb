/*
 * Checks the length-prefixed stream helpers by writing into string streams and reading back from
 * them. On the wire a value is an eight-byte little-endian length followed by that many bytes, and
 * the reader's second argument is the largest length it accepts. LengthPrefix builds such prefixes
 * independently of the writer, so the tests can compare exact bytes and forge lengths the writer
 * would not produce.
 */
#include "lib/StreamUtils.h"

#include <gtest/gtest.h>

#include <sstream>

#include "lib/Types.h"
#include "support/Raises.h"

namespace norvex {
namespace {

// Emits the low byte first: 101 becomes 0x65 and seven zero bytes. The cast to unsigned keeps the
// shift well defined for negative input, so -1 gives eight 0xFF bytes.
std::string LengthPrefix(int64_t length) {
  std::string s(8, '\0');
  for (int i = 0; i < 8; ++i)
    s[static_cast<size_t>(i)] = static_cast<char>(static_cast<uint64_t>(length) >> (8 * i));
  return s;
}

TEST(StreamUtilsTest, WritesLittleEndianLengthThenBytes) {
  std::ostringstream out;
  StreamWriteString(out, "");
  EXPECT_EQ(out.str(), std::string(8, '\0'));

  out.str("");
  StreamWriteString(out, "Accounts");
  EXPECT_EQ(out.str(), LengthPrefix(8) + "Accounts");

  out.str("");
  // 300 is 0x012C, so two length bytes are non-zero and a swapped byte order would show.
  const std::vector<uint8_t> bytes(300, 0xAB);
  StreamWriteBytes(out, bytes);
  // The explicit size 8 is needed because the literal contains NUL bytes, where a plain C string
  // would end.
  EXPECT_EQ(out.str().substr(0, 8), std::string("\x2C\x01\0\0\0\0\0\0", 8));
  EXPECT_EQ(out.str().size(), 308u);
}

TEST(StreamUtilsTest, RoundTrips) {
  std::stringstream stream;
  const std::vector<uint8_t> big(200000, 0x5A);  // spans several read chunks
  StreamWriteString(stream, "");
  StreamWriteString(stream, "Tokens \xE2\x82\xAC");
  StreamWriteBytes(stream, big);
  StreamWriteBytes(stream, {});
  EXPECT_EQ(StreamReadString(stream, 100), "");
  EXPECT_EQ(StreamReadString(stream, 100), "Tokens \xE2\x82\xAC");
  // The limit is inclusive: a length equal to it is still read.
  EXPECT_EQ(StreamReadBytes(stream, big.size()), big);
  EXPECT_TRUE(StreamReadBytes(stream, 0).empty());
}

TEST(StreamUtilsTest, RejectsBadLengths) {
  struct Case {
    std::string data;
    uint64_t maxLength;
    const char* message;
  };
  // A length that is negative or above the limit fails before the body matters: the 101-byte case
  // has its whole body present and is still refused. A length within the limit fails only when the
  // data runs out. The huge announced lengths must also end in that read error, since another
  // exception type, such as a failed allocation, would escape the catch below.
  const Case cases[] = {
      {LengthPrefix(-1) + "abc", 100, "invalid stream length"},
      {LengthPrefix(INT64_MIN), 100, "invalid stream length"},
      {LengthPrefix(101) + std::string(101, 'x'), 100, "invalid stream length"},
      {LengthPrefix(INT64_MAX), UINT64_MAX, "stream read error"},  // announces more than it holds
      {LengthPrefix(10) + "short", 100, "stream read error"},
      {LengthPrefix(1 << 30) + "tiny", UINT64_MAX, "stream read error"},
      {std::string("\x05\0\0", 3), 100, "stream read error"},  // length itself cut off
      {"", 100, "stream read error"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.data);
    try {
      StreamReadBytes(in, c.maxLength);
      FAIL() << c.message;
    } catch (const ERequireException& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(StreamUtilsTest, MalformedUtf8IsReplaced) {
  // The prefix counts raw bytes, before replacement: three bytes are read and five come back,
  // because 0xFF grows into the three-byte U+FFFD. The literal is split since "b" is a hex digit
  // and would otherwise join the escape.
  std::istringstream in(LengthPrefix(3) +
                        "a\xFF"
                        "b");
  EXPECT_EQ(StreamReadString(in, 10),
            "a\xEF\xBF\xBD"
            "b");
}

TEST(StreamUtilsTest, WriteFailureRaises) {
  std::ostringstream out;
  out.setstate(std::ios::badbit);
  EXPECT_RAISES(StreamWriteString(out, "x"), Exception, "stream write error");
}

}  // namespace
}  // namespace norvex
