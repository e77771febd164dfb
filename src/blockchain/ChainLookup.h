// Lookups by value over a chain: the lowest-indexed record whose key matches, records appended
// under cached updates included; a miss leaves the output alone.
#pragma once

#include <cstdint>
#include <functional>
#include <iterator>
#include <string_view>
#include <unordered_map>

namespace norvex {

// Hash of a plain fixed-size value by its bytes (identities, addresses).
struct TBytesHash {
  template <typename T>
  size_t operator()(const T& Value) const noexcept {
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(&Value), sizeof Value));
  }
};

// The plain scan in index order, from the chain's enumeration bounds.
template <typename TChainType, typename TPredicate>
bool FindFirst(TChainType& Chain, typename TChainType::TBlockType& Found, TPredicate Matches) {
  for (const auto& block : Chain) {
    if (Matches(block)) {
      Found = block;
      return true;
    }
  }
  return false;
}

// The same answer from memory: the first index of every key among records 0 .. Count - 1,
// extended by scanning only the records appended since the last lookup. Records of an
// append-only chain never change under their index; the owner calls Forget when records can
// disappear (a rolled-back transaction, leaving cached updates, a failed apply), so that
// records appended again in their place are read afresh.
template <typename TKey, typename THash = std::hash<TKey>>
class TChainValueIndex {
 public:
  template <typename TChainType, typename TKeyOf>
  bool Find(TChainType& Chain, const TKey& Key, TKeyOf KeyOf,
            typename TChainType::TBlockType& Found) {
    if (Chain.EnumerationStartIndex() != 0 || Chain.EnumerationEndIndex() != 0) {
      // A caller has bounded the next enumeration: the lookup scans within the bounds.
      return FindFirst(Chain, Found, [&](const auto& block) { return KeyOf(block) == Key; });
    }
    auto guard = Chain.OpenDefer();
    const int64_t count = Chain.Count();
    Forget(count);
    if (FIndexed < count) {
      Chain.SetEnumerationStartIndex(FIndexed);
      for (auto it = Chain.begin(); it != Chain.end(); ++it)
        FFirst.try_emplace(KeyOf(*it), it.Index());
      FIndexed = count;
    }
    const auto it = FFirst.find(Key);
    if (it == FFirst.end()) return false;
    Found = Chain.Get(it->second);
    return true;
  }

  // Drops what is known of records Count and later.
  void Forget(int64_t Count) {
    if (Count >= FIndexed) return;
    std::erase_if(FFirst, [Count](const auto& entry) { return entry.second >= Count; });
    FIndexed = Count;
  }

 private:
  std::unordered_map<TKey, int64_t, THash> FFirst;
  int64_t FIndexed = 0;  // records 0 .. FIndexed - 1 are in FFirst
};

// Keeps value indexes in step with a chain's records: every way records can leave the chain
// tells the indexes. TBase is the chain class; Derived lists its indexes in ForgetIndexed.
template <typename TBase, typename TDerived>
class TIndexedChain : public TBase {
 public:
  using TBase::TBase;

  void SetCachedUpdates(bool Value) override {
    TBase::SetCachedUpdates(Value);
    Forget();
  }
  void ApplyUpdates() override {
    struct TAfter {
      TIndexedChain* Chain;
      ~TAfter() { Chain->Forget(); }
    } after{this};
    TBase::ApplyUpdates();
  }
  void RollbackTransaction() override {
    TBase::RollbackTransaction();
    Forget();
  }
  void RollbackToSavepoint() override {
    TBase::RollbackToSavepoint();
    Forget();
  }

 private:
  void Forget() noexcept {
    // Count of a closed chain can need the file; a failure there leaves nothing to forget
    // that a later lookup would not also see fail.
    try {
      static_cast<TDerived*>(this)->ForgetIndexed(this->GetCount());
    } catch (...) {
      static_cast<TDerived*>(this)->ForgetIndexed(0);
    }
  }
};

}  // namespace norvex
