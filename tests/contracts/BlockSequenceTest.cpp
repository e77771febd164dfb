// Every method's request leaves its blocks in the master chain in the order it wrote them,
// between the raw request and the validator block.
#include <gtest/gtest.h>

#include "ContractLedger.h"
#include "blockchain/Master.h"
#include "blockchain/StakingChains.h"
#include "crypto/AccountCode.h"

namespace norvex {
namespace {

using test::TContractLedger;
using Kinds = std::vector<int32_t>;

// The steps build on one another and cannot be reordered freely: the detail, fee, burn and royalty
// requests need the ALC token from the crowdsale, and the unstake needs the stake before it.
TEST(BlockSequenceTest, MasterKindsOfEveryMethod) {
  TContractLedger L;
  // Held for the whole test, because the chain is read directly between the requests.
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  L.Bootstrap();
  auto& master = L.Ledger.Chain<TMasterChain>();
  // Notes the length of the master chain, runs one request and collects the kinds of the records
  // added since. The lists are compared whole, so a missing, extra or swapped block fails the
  // test.
  auto kindsOf = [&](const std::function<void()>& Send) {
    const int64_t from = master.GetCount();
    Send();
    Kinds kinds;
    for (int64_t i = from; i < master.GetCount(); ++i) kinds.push_back(master.Get(i).Data.ChainID);
    return kinds;
  };
  constexpr int64_t kRoot = TContractLedger::kRoot;
  int64_t alice = 0;

  EXPECT_EQ(kindsOf([&] { alice = L.Register("alice@example.com"); }),
            (Kinds{33, 1, 2, 14, 6, 7, 34}));
  // Paid outside kindsOf, so its blocks are in no expected list. Alice needs the money for her own
  // crowdsale and for the stake.
  L.Pay(kRoot, alice, 3000);

  TDataSignInto signInto;
  signInto.AccountID = static_cast<int32_t>(alice);
  signInto.PasswordHash = HashPassword("x");
  // The request goes out as sender 0 and is signed with a separate key, not with the one Alice
  // registered.
  EXPECT_EQ(kindsOf([&] {
              L.Execute(SignRequest(
                  L.MakeRequest(0, "Accounts", "SignInto", DataSignIntoToParams(signInto)), 0,
                  test::PoolKey(20)));
            }),
            (Kinds{33, 3, 34}));

  TDataSetAddress address;
  address.AccountID = static_cast<int32_t>(alice);
  address.Address = TAddress::FromString(EncodeCode(static_cast<uint64_t>(alice)));
  EXPECT_EQ(
      kindsOf([&] { L.Send(alice, "Accounts", "SetAddress", DataSetAddressToParams(address)); }),
      (Kinds{33, 15, 34}));

  EXPECT_EQ(kindsOf([&] { L.Crowdsale(kRoot, "ROOT", 10); }), (Kinds{33, 4, 23, 6, 7, 34}));
  // Anybody else pays the price, after a commission-free mint.
  EXPECT_EQ(kindsOf([&] { L.Crowdsale(alice, "ALC", 10); }), (Kinds{33, 4, 23, 6, 7, 7, 34}));

  TDataIcoDetail detail;
  detail.IcoID = L.IcoID("ALC");
  detail.Price = 1;
  EXPECT_EQ(
      kindsOf([&] { L.Send(alice, "Token", "SetTokenDetail", DataIcoDetailToParams(detail)); }),
      (Kinds{33, 23, 34}));

  TDataIcoFee fee;
  fee.IcoID = static_cast<int32_t>(L.IcoID("ALC"));
  fee.AccountID = static_cast<int32_t>(TContractLedger::kFees);
  EXPECT_EQ(kindsOf([&] { L.Send(alice, "Token", "SetTokenFee", DataIcoFeeToParams(fee)); }),
            (Kinds{33, 5, 6, 34}));

  TDataTokenBurn burn;
  // The burn names a holding, not a token: the index of Alice's own ALC holding, which exists
  // since the crowdsale.
  burn.FromTokenID = static_cast<int32_t>(L.Holding(alice, "ALC"));
  burn.Amount = 1;
  EXPECT_EQ(kindsOf([&] { L.Send(alice, "Token", "Burn", DataTokenBurnToParams(burn)); }),
            (Kinds{33, 7, 34}));

  TDataStake stake;
  // Without a symbol this asks for a different holding than the ALC one used for the burn.
  stake.TokenID = static_cast<int32_t>(L.Holding(alice));
  stake.Amount = 10;
  stake.DelegateAccountID = static_cast<int32_t>(TContractLedger::kMiner);
  EXPECT_EQ(kindsOf([&] { L.Send(alice, "Token", "Stake", DataStakeToParams(stake)); }),
            (Kinds{33, 21, 34}));
  TDataUnstake unstake;
  // The last staking record is the one the request above has just written. Another stake in
  // between would make this index name the wrong one.
  unstake.StakingID = static_cast<int32_t>(L.Ledger.Chain<TStakingChain>().GetCount() - 1);
  EXPECT_EQ(kindsOf([&] { L.Send(alice, "Token", "Unstake", DataUnstakeToParams(unstake)); }),
            (Kinds{33, 22, 34}));

  TDataRoyalty royalty;
  royalty.TokenID = static_cast<int32_t>(L.Holding(alice, "ALC"));
  // The kinds below depend on ROOT having no other holder; giving some to another account earlier
  // in the test would change what this request does.
  royalty.HoldersSymbol = "ROOT";  // nobody but its creator holds it: nothing is paid
  EXPECT_EQ(kindsOf([&] { L.Send(alice, "Token", "Royalty", DataRoyaltyToParams(royalty)); }),
            (Kinds{33, 20, 34}));
}

}  // namespace
}  // namespace norvex
