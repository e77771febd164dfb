/*
 * Tests the contract chains: finding a contract by its URI, finding its agent and fee, and
 * discarding old results. The lookups return a TBoolean with an error message and fill their
 * output argument only on success; when several records match, the earliest answers. Discarding
 * looks up the payments contract in the contracts chain to decide which results stay, and it
 * leaves holes in the numbering instead of renumbering.
 */
#include <gtest/gtest.h>

#include "blockchain/Contracts.h"
#include "support/Raises.h"
#include "support/TempDir.h"

namespace norvex::test {
namespace {

class ContractChainsTest : public ::testing::Test {
 protected:
  // Returns the index given by the chain. Record 0 already exists, so the first call yields 1.
  int64_t AddContract(const std::string& uri, int64_t owner = 5) {
    auto block = TContractsChain::NewBlock();
    block.Status = 1;
    block.Data.OwnerID = owner;
    block.Data.Name = TString<255>::FromString("contract " + uri);
    block.Data.URI = TString<101>::FromString(uri);
    block.Data.SourceHash = TFileHash::FromHex("abcd");
    return contracts.Add(block);
  }
  int64_t AddAgent(int64_t contract, int64_t agent, uint32_t fee) {
    auto block = TContractsAgentsChain::NewBlock();
    block.Status = 1;
    block.Data.ContractID = contract;
    block.Data.AgentID = agent;
    block.Data.Fee = fee;
    return agents.Add(block);
  }
  int64_t AddResult(int64_t contract) {
    auto block = TContractsResultChain::NewBlock();
    block.Status = 1;
    block.Data.ContractID = contract;
    block.Data.AccountID = 9;
    block.Data.Identity = TIdentity::FromString("call");
    return results.Add(block);
  }

  TempDir dir;
  TContractsChain contracts{dir / "contracts", false};
  TContractsResultChain results{dir / "contracts-result", false};
  TContractsAgentsChain agents{dir / "contracts-agents", false};
};

TEST_F(ContractChainsTest, GetByURI) {
  AddContract("system://payments");  // 1
  AddContract("app://game");         // 2
  AddContract("app://game", 6);      // 3: a duplicate, found second
  // The URI field holds 101 units, so of these 120 characters only the first 101 are stored. The
  // full text no longer matches the record, but its 101-character prefix does.
  const std::string longURI(120, 'u');
  AddContract(longURI);  // 4: stored cut to 101 units

  const struct {
    std::string URI;
    bool Found;
    int64_t ID;
  } cases[] = {
      {"", true, 0},  // record 0 holds the empty URI
      {"system://payments", true, 1},
      {"app://game", true, 2},
      {"SYSTEM://payments", false, 0},
      {"system://payments ", false, 0},
      {longURI, false, 0},
      {longURI.substr(0, 101), true, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.URI);
    auto contract = TContractsChain::NewBlock();
    // No record has the ID -1, so finding it afterwards proves that a failed lookup left the block
    // alone. A 0 would look like a match on record 0.
    contract.ID = -1;
    const TBoolean result = contracts.GetByURI(c.URI, contract);
    EXPECT_EQ(result.Valid, c.Found);
    EXPECT_EQ(contract.ID, c.Found ? c.ID : -1);
    if (!c.Found) {
      EXPECT_EQ(result.ErrorMessage, "unknown contract \"" + c.URI + "\"");
    }
  }
  auto contract = TContractsChain::NewBlock();
  ASSERT_TRUE(contracts.GetByURI("app://game", contract));
  EXPECT_EQ(contract.Data.OwnerID, 5);
  EXPECT_EQ(contract.Data.Name.ToString(), "contract app://game");
}

TEST_F(ContractChainsTest, GetByURISeesCachedContracts) {
  // The contract added next waits in the cache, so the lookup has to search there as well as in
  // the file.
  contracts.SetCachedUpdates(true);
  AddContract("system://payments");
  auto contract = TContractsChain::NewBlock();
  EXPECT_TRUE(contracts.GetByURI("system://payments", contract));
  EXPECT_EQ(contract.ID, 1);
}

TEST_F(ContractChainsTest, AgentAndFee) {
  AddAgent(3, 40, 250);
  AddAgent(3, 41, 900);  // a later record for the same contract does not answer
  AddAgent(4, 42, 10);

  const struct {
    int64_t Contract;
    bool Found;
    int64_t Agent;
    // Contract 0 matches the zeroed record 0 and answers with agent 0 and fee 0. Contract 5 has no
    // record, so the starting values -1 and 77 must survive.
    uint32_t Fee;
  } cases[] = {{0, true, 0, 0}, {3, true, 40, 250}, {4, true, 42, 10}, {5, false, -1, 77}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Contract);
    int64_t agent = -1;
    uint32_t fee = 77;
    const TBoolean byContract = agents.GetByContract(c.Contract, agent);
    const TBoolean byFee = agents.GetFee(c.Contract, fee);
    EXPECT_EQ(byContract.Valid, c.Found);
    EXPECT_EQ(byFee.Valid, c.Found);
    EXPECT_EQ(agent, c.Agent);
    EXPECT_EQ(fee, c.Fee);
    if (!c.Found) {
      EXPECT_EQ(byContract.ErrorMessage, "no agent");
      EXPECT_EQ(byFee.ErrorMessage, "no fee");
    }
  }
}

TEST_F(ContractChainsTest, DiscardKeepsThePaymentResults) {
  AddContract("app://game");         // 1
  AddContract("system://payments");  // 2
  const int64_t kinds[] = {1, 2, 1, 1, 2, 2, 1, 1};
  for (const int64_t kind : kinds) AddResult(kind);  // results 1 .. 8
  // Copied before the discard, so its hash can show afterwards that the kept record did not
  // change.
  const auto payment = results.Get(2);

  results.DiscardKeepingPayments(contracts);
  std::vector<int64_t> held;
  for (const auto& block : results) held.push_back(block.ID);
  // The payments contract is number 2, which accounts for results 2, 5 and 6. Record 0 and the
  // newest record, 8, stay although they belong to other contracts; the next block added has to
  // link to the newest.
  EXPECT_EQ(held, (std::vector<int64_t>{0, 2, 5, 6, 8}));
  // Count remains the next free index, so the discarded 3, 4 and 7 are still counted: 8 results
  // plus record 0.
  EXPECT_EQ(results.Count(), 9);
  EXPECT_TRUE(results.Get(2).GetHash() == payment.GetHash());
  EXPECT_FALSE(results.Exists(3));
  EXPECT_THROW(results.Get(3), ESparseIndexException);
  EXPECT_RAISES(results.Update(2, payment), Exception, "updating block forbidden");
}

TEST_F(ContractChainsTest, DiscardWithoutPaymentsContractKeepsEverything) {
  AddContract("app://game");
  for (int i = 0; i < 5; ++i) AddResult(1);
  results.DiscardKeepingPayments(contracts);
  std::vector<int64_t> held;
  for (const auto& block : results) held.push_back(block.ID);
  EXPECT_EQ(held.size(), 6u);
  EXPECT_EQ(results.DiscardCount(), 0);
}

}  // namespace
}  // namespace norvex::test
