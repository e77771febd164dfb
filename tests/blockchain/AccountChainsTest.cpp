#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "blockchain/Account.h"
#include "blockchain/Master.h"
#include "support/Raises.h"
#include "support/TempDir.h"

namespace norvex::test {
namespace {

// The six account chains and the master chain of a fresh network, with their chain IDs.
class AccountChainsTest : public ::testing::Test {
 protected:
  AccountChainsTest() {
    accounts.SetID(1);
    details.SetID(2);
    signIns.SetID(3);
    keys.SetID(14);
    addresses.SetID(15);
  }

  // What the accounts contract writes for a registration, in its order.
  int64_t Register(int32_t referrer, const std::string& email, const std::string& passPhrase,
                   uint8_t keyByte) {
    const TUnixTime time{1700000000};
    auto account = TAccountChain::NewBlock();
    account.Status = 1;
    account.Data.RegDate = time;
    account.TimeEvent = time;
    const int64_t number = accounts.Add(account);
    master.AddBlock(accounts.ID(), account);

    auto detail = TDetailAccountChain::NewBlock();
    detail.Status = 1;
    detail.Data.AccountID = number;
    std::memcpy(detail.Data.Phone.Data.data(), &referrer, sizeof referrer);
    detail.Data.Email = TString<40>::FromString(email);
    detail.Data.PasswordHash = TBlockHash::Create("secret", 6);
    detail.Data.PassPhrase = TString<32>::FromString(passPhrase);
    detail.TimeEvent = time;
    details.Add(detail);
    master.AddBlock(details.ID(), detail);

    auto state = TStateAccountChain::NewBlock();
    state.Status = 1;
    state.Data.LastAccount = detail.ID;
    states.Add(state);

    auto key = TKeysAccountChain::NewBlock();
    key.Status = 1;
    key.Data.AccountID = number;
    key.Data.FromBlock = state.Data.LastKey;
    key.Data.PublicKey.Data.fill(keyByte);
    key.TimeEvent = time;
    keys.Add(key);
    master.AddBlock(keys.ID(), key);
    state.Data.LastKey = key.ID;
    states.Update(number, state);
    return number;
  }

  template <typename TBlock>
  static std::vector<uint8_t> Bytes(const TBlock& block) {
    std::vector<uint8_t> bytes(sizeof block);
    std::memcpy(bytes.data(), &block, sizeof block);
    return bytes;
  }

  TempDir dir;
  TAccountChain accounts{dir / "accounts", false};
  TDetailAccountChain details{dir / "accounts-detail", false};
  TKeysAccountChain keys{dir / "accounts-keys", false};
  TAddressAccountChain addresses{dir / "accounts-addresses", false};
  TSignIntoChain signIns{dir / "accounts-signinto", false};
  TStateAccountChain states{dir / "accounts-state", false};
  TMasterChain master{dir / "master", false};
};

TEST_F(AccountChainsTest, FreshFilesHoldOneRecordEach) {
  const struct {
    const char* Name;
    uintmax_t Size;
  } files[] = {{"accounts", 64},          {"accounts-detail", 312},
               {"accounts-keys", 272},    {"accounts-addresses", 104},
               {"accounts-signinto", 96}, {"accounts-state", 48}};
  for (const auto& f : files) EXPECT_EQ(std::filesystem::file_size(dir / f.Name), f.Size) << f.Name;
  EXPECT_TRUE(signIns.Distributed());
  EXPECT_FALSE(states.Distributed());
}

TEST_F(AccountChainsTest, RegistrationWritesTheChainsInLockstep) {
  EXPECT_EQ(Register(7, "someone@example.com", "phrase", 0x11), 1);

  EXPECT_EQ(accounts.Count(), 2);
  EXPECT_EQ(details.Get(1).Data.AccountID, 1);
  EXPECT_EQ(keys.Get(1).Data.AccountID, 1);
  EXPECT_EQ(keys.Get(1).Data.FromBlock, 0);
  const auto state = states.Get(1);
  EXPECT_EQ(state.ID, 1);
  EXPECT_EQ(state.Status, 1);
  EXPECT_EQ(state.Data.LastAccount, 1);
  EXPECT_EQ(state.Data.LastKey, 1);
  EXPECT_EQ(state.Data.LastSignInto, 0);
  EXPECT_EQ(addresses.Count(), 1);
  EXPECT_EQ(signIns.Count(), 1);

  // One master record per appended data record, in order, naming chain, index and hash.
  ASSERT_EQ(master.Count(), 4);
  const struct {
    int32_t ChainID;
    TBlockHash Hash;
  } expected[] = {
      {1, accounts.Get(1).GetHash()}, {2, details.Get(1).GetHash()}, {14, keys.Get(1).GetHash()}};
  for (int64_t i = 1; i <= 3; ++i) {
    const auto m = master.Get(i);
    EXPECT_EQ(m.Status, 1);
    EXPECT_EQ(m.Data.ChainID, expected[i - 1].ChainID);
    EXPECT_EQ(m.Data.BlockIndex, 1);
    EXPECT_TRUE(m.Data.BlockHash == expected[i - 1].Hash);
    EXPECT_EQ(m.TimeEvent.Data, 1700000000);
  }

  // The second account follows at index 2 in all three lockstep chains.
  EXPECT_EQ(Register(0, "other@example.com", "", 0x22), 2);
  EXPECT_EQ(details.Get(2).Data.AccountID, 2);
  EXPECT_EQ(states.Get(2).Data.LastKey, 2);
}

TEST_F(AccountChainsTest, DetailRecordBytes) {
  Register(7, std::string(45, 'e'), std::string(40, 'p'), 0x11);
  const auto bytes = Bytes(details.Get(1));
  ASSERT_EQ(bytes.size(), 312u);
  EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + 64, bytes.begin() + 68)),
            (std::vector<uint8_t>{7, 0, 0, 0}));
  EXPECT_TRUE(
      std::all_of(bytes.begin() + 68, bytes.begin() + 96, [](uint8_t b) { return b == 0; }));
  EXPECT_TRUE(
      std::all_of(bytes.begin() + 176, bytes.begin() + 208, [](uint8_t b) { return b == 0; }));
  EXPECT_TRUE(
      std::all_of(bytes.begin() + 41, bytes.begin() + 48, [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(details.Get(1).Data.Email.ToString(), std::string(40, 'e'));
  EXPECT_EQ(details.Get(1).Data.PassPhrase.ToString(), std::string(32, 'p'));
}

TEST_F(AccountChainsTest, SignInRecordBytesAndDiscard) {
  for (const int32_t status : {kSignIntoAccepted, kSignIntoRefused, kSignIntoNoAccount}) {
    auto signIn = TSignIntoChain::NewBlock();
    signIn.Status = 1;
    signIn.Data.UserRandomKey = TUserRandomKey::FromString("tag");
    signIn.Data.AccountID = 0x01020304;
    signIn.Data.StatusCode = status;
    signIn.TimeEvent = TUnixTime{0x0A0B0C0D};
    signIns.Add(signIn);
    master.AddBlock(signIns.ID(), signIn);
  }
  const auto bytes = Bytes(signIns.Get(2));
  ASSERT_EQ(bytes.size(), 96u);
  EXPECT_EQ(bytes[44], 't');
  EXPECT_EQ(bytes[76], 0x04);
  EXPECT_EQ(bytes[79], 0x01);
  EXPECT_EQ(bytes[80], 0x35);  // 309
  EXPECT_EQ(bytes[81], 0x01);
  EXPECT_EQ(bytes[88], 0x0D);
  for (const size_t gap : {41, 42, 43, 84, 85, 86, 87}) EXPECT_EQ(bytes[gap], 0) << gap;
  EXPECT_EQ(master.Get(3).Data.ChainID, 3);

  // Old sign-ins go; the newest stays readable under its index.
  signIns.Discard();
  EXPECT_EQ(signIns.Count(), 4);
  EXPECT_FALSE(signIns.Exists(2));
  EXPECT_EQ(signIns.Get(3).Data.StatusCode, kSignIntoNoAccount);
}

TEST_F(AccountChainsTest, StateChainGrowsToTheAccountCount) {
  Register(0, "a@example.com", "", 1);
  Register(0, "b@example.com", "", 2);
  states.SetCount(states.Count());
  EXPECT_EQ(states.Count(), 3);
  states.SetCount(5);
  ASSERT_EQ(states.Count(), 5);
  const auto grown = states.Get(4);
  EXPECT_EQ(grown.ID, 4);
  EXPECT_EQ(grown.Status, 0);
  EXPECT_EQ(grown.Data.LastAccount, 0);
  EXPECT_RAISES(details.Update(1, details.Get(1)), Exception, "updating block forbidden");
}

}  // namespace
}  // namespace norvex::test
