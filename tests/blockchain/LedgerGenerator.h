// Fills a ledger with blocks the way executed requests leave them: every block followed by its
// master record, every reference (holding, account, node, storage, file, NFT, item) pointing at
// a record that exists, and transfers that keep every balance consistent with its history.
// Payload bytes that nothing refers to are random. Shared by the tests and the benchmark; the
// members are compiled once, in LedgerGenerator.cpp.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "blockchain/Account.h"
#include "blockchain/Blockchain.h"
#include "blockchain/Contracts.h"
#include "blockchain/FileChains.h"
#include "blockchain/Ico.h"
#include "blockchain/Master.h"
#include "blockchain/NftChains.h"
#include "blockchain/NftItemChains.h"
#include "blockchain/NodeChains.h"
#include "blockchain/NoteChain.h"
#include "blockchain/PaymentsChain.h"
#include "blockchain/RawTransactionChain.h"
#include "blockchain/RewardChain.h"
#include "blockchain/RoyaltyChain.h"
#include "blockchain/StakingChains.h"
#include "blockchain/StorageChains.h"
#include "blockchain/Token.h"
#include "blockchain/Transfer.h"
#include "blockchain/ValidatorChain.h"

namespace norvex::test {

class TLedgerGenerator {
 public:
  explicit TLedgerGenerator(uint64_t Seed) : FRandom(Seed) {}

  // Executes Requests requests' worth of blocks against the ledger's chains (under cached
  // updates when the caller switched them on). The model of balances and open stakes lives
  // here, so one generator drives one ledger.
  void Execute(TBlockchain& L, int Requests);

  // Takes the balances of the holdings from the ledger's state (a generator joining a ledger
  // that others have written).
  void LoadBalances(TBlockchain& L);

  // Only the record kinds that the state chains and the balance check read, in volume: what a
  // large ledger mostly holds.
  void ExecuteTransfers(TBlockchain& L, int Requests);

 private:
  uint64_t Next() { return FRandom(); }
  int64_t Below(int64_t n) { return static_cast<int64_t>(Next() % static_cast<uint64_t>(n)); }
  // A record number of a chain other than 0, or 0 while the chain has only record 0.
  int64_t Pick(TChain& C);

  // Defined and used in LedgerGenerator.cpp only.
  template <class C>
  auto Block(C& Chain);
  template <class C, class TBlock>
  void Append(TBlockchain& L, C& Chain, TBlock& B);

  void Bootstrap(TBlockchain& L);
  void NewHolding(TBlockchain& L);
  // A transfer between holdings, or a mint into one (sending side 0).
  void Transfer(TBlockchain& L);
  // The executed request itself: its block, with the request's bytes in the side file (their
  // content is opaque to the ledger).
  void RawTransaction(TBlockchain& L);
  void ExecuteOne(TBlockchain& L);

  std::mt19937_64 FRandom;
  uint64_t FTime = 0;
  std::vector<uint64_t> FBalances;
  std::vector<int64_t> FOpenStakes;
};

}  // namespace norvex::test
