// Rebuilding the state chains from the data chains, and the ledger check.
//
// The replay reads the data chains in large ranges and keeps the state records it touches in
// memory; each changed state record is written once at the end of its step. The effect is the
// one of fetching, changing and writing back every state record per replayed block, in order.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <exception>
#include <filesystem>
#include <thread>
#include <unordered_map>

#include "blockchain/Account.h"
#include "blockchain/Blockchain.h"
#include "blockchain/FileChains.h"
#include "blockchain/FileHints.h"
#include "blockchain/Ico.h"
#include "blockchain/LedgerJournal.h"
#include "blockchain/NftChains.h"
#include "blockchain/NftItemChains.h"
#include "blockchain/NodeChains.h"
#include "blockchain/StakingChains.h"
#include "blockchain/StorageChains.h"
#include "blockchain/Token.h"
#include "blockchain/Transfer.h"
#include "lib/Amount.h"
#include "lib/Types.h"

namespace norvex {
namespace {

// Records read per range while replaying.
constexpr int64_t kReplayBatch = 32768;

// Calls Fn for every record of the chain from index From to its last, in index order (a sparse
// chain yields only the records it holds). Record 0 is all zeros and stands for "none": it is
// never replayed, so a rebuild from the start leaves the state a node that never rebuilt has.
template <class C, class F>
void Replay(C& Chain, int64_t From, F&& Fn) {
  const int64_t count = Chain.Count();
  for (int64_t start = std::max<int64_t>(From, 1); start < count; start += kReplayBatch)
    for (const auto& block : Chain.GetRange(start, std::min(count - 1, start + kReplayBatch - 1)))
      Fn(block);
}

// The state records of one state chain that a step touches, written back once at its end.
// Small batches fetch the records they touch; large replays read the whole chain at once.
template <class C>
class TStateImage {
 public:
  using TBlock = typename C::TBlockType;

  TStateImage(C& Chain, int64_t Count, int64_t Replayed) : FChain(Chain) {
    if (Count > Chain.Count()) Chain.SetCount(Count);
    FCount = Chain.Count();
    if (Replayed * 8 >= FCount) {
      FAll = Chain.GetRange(0, FCount - 1);
      FDirty.assign(FAll.size(), 0);
    }
  }

  TBlock& operator[](int64_t Key) {
    if (Key < 0 || Key >= FCount)
      RaiseErrorFmt("%s: state record %lld out of count %lld", FChain.DataName().c_str(),
                    static_cast<long long>(Key), static_cast<long long>(FCount));
    if (!FAll.empty()) {
      FDirty[static_cast<size_t>(Key)] = 1;
      return FAll[static_cast<size_t>(Key)];
    }
    auto it = FSome.find(Key);
    if (it == FSome.end()) it = FSome.emplace(Key, FChain.Get(Key)).first;
    return it->second;
  }

  void Flush() {
    if (!FAll.empty()) {
      for (size_t i = 0; i < FAll.size(); ++i)
        if (FDirty[i]) FChain.Update(static_cast<int64_t>(i), FAll[i]);
    } else {
      for (const auto& [key, block] : FSome) FChain.Update(key, block);
    }
  }

 private:
  C& FChain;
  int64_t FCount = 0;
  std::vector<TBlock> FAll;
  std::vector<uint8_t> FDirty;
  std::unordered_map<int64_t, TBlock> FSome;
};

}  // namespace

void TBlockchain::Reindex() {
  std::lock_guard lock(FMonitor);
  RequireChains();
  if (FBatchOpen || FReplayPending) {
    // The replay of a batch: from its recorded start, or from the remembered counts if earlier.
    for (size_t i = 0; i < FReplayFrom.size() && i < FRememberedCounts.size(); ++i)
      FReplayFrom[i] = std::min(FReplayFrom[i], FRememberedCounts[i]);
    try {
      FinishReplay();
    } catch (const std::exception& e) {
      // Blocks of a peer that cannot be replayed are cut away again; a replay of the node's own
      // batch stays due (its journal is kept) and is retried.
      if (FBatchOpen) UndoBatch(e.what());
      throw;
    }
    return;
  }
  bool grown = false;
  for (size_t i = 0; i < FChains.size() && !grown; ++i)
    grown = FChains[i]->Distributed() &&
            FChains[i]->Count() > (i < FRememberedCounts.size() ? FRememberedCounts[i] : 0);
  if (!grown) return;  // nothing new: no state changes
  if (FLightMode || !FJournal) {
    ReindexFrom(FRememberedCounts);
    return;
  }
  // The replay start is on the disk until the replay is: a crash runs it again on Open.
  FReplayFrom = ReplayStart();
  FJournal->Begin({}, FReplayFrom);
  FReplayPending = true;
  FinishReplay();
}

void TBlockchain::ReindexFrom(const std::vector<int64_t>& From) {
  using namespace chain_index;
  const auto from = [&](size_t index) { return index < From.size() ? From[index] : 0; };
  // The replayed part of every data chain the steps below read (a sparse file maps fewer
  // records: it is small).
  for (const size_t i : {TokensTransfer, Staking, Unstaking, AccountsDetail, AccountsKeys,
                         AccountsAddresses, AccountsSignInto, TokensFee, TokensDetail, NodesUpdate,
                         StoragesSettings, FilesLocate, NftItems, NftOwner, NftConditions})
    PrefetchFile(FChains[i]->ChainFileName(),
                 static_cast<int64_t>(std::max<int64_t>(from(i), 1) * kChainTable[i].BlockSize));
  const auto replayed = [&](size_t index) {
    return FChains[index]->Count() - std::max<int64_t>(from(index), 1);
  };

  // 1. Token balances: each side of a transfer stores the holding's balance after it.
  {
    TStateImage state(Chain<TStateTokenChain>(), Chain<TOwnedTokenChain>().Count(),
                      2 * replayed(TokensTransfer));
    Replay(Chain<TTransferChain>(), from(TokensTransfer), [&](const auto& transfer) {
      for (const TDirect side : {TDirect::From, TDirect::To}) {
        const TTknFromTo& tkn = transfer.Data.Tkn[side == TDirect::From ? 0 : 1];
        if (tkn.TokenID == 0) continue;  // record 0 is never updated
        auto& balance = state[tkn.TokenID].Data;
        balance.Amount = tkn.Amount;
        balance.LastBlock = transfer.ID;
        balance.Direct = side;
      }
    });
    state.Flush();
  }

  // 2 and 3. Stakes and unstakes; both updates skip what the state has already counted.
  {
    if (Chain<TOwnedTokenChain>().Count() > Chain<TStateStakingChain>().Count())
      Chain<TStateStakingChain>().SetCount(Chain<TOwnedTokenChain>().Count());
    Replay(Chain<TStakingChain>(), from(Staking), [&](const auto& stake) {
      AssertMonitorHeld();
      auto state = Chain<TStateStakingChain>().Get(stake.Data.TokenID);
      Chain<TStateStakingChain>().UpdateStaking(state, stake.Data.Amount, stake.ID);
    });
    Replay(Chain<TUnstakingChain>(), from(Unstaking), [&](const auto& unstake) {
      AssertMonitorHeld();
      const auto stake = Chain<TStakingChain>().Get(unstake.Data.StakingBlock);
      auto state = Chain<TStateStakingChain>().Get(stake.Data.TokenID);
      Chain<TStateStakingChain>().UpdateUnstaking(state, stake.Data.Amount, unstake.ID);
    });
  }

  // 4. Accounts: the newest detail, key, address and sign-in record of every account.
  {
    const int64_t n = replayed(AccountsDetail) + replayed(AccountsKeys) +
                      replayed(AccountsAddresses) + replayed(AccountsSignInto);
    TStateImage state(Chain<TStateAccountChain>(), Chain<TAccountChain>().Count(), n);
    const auto set = [&](int64_t account, int64_t TBlockStateAccount::*field, int64_t id) {
      if (account == 0) return;
      auto& block = state[account];
      block.Data.*field = id;
      block.Status = 1;
    };
    Replay(Chain<TDetailAccountChain>(), from(AccountsDetail),
           [&](const auto& b) { set(b.Data.AccountID, &TBlockStateAccount::LastAccount, b.ID); });
    Replay(Chain<TKeysAccountChain>(), from(AccountsKeys),
           [&](const auto& b) { set(b.Data.AccountID, &TBlockStateAccount::LastKey, b.ID); });
    Replay(Chain<TAddressAccountChain>(), from(AccountsAddresses),
           [&](const auto& b) { set(b.Data.AccountID, &TBlockStateAccount::LastAddress, b.ID); });
    Replay(Chain<TSignIntoChain>(), from(AccountsSignInto),
           [&](const auto& b) { set(b.Data.AccountID, &TBlockStateAccount::LastSignInto, b.ID); });
    state.Flush();
  }

  // 5 to 11: one "newest record" per thing; a key of 0 updates state record 0 as it comes.
  const auto step = [&](auto& stateChain, int64_t count, auto& dataChain, size_t dataIndex,
                        auto&& apply) {
    TStateImage state(stateChain, count, replayed(dataIndex));
    Replay(dataChain, from(dataIndex), [&](const auto& b) {
      auto& block = apply(state, b);
      block.Status = 1;
    });
    state.Flush();
  };

  step(
      Chain<TStateIcoChain>(), Chain<TIcoChain>().Count(), Chain<TIcoFeeChain>(), TokensFee,
      [](auto& state, const auto& b) -> auto& {
        auto& s = state[b.Data.IcoID];
        s.Data.LastFee = b.ID;
        return s;
      });
  step(
      Chain<TStateIcoDetailChain>(), Chain<TIcoChain>().Count(), Chain<TIcoDetailChain>(),
      TokensDetail, [](auto& state, const auto& b) -> auto& {
        auto& s = state[b.Data.IcoID];
        s.Data.LastBlock = b.ID;
        return s;
      });
  step(
      Chain<TNodesStateChain>(), Chain<TNodesChain>().Count(), Chain<TNodesUpdateChain>(),
      NodesUpdate, [](auto& state, const auto& b) -> auto& {
        auto& s = state[b.Data.NodeID];
        s.Data.LastUpdate = b.ID;
        return s;
      });
  step(
      Chain<TStoragesStateChain>(), Chain<TStoragesChain>().Count(),
      Chain<TStoragesSettingsChain>(), StoragesSettings, [](auto& state, const auto& b) -> auto& {
        auto& s = state[b.Data.StorageID];
        s.Data.LastSettings = b.ID;
        return s;
      });
  // 9. File locations name both the file and the storage that holds the copy.
  {
    TStateImage files(Chain<TFilesStateChain>(), Chain<TFilesChain>().Count(),
                      replayed(FilesLocate));
    TStateImage storages(Chain<TStoragesStateChain>(), Chain<TStoragesChain>().Count(),
                         replayed(FilesLocate));
    Replay(Chain<TFilesLocateChain>(), from(FilesLocate), [&](const auto& b) {
      auto& file = files[b.Data.FileID];
      file.Data.LastLocate = b.ID;
      file.Status = 1;
      auto& storage = storages[b.Data.StorageID];
      storage.Data.LastFileLocate = b.ID;
      storage.Status = 1;
    });
    files.Flush();
    storages.Flush();
  }
  step(
      Chain<TNftStateChain>(), Chain<TNftChain>().Count(), Chain<TNftItemsChain>(), NftItems,
      [](auto& state, const auto& b) -> auto& {
        auto& s = state[b.Data.NftID];
        s.Data.LastItemBlock = b.ID;
        s.Data.LastItemNumber = b.Data.ItemNumber;
        return s;
      });
  {
    TStateImage state(Chain<TNftItemsStateChain>(), Chain<TNftItemsChain>().Count(),
                      replayed(NftOwner) + replayed(NftConditions));
    Replay(Chain<TNftOwnerChain>(), from(NftOwner), [&](const auto& b) {
      auto& s = state[b.Data.ItemID];
      s.Data.LastOwnerBlock = b.ID;
      s.Data.OwnerID = b.Data.OwnerID;
      s.Status = 1;
    });
    Replay(Chain<TNftConditionsChain>(), from(NftConditions), [&](const auto& b) {
      auto& s = state[b.Data.ItemID];
      s.Data.LastConditionBlock = b.ID;
      s.Data.ConditionCode = b.Data.Code;
      s.Status = 1;
    });
    state.Flush();
  }
}

void TBlockchain::Validate() {
  using namespace chain_index;
  std::lock_guard lock(FMonitor);
  RequireChains();
  // Chains are independent files: several are checked at once (each hashes on several threads
  // itself), so the reads of one overlap the hashing of another. The balance check reads the
  // transfer and holding files on its own, beside their chains' checks.
  const size_t n = FChains.size();
  std::vector<std::exception_ptr> faults(n + 1);  // per chain, then the balance check
  // Asked here: the chain objects belong to their own tasks once the workers run.
  const int64_t holdings = Chain<TStateTokenChain>().Count();
  const std::string transferFile = Chain<TTransferChain>().ChainFileName();
  const std::string holdingFile = Chain<TStateTokenChain>().ChainFileName();
  const auto balances = [&] {
    using TTransferBlock = TDataBlock<TBlockTransfer>;
    using TStateBlock = typename TStateTokenChain::TBlockType;
    std::vector<uint64_t> table(static_cast<size_t>(holdings), 0);
    size_t checked = 0;
    const auto entry = [&](int64_t tokenID) -> uint64_t& {
      RequireFmt(tokenID >= 0 && tokenID < static_cast<int64_t>(table.size()),
                 "invalid balance token_id=%lld", static_cast<long long>(tokenID));
      return table[static_cast<size_t>(tokenID)];
    };
    // Records are copied out of the read buffer: it holds them at any alignment.
    TTransferBlock transfer;
    ForEachRecord(transferFile, sizeof transfer, [&](const uint8_t* r) {
      std::memcpy(&transfer, r, sizeof transfer);
      const int64_t to = transfer.Data.Tkn[1].TokenID, from = transfer.Data.Tkn[0].TokenID;
      if (to != 0) entry(to) = SafeAdd(entry(to), transfer.Data.Delta);
      if (from != 0) entry(from) = SafeSub(entry(from), transfer.Data.Delta);
    });
    TStateBlock state;
    ForEachRecord(holdingFile, sizeof state, [&](const uint8_t* r) {
      std::memcpy(&state, r, sizeof state);
      const size_t id = checked++;  // its ID, which the chain's own check holds to its position
      RequireFmt(id >= table.size() || table[id] == state.Data.Amount,
                 "invalid balance token_id=%lld", static_cast<long long>(id));
    });
  };
  const auto check = [&](size_t index) {
    try {
      FChains[index]->Validate();
    } catch (...) {
      faults[index] = std::current_exception();
    }
  };

  // Tasks, largest files first, the balance check with the largest.
  std::vector<size_t> order;
  std::vector<uint64_t> sizes(n + 1, 0);
  for (size_t i = 0; i < n; ++i) {
    std::error_code ec;
    sizes[i] = std::filesystem::file_size(FChains[i]->ChainFileName(), ec);
    order.push_back(i);
  }
  sizes[n] = sizes[TokensTransfer] + sizes[TokensState];
  order.push_back(n);
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return sizes[a] > sizes[b]; });
  for (const auto& chain : FChains) PrefetchFile(chain->ChainFileName());
  std::atomic<size_t> next{0};
  const auto worker = [&] {
    for (size_t k; (k = next.fetch_add(1)) < order.size();) {
      if (order[k] < n) {
        check(order[k]);
        continue;
      }
      try {
        balances();
      } catch (...) {
        faults[n] = std::current_exception();
      }
    }
  };
  const unsigned threads = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (auto& thread : pool) thread.join();
  // The first fault in table order, the balances after every chain.
  for (const auto& fault : faults)
    if (fault) std::rethrow_exception(fault);
}

}  // namespace norvex
