// A node killed at any point while writing batches must reopen to a ledger whose chains agree
// with its master chain and whose balances agree with its transfers.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <thread>

#include "LedgerGenerator.h"
#include "blockchain/Blockchain.h"
#include "blockchain/ChainStream.h"
#include "blockchain/ChainTable.h"
#include "blockchain/LedgerJournal.h"
#include "lib/AtomicFile.h"
#include "lib/StreamUtils.h"
#include "support/TempDir.h"

namespace norvex {
namespace {

void OpenAfterCrash(TBlockchain& ledger, const std::string& path) {
  ledger.Open("testnet", path, nullptr, false);
}

// A stream a peer cut short inside a block: rejected, it must cost none of the node's batches.
std::string CutStream() {
  std::ostringstream out;
  StreamWriteString(out, "master");
  StreamWriteInt64(out, 1);
  out << std::string(30, '\x5a');
  return std::move(out).str();
}

// Executes batches until killed: each batch applies cached blocks, then rebuilds the state; a
// rejected peer stream now and then. Writes one byte to `ready` once the ledger is open, so the
// kill lands among the batches however slow the machine is to start the node, and the master
// count after every applied batch to `applied`.
[[noreturn]] void RunNode(const std::string& path, uint64_t seed, int ready, int applied) {
  try {
    TBlockchain ledger;
    OpenAfterCrash(ledger, path);
    test::TLedgerGenerator generator(seed);
    generator.LoadBalances(ledger);
    const char byte = 1;
    if (::write(ready, &byte, 1) != 1) _exit(3);
    const std::string cut = CutStream();
    for (int batch = 0; batch < 1000; ++batch) {
      ledger.RememberCount();
      if (batch % 3 == 1) {
        std::istringstream in(cut);
        try {
          ledger.ReadFrom(in);
          _exit(4);
        } catch (const EStreamError&) {
        }
      }
      ledger.SetCachedUpdates(true);
      generator.Execute(ledger, 1 + batch % 5);
      ledger.ApplyUpdates();
      const int64_t count = ledger.Chain<TMasterChain>().Count();
      if (::write(applied, &count, sizeof count) != sizeof count) _exit(3);
      ledger.SetCachedUpdates(false);
      ledger.Reindex();
    }
  } catch (...) {
    _exit(2);
  }
  _exit(0);
}

// Every distributed chain holds exactly the blocks its master records name.
void ExpectChainsAgreeWithMaster(TBlockchain& ledger) {
  const std::lock_guard chainsLock(ledger.Monitor());
  std::vector<int64_t> last(64, 0);
  const int64_t count = ledger.Chain<TMasterChain>().Count();
  for (const auto& record : ledger.Chain<TMasterChain>().GetRange(0, count - 1)) {
    ASSERT_GE(record.Data.ChainID, 0);
    ASSERT_LT(record.Data.ChainID, 64);
    last[static_cast<size_t>(record.Data.ChainID)] =
        std::max(last[static_cast<size_t>(record.Data.ChainID)], record.Data.BlockIndex);
  }
  for (const auto& chain : ledger.Chains()) {
    if (!chain->Distributed() || chain->ID() == 0) continue;
    EXPECT_EQ(chain->Count(), last[static_cast<size_t>(chain->ID())] + 1) << chain->DataName();
  }
}

// The number of kills: fixed, so every machine covers the same; NORVEX_LEDGER_KILLS asks for a
// longer run (scripts/kill-test).
int KillCount() {
  const char* text = std::getenv("NORVEX_LEDGER_KILLS");
  const int kills = text != nullptr ? std::atoi(text) : 0;
  return kills > 0 ? kills : 100;
}

TEST(LedgerCrashTest, KilledWhileWritingBatchesReopensConsistent) {
  test::TempDir dir;
  const std::string path = dir / "data";
  std::mt19937_64 random(20261216);
  const int kills = KillCount();
  int recovered = 0;
  for (int kill = 0; kill < kills; ++kill) {
    int ready[2], applied[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(applied), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      ::close(applied[0]);
      RunNode(path, random(), ready[1], applied[1]);
    }
    ::close(ready[1]);
    ::close(applied[1]);
    char byte = 0;
    bool started = ::read(ready[0], &byte, 1) == 1;  // false: the node ended early
    ::close(ready[0]);
    // The first batch applied, however slow the machine (or a sanitizer) makes it: the kill
    // lands among the batches that follow.
    int64_t reported = 0, count = 0;
    started = started && ::read(applied[0], &reported, sizeof reported) == sizeof reported;
    if (started) std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << "node failed on its own: " << status;
    // The master count after the last batch the node saw applied.
    while (::read(applied[0], &count, sizeof count) == sizeof count) reported = count;
    ::close(applied[0]);

    recovered += TLedgerJournal(path).Exists() ? 1 : 0;
    TBlockchain ledger;
    const std::lock_guard chainsLock(ledger.Monitor());
    OpenAfterCrash(ledger, path);
    EXPECT_FALSE(TLedgerJournal(path).Exists());
    EXPECT_GE(ledger.Chain<TMasterChain>().Count(), reported) << "an applied batch was lost";
    ExpectChainsAgreeWithMaster(ledger);
    // No rebuild first: a kill between a batch and its reindex must not leave the state behind.
    ASSERT_NO_THROW(ledger.Validate()) << "after kill " << kill;
    if (HasFailure()) break;
  }
  EXPECT_GT(recovered, 0) << "no kill landed inside a batch";
  std::printf("%d kills, %d inside a batch\n", kills, recovered);
}

// Blocks read from a peer are journalled until their reindex: a node that dies in between comes
// back without them (they are fetched again); one that closes in between finishes the batch.
TEST(LedgerCrashTest, BlocksReadWithoutTheirReindex) {
  test::TempDir dir;
  TBlockchain source;
  OpenAfterCrash(source, dir / "source");
  test::TLedgerGenerator generator(17);
  source.RememberCount();
  generator.Execute(source, 30);
  source.Reindex();
  source.RangeEndToCount();
  std::stringstream stream;
  source.WriteTo(stream);
  const std::string bytes = stream.str();

  const std::string path = dir / "node";
  {
    TBlockchain node;
    OpenAfterCrash(node, path);
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TBlockchain node;
    const std::lock_guard chainsLock(node.Monitor());
    OpenAfterCrash(node, path);
    node.RememberCount();
    std::istringstream in(bytes);
    node.ReadFrom(in);
    _exit(0);  // dies before the reindex, without closing
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(TLedgerJournal(path).Exists());
  {
    TBlockchain node;
    const std::lock_guard chainsLock(node.Monitor());
    OpenAfterCrash(node, path);
    EXPECT_EQ(node.Chain<TMasterChain>().Count(), 1);
    EXPECT_EQ(node.Chain<TTransferChain>().Count(), 1);
    EXPECT_FALSE(TLedgerJournal(path).Exists());

    node.RememberCount();
    std::istringstream in(bytes);
    node.ReadFrom(in);
    EXPECT_TRUE(TLedgerJournal(path).Exists());
  }  // closed before its reindex
  EXPECT_FALSE(TLedgerJournal(path).Exists());
  TBlockchain node;
  const std::scoped_lock chainsLock(source.Monitor(), node.Monitor());
  OpenAfterCrash(node, path);
  EXPECT_EQ(node.Chain<TMasterChain>().Count(), source.Chain<TMasterChain>().Count());
  EXPECT_NO_THROW(node.Validate());
}

// A crash while an earlier crash is being recovered: the state files were already cut back for
// their rebuild, so they are shorter than the journal says. That is no loss of data.
TEST(LedgerCrashTest, KilledWhileRecoveringReopensConsistent) {
  test::TempDir dir;
  const std::string path = dir / "data";
  std::vector<std::string> files;
  std::vector<std::vector<uint8_t>> states;
  {
    TBlockchain ledger;
    const std::lock_guard chainsLock(ledger.Monitor());
    OpenAfterCrash(ledger, path);
    test::TLedgerGenerator generator(29);
    ledger.RememberCount();
    generator.Execute(ledger, 40);
    ledger.Reindex();
    ledger.ResetRememberCount();  // the state a rebuild from record 0 gives
    ledger.Reindex();
    for (const auto& chain : ledger.Chains()) {
      files.push_back(chain->DataName());
      if (chain->Distributed()) continue;
      states.emplace_back();
      ASSERT_TRUE(ReadWholeFile(chain->ChainFileName(), states.back()));
    }
    files.push_back(ledger.Chain<TRawTransactionChain>().DataName() + "-data");
  }
  // The journal of a batch, then a recovery cut short after it had cut the state files back.
  TLedgerJournal(path).Begin(files);
  for (const TChainInfo& info : kChainTable)
    if (info.Kind == TChainKind::Dynamic)
      std::filesystem::resize_file(path + "/" + std::string(info.DataName), info.BlockSize);

  TBlockchain ledger;
  const std::lock_guard chainsLock(ledger.Monitor());
  ASSERT_NO_THROW(OpenAfterCrash(ledger, path));
  EXPECT_FALSE(TLedgerJournal(path).Exists());
  EXPECT_NO_THROW(ledger.Validate());
  size_t k = 0;
  for (const auto& chain : ledger.Chains()) {
    if (chain->Distributed()) continue;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(chain->ChainFileName(), bytes));
    EXPECT_EQ(bytes, states[k++]) << chain->DataName();
  }
}

}  // namespace
}  // namespace norvex
