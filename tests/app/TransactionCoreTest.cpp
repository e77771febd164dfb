#include "app/TransactionCore.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/AppTestSupport.h"
#include "blockchain/NftChains.h"
#include "blockchain/NftItemChains.h"
#include "crypto/HashValues.h"
#include "crypto/Rsa.h"
#include "requests/ParamHelpers.h"
#include "requests/Request.h"
#include "requests/RequestSign.h"
#include "support/Raises.h"

namespace norvex::test {
namespace {

const std::vector<uint8_t>& SignerKey() {
  static const std::vector<uint8_t> key = GenerateAccountKey();
  return key;
}
const std::vector<uint8_t>& OtherKey() {
  static const std::vector<uint8_t> key = GenerateAccountKey();
  return key;
}

// Params with U+0001 shown as "|"; a field "?" in an expectation stands for a random value.
bool ParamsMatch(const std::string& actual, const std::string& expected) {
  const auto split = [](const std::string& s) {
    std::vector<std::string> fields(1);
    for (const char c : s) {
      if (c == '|' || c == '\x01')
        fields.emplace_back();
      else
        fields.back().push_back(c);
    }
    return fields;
  };
  const auto a = split(actual);
  const auto e = split(expected);
  if (a.size() != e.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (e[i] != "?" ? a[i] != e[i] : a[i].empty()) return false;
  return true;
}

std::string Shown(std::string params) {
  for (char& c : params)
    if (c == '\x01') c = '|';
  return params;
}

class TransactionCoreTest : public LedgerTest {
 protected:
  void SetUp() override {
    LedgerTest::SetUp();
    Alice = T.AddAccount("alice@mail.test", "pw", DerivePublicKey(SignerKey()), "ALICE-ADDR");
    Bob = T.AddAccount("bob@mail.test", "pw", DerivePublicKey(OtherKey()), "BOB-ADDR");
    Kob = T.AddToken(Alice, "KOB", TTokenType::Coin, 8, 0);
    Tok = T.AddToken(Alice, "TOK", TTokenType::Token, 2, 100000);
    AliceKob = T.AddHolding(Alice, Kob, 500000000);
    BobKob = T.AddHolding(Bob, Kob, 0);
    AliceTok = T.AddHolding(Alice, Tok, 10000);
    const int64_t storage = T.AddStorage("store-1", Alice, "Store", "127.0.0.1:1");
    T.SetStorage(storage, 1000, 1);
    T.AddContract(Alice, "Dice", "system://dice.games");
    T.Reindex();
    Core.SetPrivateKey(Alice, SignerKey());
  }

  int64_t Alice = 0, Bob = 0, Kob = 0, Tok = 0, AliceKob = 0, BobKob = 0, AliceTok = 0;
  TTransactionCore Core{T.L, Q};
};

TEST_F(TransactionCoreTest, EveryBuilderSignsItsRequestWithExactParams) {
  using B = TTransactionCore::TBytes;
  const int32_t a = static_cast<int32_t>(Alice);
  const struct {
    const char* Name;
    std::function<B()> Build;
    int32_t Sender;
    const char* Key;
    const char* Contract;
    const char* Method;
    std::string Params;
  } cases[] = {
      {"RegistrationLight",
       [&] { return Core.GetRequestRegistrationLight(a, "urk", "n@m.t", "pw", "phrase", 7); }, a,
       "urk", "Accounts", "RegistrationLight", "n@m.t|?|7||?|?"},
      {"SignInto", [&] { return Core.GetRequestSignInto(a, "urk", "alice@mail.test", "pw"); }, a,
       "urk", "Accounts", "SignInto", std::to_string(a) + "|?"},
      {"SetAccountAddress", [&] { return Core.GetRequestSetAccountAddress(a, "NEW-ADDR"); }, a, "",
       "Accounts", "SetAddress", std::to_string(a) + "|NEW-ADDR"},
      {"Crowdsale",
       [&] {
         return Core.GetRequestCrowdsale(a, "urk", "New", "Nw", "NEW", 4, 1000, 100, 45000, 45000,
                                         2.5L, 1, 9);
       },
       a, "urk", "Token", "CrowdsaleCategory",
       "New|Nw|NEW|1000|4|100|2.5|" + std::to_string(LocalDateTimeToUnix(45000).Data) + "|" +
           std::to_string(LocalDateTimeToUnix(45000).Data) + "|1|9|?|0"},
      {"IcoFee", [&] { return Core.GetRequestIcoFee(a, "urk", "TOK", 2, 1.5L, 0.5L); }, a, "urk",
       "Token", "SetTokenFee", std::to_string(Tok) + "|2|1.5|0.5|?"},
      {"IcoDetail", [&] { return Core.GetRequestIcoDetail(a, "urk", "TOK", 3.25L, 2, 11); }, a,
       "urk", "Token", "SetTokenDetail", std::to_string(Tok) + "|3.25|2|11"},
      {"MineCoin",
       [&] { return Core.GetRequestMineCoin(a, "urk", "KOB", static_cast<int32_t>(Bob), "", 5); },
       a, "urk", "Token", "Mine",
       std::to_string(Kob) + "|" + std::to_string(BobKob) + "|" + std::to_string(Bob) + "|5|?"},
      {"BurnToken", [&] { return Core.GetRequestBurnToken(a, "TOK", a, 1.5L); }, a, "", "Token",
       "Burn", std::to_string(AliceTok) + "|1.5"},
      {"Forging",
       [&] {
         return Core.GetRequestForging(a, static_cast<int32_t>(Kob), static_cast<int32_t>(Bob), 2,
                                       0.1L);
       },
       a, "", "Token", "Forging",
       std::to_string(AliceKob) + "|" + std::to_string(BobKob) + "|" + std::to_string(Bob) +
           "|2|0.1|?"},
      {"TransferToken",
       [&] {
         return Core.GetRequestTransferToken(a, "urk", "KOB", "", "", a, static_cast<int32_t>(Bob),
                                             1.25L);
       },
       a, "urk", "Token", "Transfer",
       std::to_string(AliceKob) + "|" + std::to_string(BobKob) + "|" + std::to_string(Bob) +
           "|1.25|?"},
      {"TransferToken2", [&] { return Core.GetRequestTransferToken2("urk", 9, 3, 4, 5, 1); }, 9,
       "urk", "Token", "Transfer", "3|5|4|1|?"},
      {"StakeToken", [&] { return Core.GetRequestStakeToken(a, "KOB", 2, 3, 180); }, a, "", "Token",
       "Stake", std::to_string(AliceKob) + "|2|3|180"},
      {"StakeTokenLight", [&] { return Core.GetRequestStakeTokenLight(a, 17, 2, 0, 90); }, a, "",
       "Token", "Stake", "17|2|0|90"},
      {"UnstakeTokenLight",
       [&] {
         TStaking s;
         s.ID = 44;
         return Core.GetRequestUnstakeTokenLight(a, s);
       },
       a, "", "Token", "Unstake", "44"},
      {"BuyToken",
       [&] { return Core.GetRequestBuyToken(a, "urk", "TOK", static_cast<int32_t>(Bob), "", 3); },
       a, "urk", "Token", "Transfer",
       std::to_string(AliceTok) + "|0|" + std::to_string(Bob) + "|3|?"},
      {"Royalty", [&] { return Core.GetRequestRoyalty(static_cast<int32_t>(BobKob), "TOK"); },
       static_cast<int32_t>(Bob), "*", "Token", "Royalty", std::to_string(BobKob) + "|TOK"},
      {"Update", [&] { return Core.GetRequestUpdate(a, "node-1", "/u/p"); }, a, "*", "Update",
       "SetUpdate", "node-1|/u/p"},
      {"AddStorage",
       [&] { return Core.GetRequestAddStorage(a, "store-2", "Two", "127.0.0.1:2", 64); }, a, "*",
       "Storage", "AddStorage", "store-2|Two|127.0.0.1:2|64"},
      {"ChangeStorage", [&] { return Core.GetRequestChangeStorage(a, "store-1", 0, -1); }, a, "*",
       "Storage", "ChangeStorage", "1|0|1"},
      {"AddFile", [&] { return Core.GetRequestAddFile(a, "file-1", "f.bin", "d", 10, "ab", 3); }, a,
       "*", "Storage", "AddFileCategory", "file-1|f.bin|d|10|ab|3|1"},
      {"AddNote", [&] { return Core.GetRequestAddNote(a, " note ", "#x", 2); }, a, "*", "Notes",
       "AddNote", " note |#x|2"},
      {"AddContract",
       [&] { return Core.GetRequestAddContract(a, "Name", "user://c", "hash", "12"); }, a, "*",
       "Contract", "AddContract", "Name|user://c|hash|12|1000|10000"},
      {"AddContract agent by address",
       [&] { return Core.GetRequestAddContract(a, "Name", "user://d", "", "BOB-ADDR"); }, a, "*",
       "Contract", "AddContract", "Name|user://d||" + std::to_string(Bob) + "|1000|10000"},
      {"AddContract unknown agent",
       [&] { return Core.GetRequestAddContract(a, "Name", "user://e", "", "NOBODY"); }, a, "*",
       "Contract", "AddContract", "Name|user://e|||1000|10000"},
      {"AddPaymentContract",
       [&] { return Core.GetRequestAddPaymentContract(a, "Vendor", "shop_1", "7"); }, a, "*",
       "Contract", "AddContract", "Vendor|system://payments/shop_1||7|1000|10000"},
      {"DoContract", [&] { return Core.GetRequestDoContract(a, "ident", 5, "DoGame", "1|2"); }, a,
       "*", "#5", "DoGame", "ident|1|2"},
      {"StakingReward", [&] { return Core.GetRequestStakingReward(a); }, a, "*", "Staking",
       "Reward", ""},
      {"NftForge",
       [&] {
         const std::vector<int64_t> acc{2};
         const std::vector<long double> roy{1};
         return Core.GetRequestNftForge(a, "Art", "D", "uri", "secret", true, false, true, 5, acc,
                                        roy, 10, "k", 3, 0, 0);
       },
       a, "*", "NFT", "Forge", "Art|D|uri|3|0|0|secret|10|5|5|?|k"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TRequestSign envelope = TRequestSign::FromBytes(c.Build());
    EXPECT_EQ(envelope.AccountID, Alice);
    EXPECT_TRUE(envelope.Verify(DerivePublicKey(SignerKey())));
    EXPECT_TRUE(envelope.PublicKey.empty()) << "a signer with an account carries no key";
    const TRequest request = TRequest::FromBytes(envelope.Request);
    EXPECT_EQ(request.SenderID, c.Sender);
    EXPECT_EQ(request.UserRandomKey, c.Key);
    EXPECT_EQ(request.Contract, c.Contract);
    EXPECT_EQ(request.Method, c.Method);
    EXPECT_TRUE(ParamsMatch(request.Params, c.Params)) << Shown(request.Params);
    EXPECT_LE(std::abs(request.TimeEvent.Data - TUnixTime::Get().Data), 5);
  }
}

TEST_F(TransactionCoreTest, ChecksRefuseWithTheirTexts) {
  const int32_t a = static_cast<int32_t>(Alice);
  const int32_t b = static_cast<int32_t>(Bob);
  const std::vector<int64_t> noAccounts;
  const std::vector<long double> noRoyalties;
  const struct {
    const char* Name;
    std::function<void()> Build;
    std::string Message;
  } cases[] = {
      {"crowdsale amount 0 by another account",
       [&] { Core.GetRequestCrowdsale(b, "", "N", "N", "NEW", 2, 0, 0, 1, 1, 0, 1, 0); },
       "wrong amount"},
      {"crowdsale decimals 11",
       [&] { Core.GetRequestCrowdsale(a, "", "N", "N", "NEW", 11, 1, 0, 1, 1, 0, 1, 0); },
       "incorrect asset decimals"},
      {"crowdsale bounty above 100",
       [&] { Core.GetRequestCrowdsale(a, "", "N", "N", "NEW", 2, 1, 100.5L, 1, 1, 0, 1, 0); },
       "incorrect asset bounty"},
      {"crowdsale ends before it starts",
       [&] { Core.GetRequestCrowdsale(a, "", "N", "N", "NEW", 2, 1, 0, 2, 1, 0, 1, 0); },
       "incorrect asset period"},
      {"crowdsale fiat 0",
       [&] { Core.GetRequestCrowdsale(a, "", "N", "N", "NEW", 2, 1, 0, 1, 1, 0, 0, 0); },
       "incorrect asset fiat code"},
      {"crowdsale fiat 3",
       [&] { Core.GetRequestCrowdsale(a, "", "N", "N", "NEW", 2, 1, 0, 1, 1, 0, 3, 0); },
       "incorrect asset fiat code"},
      {"crowdsale beyond the range",
       [&] { Core.GetRequestCrowdsale(a, "", "N", "N", "NEW", 10, 1e10L, 0, 1, 1, 0, 1, 0); },
       "amount overflow: max=1844674407"},
      {"crowdsale look-alike symbol",
       [&] { Core.GetRequestCrowdsale(a, "", "N", "N", "K0B", 2, 1, 0, 1, 1, 0, 1, 0); },
       "duplicate asset KOB"},
      {"ico fee unknown token", [&] { Core.GetRequestIcoFee(a, "", "NONE", 1, 0, 0); },
       "unknown ico project NONE"},
      {"ico detail by another account", [&] { Core.GetRequestIcoDetail(b, "", "TOK", 1, 1, 0); },
       "only owner can (" + std::to_string(Alice) + ")"},
      {"mine a token", [&] { Core.GetRequestMineCoin(a, "", "TOK", b, "", 1); },
       "unknown coin TOK"},
      {"mine to an unknown address",
       [&] { Core.GetRequestMineCoin(a, "", "KOB", b, "NOWHERE", 1); }, "unknown address"},
      {"mine to nobody", [&] { Core.GetRequestMineCoin(a, "", "KOB", 0, "", 1); },
       "unknown client"},
      {"burn without a holding", [&] { Core.GetRequestBurnToken(b, "TOK", b, 1); },
       "unknown token"},
      {"burn a foreign holding", [&] { Core.GetRequestBurnToken(b, "KOB", a, 1); },
       "foreign token"},
      {"forging to the owner",
       [&] { Core.GetRequestForging(a, static_cast<int32_t>(Kob), a, 1, 0); }, "yourself"},
      {"forging a foreign token",
       [&] { Core.GetRequestForging(b, static_cast<int32_t>(Kob), a + 5, 1, 0); }, "foreign token"},
      {"transfer to yourself", [&] { Core.GetRequestTransferToken(a, "", "KOB", "", "", a, a, 1); },
       "transfer yourself"},
      {"transfer between tokens",
       [&] {
         Core.GetRequestTransferToken(a, "", "KOB", "", "H1-" + std::to_string(Tok), a, 0, 1);
       },
       "different tokens"},
      {"transfer from an unknown address",
       [&] { Core.GetRequestTransferToken(a, "", "KOB", "NOWHERE", "", a, b, 1); },
       "unknown address"},
      {"transfer below one unit",
       [&] { Core.GetRequestTransferToken(a, "", "KOB", "", "", a, b, 1e-9L); },
       "amount is less than the allowable"},
      {"transfer of another's token holding",
       [&] {
         Core.GetRequestTransferToken(a, "", "TOK", "H1-" + std::to_string(Tok), "", b, 0, 1);
       },
       "foreign token"},
      {"stake with a negative delegate", [&] { Core.GetRequestStakeToken(a, "KOB", 1, -1, 90); },
       "invalid delegate account"},
      {"unstake of nothing", [&] { Core.GetRequestUnstakeToken(a, 99); }, "unknown staking"},
      {"buy a coin", [&] { Core.GetRequestBuyToken(a, "", "KOB", b, "", 1); }, "foreign token KOB"},
      {"royalty of no holding", [&] { Core.GetRequestRoyalty(999, "TOK"); }, "unknown token"},
      {"storage twice", [&] { Core.GetRequestAddStorage(a, "store-1", "S", "e", 1); },
       "storage already exists"},
      {"storage of another", [&] { Core.GetRequestChangeStorage(b, "store-1", 0, 0); },
       "not owned storage"},
      {"note of blanks", [&] { Core.GetRequestAddNote(a, "  ", "", 0); }, "empty note"},
      {"contract twice", [&] { Core.GetRequestAddContract(a, "D", "system://dice.games", "", ""); },
       "duplicate contract \"system://dice.games\""},
      {"payment contract name", [&] { Core.GetRequestAddPaymentContract(a, "Vendor", "Shop", ""); },
       "Invalid contract name: use \"0..9\", \"a..z\" and \"_\" symbols and must length>3"},
      {"payment vendor name", [&] { Core.GetRequestAddPaymentContract(a, " ab ", "shop", ""); },
       "Invalid vendor name: must length>3"},
      {"contract call without identity", [&] { Core.GetRequestDoContract(a, " ", 5, "m", ""); },
       "empty identity"},
      {"nft forge without a file",
       [&] {
         Core.GetRequestNftForge(a, "Art", "", "", "", false, false, false, 5, noAccounts,
                                 noRoyalties, 1, "", 0, 0, 0);
       },
       "wrong file"},
      {"nft forge royalty 99",
       [&] {
         Core.GetRequestNftForge(a, "Art", "", "", "", false, false, false, 99, noAccounts,
                                 noRoyalties, 1, "", 1, 0, 0);
       },
       "wrong author royalty"},
      {"nft items of nothing", [&] { Core.GetRequestNftForgeItem(a, 0, 0, ""); }, "invalid amount"},
      {"nft items beyond supply", [&] { Core.GetRequestNftForgeItem(a, 3, 1, ""); },
       "limited supply"},
      {"nft burn of another's item", [&] { Core.GetRequestNftBurn(a, 3); }, "not owned"},
      {"nft transfer to nobody", [&] { Core.GetRequestNftTransfer(a, 3, 0); }, "wrong account"},
      {"nft bid without a market", [&] { Core.GetRequestNftAddBid(a, 3, 1, "KOB", 1, 0, "", ""); },
       "market contract not found"},
      {"nft condition unchanged", [&] { Core.GetRequestNftSetState(a, 3, CONDITION_CODE_NONE); },
       "already nft condition"},
      {"nft condition jump", [&] { Core.GetRequestNftSetState(a, 3, CONDITION_CODE_SALE); },
       "forbidden condition"},
      {"nft buy for nobody", [&] { Core.GetRequestNftBuy(a, 1, 3, "NOWHERE", 0, "", 5, "KOB", 1); },
       "unknown account to"},
      {"nft buy from the buyer", [&] { Core.GetRequestNftBuy(a, 1, 3, "", 5, "", 5, "KOB", 1); },
       "owned account"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      c.Build();
      ADD_FAILURE() << "built";
    } catch (const ERequireException& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, c.Message.size()), c.Message);
    }
  }
}

TEST_F(TransactionCoreTest, MainAccountMayCreateATokenWithoutSupply) {
  ASSERT_EQ(Alice, 1);
  EXPECT_NO_THROW(Core.GetRequestCrowdsale(1, "", "N", "N", "NEW", 2, 0, 100, 2, 2, 0, 2, 0));
}

TEST_F(TransactionCoreTest, SetKeyIsSignedWithTheOldKeyAndCarriesTheNewOne) {
  const std::vector<uint8_t> newKey = GenerateAccountKey();
  const TRequestSign envelope =
      TRequestSign::FromBytes(Core.GetRequestSetAccountKey(static_cast<int32_t>(Alice), newKey));
  EXPECT_TRUE(envelope.Verify(DerivePublicKey(SignerKey())));
  EXPECT_EQ(envelope.PublicKey, DerivePublicKey(newKey));
  const TRequest request = TRequest::FromBytes(envelope.Request);
  EXPECT_EQ(request.Method, "SetKey");
  EXPECT_EQ(request.UserRandomKey, "");
  EXPECT_EQ(request.Params, JoinParams({std::to_string(Alice),
                                        TBlockHash::Create(DerivePublicKey(newKey)).ToString()}));
}

TEST_F(TransactionCoreTest, SignerWithoutAccountCarriesItsKeyAndAReplacedKeyIsRefused) {
  TTransactionCore fresh(T.L, Q);
  fresh.SetPrivateKey(0, OtherKey());
  const TRequestSign envelope = TRequestSign::FromBytes(fresh.GetRequestStakingReward(0));
  EXPECT_EQ(envelope.AccountID, 0);
  EXPECT_EQ(envelope.PublicKey, DerivePublicKey(OtherKey()));
  EXPECT_TRUE(envelope.Verify(envelope.PublicKey));

  TTransactionCore unsignedCore(T.L, Q);
  EXPECT_TRUE(TRequestSign::FromBytes(unsignedCore.GetRequestStakingReward(0)).Sign.empty());

  EXPECT_RAISES(fresh.SetPrivateKey(Bob, SignerKey()), ERequireException,
                "Invalid private key\n\nAccount was imported to another device");
  T.SetKey(Alice, DerivePublicKey(OtherKey()));
  T.Reindex();
  EXPECT_RAISES(Core.GetRequestStakingReward(static_cast<int32_t>(Alice)), ERequireException,
                "Invalid private key\n\nAccount was imported to another device");
}

TEST_F(TransactionCoreTest, NftConditionMovesFollowTheItemState) {
  const std::lock_guard chainsLock(T.L.Monitor());
  auto& states = T.L.Chain<TNftItemsStateChain>();
  while (states.GetCount() < 5) {
    auto empty = TNftItemsStateChain::NewBlock();
    states.Add(empty);
  }
  const auto put = [&](int64_t item, uint8_t condition) {
    auto state = states.Get(item);
    state.Data.OwnerID = Alice;
    state.Data.ConditionCode = condition;
    states.Update(item, state);
  };
  put(3, CONDITION_CODE_SALE);
  put(4, CONDITION_CODE_AVAILABLE);
  const int32_t a = static_cast<int32_t>(Alice);
  const int32_t b = static_cast<int32_t>(Bob);

  EXPECT_RAISES(Core.GetRequestNftSetState(a, 3, CONDITION_CODE_AVAILABLE), ERequireException,
                "forbidden condition");
  EXPECT_RAISES(Core.GetRequestNftSetState(a, 4, CONDITION_CODE_REQUEST), Exception, "send bid");
  EXPECT_RAISES(Core.GetRequestNftSetState(b, 4, CONDITION_CODE_NONE), ERequireException,
                "not owned");
  EXPECT_RAISES(Core.GetRequestNftSetState(a, 3, CONDITION_CODE_SOLD), ERequireException,
                "market contract not found");
  EXPECT_RAISES(Core.GetRequestNftTransfer(a, 3, b), ERequireException, "condition forbidden");
  EXPECT_RAISES(Core.GetRequestNftTransfer(a, 4, a), ERequireException, "owned");

  const TRequest state = TRequest::FromBytes(
      TRequestSign::FromBytes(Core.GetRequestNftSetState(a, 4, CONDITION_CODE_NONE)).Request);
  EXPECT_EQ(state.Method, "SetCondition");
  EXPECT_EQ(state.Params, JoinParams({"4", "0"}));
  const TRequest transfer =
      TRequest::FromBytes(TRequestSign::FromBytes(Core.GetRequestNftTransfer(a, 4, b)).Request);
  EXPECT_EQ(transfer.Params, JoinParams({"4", std::to_string(Bob)}));
  const TRequest burn =
      TRequest::FromBytes(TRequestSign::FromBytes(Core.GetRequestNftBurn(a, 4)).Request);
  EXPECT_EQ(burn.Method, "Burn");
  EXPECT_EQ(burn.Params, "4");
}

// An NFT of 10 items with 5 minted: a count that only fits because the sum wraps is refused.
TEST_F(TransactionCoreTest, NftItemCountStaysWithinTheSupplyWithoutWrapping) {
  const std::lock_guard chainsLock(T.L.Monitor());
  auto nft = TNftChain::NewBlock();
  nft.Data.AuthorID = Alice;
  nft.Data.TotalSupply = 10;
  const int64_t id = T.L.Chain<TNftChain>().Add(nft);
  auto& states = T.L.Chain<TNftStateChain>();
  while (states.GetCount() <= id) {
    auto empty = TNftStateChain::NewBlock();
    states.Add(empty);
  }
  auto state = states.Get(id);
  state.Data.LastItemNumber = 5;
  states.Update(id, state);
  const int32_t a = static_cast<int32_t>(Alice);

  const struct {
    uint64_t Amount;
    bool Built;
  } cases[] = {
      {5, true},
      {6, false},
      {UINT64_MAX - 4, false},  // 5 + this wraps to 0
      {UINT64_MAX - 2, false},  // wraps to 2, inside the supply
      {UINT64_MAX, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Amount);
    if (c.Built) {
      const TRequest request = TRequest::FromBytes(
          TRequestSign::FromBytes(Core.GetRequestNftForgeItem(a, id, c.Amount, "")).Request);
      EXPECT_EQ(request.Method, "ForgeItem");
    } else {
      EXPECT_RAISES(Core.GetRequestNftForgeItem(a, id, c.Amount, ""), ERequireException,
                    "limited supply");
    }
  }
}

}  // namespace
}  // namespace norvex::test
