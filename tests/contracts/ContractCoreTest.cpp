// The engine: block sequence, validator seal, rejected requests, replay and rollback.
#include "contracts/ContractCore.h"

#include <gtest/gtest.h>

#include "ContractLedger.h"
#include "blockchain/Master.h"
#include "blockchain/RawTransactionChain.h"
#include "blockchain/ValidatorChain.h"
#include "contracts/Contract.h"
#include "contracts/ExecutedRequests.h"
#include "contracts/LedgerWrite.h"
#include "contracts/NetworkConstants.h"
#include "lib/Types.h"

namespace norvex {
namespace {

using test::ErrorOf;
using test::TContractLedger;

// Writes one transfer block and then fails: what a rollback must undo.
class TFailingContract : public TContract {
 public:
  using TContract::TContract;
  // The append comes before the Require that raises, so the chains have already grown when the
  // error leaves the contract, and taking the block back is left to the caller's rollback.
  // Request.Method is not read, so the tests may send whatever method name they like.
  void DoTransaction() override {
    auto block = TTransferChain::NewBlock();
    block.TimeEvent = Request.TimeEvent;
    AppendBlock<TTransferChain>(Blockchain(), block);
    Require(false, "contract failed");
  }
};

class ContractCoreTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, while the static flag lives as long as the process,
  // so the failing contract is registered once and the ledger is bootstrapped afresh for every
  // test.
  void SetUp() override {
    static bool registered = false;
    if (!registered) TContractCore::RegisterContract<TFailingContract>("TestFailing");
    registered = true;
    L.Bootstrap();
  }

  // Gives the chain numbers of the master records from From to the end, in the order they were
  // written. Callers take the master count before an action and pass it here to see what the
  // action wrote.
  std::vector<int32_t> MasterKindsSince(int64_t From) {
    // Hold already has the monitor on this thread, so this is a nested lock and relies on the
    // monitor being recursive.
    const std::lock_guard chainsLock(L.Ledger.Monitor());
    auto& master = L.Ledger.Chain<TMasterChain>();
    std::vector<int32_t> kinds;
    for (int64_t i = From; i < master.GetCount(); ++i) kinds.push_back(master.Get(i).Data.ChainID);
    return kinds;
  }

  // Declared before Hold, so it is built first and destroyed last: the monitor that Hold releases
  // lives inside this ledger.
  TContractLedger L;
  // The engine runs under its caller's hold of the monitor; the test is that caller.
  std::unique_lock<TLedgerMonitor> Hold{L.Ledger.Monitor()};
};

TEST_F(ContractCoreTest, TransferWritesRawCommissionTransferValidatorAndSealsThem) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  // Gives the fee account a holding and the funds for the payment measured below. It runs before
  // the count is taken, so its own records stay out of the comparison.
  L.Pay(TContractLedger::kRoot, TContractLedger::kFees, 5);
  const int64_t from = L.Ledger.Chain<TMasterChain>().GetCount();
  L.Pay(TContractLedger::kFees, TContractLedger::kRoot, 2);
  // The sender is not the miner, so one request leaves four records: the raw request (33), the
  // commission and the transfer itself (both 7), and the validator block (34) last.
  EXPECT_EQ(MasterKindsSince(from), (std::vector<int32_t>{33, 7, 7, 34}));

  auto& master = L.Ledger.Chain<TMasterChain>();
  std::vector<uint8_t> hashes;
  // Stops one short of the end because the validator block cannot cover its own hash. Here that
  // joins the hashes of the records 33, 7 and 7, in master order.
  for (int64_t i = from; i < master.GetCount() - 1; ++i) {
    const auto hash = master.Get(i).Data.BlockHash;
    hashes.insert(hashes.end(), hash.Data.begin(), hash.Data.end());
  }
  const auto validator = L.Ledger.Chain<TValidatorChain>().GetLastBlock();
  EXPECT_EQ(validator.Data.HashBlocks, TBlockHash::Create(hashes));
  EXPECT_EQ(validator.Data.ValidatorAccountID, TContractLedger::kMiner);
  // The signature carries the signed hash: opening it with the miner's public key must give back
  // the bytes of HashBlocks.
  const auto opened = OpenWithPublicKey(DerivePublicKey(L.Keys.at(TContractLedger::kMiner)),
                                        validator.Data.ValidatorSign.ToBytes());
  EXPECT_EQ(validator.Data.HashBlocks, std::span<const uint8_t>(opened));

  // The raw block holds the envelope as sent.
  auto& raw = L.Ledger.Chain<TRawTransactionChain>();
  const auto rawBlock = raw.GetLastBlock();
  // A master record points into its own chain by BlockIndex, so the first record of the request
  // must lead to the newest raw block.
  EXPECT_EQ(master.Get(from).Data.BlockIndex, rawBlock.ID);
  EXPECT_EQ(rawBlock.Data.AccountID, TContractLedger::kFees);
  EXPECT_EQ(
      RequestSignToText(raw.GetRequestSign(rawBlock.ID)).find("Transfer") != std::string::npos,
      true);
}

TEST_F(ContractCoreTest, RejectedRequestsWriteNothing) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  struct Case {
    const char* Name;
    int64_t EnvelopeAccount;
    int64_t Sender;
    std::string Contract;
    std::string Method;
    std::string Params;
    std::string Error;
  };
  // Built once and shared by the rows. That works because no row commits, so root's holding stays
  // as it was.
  const std::string transfer = L.TransferParams(TContractLedger::kRoot, TContractLedger::kFees, 1);
  // In the signer row the envelope is properly signed by account 1 while the request inside names
  // account 3, so the mismatch alone is refused. The last row gets furthest: its contract has
  // appended a transfer before it raises.
  const Case cases[] = {
      {"lower-case contract", 1, 1, "token", "Transfer", transfer, "unregistered contract: token"},
      {"unknown contract", 1, 1, "Nothing", "X", "", "unregistered contract: Nothing"},
      {"sender is not the signer", 1, 3, "Token", "Transfer", transfer, "invalid signature"},
      {"unknown method", 1, 1, "Token", "Teleport", "", "unknown call Teleport"},
      {"bad parameters", 1, 1, "Token", "Transfer", "1", "wrong params count"},
      {"contract raises after writing", 1, 1, "TestFailing", "Any", "", "contract failed"},
  };
  for (const auto& c : cases) {
    const auto before = L.Counts();
    const auto envelope =
        L.Sign(L.MakeRequest(c.Sender, c.Contract, c.Method, c.Params), c.EnvelopeAccount);
    EXPECT_EQ(ErrorOf([&] { L.Execute(envelope); }), c.Error) << c.Name;
    // Compares the record count of every chain, so a block left behind in a chain the request was
    // not expected to touch would show up too.
    EXPECT_EQ(L.Counts(), before) << c.Name;
  }
}

TEST_F(ContractCoreTest, EnvelopeOfAnUnknownAccountIsABadSignature) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  for (const int64_t account : {int64_t{9999}, int64_t{1} << 40}) {
    // The second account does not fit the 32-bit SenderID: 1 << 40 is cut to 0 in the request,
    // while the envelope keeps the full number. Both must end as a bad signature and not as a
    // failed account lookup.
    const auto request = L.MakeRequest(static_cast<int32_t>(account), "Token", "Transfer",
                                       L.TransferParams(TContractLedger::kRoot, 3, 1));
    // Bootstrap takes pool keys 0 to 2, so key 20 belongs to no account of this ledger.
    EXPECT_EQ(ErrorOf([&] { L.Execute(SignRequest(request, account, test::PoolKey(20))); }),
              "invalid signature")
        << account;
  }
}

TEST_F(ContractCoreTest, DroppedSenderLeavesNoTraceAndRaisesNothing) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const auto before = L.Counts();
  const auto request = L.MakeRequest(92253, "Token", "Transfer", "");
  // The envelope is account 1's and the request names another sender, which elsewhere raises
  // "invalid signature". No error here means the sender is dropped before that comparison, and
  // Execute commits a transaction that wrote nothing.
  EXPECT_EQ(ErrorOf([&] { L.Execute(SignRequest(request, 1, L.Keys.at(1))); }), "");
  EXPECT_EQ(L.Counts(), before);
}

TEST_F(ContractCoreTest, HashSignedContractNameGoesToTheHashClass) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  // "#5" looks "#" up, which looks contract record 5 up.
  const auto envelope = L.Sign(L.MakeRequest(1, "#5", "Play", ""), 1);
  // The number in the message shows that the part after "#" reached the record lookup; a plain
  // name without a class fails with "unregistered contract" instead.
  EXPECT_EQ(ErrorOf([&] { L.Execute(envelope); }), "unknown contract 5");
}

TEST_F(ContractCoreTest, ReplayedOrStaleRequestsAreRefused) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const auto envelope =
      L.Sign(L.MakeRequest(1, "Token", "Transfer",
                           L.TransferParams(TContractLedger::kRoot, TContractLedger::kFees, 3)),
             1);
  L.Execute(envelope);
  // Taken after the one execution that counts, so a replay that slipped through would show as
  // another 3 on this balance.
  const TAmount balance = L.Balance(TContractLedger::kFees);
  EXPECT_EQ(ErrorOf([&] { L.Execute(envelope); }), "request already executed");

  // A fresh engine learns the executed requests from the raw-transaction chain.
  L.Core = std::make_unique<TContractCore>(L.Ledger, *L.Queries);
  // Bootstrap set the miner on the engine just replaced, so the new one has to be given it again.
  L.Core->SetMiner(TContractLedger::kMiner, L.Keys.at(TContractLedger::kMiner));
  EXPECT_EQ(ErrorOf([&] { L.Execute(envelope); }), "request already executed");
  EXPECT_EQ(L.Balance(TContractLedger::kFees), balance);

  for (const int64_t shift : {-3 * 3600, 3 * 3600}) {
    auto request =
        L.MakeRequest(1, "Token", "Transfer",
                      L.TransferParams(TContractLedger::kRoot, TContractLedger::kFees, 1));
    // The time is moved before signing, so the signature covers the new time and the refusal comes
    // from the time check, three hours off in either direction.
    request.TimeEvent.Data += shift;
    EXPECT_EQ(ErrorOf([&] { L.Execute(L.Sign(request, 1)); }), "request time out of range");
  }
}

TEST_F(ContractCoreTest, RequestOfARolledBackExecutionMayBeSentAgain) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  // Fails for lack of funds, then succeeds once the funds are there: the first attempt's raw
  // block was rolled back, so the same envelope is not a replay.
  const int64_t alice = L.Register("alice@example.com");
  // Signed once and sent twice, byte for byte the same, so the second attempt would be refused as
  // a replay if the first had left its raw block behind.
  const auto envelope = L.Sign(L.MakeRequest(alice, "Token", "Transfer",
                                             L.TransferParams(alice, TContractLedger::kFees, 50)),
                               alice);
  EXPECT_EQ(ErrorOf([&] { L.Execute(envelope); }), "insufficient funds");
  L.Pay(TContractLedger::kRoot, alice, 100);
  EXPECT_EQ(ErrorOf([&] { L.Execute(envelope); }), "");
}

TEST_F(ContractCoreTest, RequestExecutedElsewhereAfterARollbackIsStillKnown) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  // This node's last request failed; then the chain grows by a request that another node
  // executed. Sent here as well, it must not run a second time.
  EXPECT_NE(ErrorOf([&] { L.Send(1, "TestFailing", "Any", ""); }), "");
  const auto envelope =
      L.Sign(L.MakeRequest(1, "Token", "Transfer",
                           L.TransferParams(TContractLedger::kRoot, TContractLedger::kFees, 3)),
             1);
  auto otherNode = std::make_unique<TContractCore>(L.Ledger, *L.Queries);
  otherNode->SetMiner(TContractLedger::kMiner, L.Keys.at(TContractLedger::kMiner));
  // Execute runs whatever engine is in L.Core, so swapping makes the second engine carry out the
  // request on the same ledger. After the swap back, the first engine has to find that request in
  // the chain, as it did not run it itself.
  std::swap(L.Core, otherNode);
  L.Execute(envelope);
  std::swap(L.Core, otherNode);
  const TAmount balance = L.Balance(TContractLedger::kFees);
  EXPECT_EQ(ErrorOf([&] { L.Execute(envelope); }), "request already executed");
  EXPECT_EQ(L.Balance(TContractLedger::kFees), balance);
}

TEST_F(ContractCoreTest, ExecutedRequestsAreForgottenOnlyOnceTheyCannotBeSentAgain) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  TExecutedRequests executed;
  // A hash that none of the requests has. Contains must answer false each time, and the calls
  // serve to make the object read the chain and drop what is too old.
  const TBlockHash other = TBlockHash::Create(std::vector<uint8_t>{1, 2, 3});
  TUnixTime now = TUnixTime::Get();
  EXPECT_FALSE(executed.Contains(L.Ledger, other, now));
  // The object starts out empty and learns during the Contains call above, so the count means
  // something only after it.
  const size_t learnt = executed.Count();
  EXPECT_GT(learnt, 0u);  // the bootstrap's requests

  now.Data += kRequestTimeWindowSeconds;  // a request of now may still arrive
  EXPECT_FALSE(executed.Contains(L.Ledger, other, now));
  EXPECT_EQ(executed.Count(), learnt);

  // The clock now stands four windows past the start, well beyond the time at which a bootstrap
  // request could still be accepted.
  now.Data += 3 * kRequestTimeWindowSeconds;  // every one of them is refused by its time
  EXPECT_FALSE(executed.Contains(L.Ledger, other, now));
  EXPECT_EQ(executed.Count(), 0u);
}

TEST_F(ContractCoreTest, FailedRequestLeavesTheNextOneStartingFromTheRestoredCount) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const auto before = L.Counts();
  EXPECT_NE(ErrorOf([&] { L.Send(1, "TestFailing", "Any", ""); }), "");
  EXPECT_EQ(L.Counts(), before);
  const int64_t from = L.Ledger.Chain<TMasterChain>().GetCount();
  L.Pay(TContractLedger::kRoot, TContractLedger::kFees, 1);
  // The first record after the failure must be a raw request at exactly the restored count: no
  // gap, and nothing left of the failed attempt.
  EXPECT_EQ(L.Ledger.Chain<TMasterChain>().Get(from).Data.ChainID, 33);
}

}  // namespace
}  // namespace norvex
