// A node killed at any point while writing batches must reopen to a ledger whose chains agree
// with its master chain and whose balances agree with its transfers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// What the node reports before and after each step, with the master count that step leaves.
enum class TStep : int64_t {
  BatchStart,
  BatchApplying,
  BatchApplied,
  BatchDone,
  ReadStart,
  ReadDone
};

struct TReport {
  TStep Step;
  int64_t Count;
};

void Report(int fd, TStep step, int64_t count) {
  const TReport report{step, count};
  if (::write(fd, &report, sizeof report) != sizeof report) _exit(3);
}

// Writes batches and reads peer streams until killed. A batch applies cached blocks, then
// rebuilds the state; a read takes the blocks of a peer (a copy of the node that runs the same
// generator, so its blocks continue the node's), then rebuilds the state; every third read is a
// stream the peer cut short. Each step is reported to `reports` before and after, so the
// parent knows which counts may survive the kill.
[[noreturn]] void RunNode(const std::string& path, const std::string& peerPath, uint64_t seed,
                          int reports) {
  try {
    std::filesystem::remove_all(peerPath);
    std::filesystem::copy(path, peerPath, std::filesystem::copy_options::recursive);
    TBlockchain ledger, peer;
    const std::scoped_lock chainsLock(ledger.Monitor(), peer.Monitor());
    OpenAfterCrash(ledger, path);
    OpenAfterCrash(peer, peerPath);
    test::TLedgerGenerator generator(seed);
    generator.LoadBalances(ledger);
    const std::string cut = CutStream();
    for (int round = 0; round < 100000; ++round) {
      int64_t count = ledger.Chain<TMasterChain>().Count();
      Report(reports, TStep::BatchStart, count);
      ledger.RememberCount();
      ledger.SetCachedUpdates(true);
      generator.Execute(ledger, 1 + round % 4);
      Report(reports, TStep::BatchApplying, ledger.Chain<TMasterChain>().Count());
      ledger.ApplyUpdates();
      ledger.SetCachedUpdates(false);
      count = ledger.Chain<TMasterChain>().Count();
      Report(reports, TStep::BatchApplied, count);
      ledger.RangeEndToCount();
      std::stringstream batch;
      ledger.WriteTo(batch);
      ledger.Reindex();
      Report(reports, TStep::BatchDone, count);

      // The peer takes the node's batch and writes blocks of its own.
      peer.RememberCount();
      peer.ReadFrom(batch);
      peer.Reindex();
      peer.RememberCount();
      peer.SetCachedUpdates(true);
      generator.Execute(peer, 1 + round % 3);
      peer.ApplyUpdates();
      peer.SetCachedUpdates(false);
      peer.RangeEndToCount();
      std::stringstream blocks;
      peer.WriteTo(blocks);
      peer.Reindex();

      if (round % 3 == 2) {
        Report(reports, TStep::ReadStart, count);
        ledger.RememberCount();
        std::istringstream in(cut);
        try {
          ledger.ReadFrom(in);
          _exit(4);
        } catch (const EStreamError&) {
        }
        Report(reports, TStep::ReadDone, ledger.Chain<TMasterChain>().Count());
      }
      Report(reports, TStep::ReadStart, peer.Chain<TMasterChain>().Count());
      ledger.RememberCount();
      ledger.ReadFrom(blocks);
      ledger.Reindex();
      Report(reports, TStep::ReadDone, ledger.Chain<TMasterChain>().Count());
    }
  } catch (...) {
    _exit(2);
  }
  _exit(0);
}

// Every distributed chain holds exactly the blocks its master records name; the first mismatch.
std::string ChainsAgainstMaster(TBlockchain& ledger) {
  std::vector<int64_t> last(64, 0);
  const int64_t count = ledger.Chain<TMasterChain>().Count();
  for (const auto& record : ledger.Chain<TMasterChain>().GetRange(0, count - 1)) {
    if (record.Data.ChainID < 0 || record.Data.ChainID >= 64)
      return "a master record names no chain";
    last[static_cast<size_t>(record.Data.ChainID)] =
        std::max(last[static_cast<size_t>(record.Data.ChainID)], record.Data.BlockIndex);
  }
  for (const auto& chain : ledger.Chains()) {
    if (!chain->Distributed() || chain->ID() == 0) continue;
    if (chain->Count() != last[static_cast<size_t>(chain->ID())] + 1)
      return chain->DataName() + " disagrees with the master chain";
  }
  return {};
}

// The state files as they are, then as a rebuild from record 0 writes them.
std::string StateAgainstRebuild(TBlockchain& ledger) {
  std::vector<std::vector<uint8_t>> before;
  for (const auto& chain : ledger.Chains()) {
    if (chain->Distributed()) continue;
    before.emplace_back();
    if (!ReadWholeFile(chain->ChainFileName(), before.back())) return "cannot read the state";
  }
  ledger.ResetRememberCount();
  ledger.Reindex();
  size_t k = 0;
  for (const auto& chain : ledger.Chains()) {
    if (chain->Distributed()) continue;
    std::vector<uint8_t> after;
    if (!ReadWholeFile(chain->ChainFileName(), after)) return "cannot read the state";
    if (after != before[k++]) return chain->DataName() + " differs from its rebuild";
  }
  return {};
}

// Reopens the ledger a kill left and returns what is wrong with it, empty when nothing is: the
// master count is `applied` (every reported batch) or `whole` (the batch or read under way,
// wholly there); the chains agree with the master chain; the state is valid as reopened and
// equals its rebuild; no journal and no temporary of one is left.
std::string CheckReopened(const std::string& path, int64_t applied, int64_t whole) {
  TBlockchain ledger;
  const std::lock_guard chainsLock(ledger.Monitor());
  try {
    OpenAfterCrash(ledger, path);
  } catch (const std::exception& error) {
    return std::string("the ledger does not reopen: ") + error.what();
  }
  if (TLedgerJournal(path).Exists()) return "a journal is left after the reopen";
  // The journal's temporaries: its atomic write's "..journal.XXXXXX" and its ".journal.put".
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(std::string(".") + TLedgerJournal::kFileName) ||
        name.starts_with(std::string(TLedgerJournal::kFileName) + "."))
      return "a journal temporary is left: " + name;
  }
  const int64_t count = ledger.Chain<TMasterChain>().Count();
  if (count < applied) return "an applied batch was lost: " + std::to_string(count) + " records";
  if (count != applied && count != whole)
    return "a batch is partly there: " + std::to_string(count) + " records, not " +
           std::to_string(applied) + " or " + std::to_string(whole);
  std::string problem = ChainsAgainstMaster(ledger);
  if (!problem.empty()) return problem;
  // No rebuild first: a kill between a batch and its reindex must not leave the state behind.
  try {
    ledger.Validate();
  } catch (const std::exception& error) {
    return std::string("the reopened ledger is invalid: ") + error.what();
  }
  return StateAgainstRebuild(ledger);
}

// The number of kills: fixed, so every machine covers the same; NORVEX_LEDGER_KILLS asks for a
// longer run (scripts/kill-test).
int KillCount() {
  const char* text = std::getenv("NORVEX_LEDGER_KILLS");
  const int kills = text != nullptr ? std::atoi(text) : 0;
  return kills > 0 ? kills : 60;
}

bool ReadReport(int fd, TReport& report) {
  return ::read(fd, &report, sizeof report) == sizeof report;
}

TEST(LedgerCrashTest, KilledWhileWritingBatchesReopensConsistent) {
  test::TempDir dir;
  const std::string path = dir / "data";
  {
    TBlockchain ledger;
    OpenAfterCrash(ledger, path);
  }
  std::mt19937_64 random(20261216);
  const int kills = KillCount();
  int inBatch = 0, inRead = 0, between = 0;
  // The time from one report to the next, measured as the node runs: the kill falls anywhere
  // within the step after a chosen report, however fast the machine.
  double stepMicros = 2000;
  for (int kill = 0; kill < kills; ++kill) {
    int reports[2];
    ASSERT_EQ(::pipe(reports), 0);
    const uint64_t seed = random();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(reports[0]);
      RunNode(path, dir / "peer", seed, reports[1]);
    }
    ::close(reports[1]);
    // What may be there after the kill: every applied batch, or the one under way as a whole.
    int64_t applied = 0, whole = 0;
    TStep last = TStep::ReadDone;
    auto note = [&](const TReport& report) {
      last = report.Step;
      switch (report.Step) {
        case TStep::BatchApplied:
        case TStep::BatchDone:
        case TStep::ReadDone:
        case TStep::BatchStart:
          applied = whole = report.Count;
          break;
        case TStep::BatchApplying:
        case TStep::ReadStart:
          whole = report.Count;
          break;
      }
    };
    const int waitFor = 1 + static_cast<int>(random() % 10);
    TReport report{};
    bool alive = true;
    auto previous = std::chrono::steady_clock::now();
    for (int seen = 0; seen < waitFor && alive; ++seen) {
      alive = ReadReport(reports[0], report);
      if (!alive) break;
      note(report);
      const auto now = std::chrono::steady_clock::now();
      if (seen > 0)
        stepMicros =
            0.9 * stepMicros +
            0.1 *
                static_cast<double>(
                    std::chrono::duration_cast<std::chrono::microseconds>(now - previous).count());
      previous = now;
    }
    if (alive) {
      const auto delay =
          static_cast<int64_t>(static_cast<double>(random() % 1000) / 1000.0 * 3 * stepMicros);
      std::this_thread::sleep_for(std::chrono::microseconds(delay));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the node ended on its own: " << status;
    while (ReadReport(reports[0], report)) note(report);
    ::close(reports[0]);
    switch (last) {
      case TStep::BatchStart:
      case TStep::BatchApplying:
      case TStep::BatchApplied:
        ++inBatch;
        break;
      case TStep::ReadStart:
        ++inRead;
        break;
      case TStep::BatchDone:
      case TStep::ReadDone:
        ++between;
        break;
    }
    const std::string problem = CheckReopened(path, applied, whole);
    ASSERT_EQ(problem, "") << "after kill " << kill;
  }
  std::printf("%d kills: %d inside a batch, %d inside a read, %d between them\n", kills, inBatch,
              inRead, between);
  EXPECT_GT(inBatch, 0) << "no kill landed inside a batch";
  EXPECT_GT(inRead, 0) << "no kill landed inside a read";
}

// The check above finds a lost batch: here a journal that outlived its batch (as a journal
// never ended would) cuts the reported batch away on the reopen.
TEST(LedgerCrashTest, CheckFindsABatchLostToAJournalLeftBehind) {
  struct TCase {
    const char* Name;
    bool KeepJournal;
    std::string Problem;
  };
  const TCase cases[] = {
      {"journal ended", false, ""},
      {"journal of the batch before left behind", true, "an applied batch was lost"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    test::TempDir dir;
    const std::string path = dir / "data";
    int64_t count = 0;
    std::vector<uint8_t> journal;
    {
      TBlockchain ledger;
      const std::lock_guard chainsLock(ledger.Monitor());
      OpenAfterCrash(ledger, path);
      test::TLedgerGenerator generator(41);
      for (int batch = 0; batch < 2; ++batch) {
        ledger.RememberCount();
        ledger.SetCachedUpdates(true);
        generator.Execute(ledger, 6);
        if (batch == 1) {
          // The sizes before the second batch, as its journal records them.
          std::vector<std::string> files;
          for (const auto& chain : ledger.Chains()) files.push_back(chain->DataName());
          files.push_back(ledger.Chain<TRawTransactionChain>().DataName() + "-data");
          const TLedgerJournal record(dir / "record");
          std::filesystem::create_directories(dir / "record");
          for (const std::string& name : files)
            if (std::filesystem::exists(path + "/" + name))
              std::filesystem::copy_file(path + "/" + name, dir / "record" + "/" + name);
          record.Begin(files);
          ASSERT_TRUE(ReadWholeFile(record.FileName(), journal));
        }
        ledger.ApplyUpdates();
        ledger.SetCachedUpdates(false);
        ledger.Reindex();
      }
      count = ledger.Chain<TMasterChain>().Count();
    }
    if (c.KeepJournal)
      std::ofstream(TLedgerJournal(path).FileName(), std::ios::binary)
          .write(reinterpret_cast<const char*>(journal.data()),
                 static_cast<std::streamsize>(journal.size()));
    const std::string problem = CheckReopened(path, count, count);
    if (c.Problem.empty())
      EXPECT_EQ(problem, "");
    else
      EXPECT_THAT(problem, testing::StartsWith(c.Problem));
  }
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
