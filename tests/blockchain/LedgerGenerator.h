// Fills a ledger with blocks the way executed requests leave them: every block followed by its
// master record, every reference (holding, account, node, storage, file, NFT, item) pointing at
// a record that exists, and transfers that keep every balance consistent with its history.
// Payload bytes that nothing refers to are random. Shared by the tests and the benchmark.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "blockchain/Account.h"
#include "blockchain/Blockchain.h"
#include "blockchain/Contracts.h"
#include "blockchain/FileChains.h"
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
#include "blockchain/Ico.h"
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
  void Execute(TBlockchain& L, int Requests) {
    for (int i = 0; i < Requests; ++i) ExecuteOne(L);
  }

  // Takes the balances of the holdings from the ledger's state (a generator joining a ledger
  // that others have written).
  void LoadBalances(TBlockchain& L) {
    FBalances.clear();
    const int64_t count = L.StateTokenChain->Count();
    for (const auto& state : L.StateTokenChain->GetRange(0, count - 1)) {
      uint64_t amount = 0;
      std::memcpy(&amount, &state.Data, sizeof amount);
      FBalances.push_back(amount);
    }
  }

  // Only the record kinds that the state chains and the balance check read, in volume: what a
  // large ledger mostly holds.
  void ExecuteTransfers(TBlockchain& L, int Requests) {
    Bootstrap(L);
    for (int i = 0; i < Requests; ++i) Transfer(L);
  }

 private:
  uint64_t Next() { return FRandom(); }
  int64_t Below(int64_t n) { return static_cast<int64_t>(Next() % static_cast<uint64_t>(n)); }
  // A record number of a chain other than 0, or 0 while the chain has only record 0.
  int64_t Pick(TChain& C) {
    const int64_t count = C.Count();
    return count > 1 ? 1 + Below(count - 1) : 0;
  }

  template <class C>
  auto Block(C& Chain) {
    auto block = Chain.NewBlock();
    auto* data = reinterpret_cast<uint8_t*>(&block.Data);
    for (size_t k = 0; k < sizeof(block.Data); ++k) data[k] = static_cast<uint8_t>(Next());
    block.Status = 1;
    block.TimeEvent.Data = 1700000000 + static_cast<int64_t>(FTime++);
    return block;
  }

  template <class C, class TBlock>
  void Append(TBlockchain& L, C& Chain, TBlock& B) {
    Chain.Add(B);
    L.MasterChain->AddBlock(Chain.ID(), B);
  }

  void Bootstrap(TBlockchain& L) {
    if (L.OwnedTokenChain->Count() >= 3) return;
    for (int i = 0; i < 8; ++i) NewHolding(L);
  }

  void NewHolding(TBlockchain& L) {
    auto b = Block(*L.OwnedTokenChain);
    Append(L, *L.OwnedTokenChain, b);
    FBalances.resize(static_cast<size_t>(L.OwnedTokenChain->Count()), 0);
  }

  // A transfer between holdings, or a mint into one (sending side 0).
  void Transfer(TBlockchain& L) {
    FBalances.resize(static_cast<size_t>(L.OwnedTokenChain->Count()), 0);
    const int64_t to = Pick(*L.OwnedTokenChain);
    int64_t from = Below(4) == 0 ? 0 : Pick(*L.OwnedTokenChain);
    if (from == to) from = 0;
    uint64_t delta = 1 + static_cast<uint64_t>(Below(1000000));
    if (from != 0) delta = FBalances[static_cast<size_t>(from)] == 0
                               ? 0
                               : 1 + Next() % FBalances[static_cast<size_t>(from)];
    if (from != 0) FBalances[static_cast<size_t>(from)] -= delta;
    FBalances[static_cast<size_t>(to)] += delta;
    auto b = Block(*L.TransferChain);
    b.Data.Delta = delta;
    b.Data.Tkn[0].TokenID = from;
    b.Data.Tkn[0].Amount = from == 0 ? 0 : FBalances[static_cast<size_t>(from)];
    b.Data.Tkn[1].TokenID = to;
    b.Data.Tkn[1].Amount = FBalances[static_cast<size_t>(to)];
    Append(L, *L.TransferChain, b);
  }

  // The executed request itself: its block, with the request's bytes in the side file (their
  // content is opaque to the ledger).
  void RawTransaction(TBlockchain& L) {
    std::vector<uint8_t> bytes(static_cast<size_t>(40 + Below(260)));
    for (auto& b : bytes) b = static_cast<uint8_t>(Next());
    auto block = L.RawTransactionChain->NewBlock();
    block.Status = 1;
    block.TimeEvent.Data = 1700000000 + static_cast<int64_t>(FTime++);
    block.Data.AccountID = Pick(*L.AccountChain);
    L.RawTransactionChain->SaveRawTransaction(block.Data, bytes);
    Append(L, *L.RawTransactionChain, block);
  }

  void ExecuteOne(TBlockchain& L) {
    Bootstrap(L);
    RawTransaction(L);
    switch (Below(12)) {
      case 0: {  // registration: account, detail, key, address, sign-in
        auto a = Block(*L.AccountChain);
        Append(L, *L.AccountChain, a);
        const int64_t id = L.AccountChain->Count() - 1;
        auto d = Block(*L.DetailAccountChain);
        d.Data.AccountID = id;
        Append(L, *L.DetailAccountChain, d);
        auto k = Block(*L.KeysAccountChain);
        k.Data.AccountID = id;
        Append(L, *L.KeysAccountChain, k);
        auto ad = Block(*L.AddressAccountChain);
        ad.Data.AccountID = id;
        Append(L, *L.AddressAccountChain, ad);
        auto s = Block(*L.SignIntoChain);
        s.Data.AccountID = static_cast<int32_t>(id);
        Append(L, *L.SignIntoChain, s);
        break;
      }
      case 1: {  // a token with its fee and detail records, and a holding of it
        auto t = Block(*L.IcoChain);
        Append(L, *L.IcoChain, t);
        auto f = Block(*L.IcoFeeChain);
        f.Data.IcoID = Pick(*L.IcoChain);
        Append(L, *L.IcoFeeChain, f);
        auto d = Block(*L.IcoDetailChain);
        d.Data.IcoID = Pick(*L.IcoChain);
        Append(L, *L.IcoDetailChain, d);
        NewHolding(L);
        break;
      }
      case 2:
      case 3:
      case 4:
        Transfer(L);
        break;
      case 5: {  // a stake, or the end of an open one
        if (!FOpenStakes.empty() && Below(2) == 0) {
          const size_t k = static_cast<size_t>(Below(static_cast<int64_t>(FOpenStakes.size())));
          auto u = Block(*L.UnstakingChain);
          u.Data.StakingBlock = FOpenStakes[k];
          FOpenStakes.erase(FOpenStakes.begin() + static_cast<std::ptrdiff_t>(k));
          Append(L, *L.UnstakingChain, u);
        } else {
          auto s = Block(*L.StakingChain);
          s.Data.TokenID = Pick(*L.OwnedTokenChain);
          s.Data.Amount = 1 + static_cast<uint64_t>(Below(1000000));
          Append(L, *L.StakingChain, s);
          FOpenStakes.push_back(s.ID);
        }
        break;
      }
      case 6: {  // a node and an update of some node
        if (Below(3) == 0 || L.NodesChain->Count() == 1) {
          auto n = Block(*L.NodesChain);
          Append(L, *L.NodesChain, n);
        }
        auto u = Block(*L.NodesUpdateChain);
        u.Data.NodeID = Pick(*L.NodesChain);
        Append(L, *L.NodesUpdateChain, u);
        break;
      }
      case 7: {  // storage, its settings, a file and a copy of one of its parts
        auto s = Block(*L.StoragesChain);
        Append(L, *L.StoragesChain, s);
        auto st = Block(*L.StoragesSettingsChain);
        st.Data.StorageID = Pick(*L.StoragesChain);
        Append(L, *L.StoragesSettingsChain, st);
        auto f = Block(*L.FilesChain);
        Append(L, *L.FilesChain, f);
        auto lo = Block(*L.FilesLocateChain);
        lo.Data.FileID = Pick(*L.FilesChain);
        lo.Data.StorageID = Pick(*L.StoragesChain);
        Append(L, *L.FilesLocateChain, lo);
        break;
      }
      case 8: {  // an NFT, an item of it, an owner, a condition, a bid and a coauthor
        auto n = Block(*L.NftChain);
        Append(L, *L.NftChain, n);
        auto c = Block(*L.NftCoAuthorsChain);
        Append(L, *L.NftCoAuthorsChain, c);
        auto i = Block(*L.NftItemsChain);
        i.Data.NftID = Pick(*L.NftChain);
        Append(L, *L.NftItemsChain, i);
        auto o = Block(*L.NftOwnerChain);
        o.Data.ItemID = Pick(*L.NftItemsChain);
        Append(L, *L.NftOwnerChain, o);
        auto k = Block(*L.NftConditionsChain);
        k.Data.ItemID = Pick(*L.NftItemsChain);
        Append(L, *L.NftConditionsChain, k);
        auto b = Block(*L.NftBidsChain);
        Append(L, *L.NftBidsChain, b);
        break;
      }
      case 9: {  // contracts and their results and agents
        auto c = Block(*L.ContractsChain);
        Append(L, *L.ContractsChain, c);
        auto r = Block(*L.ContractsResultChain);
        Append(L, *L.ContractsResultChain, r);
        auto a = Block(*L.ContractsAgentsChain);
        Append(L, *L.ContractsAgentsChain, a);
        break;
      }
      case 10: {  // distributions
        auto r = Block(*L.RoyaltyChain);
        Append(L, *L.RoyaltyChain, r);
        auto w = Block(*L.RewardChain);
        Append(L, *L.RewardChain, w);
        auto p = Block(*L.PaymentsChain);
        Append(L, *L.PaymentsChain, p);
        break;
      }
      default: {
        auto n = Block(*L.NotesChain);
        Append(L, *L.NotesChain, n);
        auto v = Block(*L.ValidatorChain);
        Append(L, *L.ValidatorChain, v);
        break;
      }
    }
  }

  std::mt19937_64 FRandom;
  uint64_t FTime = 0;
  std::vector<uint64_t> FBalances;
  std::vector<int64_t> FOpenStakes;
};

}  // namespace norvex::test
