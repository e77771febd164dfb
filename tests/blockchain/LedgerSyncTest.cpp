// Two nodes that must end with the same ledger: one executes, the others receive its blocks as
// new-block streams or as parts, and rebuild their state.
#include <gtest/gtest.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "LedgerGenerator.h"
#include "blockchain/Blockchain.h"
#include "blockchain/ChainStream.h"
#include "lib/StreamUtils.h"
#include "support/TempDir.h"

namespace norvex {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadSyncFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void OpenSynced(TBlockchain& ledger, const std::string& path) {
  ledger.Open("testnet", path, nullptr, false);
}

// Every chain file and the raw-transaction side file, byte for byte.
void ExpectSameFiles(const TBlockchain& a, const TBlockchain& b) {
  const std::lock_guard lockA(a.Monitor());
  const std::lock_guard lockB(b.Monitor());
  for (const TChainInfo& info : kChainTable) {
    const std::string name(info.DataName);
    EXPECT_EQ(ReadSyncFile(a.DataPath() + "/" + name), ReadSyncFile(b.DataPath() + "/" + name))
        << name;
  }
  EXPECT_EQ(ReadSyncFile(a.DataPath() + "/rawtx-data"), ReadSyncFile(b.DataPath() + "/rawtx-data"));
}

// One executed batch on the executing node; returns the new-block stream it sends.
std::stringstream ExecuteBatch(TBlockchain& node, test::TLedgerGenerator& generator, int requests) {
  node.RememberCount();
  node.SetCachedUpdates(true);
  for (int i = 0; i < requests; ++i) {
    node.StartTransaction();
    generator.Execute(node, 1);
    node.CommitTransaction();
  }
  node.ApplyUpdates();
  node.SetCachedUpdates(false);
  node.RangeEndToCount();
  std::stringstream stream;
  node.WriteTo(stream);
  // The executing node's contracts keep its state; here its own reindex of the batch does.
  node.Reindex();
  return stream;
}

void Receive(TBlockchain& node, std::istream& stream) {
  std::lock_guard lock(node.Monitor());
  node.RememberCount();
  node.ReadFrom(stream);
  node.Reindex();
}

// Catches up through parts until the master chains agree; returns the answers' sizes.
void CatchUpByParts(TBlockchain& server, TBlockchain& client) {
  const std::scoped_lock chainsLock(server.Monitor(), client.Monitor());
  for (int guard = 0; guard < 1000; ++guard) {
    const int64_t from = client.Chain<TMasterChain>().Count();
    std::stringstream answer;
    server.GetPartBlocks(from, answer);
    const int64_t serverCount = StreamReadInt64(answer);
    ASSERT_EQ(serverCount, server.Chain<TMasterChain>().Count());
    if (from >= serverCount) return;
    auto& part = answer;
    Receive(client, part);
    ASSERT_GT(client.Chain<TMasterChain>().Count(), from) << "no progress";
  }
  FAIL() << "catch-up did not end";
}

TEST(LedgerSyncTest, ReceivingNodesEndWithTheExecutingNodesLedger) {
  test::TempDir dir;
  TBlockchain a, b, c;
  const std::lock_guard chainsLock(a.Monitor());
  OpenSynced(a, dir / "a");
  OpenSynced(b, dir / "b");
  OpenSynced(c, dir / "c");
  test::TLedgerGenerator generator(7);
  for (int batch = 0; batch < 30; ++batch) {
    auto stream = ExecuteBatch(a, generator, 1 + batch % 7);
    Receive(b, stream);
    // A stream received twice adds nothing.
    if (batch % 10 == 0) {
      stream.clear();
      stream.seekg(0);
      Receive(b, stream);
    }
  }
  ASSERT_GT(a.Chain<TMasterChain>().Count(), 100);
  ExpectSameFiles(a, b);
  EXPECT_NO_THROW(b.Validate());

  CatchUpByParts(a, c);
  ExpectSameFiles(a, c);
  EXPECT_NO_THROW(c.Validate());
}

TEST(LedgerSyncTest, CompletePartsAreCachedAndServedFromTheirFile) {
  test::TempDir dir;
  TBlockchain a, c;
  const std::lock_guard chainsLock(a.Monitor());
  OpenSynced(a, dir / "a");
  OpenSynced(c, dir / "c");
  test::TLedgerGenerator generator(11);
  a.RememberCount();
  a.SetCachedUpdates(true);
  while (a.Chain<TMasterChain>().Count() <= 10000) generator.ExecuteTransfers(a, 500);
  a.ApplyUpdates();
  a.SetCachedUpdates(false);
  a.Reindex();

  std::stringstream first, second, tail;
  a.GetPartBlocks(1, first);
  const std::string file = dir / "a-parts/1-10000";
  ASSERT_TRUE(fs::exists(file));
  // Only the finished part is in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "a-parts"), fs::directory_iterator()), 1);
  const auto cached = ReadSyncFile(file);
  EXPECT_EQ(first.str().substr(8), std::string(cached.begin(), cached.end()));
  // Later answers come from the file, with the count of the time of the answer.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "from the file";
  generator.ExecuteTransfers(a, 3);
  a.GetPartBlocks(1, second);
  EXPECT_EQ(StreamReadInt64(second), a.Chain<TMasterChain>().Count());
  EXPECT_EQ(second.str().substr(8), "from the file");
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(cached.data()),
             static_cast<std::streamsize>(cached.size()));

  // The open part is written afresh and not kept.
  a.GetPartBlocks(10001, tail);
  EXPECT_FALSE(fs::exists(dir / "a-parts/10001-20000"));

  a.Reindex();
  CatchUpByParts(a, c);
  ExpectSameFiles(a, c);
}

// A catch-up thread reads batches while another thread serves parts of the same ledger: the
// parts mark and walk the ranges between the reader's calls, and the reader's state still comes
// out right (its reindex replays from the counts it remembered, not from the ranges).
TEST(LedgerSyncTest, ServingPartsWhileReceivingBlocks) {
  test::TempDir dir;
  TBlockchain source, node, client;
  OpenSynced(source, dir / "source");
  OpenSynced(node, dir / "node");
  OpenSynced(client, dir / "client");
  test::TLedgerGenerator generator(23);
  std::vector<std::string> batches;
  for (int batch = 0; batch < 40; ++batch)
    batches.push_back(ExecuteBatch(source, generator, 1 + batch % 4).str());

  std::atomic<bool> done{false};
  std::atomic<int> served{0};
  std::thread server([&] {
    std::mt19937_64 random(1);
    while (!done) {
      std::stringstream answer;
      node.GetPartBlocks(static_cast<int64_t>(random() % 400), answer);
      node.PrepareGetPartBlocks(1, 50);
      {
        // Asking a chain is no entry point of the ledger: it takes the monitor itself.
        std::lock_guard lock(node.Monitor());
        node.GetBlocks(node.Chain<TMasterChain>().Count(), answer);  // marks every range at its end
      }
      ++served;
    }
  });
  for (size_t k = 0; k < batches.size(); ++k) {
    if (k + 1 == batches.size()) {
      done = true;
      server.join();
    }
    std::istringstream in(batches[k]);
    node.RememberCount();
    node.ReadFrom(in);
    std::this_thread::yield();
    if (k + 1 == batches.size()) {  // a catch-up served right here, for certain
      std::stringstream sink;
      std::lock_guard lock(node.Monitor());
      node.GetBlocks(node.Chain<TMasterChain>().Count(), sink);
    }
    node.Reindex();
  }
  EXPECT_GT(served.load(), 0);
  ExpectSameFiles(source, node);

  CatchUpByParts(node, client);
  ExpectSameFiles(source, client);
}

TEST(LedgerSyncTest, PeerIndexesOutsideTheMasterChainGetTheCountOnly) {
  test::TempDir dir;
  TBlockchain a;
  const std::lock_guard chainsLock(a.Monitor());
  OpenSynced(a, dir / "a");
  test::TLedgerGenerator generator(3);
  generator.Execute(a, 10);
  const int64_t count = a.Chain<TMasterChain>().Count();
  for (const int64_t from : {int64_t{-1}, INT64_MIN, count, count + 1, INT64_MAX}) {
    std::stringstream answer;
    EXPECT_NO_THROW(a.GetPartBlocks(from, answer)) << from;
    EXPECT_EQ(answer.str().size(), 8u) << from;
    EXPECT_EQ(StreamReadInt64(answer), count);
  }
  // Catch-up from the end: the master section alone, without records.
  std::stringstream blocks, expected;
  a.GetBlocks(count, blocks);
  StreamWriteString(expected, "master");
  StreamWriteInt64(expected, kStreamEndMark);
  EXPECT_EQ(blocks.str(), expected.str());
}

// A package that fails half-way (here at a section no peer may send) leaves the blocks read
// before the fault; the next package's reindex must rebuild the state from them as well.
TEST(LedgerSyncTest, BlocksOfAFailedReadReachTheStateWithTheNextPackage) {
  test::TempDir dir;
  TBlockchain a, b;
  OpenSynced(a, dir / "a");
  OpenSynced(b, dir / "b");
  test::TLedgerGenerator generator(11);
  const std::string batch = ExecuteBatch(a, generator, 20).str();
  std::stringstream bad(batch, std::ios::in | std::ios::out | std::ios::ate);
  StreamWriteString(bad, "tokens-state");
  StreamWriteInt64(bad, kStreamEndMark);
  bad.seekg(0);
  {
    std::lock_guard lock(b.Monitor());
    b.RememberCount();
    EXPECT_THROW(b.ReadFrom(bad), EStreamError);
  }
  const std::scoped_lock chainsLock(a.Monitor(), b.Monitor());
  ASSERT_EQ(b.Chain<TMasterChain>().Count(), a.Chain<TMasterChain>().Count());
  std::stringstream again(batch);
  Receive(b, again);
  ExpectSameFiles(a, b);
  EXPECT_NO_THROW(b.Validate());
}

// A catch-up thread reads each part one section at a time and takes the monitor only for that
// section, so another thread's reads come in between; the ledger ends as whole reads leave it.
TEST(LedgerSyncTest, PartsReadSectionBySectionWithReadsBetween) {
  test::TempDir dir;
  TBlockchain a, c;
  OpenSynced(a, dir / "a");
  OpenSynced(c, dir / "c");
  test::TLedgerGenerator generator(23);
  {
    const std::lock_guard lock(a.Monitor());
    a.SetCachedUpdates(true);
    while (a.Chain<TMasterChain>().Count() <= 12000) generator.ExecuteTransfers(a, 500);
    a.ApplyUpdates();
    a.SetCachedUpdates(false);
    a.Reindex();
  }
  int parts = 0, sections = 0;
  for (int guard = 0; guard < 100; ++guard) {
    std::stringstream answer;
    int64_t from = 0;
    {
      const std::scoped_lock chainsLock(a.Monitor(), c.Monitor());
      from = c.Chain<TMasterChain>().Count();
      a.GetPartBlocks(from, answer);
    }
    if (from >= StreamReadInt64(answer)) break;
    ++parts;
    c.RememberCount();
    for (bool more = true; more;) {
      more = c.ReadSection(answer);
      ++sections;
      std::thread reader([&c, from] {
        const std::lock_guard lock(c.Monitor());
        EXPECT_GE(c.Chain<TMasterChain>().Count(), from);
      });
      reader.join();
    }
    c.Reindex();
  }
  EXPECT_GT(parts, 1);
  EXPECT_GT(sections, parts);
  ExpectSameFiles(a, c);
  const std::lock_guard lock(c.Monitor());
  EXPECT_NO_THROW(c.Validate());
}

}  // namespace
}  // namespace norvex
