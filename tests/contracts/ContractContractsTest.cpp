// Contract records, "#" routing, notes and node updates.
#include "contracts/ContractContracts.h"

#include <gtest/gtest.h>

#include "SystemLedger.h"
#include "blockchain/NodeChains.h"
#include "blockchain/NoteChain.h"
#include "requests/StorageParams.h"

namespace norvex {
namespace {

using test::ErrorOf;
using test::TSystemLedger;

constexpr int64_t kSystemRoot = TSystemLedger::kRoot;
constexpr int64_t kSystemFees = TSystemLedger::kFees;

// Gives each test a vendor with 1500 units on top of the registration grant: enough for one
// payment contract at 1000, not for two.
class ContractContractsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    L.BootstrapSystem();
    Vendor = L.Register("vendor@example.com");
    L.Pay(kSystemRoot, Vendor, 1500);
  }

  // L comes before Hold so that the monitor exists when it is locked and is released before the
  // ledger goes away.
  TSystemLedger L;
  // The engine runs under its caller's hold of the monitor; the test is that caller.
  std::unique_lock<TLedgerMonitor> Hold{L.Ledger.Monitor()};
  int64_t Vendor = 0;
};

TEST_F(ContractContractsTest, HashRoutingFailures) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  // The shop is registered before the loop because the last case needs a record that exists but
  // has no class behind its URI.
  const int64_t shop = L.AddContract(Vendor, "system://payments/shop");
  struct Case {
    std::string Contract;
    // The cases follow the order of the checks. "#", "#0" and "#x" give no usable number, "#999"
    // gives a number without a record, and the shop is found but cannot be run.
    std::string Error;
  } cases[] = {
      {"#", "indefinite contract"},
      {"#0", "indefinite contract"},
      {"#x", "indefinite contract"},
      {"#999", "unknown contract 999"},
      {"#" + std::to_string(shop), "not implemented contract system://payments/shop"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Contract);
    // Taken anew for each case: a refused request must leave the counts exactly as they were.
    const auto before = L.Counts();
    EXPECT_EQ(ErrorOf([&] { L.Send(Vendor, c.Contract, "DoNew", "x"); }), c.Error);
    EXPECT_EQ(L.Counts(), before);
  }
  // A routed class dispatches on the method.
  EXPECT_EQ(ErrorOf([&] { L.Call(Vendor, L.Payments, "Play", ""); }), "unknown call Play");
}

TEST_F(ContractContractsTest, VendorContractCostsItsPriceAndKeepsItsAgent) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  const TAmount vendorBefore = L.Balance(Vendor);
  const TAmount feesBefore = L.Balance(kSystemFees);
  const int64_t shop = L.AddContract(Vendor, "system://payments/shop", "7", "1000");
  // The price moves whole from the vendor to the fee account; the two balances change by the same
  // 1000 units.
  EXPECT_EQ(L.Balance(Vendor), vendorBefore - L.Units(1000));
  EXPECT_EQ(L.Balance(kSystemFees), feesBefore + L.Units(1000));
  const auto record = L.Ledger.Chain<TContractsChain>().Get(shop);
  EXPECT_EQ(record.Data.OwnerID, Vendor);
  EXPECT_EQ(record.Data.URI.ToString(), "system://payments/shop");
  const auto agent = L.Ledger.Chain<TContractsAgentsChain>().GetLastBlock();
  EXPECT_EQ(agent.Data.ContractID, shop);
  EXPECT_EQ(agent.Data.AgentID, 7);
  // The agent's fee is the plain number from the request, not a count of units. It is independent
  // of the price, which is charged even when the fee is "0", as the unpaid case in
  // AddContractFailures shows.
  EXPECT_EQ(agent.Data.Fee, 1000u);

  // Other URIs, and root and the fee account, pay nothing.
  L.AddContract(Vendor, "https://vendor.example/contract");
  L.AddContract(kSystemRoot, "system://payments/root");
  // Still one price below the start: neither of the two later contracts has cost the vendor
  // anything.
  EXPECT_EQ(L.Balance(Vendor), vendorBefore - L.Units(1000));
}

TEST_F(ContractContractsTest, AddContractFailures) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  // Registered first so that the same URI is a duplicate in the first case, even for the same
  // owner.
  L.AddContract(Vendor, "https://vendor.example/contract");
  // This account has just its registration grant, too little for the price of a payment contract.
  const int64_t poor = L.Register("poor@example.com");
  struct Case {
    const char* Name;
    int64_t Sender;
    std::string URI;
    std::string Fee;
    std::string Error;
  } cases[] = {
      {"same URI, same owner", Vendor, "https://vendor.example/contract", "0", "duplicate source"},
      {"a system URI is taken", Vendor, "system://payments", "0", "duplicate source"},
      {"fee not an integer", Vendor, "https://other.example", "1.5",
       "'1.5' is not a valid integer value"},
      {"vendor price unpaid", poor, "system://payments/poor", "0", "insufficient funds"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto before = L.Counts();
    EXPECT_EQ(ErrorOf([&] { L.AddContract(c.Sender, c.URI, "7", c.Fee); }), c.Error);
    // The unpaid case shows why this matters: a contract whose price cannot be paid must not leave
    // its record behind.
    EXPECT_EQ(L.Counts(), before);
  }
}

TEST_F(ContractContractsTest, ReservedSystemURIsBelongToTheNetworkAccount) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  // The games pay the owner of their record; nobody else may claim one, sender 0 included.
  for (const int64_t sender : {Vendor, int64_t{0}}) {
    SCOPED_TRACE(sender);
    const auto before = L.Counts();
    TDataContract data;
    data.Name = "lotto";
    data.URI = "system://magic.lotto649";
    const auto request =
        L.MakeRequest(sender, "Contract", "AddContract", DataContractToParams(data));
    // Sender 0 has no key of its own here, so that request is signed with the vendor's. The
    // expected error is the URI one, so the request is not stopped at its signature.
    const auto envelope =
        sender == 0 ? SignRequest(request, 0, L.Keys.at(Vendor)) : L.Sign(request, sender);
    EXPECT_EQ(ErrorOf([&] { L.Execute(envelope); }), "reserved contract uri");
    EXPECT_EQ(L.Counts(), before);
  }
  // The same URI is accepted from root, which shows that the refusals depend on the sender and
  // left no record that would now count as a duplicate.
  EXPECT_EQ(L.Ledger.Chain<TContractsChain>()
                .Get(L.AddContract(kSystemRoot, "system://magic.lotto649"))
                .Data.OwnerID,
            kSystemRoot);
  // Vendors' payment contracts and marketplaces stay open to everyone.
  EXPECT_NO_THROW(L.AddContract(Vendor, "system://marketplace/vendor"));
  // Asks the rule directly, without a request: payment URIs are open, while the treasury is
  // reserved.
  EXPECT_FALSE(IsReservedContractURI("system://payments/x"));
  EXPECT_TRUE(IsReservedContractURI("system://treasury"));
}

TEST_F(ContractContractsTest, NoteIsCutToItsCapacity) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  TDataNote note;
  // Longer than the field: of the 400 characters the first 301 are kept, and the request succeeds
  // instead of failing. The hashtags and flags after it must arrive whole.
  note.Note = std::string(400, 'n');
  note.Hashtags = "#norvex";
  note.Flags = 3;
  L.Send(Vendor, "Notes", "AddNote", DataNoteToParams(note));
  const auto block = L.Ledger.Chain<TNotesChain>().GetLastBlock();
  EXPECT_EQ(block.Data.OwnerID, Vendor);
  EXPECT_EQ(block.Data.Note.ToString(), std::string(301, 'n'));
  EXPECT_EQ(block.Data.Hashtags.ToString(), "#norvex");
  EXPECT_EQ(block.Data.Flags, 3);
  EXPECT_EQ(ErrorOf([&] { L.Send(Vendor, "Notes", "Delete", ""); }), "unknown call Delete");
}

TEST_F(ContractContractsTest, UpdateChainsPerNodeIdentity) {
  const std::lock_guard chainsLock(L.Ledger.Monitor());
  auto& nodes = L.Ledger.Chain<TNodesChain>();
  auto& updates = L.Ledger.Chain<TNodesUpdateChain>();
  const int64_t nodesBefore = nodes.GetCount();
  // Returns the newest update record, which is the one this request has just appended.
  const auto send = [&](const std::string& Identity, const std::string& Path) {
    L.Send(kSystemRoot, "Update", "SetUpdate", DataUpdateToParams({Identity, Path}));
    return updates.GetLastBlock();
  };
  const auto first = send("node-a", "https://updates.example/1");
  EXPECT_EQ(nodes.GetCount(), nodesBefore + 1);
  // The first update of a node has no predecessor, and 0 stands for that.
  EXPECT_EQ(first.Data.FromBlock, 0);
  const int64_t node = first.Data.NodeID;

  // Puts another node's update between the two of node-a. Without it, a link to the previous
  // record in the chain would look the same as a link to the node's own previous update.
  send("node-b", "https://updates.example/b");
  const auto second = send("node-a", "https://updates.example/2");
  // Two nodes after three updates: the second request for node-a reuses its record instead of
  // adding one.
  EXPECT_EQ(nodes.GetCount(), nodesBefore + 2);
  EXPECT_EQ(second.Data.NodeID, node);
  EXPECT_EQ(second.Data.FromBlock, first.ID);
  EXPECT_EQ(second.Data.UpdatePath.ToString(), "https://updates.example/2");
  // The state record shares the node's index and points to its latest update, from which FromBlock
  // leads back to the older ones.
  EXPECT_EQ(L.Ledger.Chain<TNodesStateChain>().Get(node).Data.LastUpdate, second.ID);
}

}  // namespace
}  // namespace norvex
