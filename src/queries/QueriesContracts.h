// Contract queries: registered contracts by URI, number and owner, an account's marketplace
// contract, the results contracts recorded for an account, and per-lottery lists of the records
// that start and stop each edition, built incrementally from the contract results chain.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "blockchain/Blockchain.h"
#include "blockchain/Contracts.h"
#include "crypto/HashValues.h"
#include "lib/ThreadSafety.h"
#include "queries/ContractTypes.h"

namespace norvex {

class TBlockchain;

class TQueriesContracts {
 public:
  using TResultBlock = TDataBlock<TBlockContractResult>;

  explicit TQueriesContracts(TBlockchain& Blockchain) : Blockchain(Blockchain) {}

  // Empties the contract caches and the edition lists; the lists are rebuilt from record 1.
  void ResetCache();

  // The first contract registered at exactly this URI. A miss raises "unknown contract '<URI>'"
  // when Required, else gives the empty contract; misses are not cached.
  queries::TContract GetContract(const std::string& URI, bool Required);
  queries::TContract GetContract(int64_t ContractID, bool Required);
  queries::TContracts GetOwnedContracts(int64_t AccountID);
  queries::TContract GetMarketContract(int64_t AccountID, bool Required);
  // The account's results from StartIndex on, in chain order; StopIndex receives the chain's
  // count, the StartIndex of the next call.
  queries::TContractResults GetContractResultOfAccount(int64_t AccountID, int64_t StartIndex,
                                                       int64_t& StopIndex);

  // Record number of the edition's start (stop) record; "unknown edition '<n>'" when the list
  // has none. Required applies to the contract lookup.
  int64_t GetStartEditionIndex(const std::string& ContractURI, int32_t Edition, bool Required);
  int64_t GetStopEditionIndex(const std::string& ContractURI, int32_t Edition, bool Required);
  // The edition's start (stop) record; Edition 0: every one, by record number.
  std::vector<TResultBlock> GetStartEditions(const std::string& ContractURI, int32_t Edition);
  std::vector<TResultBlock> GetStopEditions(const std::string& ContractURI, int32_t Edition);
  // The greatest record number in the contract's start (stop) list, 0 when empty.
  int64_t GetLastStartEditionIndex(const std::string& ContractURI);
  int64_t GetLastStopEditionIndex(const std::string& ContractURI);

 private:
  // Edition number to the record number of its start or stop record.
  using TEditionList = std::unordered_map<int32_t, int64_t>;
  using TEditionCache = std::unordered_map<int64_t, TEditionList>;

  void UpdateEditionCaches() REQUIRES(Blockchain.Monitor());
  // Empties the lists when the last record read into them is no longer in the chain.
  void DropStaleEditionLists() REQUIRES(Blockchain.Monitor());
  int64_t EditionIndex(TEditionCache& Cache, int64_t ContractID, int32_t Edition, bool Required)
      REQUIRES(Blockchain.Monitor());
  std::vector<TResultBlock> Editions(TEditionCache& Cache, const std::string& ContractURI,
                                     int32_t Edition) REQUIRES(Blockchain.Monitor());
  int64_t LastEditionIndex(TEditionCache& Cache, const std::string& ContractURI)
      REQUIRES(Blockchain.Monitor());

  // A cached contract with the hash of the record it came from: a record appended by a request
  // that was rolled back, or by a batch never applied, can be gone or replaced by another.
  struct TCachedContract {
    queries::TContract Contract;
    TBlockHash RecordHash;
  };
  // The cached contract while its record is still in the chain; else the entry is dropped.
  template <class TKey>
  const queries::TContract* FindCached(std::unordered_map<TKey, TCachedContract>& Cache,
                                       const TKey& Key) REQUIRES(Blockchain.Monitor());

  TBlockchain& Blockchain;
  std::unordered_map<std::string, TCachedContract> CacheContractsByURI;
  std::unordered_map<int64_t, TCachedContract> CacheContractsByID;
  TEditionCache CacheStartEditions;
  TEditionCache CacheStopEditions;
  // First contract results record not yet read into the edition lists.
  int64_t StartIndex = 0;
  // Hash of the last record read into the lists: when it no longer matches, records were
  // rolled back or cut from the chain and the lists are rebuilt.
  TBlockHash FLastReadHash{};
};

}  // namespace norvex
