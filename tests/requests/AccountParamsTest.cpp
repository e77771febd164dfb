/*
 * Checks how account requests turn into parameter text and back, and which message a bad field
 * raises. Readable bars stand for field separators; each case puts one value in place of a field,
 * counted from 1, in an otherwise valid text and names the expected outcome. Writers and readers
 * are run against each other, so a change to a record's field order or text form must be made on
 * both sides.
 */
#include "requests/AccountParams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ParamTestSupport.h"
#include "crypto/AccountCode.h"
#include "requests/ParamHelpers.h"

namespace norvex {
namespace {

using namespace paramtest;

// Shared by the tests below as the valid hash field; it is the text form of the same hash that the
// records hold.
const std::string kHash = HashPassword("correct horse").ToString();

TEST(HashPasswordTest, BlockHashOfTheUtf8Bytes) {
  // The two escaped bytes are one UTF-8 letter, so the hash covers five bytes for four visible
  // characters.
  const std::string password = "p\xc3\xa4ss";
  const std::vector<uint8_t> bytes(password.begin(), password.end());
  EXPECT_EQ(HashPassword(password), TBlockHash::Create(bytes));
  EXPECT_NE(HashPassword("a"), HashPassword("b"));
}

TEST(TDataRegistrationLightTest, CarriesThePasswordHashNeverThePassword) {
  TDataRegistrationLight d;
  d.Email = "ann@mail.example";
  d.PasswordHash = HashPassword("correct horse");
  d.ReferID = 12;
  d.PassPhrase = "phrase";
  d.ClientAddress1 = TAddress::FromString("A1");
  const std::string params = DataRegistrationLightToParams(d);
  // ClientAddress2 is never set, yet its separator is still written: the reader insists on six
  // fields, and the last one is empty.
  EXPECT_EQ(params, P("ann@mail.example|" + kHash + "|12|phrase|A1|"));
  EXPECT_EQ(params.find("correct horse"), std::string::npos);

  const TDataRegistrationLight back = ParamsToDataRegistrationLight(params);
  EXPECT_EQ(back.PasswordHash, d.PasswordHash);
  EXPECT_EQ(back.ReferID, 12);
  EXPECT_EQ(back.ClientAddress1.ToString(), "A1");
  // Logs show the hash field masked as well.
  EXPECT_EQ(MaskParams(params, kPasswordParamIndex), "ann@mail.example ****** 12 phrase A1 ");
}

TEST(TDataRegistrationLightTest, FailureMessagesInCheckOrder) {
  const std::string valid = "ann@mail.example|" + kHash + "|12|phrase|A1|A2";
  // The password field takes only the written form of a hash: plain text, uppercase digits and a
  // text one digit short (63) are all refused. The first client address may be empty.
  const TFieldCase cases[] = {
      {1, "a@b", "wrong email"},
      {1, "", "wrong email"},
      {1, "a@bcd", "accepted"},
      {2, "", "wrong password"},
      {2, "correct horse", "wrong password"},
      {2, "ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789", "wrong password"},
      {2, "abcdef0123456789abcdef0123456789abcdef0123456789abcdef012345678", "wrong password"},
      {2, HashPassword("").ToString(), "wrong password"},  // an empty password, hashed
      {3, "x", "wrong ReferID"},
      {5, "", "accepted"},
  };
  ExpectOutcomes(ParamsToDataRegistrationLight, valid, cases);
  // The e-mail is checked before the password, and both before the referrer is read.
  EXPECT_EQ(Outcome(ParamsToDataRegistrationLight, "bad||x|p|a|b"), "wrong email");
  EXPECT_EQ(Outcome(ParamsToDataRegistrationLight, "a@bcd||x|p|a|b"), "wrong password");
  // The five fields given are valid in themselves, so only the missing sixth can cause the
  // message.
  EXPECT_EQ(Outcome(ParamsToDataRegistrationLight, "a@bcd|" + kHash + "|1|p|a"),
            "wrong params count");
}

TEST(TDataSignIntoTest, AccountAndPasswordHash) {
  const std::string params = DataSignIntoToParams({42, HashPassword("correct horse")});
  EXPECT_EQ(params, P("42|" + kHash));
  EXPECT_EQ(ParamsToDataSignInto(params).AccountID, 42);
  EXPECT_EQ(MaskParams(params, kPasswordParamIndex), "42 ******");
  // A plain password such as "hunter2" is refused here as well, so a caller must hash before
  // building the text.
  ExpectOutcomes(
      ParamsToDataSignInto, "42|" + kHash,
      std::initializer_list<TFieldCase>{{1, "x", "wrong AccountID"},
                                        {2, "", "wrong password"},
                                        {2, "hunter2", "wrong password"},
                                        {2, HashPassword("").ToString(), "wrong password"}});
}

TEST(TDataSetKeyTest, NamesTheNewKeyBlob) {
  const std::vector<uint8_t> key{1, 2, 3, 4};
  const std::vector<uint8_t> other{1, 2, 3, 5};
  // The text carries only the account and the hash of the key, so after the round trip Matches has
  // to decide from the hash, without the key bytes.
  const TDataSetKey d = ParamsToDataSetKey(DataSetKeyToParams(TDataSetKey::Create(9, key)));
  EXPECT_EQ(d.AccountID, 9);
  EXPECT_TRUE(d.Matches(key));
  EXPECT_FALSE(d.Matches(other));
  EXPECT_FALSE(d.Matches({}));
  EXPECT_EQ(DataSetKeyToParams(d), P("9|" + TBlockHash::Create(key).ToString()));

  // The last case keeps the length of a hash and ends in "g", which is no hex digit, so length
  // alone is not enough.
  ExpectOutcomes(
      ParamsToDataSetKey, "9|" + kHash,
      std::initializer_list<TFieldCase>{{1, "x", "wrong AccountID"},
                                        {2, "", "wrong PublicKeyHash"},
                                        {2, kHash.substr(1) + "g", "wrong PublicKeyHash"}});
  EXPECT_EQ(Outcome(ParamsToDataSetKey, "9"), "wrong params count");
}

TEST(TDataSetAddressTest, AddressMustBeTheCodeOfItsOwnAccount) {
  const std::string code = EncodeCode(42);
  const TDataSetAddress d = ParamsToDataSetAddress(P("42|" + code));
  EXPECT_EQ(d.Address.ToString(), code);
  EXPECT_EQ(DataSetAddressToParams(d), P("42|" + code));

  // The address is tied to the account, so changing either side fails: account 43 with the code of
  // 42, or account 42 with the code of 43. The zero byte replaces character 16 and keeps the
  // length at 32, so a zero inside the code is refused too.
  const TFieldCase cases[] = {
      {1, "x", "wrong AccountID"},
      {1, "43", "wrong address"},
      {2, EncodeCode(43), "wrong address"},
      {2, code.substr(0, 31), "wrong address"},
      {2, "", "wrong address"},
      {2, code.substr(0, 16) + std::string(1, '\0') + code.substr(17), "wrong address"},
      // The address holds 32 bytes: what lies beyond them is never checked, nor stored.
      {2, code + "0", "accepted"},
  };
  ExpectOutcomes(ParamsToDataSetAddress, "42|" + code, cases);
  EXPECT_EQ(ParamsToDataSetAddress(P("42|" + code + "0")).Address.ToString(), code);
}

TEST(TDataSignIntoResultTest, ReaderNeverFails) {
  // The key is a fixed 32 bytes: "key" is padded with 29 zeros, and the writer leaves the padding
  // out again, so an empty text comes back empty. Longer input is cut at 32 bytes, and a separator
  // ends the key early.
  EXPECT_EQ(ParamsToDataSignIntoResult("key").UserRandomKey, "key" + std::string(29, '\0'));
  EXPECT_EQ(DataSignIntoResultToParams(ParamsToDataSignIntoResult("")), "");
  const std::string full(32, 'k');
  EXPECT_EQ(DataSignIntoResultToParams(ParamsToDataSignIntoResult(full + "tail")), full);
  EXPECT_EQ(ParamsToDataSignIntoResult(P("key|more")).UserRandomKey, "key" + std::string(29, '\0'));
}

}  // namespace
}  // namespace norvex
