#include "queries/QueriesAccount.h"

#include <gtest/gtest.h>

#include "crypto/AccountCode.h"
#include "queries/QueryLedger.h"

namespace norvex {
namespace {

using test::TQueryLedger;

class QueriesAccountTest : public ::testing::Test {
 protected:
  void SetUp() override {
    T.Generate(15, 2000);
    Alice = T.AddAccount("Alice@Example.com", "secret", TQueryLedger::KeyOf(9001), "ALICEADDR");
    T.SetKey(Alice, TQueryLedger::KeyOf(9002));  // replaces the first key
    T.SetAddress(Alice, "ALICENEW");
    Twin = T.AddAccount("alice@example.COM", "x", TQueryLedger::KeyOf(9003), "TWINADDR");
    Long = T.AddAccount("long@mail.test", "0123456789abcdef", TQueryLedger::KeyOf(9004), "");
    Texted = T.AddAccount("text@mail.test", "other", {}, "", "Hunter2");
    Empty = T.AddAccount("", "", {}, "");
    Coded = T.AddAccount("coded@mail.test", "p", {}, "");
    Code = EncodeCode(static_cast<uint64_t>(Coded));  // random padding: made once
    T.SetAddress(Coded, Code);
    T.AddSignIn(Alice, KeyA, 0);
    T.AddSignIn(Alice, KeyB, 309);  // Alice's latest
    T.AddSignIn(Twin, KeyT, 0);
    T.Reindex();
  }

  TQueryLedger T;
  TQueriesAccount Q{T.L};
  int64_t Alice = 0, Twin = 0, Long = 0, Texted = 0, Empty = 0, Coded = 0;
  std::string Code;
  // User random keys are 32 characters: their text form is all 32 bytes.
  const std::string KeyA = "KEY-A-aaaaaaaaaaaaaaaaaaaaaaaaaa";
  const std::string KeyB = "KEY-B-bbbbbbbbbbbbbbbbbbbbbbbbbb";
  const std::string KeyT = "KEY-T-tttttttttttttttttttttttttt";
};

TEST_F(QueriesAccountTest, GetReturnsLatestDetailKeyAndAddress) {
  const auto a = Q.Get(Alice);
  EXPECT_EQ(a.AccountID, Alice);
  EXPECT_EQ(a.Email, "Alice@Example.com");
  EXPECT_EQ(a.Address, "ALICENEW");
  EXPECT_EQ(a.PublicKey, TPublicKey::Create(TQueryLedger::KeyOf(9002)));
  const auto none = Q.Get(Texted);  // no key, no address
  EXPECT_EQ(none.Address, "");
  EXPECT_EQ(none.PublicKey, TPublicKey{});
  EXPECT_EQ(Q.Get(1234).Email, "user1234@mail.test");
}

TEST_F(QueriesAccountTest, GetByEmailIgnoresAsciiCaseAndLowerNumberWins) {
  const struct {
    const char* Email;
    int64_t Expected;
  } cases[] = {
      {"alice@example.com", Alice},  // shared by Twin: the lower number wins
      {"ALICE@EXAMPLE.COM", Alice},
      {"USER1999@MAIL.TEST", 1999},
      {"user1@mail.test", 1},
      {"nobody@mail.test", 0},
      {"", Empty},  // the first account whose e-mail is empty
  };
  for (const auto& c : cases) {
    const auto a = Q.GetByEmail(c.Email);
    EXPECT_EQ(a.AccountID, c.Expected) << c.Email;
  }
  EXPECT_EQ(Q.GetByEmail("alice@example.com").Email, "Alice@Example.com");
}

TEST_F(QueriesAccountTest, OldKeyGivesTheAccountWithItsCurrentKey) {
  const struct {
    int64_t KeySeed;
    int64_t Expected;
  } cases[] = {{9001, Alice}, {9002, Alice}, {9003, Twin}, {1500, 1500}, {777777, 0}};
  for (const auto& c : cases) {
    const auto a = Q.GetByPublicKey(TQueryLedger::KeyOf(c.KeySeed));
    EXPECT_EQ(a.AccountID, c.Expected) << c.KeySeed;
  }
  const auto a = Q.GetByPublicKey(TQueryLedger::KeyOf(9001));
  EXPECT_EQ(a.PublicKey, TPublicKey::Create(TQueryLedger::KeyOf(9002)));
  EXPECT_EQ(a.Address, "ALICENEW");
  EXPECT_EQ(a.Email, "Alice@Example.com");
}

TEST_F(QueriesAccountTest, PasswordRules) {
  const struct {
    int64_t Account;
    const char* Password;
    bool Valid;
  } cases[] = {
      {Alice, "secret", true},
      {Alice, "Secret", false},  // hashes compare exactly
      {Long, "0123456789abcdef", true},
      {Long, "0123456789abcdefXYZ", true},  // the first 16 characters were stored
      {Long, "0123456789abcdeX", false},
      {Long, "0123456789abcde", false},
      {Texted, "hunter2", true},  // a stored text ignores ASCII case
      {Texted, "HUNTER2", true},
      {Texted, "other", true},  // and the hash still counts
      {Texted, "hunter", false},
      {Alice, "", false},  // empty text, hash of something else
      {Empty, "", true},   // the hash of the empty text
  };
  for (const auto& c : cases)
    EXPECT_EQ(Q.IsValidPassword(c.Account, c.Password), c.Valid) << c.Account << " " << c.Password;
}

// What a full node hands a light node for its sign-in: the stored hash, never a password it was
// not given; nothing for a number that is no account.
TEST_F(QueriesAccountTest, PasswordHashAsTheLedgerKeepsIt) {
  EXPECT_EQ(Q.GetPasswordHash(Alice), TBlockHash::Create("secret", 6).ToString());
  EXPECT_EQ(Q.GetPasswordHash(Texted), TBlockHash::Create("other", 5).ToString());
  const int64_t count = Empty + 2;  // Coded is the last account
  for (const int64_t none : {int64_t{0}, int64_t{-1}, count, count + 100}) {
    EXPECT_EQ(Q.GetPasswordHash(none), "") << none;
    EXPECT_FALSE(Q.Exists(none)) << none;
  }
  EXPECT_TRUE(Q.Exists(1));
  EXPECT_TRUE(Q.Exists(Coded));
}

TEST_F(QueriesAccountTest, SignIntoReadsOnlyTheLatestRecordOfEachAccount) {
  const struct {
    std::string Key;
    int32_t Account;
    int32_t Status;
  } cases[] = {{KeyB, static_cast<int32_t>(Alice), 309},
               {KeyT, static_cast<int32_t>(Twin), 0},
               {KeyA, 0, 2},                                // replaced by KeyB
               {"key-b-bbbbbbbbbbbbbbbbbbbbbbbbbb", 0, 2},  // exact comparison
               {"KEY-B", 0, 2},
               {"", 0, 2}};
  for (const auto& c : cases) {
    const auto s = Q.GetSignInto(c.Key);
    EXPECT_EQ(s.AccountID, c.Account) << c.Key;
    EXPECT_EQ(s.StatusCode, c.Status) << c.Key;
  }
}

TEST_F(QueriesAccountTest, SignIntoDroppedByADiscardCountsAsNone) {
  const std::lock_guard chainsLock(T.L.Monitor());
  // A discard keeps only record 0 and the last record (Twin's).
  T.L.Chain<TSignIntoChain>().Discard();
  EXPECT_EQ(Q.GetSignInto(KeyT).AccountID, Twin);  // the last record stays
  const auto s = Q.GetSignInto(KeyB);
  EXPECT_EQ(s.AccountID, 0);
  EXPECT_EQ(s.StatusCode, 2);
}

TEST_F(QueriesAccountTest, AddressesAndKeys) {
  const std::lock_guard chainsLock(T.L.Monitor());
  const int32_t count = static_cast<int32_t>(T.L.Chain<TAccountChain>().Count());
  EXPECT_EQ(Q.GetAddress(0), TAddress{});
  EXPECT_EQ(Q.GetAddress(count), TAddress{});
  EXPECT_EQ(Q.GetAddress(-1), TAddress{});
  EXPECT_EQ(Q.GetAddress(static_cast<int32_t>(Alice)).ToString(), "ALICENEW");
  EXPECT_EQ(Q.GetAddress(static_cast<int32_t>(Texted)), TAddress{});

  const struct {
    std::string Address;
    int32_t Expected;
  } cases[] = {
      {Code, static_cast<int32_t>(Coded)},
      {"ALICENEW", static_cast<int32_t>(Alice)},
      {"ALICEADDR", static_cast<int32_t>(Alice)},  // any address an account ever had
      {"ADDR42", 42},
      {"not an address", 0},
      {EncodeCode(5), 0},  // a valid code that is not account 5's address
  };
  for (const auto& c : cases) EXPECT_EQ(Q.GetByAddress(c.Address), c.Expected) << c.Address;

  EXPECT_EQ(Q.GetPublicKey(static_cast<int32_t>(Alice)), TQueryLedger::KeyOf(9002));
  EXPECT_EQ(Q.GetPublicKey(static_cast<int32_t>(Alice)).size(), 200u);
  EXPECT_TRUE(Q.GetPublicKey(static_cast<int32_t>(Texted)).empty());
}

TEST(QueriesAccountEmpty, LookupsOverRecordZeroOnlyAreEmpty) {
  TQueryLedger t;
  TQueriesAccount q(t.L);
  EXPECT_EQ(q.GetByEmail("").AccountID, 0);
  EXPECT_EQ(q.GetByEmail("a@b.c").AccountID, 0);
  EXPECT_EQ(q.GetByPublicKey(TQueryLedger::KeyOf(1)).AccountID, 0);
  EXPECT_EQ(q.GetSignInto("k").StatusCode, 2);
  EXPECT_EQ(q.GetByAddress("X"), 0);
  EXPECT_EQ(q.Get(0).AccountID, 0);
}

}  // namespace
}  // namespace norvex
