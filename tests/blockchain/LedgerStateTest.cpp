// Rebuilding the state chains from received blocks, the ledger check and the discard.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "LedgerGenerator.h"
#include "blockchain/Account.h"
#include "blockchain/Blockchain.h"
#include "blockchain/Contracts.h"
#include "blockchain/Master.h"
#include "blockchain/NodeChains.h"
#include "blockchain/StakingChains.h"
#include "blockchain/Token.h"
#include "blockchain/Transfer.h"
#include "support/Json.h"
#include "support/TempDir.h"

namespace norvex {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened yields an empty vector rather than an error, so a test that needs
// the file to exist must also compare its size.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Chain.Add comes before the master chain's AddBlock because Add completes the block in place,
// including the ID returned here, and the master chain is then given that completed block. Fill
// sets only the payload; Status is already 1 when it runs.
template <class C, class F>
int64_t AddBlock(TBlockchain& L, C& Chain, F&& Fill) {
  // The callers hold this same monitor on the same thread, so these helpers work only while the
  // monitor can be locked recursively.
  const std::lock_guard chainsLock(L.Monitor());
  auto block = Chain.NewBlock();
  block.Status = 1;
  Fill(block.Data);
  Chain.Add(block);
  L.Chain<TMasterChain>().AddBlock(Chain.ID(), block);
  return block.ID;
}

// The returned ID also serves as the index of the holding's record in the token and staking state
// chains.
int64_t AddHolding(TBlockchain& L) {
  const std::lock_guard chainsLock(L.Monitor());
  return AddBlock(L, L.Chain<TOwnedTokenChain>(), [](auto& d) { d.OwnerID = 1; });
}

// The two amounts are the balances left after the transfer, while delta is what moved: a holding
// of 500 that pays 120 to an empty one passes 380, 120 and 120. A mint has holding 0 as its
// sender.
int64_t AddTransfer(TBlockchain& L, int64_t from, uint64_t fromAmount, int64_t to,
                    uint64_t toAmount, uint64_t delta) {
  const std::lock_guard chainsLock(L.Monitor());
  return AddBlock(L, L.Chain<TTransferChain>(), [&](auto& d) {
    d.Delta = delta;
    d.Tkn[0].TokenID = from;
    d.Tkn[0].Amount = fromAmount;
    d.Tkn[1].TokenID = to;
    d.Tkn[1].Amount = toAmount;
  });
}

class LedgerStateTest : public ::testing::Test {
 protected:
  void SetUp() override { L.Open("testnet", FDir / "data", nullptr, false); }
  std::string File(const char* name) const { return FDir / ("data/" + std::string(name)); }

  // Declared before the ledger so that it is destroyed after it; the ledger's files lie inside
  // this directory.
  test::TempDir FDir;
  TBlockchain L;
};

TEST_F(LedgerStateTest, TransfersLeaveBothSidesWithTheirStoredBalances) {
  const std::lock_guard chainsLock(L.Monitor());
  // The reindex replays from the counts remembered here, so this must come before the first block
  // is added.
  L.RememberCount();
  const int64_t a = AddHolding(L), b = AddHolding(L);
  const int64_t mint = AddTransfer(L, 0, 0, a, 500, 500);
  // Holding a goes from 0 to 500 with the mint and to 380 with this payment, while b goes from 0
  // to 120.
  const int64_t pay = AddTransfer(L, a, 380, b, 120, 120);
  L.Reindex();

  // New holdings grow both state chains before their first transfer is replayed.
  EXPECT_EQ(L.Chain<TStateTokenChain>().Count(), 3);
  EXPECT_EQ(L.Chain<TStateStakingChain>().Count(), 3);
  struct Case {
    int64_t Holding;
    uint64_t Amount;
    int64_t LastBlock;
    TDirect Direct;
  };
  // Both holdings must point to the payment as their last block, since it replaced the mint for a.
  // Direct tells which side of that block each holding was on.
  for (const Case& c : {Case{a, 380, pay, TDirect::From}, Case{b, 120, pay, TDirect::To}}) {
    const auto state = L.Chain<TStateTokenChain>().Get(c.Holding);
    EXPECT_EQ(state.Data.Amount, c.Amount);
    EXPECT_EQ(state.Data.LastBlock, c.LastBlock);
    EXPECT_EQ(state.Data.Direct, c.Direct);
  }
  // The mint's sending side (holding 0) touched nothing: record 0 is never updated.
  EXPECT_EQ(ReadFile(File("tokens-state")).size(), 3u * 48);
  EXPECT_EQ(L.Chain<TStateTokenChain>().Get(0).Data.Amount, 0u);
  EXPECT_NE(mint, 0);
  EXPECT_NO_THROW(L.Validate());

  // Nothing new: nothing written. Twice over the same blocks: the same state.
  const auto before = ReadFile(File("tokens-state"));
  // The modification time is compared as well as the bytes, because rewriting the same content
  // would leave the bytes equal.
  const auto mtime = fs::last_write_time(File("tokens-state"));
  L.RememberCount();
  L.Reindex();
  EXPECT_EQ(fs::last_write_time(File("tokens-state")), mtime);
  // Clearing the remembered counts makes the next reindex start over from the beginning. If a
  // replay added to the balances instead of setting them, the bytes would no longer match.
  L.ResetRememberCount();
  L.Reindex();
  L.Reindex();
  EXPECT_EQ(ReadFile(File("tokens-state")), before);
}

TEST_F(LedgerStateTest, NewestRecordsOfAccountsNodesAndStakes) {
  const std::lock_guard chainsLock(L.Monitor());
  L.RememberCount();
  // Takes ID 1, the first after record 0, and so is the account that both keys below refer to.
  AddBlock(L, L.Chain<TAccountChain>(), [](auto&) {});
  const int64_t key1 = AddBlock(L, L.Chain<TKeysAccountChain>(), [](auto& d) { d.AccountID = 1; });
  const int64_t key2 = AddBlock(L, L.Chain<TKeysAccountChain>(), [](auto& d) { d.AccountID = 1; });
  AddBlock(L, L.Chain<TKeysAccountChain>(),
           [](auto& d) { d.AccountID = 0; });  // no account: skipped
  AddBlock(L, L.Chain<TNodesChain>(), [](auto&) {});
  const int64_t update = AddBlock(L, L.Chain<TNodesUpdateChain>(), [](auto& d) { d.NodeID = 1; });
  const int64_t holding = AddHolding(L);
  const int64_t stake = AddBlock(L, L.Chain<TStakingChain>(), [&](auto& d) {
    d.TokenID = holding;
    d.Amount = 700;
  });
  // An unstaking block names the staking block and not the holding, so the replay has to go
  // through that block to find the holding and the 700 to release.
  const int64_t unstake =
      AddBlock(L, L.Chain<TUnstakingChain>(), [&](auto& d) { d.StakingBlock = stake; });
  L.Reindex();

  EXPECT_LT(key1, key2);
  const auto account = L.Chain<TStateAccountChain>().Get(1);
  EXPECT_EQ(account.Data.LastKey, key2);
  EXPECT_EQ(account.Status, 1);
  EXPECT_EQ(L.Chain<TStateAccountChain>().Get(0).Data.LastKey, 0);
  EXPECT_EQ(L.Chain<TNodesStateChain>().Get(1).Data.LastUpdate, update);
  const auto staked = L.Chain<TStateStakingChain>().Get(holding);
  EXPECT_EQ(staked.Data.Amount, 0u);  // staked, then released
  // The links to the last staking and unstaking blocks stay in the record even though the amount
  // is back at zero.
  EXPECT_EQ(staked.Data.LastStakingBlock, stake);
  EXPECT_EQ(staked.Data.LastUnstakingBlock, unstake);

  // A replay of everything from record 0 counts no stake twice.
  L.ResetRememberCount();
  L.Reindex();
  EXPECT_EQ(L.Chain<TStateStakingChain>().Get(holding).Data.Amount, 0u);
}

TEST_F(LedgerStateTest, KeysBeyondTheStateEndTheReindex) {
  const std::lock_guard chainsLock(L.Monitor());
  L.RememberCount();
  // The nodes state chain has no record 5 to update, and the reindex has to raise instead of
  // skipping the block as it does for a key of account 0.
  AddBlock(L, L.Chain<TNodesUpdateChain>(), [](auto& d) { d.NodeID = 5; });  // no node 5
  EXPECT_THROW(L.Reindex(), Exception);
}

TEST_F(LedgerStateTest, ValidateReportsTheFirstBrokenChainThenTheBalances) {
  const std::lock_guard chainsLock(L.Monitor());
  test::TLedgerGenerator generator(5);
  L.RememberCount();
  generator.Execute(L, 60);
  L.Reindex();
  ASSERT_NO_THROW(L.Validate());

  // A balance changed by hand.
  auto state = L.Chain<TStateTokenChain>().Get(2);
  // The stored balance is now one more than the blocks account for. State records can be updated
  // in place, which is what makes this edit possible.
  state.Data.Amount += 1;
  L.Chain<TStateTokenChain>().Update(2, state);
  try {
    L.Validate();
    ADD_FAILURE();
  } catch (const ERequireException& e) {
    EXPECT_STREQ(e.what(), "invalid balance token_id=2");
  }

  // A broken link in a chain before the transfers wins over the balance.
  L.Close();
  {
    // Opening for both input and output keeps the existing content; output alone would truncate
    // the file.
    std::fstream file(File("accounts-detail"), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(312 + 60);
    file.put('\x7f');
  }
  L.Open("testnet", FDir / "data", nullptr, false);
  // Both faults are present now, and the exception type tells them apart: a broken chain raises
  // EPanicException with a code, a wrong balance ERequireException.
  try {
    L.Validate();
    ADD_FAILURE();
  } catch (const EPanicException& e) {
    EXPECT_STREQ(e.what(), "accounts-detail wrong previous hash");
    EXPECT_EQ(e.Code(), kPanicChainIntegrity);
  }
}

TEST_F(LedgerStateTest, DiscardKeepsTheNewestRecordsOnlyWhenConfigured) {
  const std::lock_guard chainsLock(L.Monitor());
  test::TLedgerGenerator generator(9);
  generator.Execute(L, 80);
  AddBlock(L, L.Chain<TContractsChain>(),
           [](auto& d) { d.URI = decltype(d.URI)::FromString("system://payments"); });
  // The contract just added is the newest record, so its index is the count less one.
  const int64_t payments = L.Chain<TContractsChain>().Count() - 1;
  const int64_t kept =
      AddBlock(L, L.Chain<TContractsResultChain>(), [&](auto& d) { d.ContractID = payments; });
  // This later result keeps the payments result from being the last record. Without it, the result
  // could survive the discard merely by being newest, and the file would hold two records instead
  // of three.
  AddBlock(L, L.Chain<TContractsResultChain>(), [](auto& d) { d.ContractID = 0; });
  const int64_t masterCount = L.Chain<TMasterChain>().Count();
  const auto masterBytes = ReadFile(File("master"));

  L.Discard();  // discard not configured: nothing
  EXPECT_EQ(ReadFile(File("master")), masterBytes);

  // The same directory is opened again with discard configured, so the second call works on the
  // very blocks the first one left alone.
  const auto config = test::ParsePlainJson(R"({"blockchain":{"discard":true}})");
  L.Open("testnet", FDir / "data", &config, false);
  ASSERT_TRUE(L.Sparse());
  L.Discard();
  // The count still covers the discarded records although the file shrinks to record 0 and the
  // newest one, so file size and count no longer correspond.
  EXPECT_EQ(L.Chain<TMasterChain>().Count(), masterCount);
  EXPECT_EQ(ReadFile(File("master")).size(), 2u * 104);
  EXPECT_EQ(ReadFile(File("nodes-update")).size(), 2u * 2128);
  // Record 0, the payments contract's result and the last record.
  EXPECT_EQ(ReadFile(File("contracts-result")).size(), 3u * 168);
  // A kept record is still found under its original ID, wherever it now lies in the shortened
  // file.
  EXPECT_EQ(L.Chain<TContractsResultChain>().Get(kept).Data.ContractID, payments);
  const auto after = ReadFile(File("master"));
  // A second discard finds nothing more to drop and must leave the file as it is.
  L.Discard();
  EXPECT_EQ(ReadFile(File("master")), after);
  // Numbering goes on from the kept newest record.
  AddBlock(L, L.Chain<TNotesChain>(), [](auto&) {});
  EXPECT_EQ(L.Chain<TMasterChain>().Count(), masterCount + 1);
}

TEST_F(LedgerStateTest, ApplyUpdatesRefusesBeforeWritingAndUndoesAFailedWrite) {
  const std::lock_guard chainsLock(L.Monitor());
  test::TLedgerGenerator generator(13);
  L.RememberCount();
  generator.Execute(L, 40);
  L.Reindex();
  const std::string journal = FDir / "data/.journal";

  // Refusals leave no batch behind.
  EXPECT_THROW(L.ApplyUpdates(), ERequireException);  // not cached updates
  L.SetCachedUpdates(true);
  // Caching is on by now, so the open transaction is the only reason left for the refusal. It is
  // committed afterwards so that the later ApplyUpdates gets as far as writing.
  L.StartTransaction();
  EXPECT_THROW(L.ApplyUpdates(), ERequireException);  // transaction started
  L.CommitTransaction();
  EXPECT_FALSE(fs::exists(journal));

  // The master chain is written last: a file size limit just above it fails the batch after
  // every other chain has taken its blocks.
  std::vector<std::pair<std::string, uintmax_t>> sizes;
  // Sizes are taken before the next batch is generated, which makes them the state that a failed
  // write has to restore.
  for (const auto& entry : fs::directory_iterator(FDir / "data"))
    sizes.emplace_back(entry.path().filename(), fs::file_size(entry.path()));
  generator.Execute(L, 40);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // The default action of SIGXFSZ ends the process. With the signal ignored, a write beyond the
  // limit fails with an error that the ledger can handle.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = saved;
  // The extra 50 bytes are less than one 104-byte master record, so not even the first new record
  // fits.
  limit.rlim_cur = static_cast<rlim_t>(fs::file_size(File("master")) + 50);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  bool failed = false;
  try {
    L.ApplyUpdates();
  } catch (const std::exception&) {
    failed = true;
  }
  // The limit applies to the whole process, so it and the handler are restored before the
  // assertion, which would leave the test early on failure.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  ASSERT_TRUE(failed);

  // Every data file is back where it was; the chains are open again, still caching.
  for (const auto& [name, size] : sizes) {
    // The lock file and the state files are exempt, so this loop says nothing about their sizes.
    if (name == ".lock" || name.find("-state") != std::string::npos || name == "storages_state")
      continue;
    EXPECT_EQ(fs::file_size(FDir / ("data/" + name)), size) << name;
  }
  EXPECT_FALSE(fs::exists(journal));
  EXPECT_TRUE(L.CachedUpdates());
  EXPECT_TRUE(L.Chain<TMasterChain>().CachedUpdates());
  L.SetCachedUpdates(false);
  EXPECT_NO_THROW(L.Validate());
}

}  // namespace
}  // namespace norvex
