// The services' ledger reads on the main thread while a catch-up appends blocks on its own
// thread, as the part worker of the network exchange does. Under ThreadSanitizer this shows
// every read that is not under the ledger's monitor; in other builds the monitor assertion of
// the chain accessors does.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/BalancesCore.h"
#include "app/StakingCore.h"
#include "app/TransactionCore.h"
#include "blockchain/Master.h"
#include "queries/QueriesCore.h"
#include "queries/QueryLedger.h"

namespace norvex::test {
namespace {

// The source ledger's blocks in master ranges of Step records, in order.
std::vector<std::string> PartsOf(TBlockchain& Source, int64_t Step) {
  const int64_t count = [&] {
    const std::lock_guard lock(Source.Monitor());
    return Source.Chain<TMasterChain>().Count();
  }();
  std::vector<std::string> parts;
  for (int64_t from = 1; from < count; from += Step) {
    std::ostringstream stream(std::ios::binary);
    Source.WritePartBlocks(from, std::min(from + Step, count) - 1, stream);
    parts.push_back(std::move(stream).str());
  }
  return parts;
}

TEST(LedgerReadRace, MainThreadReadsWhileACatchUpAppends) {
  TQueryLedger source;
  source.Generate(7, 120);
  const std::vector<std::string> parts = PartsOf(source.L, 8);
  ASSERT_GT(parts.size(), 20u);

  TQueryLedger node;
  TQueriesCore queries(node.L);
  TBalancesCore balances(node.L);
  TTransactionCore requests(node.L, queries);
  std::atomic<bool> done{false};
  std::thread catchUp([&] {
    for (const std::string& part : parts) {
      const std::lock_guard lock(node.L.Monitor());
      node.L.RememberCount();
      std::istringstream stream(part, std::ios::binary);
      node.L.ReadFrom(stream);
      node.L.Reindex();
    }
    done = true;
  });
  int64_t account = 1;
  int rounds = 0;
  while (!done || rounds == 0) {
    balances.SetAccount(account);
    balances.Update();
    try {
      (void)requests.GetRequestMineCoin(static_cast<int32_t>(account), "key", "G1", 0, "", 1);
    } catch (const std::exception&) {
      // Refused while the ledger does not hold the token or the funds yet: only the reads count.
    }
    account = account % 120 + 1;
    ++rounds;
  }
  catchUp.join();

  const std::scoped_lock lock(source.L.Monitor(), node.L.Monitor());
  EXPECT_EQ(node.L.Chain<TMasterChain>().Count(), source.L.Chain<TMasterChain>().Count());
  EXPECT_NO_THROW(node.L.Validate());
}

}  // namespace
}  // namespace norvex::test
