/*
 * Exercises signing and verification with real RSA keys. The requests are signed with a private
 * key, in one test also sent through the byte form, and verified against public keys derived from
 * the same pairs. A signer with an account leaves the envelope's key empty, a signer without one
 * attaches it, and a key change attaches the new key while signing with the current one. Content
 * mismatches give false, whereas a signature of the wrong size raises ERSA.
 */
#include <gtest/gtest.h>

#include "crypto/RsaKeys.h"

#include <vector>

#include "ParamTestSupport.h"
#include "crypto/Rsa.h"
#include "requests/AccountParams.h"
#include "requests/RequestSign.h"
#include "support/Raises.h"

namespace norvex {
namespace {

using Bytes = std::vector<uint8_t>;

// Two accounts' keys, made once: key generation is the slow part.
class RequestVerifyTest : public ::testing::Test {
 protected:
  // GoogleTest calls this once before the first test of the suite. The private keys must exist
  // before the public ones are derived from them.
  static void SetUpTestSuite() {
    Alice = GenerateAccountKey();
    Bob = GenerateAccountKey();
    AlicePublic = DerivePublicKey(Alice);
    BobPublic = DerivePublicKey(Bob);
  }

  static TRequest Transfer() {
    return {7, "k3y", TUnixTime{1700000000}, "Token", "Transfer", paramtest::P("1|2|3|4.5|A")};
  }

  // Never True: a key that cannot open the signature may also refuse its padding.
  static bool VerifiesOrRaises(const TRequestSign& envelope, const Bytes& key) {
    // The wrong key can end in either way, so both count as a refusal. An ERSA with a different
    // message still fails the test.
    try {
      return envelope.Verify(key);
    } catch (const ERSA& e) {
      EXPECT_STREQ(e.what(), "Invalid RSA message");
      return false;
    }
  }

  // Shared by the tests of the suite, so a test must treat the keys as read-only and alter
  // envelopes instead.
  static inline Bytes Alice, Bob, AlicePublic, BobPublic;
};

TEST_F(RequestVerifyTest, SignedEnvelopeVerifiesAgainstTheSignersKeyOnly) {
  const TRequestSign envelope =
      TRequestSign::FromBytes(SignRequest(Transfer(), 7, Alice).ToBytes());
  EXPECT_EQ(envelope.Sign.size(), 64u);
  EXPECT_TRUE(envelope.PublicKey.empty());
  EXPECT_TRUE(envelope.Verify(AlicePublic));
  // An empty key gives false and does not raise.
  EXPECT_FALSE(envelope.Verify({}));
  EXPECT_FALSE(VerifiesOrRaises(envelope, BobPublic));
  EXPECT_EQ(RequestSignToText(envelope), Transfer().ToText());
}

TEST_F(RequestVerifyTest, AnyChangedRequestByteFails) {
  const TRequestSign original = SignRequest(Transfer(), 7, Alice);
  // The request has 57 bytes, so steps of 7 sample nine positions, from 0 to 56. Each round starts
  // from a fresh copy, which keeps the changes from adding up.
  for (size_t i = 0; i < original.Request.size(); i += 7) {
    TRequestSign tampered = original;
    tampered.Request[i] ^= 0x01;
    EXPECT_FALSE(tampered.Verify(AlicePublic)) << "byte " << i;
  }
}

TEST_F(RequestVerifyTest, SignatureOfTheWrongSizeRaises) {
  TRequestSign envelope = SignRequest(Transfer(), 7, Alice);
  // An empty signature and the two sizes next to the valid 64 are tried.
  for (const Bytes& sign : {Bytes{}, Bytes(63, 1), Bytes(65, 1)}) {
    envelope.Sign = sign;
    EXPECT_RAISES(envelope.Verify(AlicePublic), ERSA, "Invalid RSA buffer size") << sign.size();
  }
}

TEST_F(RequestVerifyTest, SignerWithoutAccountCarriesItsKey) {
  const TRequestSign envelope = SignRequest(Transfer(), 0, Alice);
  EXPECT_EQ(envelope.PublicKey, AlicePublic);
  EXPECT_TRUE(envelope.Verify(envelope.PublicKey));

  const TRequestSign unoriginal = SignRequest(Transfer(), 0, {});
  EXPECT_TRUE(unoriginal.Sign.empty());
  EXPECT_TRUE(unoriginal.PublicKey.empty());
  // Account and three length fields take 4 * 8 = 32 bytes, and the two empty parts add nothing
  // more.
  EXPECT_EQ(unoriginal.ToBytes().size(), 32 + Transfer().ToBytes().size());
}

TEST_F(RequestVerifyTest, SetKeyNamesTheKeyItCarries) {
  const TRequestSign envelope = SignSetKeyRequest(7, "k3y", TUnixTime{1700000000}, Alice, Bob);
  EXPECT_EQ(envelope.PublicKey, BobPublic);
  EXPECT_TRUE(envelope.Verify(AlicePublic));  // signed with the current key

  const TRequest request = TRequest::FromBytes(envelope.Request);
  EXPECT_EQ(request.Contract, "Accounts");
  EXPECT_EQ(request.Method, "SetKey");
  // The signed parameters tie the request to the attached key. The signature does not cover the
  // PublicKey field itself, so a receiver needs both Verify and Matches.
  const TDataSetKey params = ParamsToDataSetKey(request.Params);
  EXPECT_EQ(params.AccountID, 7);
  EXPECT_TRUE(params.Matches(envelope.PublicKey));

  // A relaying node that swaps in its own key leaves the signature intact but breaks the match.
  TRequestSign swapped = envelope;
  swapped.PublicKey = AlicePublic;
  EXPECT_TRUE(swapped.Verify(AlicePublic));
  EXPECT_FALSE(params.Matches(swapped.PublicKey));
}

}  // namespace
}  // namespace norvex
