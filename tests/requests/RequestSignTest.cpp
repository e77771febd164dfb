/*
 * Pins the byte form of a signed request in both directions. The envelope starts with the account
 * as eight little-endian bytes, followed by request, signature and public key, each behind its own
 * eight-byte length. Layout tests compare ToBytes with hand-written bytes and read them back with
 * FromBytes, while the malformed cases are assembled by local helpers, so a length can disagree
 * with the data behind it.
 */
#include "requests/RequestSign.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ParamTestSupport.h"

namespace norvex {
namespace {

using Bytes = std::vector<uint8_t>;

// Going through uint64_t keeps the shift well defined for negative values: -1 becomes eight 0xFF
// bytes, lowest byte first.
void PutLE(Bytes& out, int64_t value) {
  for (int i = 0; i < 8; ++i)
    out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
}

// The stated length and the bytes are separate inputs and are never compared here, which lets a
// caller claim 2 bytes and supply 1, or claim a negative length.
Bytes Envelope(int64_t account, std::initializer_list<std::pair<int64_t, Bytes>> parts) {
  Bytes out;
  PutLE(out, account);
  for (const auto& [length, bytes] : parts) {
    PutLE(out, length);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

TEST(TRequestSignTest, ByteLayout) {
  const TRequest request{7, "k", TUnixTime{0}, "Token", "Burn", paramtest::P("1|2.5")};
  TRequestSign envelope;
  envelope.AccountID = 0x0102030405060708;
  envelope.Request = request.ToBytes();
  envelope.Sign = {0xAA, 0xBB};
  envelope.PublicKey = {0xCC};

  // The literal is split where the next character is a hex digit, because "\x01B" or "\x011" would
  // be read as one longer escape.
  const std::string text =
      "7\x01k\x01"
      "1970-01-01T00:00:00.000Z\x01Token\x01"
      "Burn\x01"
      "1\x01"
      "2.5";
  // The account appears with its lowest byte 0x08 first. The text is 45 characters long, so its
  // length fits in the first of the eight length bytes and the other seven are zero.
  Bytes want = {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, static_cast<uint8_t>(text.size()),
                0,    0,    0,    0,    0,    0,    0};
  want.insert(want.end(), text.begin(), text.end());
  for (int b : {2, 0, 0, 0, 0, 0, 0, 0, 0xAA, 0xBB, 1, 0, 0, 0, 0, 0, 0, 0, 0xCC})
    want.push_back(static_cast<uint8_t>(b));
  EXPECT_EQ(envelope.ToBytes(), want);

  const TRequestSign back = TRequestSign::FromBytes(want);
  EXPECT_EQ(back.AccountID, envelope.AccountID);
  EXPECT_EQ(back.Request, envelope.Request);
  EXPECT_EQ(back.Sign, envelope.Sign);
  EXPECT_EQ(back.PublicKey, envelope.PublicKey);
  EXPECT_EQ(RequestSignToText(back), text);
}

TEST(TRequestSignTest, EmptyPartsKeepTheirLengthFields) {
  TRequestSign envelope;
  envelope.AccountID = -1;
  envelope.Request = {'x'};
  const Bytes bytes = envelope.ToBytes();
  // 8 bytes of account, 8 + 1 for the request and 8 for each of the two empty parts make 33.
  ASSERT_EQ(bytes.size(), 33u);
  EXPECT_EQ(Bytes(bytes.end() - 16, bytes.end()), Bytes(16, 0));
  EXPECT_EQ(TRequestSign::FromBytes(bytes).AccountID, -1);
  EXPECT_EQ(TRequestSign::FromBytes(TRequestSign{}.ToBytes()).Request, Bytes{});
  EXPECT_EQ(RequestSignToText(TRequestSign{}), "");
}

TEST(TRequestSignTest, TrailingBytesAreIgnored) {
  Bytes bytes = Envelope(5, {{1, {'a'}}, {0, {}}, {0, {}}});
  bytes.push_back(0xEE);
  const TRequestSign envelope = TRequestSign::FromBytes(bytes);
  EXPECT_EQ(envelope.AccountID, 5);
  EXPECT_EQ(envelope.Request, Bytes{'a'});
}

TEST(TRequestSignTest, HostileLengthsFailCleanly) {
  const Bytes good = Envelope(5, {{1, {'a'}}, {1, {'s'}}, {1, {'k'}}});
  std::vector<Bytes> cases;
  // The valid envelope has 8 + 3 * 9 = 35 bytes, so cases 0 to 34 are its strict prefixes and a
  // failing case number below 35 is the cut length.
  for (size_t cut = 0; cut < good.size(); ++cut)
    cases.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
  cases.push_back(Envelope(5, {{-1, {}}, {0, {}}, {0, {}}}));
  cases.push_back(Envelope(5, {{0, {}}, {-8, {}}, {0, {}}}));
  cases.push_back(Envelope(5, {{0, {}}, {0, {}}, {INT64_MIN, {}}}));
  // Adding this length to a read offset would overflow int64_t, so it has to be refused before any
  // such sum is used.
  cases.push_back(Envelope(5, {{INT64_MAX, {}}}));
  cases.push_back(Envelope(5, {{2, {'a'}}}));  // one byte short
  // The oversized parts really carry their bytes, so nothing but the size limit can reject them.
  cases.push_back(Envelope(5, {{0, {}}, {kMaxSignBytes + 1, Bytes(kMaxSignBytes + 1)}, {0, {}}}));
  cases.push_back(
      Envelope(5, {{0, {}}, {0, {}}, {kMaxPublicKeyBytes + 1, Bytes(kMaxPublicKeyBytes + 1)}}));
  cases.push_back(
      Envelope(5, {{kMaxRequestBytes + 1, Bytes(kMaxRequestBytes + 1)}, {0, {}}, {0, {}}}));
  for (size_t i = 0; i < cases.size(); ++i) {
    try {
      TRequestSign::FromBytes(cases[i]);
      ADD_FAILURE() << "case " << i << " accepted";
    } catch (const ERequireException& e) {
      EXPECT_STREQ(e.what(), "malformed signed request") << "case " << i;
    }
  }
  // At the bounds themselves the envelope is read.
  EXPECT_NO_THROW(
      TRequestSign::FromBytes(Envelope(5, {{kMaxRequestBytes, Bytes(kMaxRequestBytes)},
                                           {kMaxSignBytes, Bytes(kMaxSignBytes)},
                                           {kMaxPublicKeyBytes, Bytes(kMaxPublicKeyBytes)}})));
}

}  // namespace
}  // namespace norvex
