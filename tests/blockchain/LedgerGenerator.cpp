/*
 * Fills a ledger with pseudo-random blocks, one batch per public call, holding the ledger's
 * monitor for the whole batch. Each record takes the same path: Block makes it with random
 * payload, the caller overwrites the fields that must refer to something, and Append adds it to
 * its chain and then to the master chain. FBalances, indexed by holding number, is the running
 * model that Transfer draws on, while FOpenStakes keeps the stakes that can still be ended.
 * Records that others refer to are appended first, because Pick sees only what a chain already
 * holds.
 */
#include "LedgerGenerator.h"

namespace norvex::test {

void TLedgerGenerator::Execute(TBlockchain& L, int Requests) {
  // The private helpers read chains without locking, so they depend on this hold, and it keeps
  // other threads' blocks out of the batch.
  const std::lock_guard lock(L.Monitor());
  for (int i = 0; i < Requests; ++i) ExecuteOne(L);
}

void TLedgerGenerator::LoadBalances(TBlockchain& L) {
  const std::lock_guard lock(L.Monitor());
  // Rebuilt from scratch in range order, since Transfer uses a position in this vector as the
  // holding number.
  FBalances.clear();
  const int64_t count = L.Chain<TStateTokenChain>().Count();
  for (const auto& state : L.Chain<TStateTokenChain>().GetRange(0, count - 1)) {
    uint64_t amount = 0;
    // The amount is the first eight bytes of the state's data; copying them out avoids reading
    // through a misaligned or wrongly typed pointer.
    std::memcpy(&amount, &state.Data, sizeof amount);
    FBalances.push_back(amount);
  }
}

void TLedgerGenerator::ExecuteTransfers(TBlockchain& L, int Requests) {
  const std::lock_guard lock(L.Monitor());
  // Once is enough here because Transfer adds no holdings, whereas ExecuteOne repeats the check
  // for every request.
  Bootstrap(L);
  for (int i = 0; i < Requests; ++i) Transfer(L);
}

// With 5 records the result is 1 + Below(4), so 1 to 4. The test on count also keeps Below from
// dividing by zero when only record 0 exists.
int64_t TLedgerGenerator::Pick(TChain& C) {
  const int64_t count = C.Count();
  return count > 1 ? 1 + Below(count - 1) : 0;
}

// Overwrites all of Data, one draw per byte, so callers must set reference fields afterwards.
// FTime moves on by one per block, giving 1700000000, 1700000001 and so on in the order blocks are
// made.
template <class C>
auto TLedgerGenerator::Block(C& Chain) {
  auto block = Chain.NewBlock();
  auto* data = reinterpret_cast<uint8_t*>(&block.Data);
  for (size_t k = 0; k < sizeof(block.Data); ++k) data[k] = static_cast<uint8_t>(Next());
  block.Status = 1;
  block.TimeEvent.Data = 1700000000 + static_cast<int64_t>(FTime++);
  return block;
}

// The chain takes the block first and AddBlock gets the same object, so anything Add fills in is
// present when the master record is made.
template <class C, class TBlock>
void TLedgerGenerator::Append(TBlockchain& L, C& Chain, TBlock& B) {
  Chain.Add(B);
  L.Chain<TMasterChain>().AddBlock(Chain.ID(), B);
}

// A count of 3 means two holdings besides record 0, the fewest that let a transfer have two
// different sides. A chain with only record 0 ends up with 9 records.
void TLedgerGenerator::Bootstrap(TBlockchain& L) {
  if (L.Chain<TOwnedTokenChain>().Count() >= 3) return;
  for (int i = 0; i < 8; ++i) NewHolding(L);
}

void TLedgerGenerator::NewHolding(TBlockchain& L) {
  auto b = Block(L.Chain<TOwnedTokenChain>());
  Append(L, L.Chain<TOwnedTokenChain>(), b);
  // Gives the new holding a zero balance and keeps its number a valid index.
  FBalances.resize(static_cast<size_t>(L.Chain<TOwnedTokenChain>().Count()), 0);
}

// The amounts stored in the block are the balances after the transfer, so the model is updated
// before the block is built. If the sender holds 500 and the draw modulo 500 is 199, delta is 200
// and the sender's side records 300.
void TLedgerGenerator::Transfer(TBlockchain& L) {
  // Covers holdings that were added to the chain without going through NewHolding; they start at
  // zero.
  FBalances.resize(static_cast<size_t>(L.Chain<TOwnedTokenChain>().Count()), 0);
  const int64_t to = Pick(L.Chain<TOwnedTokenChain>());
  int64_t from = Below(4) == 0 ? 0 : Pick(L.Chain<TOwnedTokenChain>());
  // A draw of the same holding for both sides becomes a mint, on top of the one in four chosen
  // above.
  if (from == to) from = 0;
  uint64_t delta = 1 + static_cast<uint64_t>(Below(1000000));
  // An empty sender yields a zero transfer, which is still written, and avoids a modulo by zero.
  // Otherwise delta lies between 1 and the whole balance, so the subtraction cannot wrap.
  if (from != 0)
    delta = FBalances[static_cast<size_t>(from)] == 0
                ? 0
                : 1 + Next() % FBalances[static_cast<size_t>(from)];
  if (from != 0) FBalances[static_cast<size_t>(from)] -= delta;
  FBalances[static_cast<size_t>(to)] += delta;
  auto b = Block(L.Chain<TTransferChain>());
  b.Data.Delta = delta;
  b.Data.Tkn[0].TokenID = from;
  b.Data.Tkn[0].Amount = from == 0 ? 0 : FBalances[static_cast<size_t>(from)];
  b.Data.Tkn[1].TokenID = to;
  b.Data.Tkn[1].Amount = FBalances[static_cast<size_t>(to)];
  Append(L, L.Chain<TTransferChain>(), b);
}

void TLedgerGenerator::RawTransaction(TBlockchain& L) {
  // Between 40 and 299 bytes.
  std::vector<uint8_t> bytes(static_cast<size_t>(40 + Below(260)));
  for (auto& b : bytes) b = static_cast<uint8_t>(Next());
  // Block is not used here, so Data is not filled with random bytes; the time still comes from the
  // shared counter.
  auto block = L.Chain<TRawTransactionChain>().NewBlock();
  block.Status = 1;
  block.TimeEvent.Data = 1700000000 + static_cast<int64_t>(FTime++);
  block.Data.AccountID = Pick(L.Chain<TAccountChain>());
  // The bytes are saved before the block is appended, so the chain never gains a record whose
  // bytes are still to be written.
  L.Chain<TRawTransactionChain>().SaveRawTransaction(block.Data, bytes);
  Append(L, L.Chain<TRawTransactionChain>(), block);
}

// Each request leaves its raw transaction first and then the records of one of twelve equally
// likely draws. Three of them, 2 to 4, lead to a transfer.
void TLedgerGenerator::ExecuteOne(TBlockchain& L) {
  Bootstrap(L);
  RawTransaction(L);
  switch (Below(12)) {
    case 0: {  // registration: account, detail, key, address, sign-in
      auto a = Block(L.Chain<TAccountChain>());
      Append(L, L.Chain<TAccountChain>(), a);
      // The account just appended is the last record, so the four records below belong to it and
      // not to a random account.
      const int64_t id = L.Chain<TAccountChain>().Count() - 1;
      auto d = Block(L.Chain<TDetailAccountChain>());
      d.Data.AccountID = id;
      Append(L, L.Chain<TDetailAccountChain>(), d);
      auto k = Block(L.Chain<TKeysAccountChain>());
      k.Data.AccountID = id;
      Append(L, L.Chain<TKeysAccountChain>(), k);
      auto ad = Block(L.Chain<TAddressAccountChain>());
      ad.Data.AccountID = id;
      Append(L, L.Chain<TAddressAccountChain>(), ad);
      auto s = Block(L.Chain<TSignIntoChain>());
      s.Data.AccountID = static_cast<int32_t>(id);
      Append(L, L.Chain<TSignIntoChain>(), s);
      break;
    }
    case 1: {  // a token with its fee and detail records, and a holding of it
      auto t = Block(L.Chain<TIcoChain>());
      Append(L, L.Chain<TIcoChain>(), t);
      auto f = Block(L.Chain<TIcoFeeChain>());
      // The pick covers all tokens and may name an earlier one. It cannot be 0, because a token
      // was appended just above.
      f.Data.IcoID = Pick(L.Chain<TIcoChain>());
      Append(L, L.Chain<TIcoFeeChain>(), f);
      auto d = Block(L.Chain<TIcoDetailChain>());
      d.Data.IcoID = Pick(L.Chain<TIcoChain>());
      Append(L, L.Chain<TIcoDetailChain>(), d);
      NewHolding(L);
      break;
    }
    case 2:
    case 3:
    case 4:
      Transfer(L);
      break;
    case 5: {  // a stake, or the end of an open one
      // Below(2) is drawn only when a stake is open, so the pick inside always has a non-empty
      // range.
      if (!FOpenStakes.empty() && Below(2) == 0) {
        const size_t k = static_cast<size_t>(Below(static_cast<int64_t>(FOpenStakes.size())));
        auto u = Block(L.Chain<TUnstakingChain>());
        u.Data.StakingBlock = FOpenStakes[k];
        // Removing the entry ensures that a stake is ended at most once.
        FOpenStakes.erase(FOpenStakes.begin() + static_cast<std::ptrdiff_t>(k));
        Append(L, L.Chain<TUnstakingChain>(), u);
      } else {
        auto s = Block(L.Chain<TStakingChain>());
        s.Data.TokenID = Pick(L.Chain<TOwnedTokenChain>());
        s.Data.Amount = 1 + static_cast<uint64_t>(Below(1000000));
        Append(L, L.Chain<TStakingChain>(), s);
        // Unstaking refers to a stake by block ID, so the ID is kept once the block is in its
        // chain.
        FOpenStakes.push_back(s.ID);
      }
      break;
    }
    case 6: {  // a node and an update of some node
      // A node is added one time in three, and whenever only record 0 exists, so the update below
      // has a real node to name.
      if (Below(3) == 0 || L.Chain<TNodesChain>().Count() == 1) {
        auto n = Block(L.Chain<TNodesChain>());
        Append(L, L.Chain<TNodesChain>(), n);
      }
      auto u = Block(L.Chain<TNodesUpdateChain>());
      u.Data.NodeID = Pick(L.Chain<TNodesChain>());
      Append(L, L.Chain<TNodesUpdateChain>(), u);
      break;
    }
    case 7: {  // storage, its settings, a file and a copy of one of its parts
      auto s = Block(L.Chain<TStoragesChain>());
      Append(L, L.Chain<TStoragesChain>(), s);
      auto st = Block(L.Chain<TStoragesSettingsChain>());
      st.Data.StorageID = Pick(L.Chain<TStoragesChain>());
      Append(L, L.Chain<TStoragesSettingsChain>(), st);
      auto f = Block(L.Chain<TFilesChain>());
      Append(L, L.Chain<TFilesChain>(), f);
      auto lo = Block(L.Chain<TFilesLocateChain>());
      // File and storage are picked independently; both chains have gained a record above, so
      // neither number is 0.
      lo.Data.FileID = Pick(L.Chain<TFilesChain>());
      lo.Data.StorageID = Pick(L.Chain<TStoragesChain>());
      Append(L, L.Chain<TFilesLocateChain>(), lo);
      break;
    }
    case 8: {  // an NFT, an item of it, an owner, a condition, a bid and a coauthor
      auto n = Block(L.Chain<TNftChain>());
      Append(L, L.Chain<TNftChain>(), n);
      auto c = Block(L.Chain<TNftCoauthorsChain>());
      Append(L, L.Chain<TNftCoauthorsChain>(), c);
      auto i = Block(L.Chain<TNftItemsChain>());
      // Items follow the NFT, and owners and conditions follow the item, so every pick finds a
      // target. The coauthor and bid records keep their random payload unchanged.
      i.Data.NftID = Pick(L.Chain<TNftChain>());
      Append(L, L.Chain<TNftItemsChain>(), i);
      auto o = Block(L.Chain<TNftOwnerChain>());
      o.Data.ItemID = Pick(L.Chain<TNftItemsChain>());
      Append(L, L.Chain<TNftOwnerChain>(), o);
      auto k = Block(L.Chain<TNftConditionsChain>());
      k.Data.ItemID = Pick(L.Chain<TNftItemsChain>());
      Append(L, L.Chain<TNftConditionsChain>(), k);
      auto b = Block(L.Chain<TNftBidsChain>());
      Append(L, L.Chain<TNftBidsChain>(), b);
      break;
    }
    case 9: {  // contracts and their results and agents
      auto c = Block(L.Chain<TContractsChain>());
      Append(L, L.Chain<TContractsChain>(), c);
      auto r = Block(L.Chain<TContractsResultChain>());
      Append(L, L.Chain<TContractsResultChain>(), r);
      auto a = Block(L.Chain<TContractsAgentsChain>());
      Append(L, L.Chain<TContractsAgentsChain>(), a);
      break;
    }
    case 10: {  // distributions
      auto r = Block(L.Chain<TRoyaltyChain>());
      Append(L, L.Chain<TRoyaltyChain>(), r);
      auto w = Block(L.Chain<TRewardChain>());
      Append(L, L.Chain<TRewardChain>(), w);
      auto p = Block(L.Chain<TPaymentsChain>());
      Append(L, L.Chain<TPaymentsChain>(), p);
      break;
    }
    // Reached only by a draw of 11, since Below(12) gives 0 to 11 and the cases take 0 to 10.
    default: {
      auto n = Block(L.Chain<TNotesChain>());
      Append(L, L.Chain<TNotesChain>(), n);
      auto v = Block(L.Chain<TValidatorChain>());
      Append(L, L.Chain<TValidatorChain>(), v);
      break;
    }
  }
}

}  // namespace norvex::test
