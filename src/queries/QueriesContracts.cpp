/*
 * Finds registered contracts and the results they recorded, and keeps lists of where each lottery
 * edition starts and stops. Contracts found by URI or number are cached. The edition lists are
 * filled by reading the results chain forward from StartIndex, so a later call reads just the
 * records added since. FLastReadHash shows whether the last record read is still in place; if not,
 * the lists are emptied and read again. The public lookups take the ledger's monitor, and the
 * private helpers count on it being held.
 */
#include "queries/QueriesContracts.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "blockchain/Blockchain.h"
#include "lib/Types.h"
#include "queries/ChainReads.h"

namespace norvex {

using queries::TContract;
using queries::TLedgerLock;

namespace {

TContract Convert(const TDataBlock<TBlockContract>& Record) {
  TContract contract;
  contract.ID = Record.ID;
  contract.OwnerID = Record.Data.OwnerID;
  contract.Name = Record.Data.Name.ToString();
  contract.URI = Record.Data.URI.ToString();
  contract.SourceHash = Record.Data.SourceHash.ToString();
  contract.CreateTime = Record.TimeEvent;
  return contract;
}

// Reads four bytes, lowest first, whatever the byte order of the machine: 44, 1, 0, 0 gives 44 + 1
// * 256 = 300. The sum is built unsigned so that shifting the top byte by 24 cannot overflow a
// signed value.
int32_t EditionOf(const TBlockContractResult& Result) {
  uint32_t edition = 0;
  for (size_t k = 0; k < 4; ++k)
    edition |= static_cast<uint32_t>(Result.ResultData.Data[queries::kEditionNumberOffset + k])
               << (8 * k);
  return static_cast<int32_t>(edition);
}

}  // namespace

void TQueriesContracts::ResetCache() {
  // Only the inner lists are emptied; the contract keys stay, and a key with an empty list finds
  // no edition.
  for (auto& [contract, list] : CacheStartEditions) list.clear();
  for (auto& [contract, list] : CacheStopEditions) list.clear();
  CacheContractsByURI.clear();
  CacheContractsByID.clear();
  // A StartIndex of 1 also makes the next update skip its comparison with FLastReadHash, which has
  // nothing to describe after a reset.
  StartIndex = 1;
  FLastReadHash = {};
}

TContract TQueriesContracts::GetContract(const std::string& URI, bool Required) {
  TLedgerLock lock(Blockchain.Monitor());
  if (const auto it = CacheContractsByURI.find(URI); it != CacheContractsByURI.end())
    return it->second;
  TDataBlock<TBlockContract> record{};
  if (Blockchain.Chain<TContractsChain>().GetByURI(URI, record)) {
    const TContract contract = Convert(record);
    CacheContractsByURI.emplace(URI, contract);
    return contract;
  }
  // With Required false a miss falls through to an empty contract, which callers here recognise by
  // its ID of 0.
  Require(!Required, Format("unknown contract '%s'", URI.c_str()));
  return {};
}

TContract TQueriesContracts::GetContract(int64_t ContractID, bool Required) {
  TLedgerLock lock(Blockchain.Monitor());
  if (const auto it = CacheContractsByID.find(ContractID); it != CacheContractsByID.end())
    return it->second;
  TDataBlock<TBlockContract> record{};
  if (Blockchain.Chain<TContractsChain>().TryGet(ContractID, record)) {
    const TContract contract = Convert(record);
    CacheContractsByID.emplace(ContractID, contract);
    return contract;
  }
  // The cast makes the argument match %lld on platforms where int64_t is a long.
  Require(!Required, Format("unknown contract '%lld'", static_cast<long long>(ContractID)));
  return {};
}

queries::TContracts TQueriesContracts::GetOwnedContracts(int64_t AccountID) {
  TLedgerLock lock(Blockchain.Monitor());
  queries::TContracts result;
  queries::Walk(Blockchain.Chain<TContractsChain>(), [&](const auto& record, int64_t) {
    if (record.Data.OwnerID == AccountID) result.push_back(Convert(record));
    // Returning false keeps the walk going, so it reaches the contracts after a match as well.
    return false;
  });
  return result;
}

TContract TQueriesContracts::GetMarketContract(int64_t AccountID, bool Required) {
  TLedgerLock lock(Blockchain.Monitor());
  TContract result;
  queries::Walk(Blockchain.Chain<TContractsChain>(), [&](const auto& record, int64_t) {
    // The owner is compared first because it is a plain number, while the URI has to be turned
    // into a string.
    if (record.Data.OwnerID != AccountID) return false;
    if (!record.Data.URI.ToString().starts_with(queries::kMarketplaceURIPrefix)) return false;
    result = Convert(record);
    return true;
  });
  Require(result.ID != 0 || !Required, "market contract not found");
  return result;
}

// The StartIndex parameter hides the member of the same name, so this query neither uses nor moves
// the reading position of the edition lists.
queries::TContractResults TQueriesContracts::GetContractResultOfAccount(int64_t AccountID,
                                                                        int64_t StartIndex,
                                                                        int64_t& StopIndex) {
  TLedgerLock lock(Blockchain.Monitor());
  auto& results = Blockchain.Chain<TContractsResultChain>();
  auto guard = results.OpenDefer();
  // The count is taken once and bounds the reading too, so successive calls neither skip nor
  // repeat a record. From StartIndex 5 with a count of 9, records 5 to 8 are read and the next
  // call starts at 9.
  StopIndex = results.Count();
  queries::TContractResults found;
  // Streamed: the chain can hold millions of records, few of them the account's.
  queries::ForEachInRange(results, StartIndex, StopIndex - 1, [&](const auto& record, int64_t) {
    if (record.Data.AccountID != AccountID) return;
    queries::TContractResult result;
    result.ID = record.ID;
    result.Identity = record.Data.Identity.ToString();
    result.ContractID = record.Data.ContractID;
    // A result that names an unregistered contract makes the whole call raise. The cache spares a
    // chain search when many results share one contract.
    result.ContractURI = GetContract(record.Data.ContractID, true).URI;
    result.AccountID = record.Data.AccountID;
    result.ResultData = record.Data.ResultData.ToBytes();
    result.ResultTime = record.TimeEvent;
    found.push_back(std::move(result));
  });
  return found;
}

void TQueriesContracts::UpdateEditionCaches() {
  // The array has one place for each URI in the loop below; a further URI needs a larger array, or
  // the write at n would run past its end.
  std::array<int64_t, 4> contracts{};
  size_t n = 0;
  for (const std::string_view uri : {queries::kLotto649URI, queries::kTessaroURI,
                                     queries::kFreeTessaroURI, queries::kDorvitaURI}) {
    const int64_t id = GetContract(std::string(uri), false).ID;
    if (id == 0) continue;
    contracts[n++] = id;
    // try_emplace leaves a list filled by an earlier call as it is and adds an empty one only for
    // a new contract.
    CacheStartEditions.try_emplace(id);
    CacheStopEditions.try_emplace(id);
  }
  auto& results = Blockchain.Chain<TContractsResultChain>();
  auto guard = results.OpenDefer();
  const int64_t count = results.Count();
  if (StartIndex > 1) {
    // Records read into the lists may have been rolled back (and others appended in their
    // place) or cut from the chain since: then the lists no longer describe the chain.
    TResultBlock last{};
    // Having read up to record 9, StartIndex is 10. If the count has dropped to 8, the first test
    // drops the lists; if it is still 10, record 9 is read and its hash compared.
    if (StartIndex > count || !results.TryGet(StartIndex - 1, last) ||
        !(last.GetHash() == FLastReadHash)) {
      for (auto& [contract, list] : CacheStartEditions) list.clear();
      for (auto& [contract, list] : CacheStopEditions) list.clear();
      StartIndex = 1;
    }
  }
  queries::ForEachInRange(results, StartIndex, count - 1, [&](const auto& record, int64_t index) {
    const auto end = contracts.begin() + static_cast<std::ptrdiff_t>(n);
    if (std::find(contracts.begin(), end, record.Data.ContractID) != end) {
      const uint8_t kind = record.Data.ResultData.Data[0];
      // The assignment overwrites, so if an edition has two start records the later one counts.
      if (kind == queries::kEditionStartKind)
        CacheStartEditions[record.Data.ContractID][EditionOf(record.Data)] = index;
      else if (kind == queries::kEditionStopKind)
        CacheStopEditions[record.Data.ContractID][EditionOf(record.Data)] = index;
    }
    // The position and the hash move together after each record, including those of other
    // contracts. If reading stops on an error, the next update goes on from the first record not
    // yet handled.
    StartIndex = index + 1;
    FLastReadHash = record.GetHash();
  });
}

// Looks in the list first and reads new records only on a miss, then looks once more. Index 0
// stands for not found. The search starts again from the contract because the update can add or
// empty lists.
int64_t TQueriesContracts::EditionIndex(TEditionCache& Cache, int64_t ContractID, int32_t Edition,
                                        bool Required) {
  const auto find = [&]() -> int64_t {
    const auto list = Cache.find(ContractID);
    if (list == Cache.end()) return 0;
    const auto it = list->second.find(Edition);
    return it == list->second.end() ? 0 : it->second;
  };
  int64_t index = find();
  if (index == 0) {
    UpdateEditionCaches();
    index = find();
  }
  if (index == 0) Require(!Required, Format("unknown edition '%d'", Edition));
  return index;
}

int64_t TQueriesContracts::GetStartEditionIndex(const std::string& ContractURI, int32_t Edition,
                                                bool Required) {
  TLedgerLock lock(Blockchain.Monitor());
  const int64_t contract = GetContract(ContractURI, Required).ID;
  // The edition is required even when the contract is not. An unknown contract then has ID 0, for
  // which there is no list, so the call ends in the unknown edition error.
  return EditionIndex(CacheStartEditions, contract, Edition, true);
}

int64_t TQueriesContracts::GetStopEditionIndex(const std::string& ContractURI, int32_t Edition,
                                               bool Required) {
  TLedgerLock lock(Blockchain.Monitor());
  const int64_t contract = GetContract(ContractURI, Required).ID;
  return EditionIndex(CacheStopEditions, contract, Edition, true);
}

std::vector<TQueriesContracts::TResultBlock> TQueriesContracts::Editions(
    TEditionCache& Cache, const std::string& ContractURI, int32_t Edition) {
  auto& results = Blockchain.Chain<TContractsResultChain>();
  auto guard = results.OpenDefer();
  const int64_t contract = GetContract(ContractURI, true).ID;
  if (Edition != 0) return {results.Get(EditionIndex(Cache, contract, Edition, true))};
  UpdateEditionCaches();
  std::vector<int64_t> indexes;
  if (const auto list = Cache.find(contract); list != Cache.end())
    for (const auto& [edition, index] : list->second) indexes.push_back(index);
  // The map has no fixed order, so the record numbers are sorted: editions at records 120, 90 and
  // 105 come out as 90, 105, 120.
  std::sort(indexes.begin(), indexes.end());
  std::vector<TResultBlock> blocks;
  blocks.reserve(indexes.size());
  for (const int64_t index : indexes) blocks.push_back(results.Get(index));
  return blocks;
}

std::vector<TQueriesContracts::TResultBlock> TQueriesContracts::GetStartEditions(
    const std::string& ContractURI, int32_t Edition) {
  TLedgerLock lock(Blockchain.Monitor());
  return Editions(CacheStartEditions, ContractURI, Edition);
}

std::vector<TQueriesContracts::TResultBlock> TQueriesContracts::GetStopEditions(
    const std::string& ContractURI, int32_t Edition) {
  TLedgerLock lock(Blockchain.Monitor());
  return Editions(CacheStopEditions, ContractURI, Edition);
}

// Compares record numbers, not edition numbers: with edition 8 at record 120 and edition 9 at 110,
// the result is 120. The update runs on every call because a newer record could be the greatest.
int64_t TQueriesContracts::LastEditionIndex(TEditionCache& Cache, const std::string& ContractURI) {
  UpdateEditionCaches();
  const int64_t contract = GetContract(ContractURI, true).ID;
  int64_t last = 0;
  if (const auto list = Cache.find(contract); list != Cache.end())
    for (const auto& [edition, index] : list->second) last = std::max(last, index);
  return last;
}

int64_t TQueriesContracts::GetLastStartEditionIndex(const std::string& ContractURI) {
  TLedgerLock lock(Blockchain.Monitor());
  return LastEditionIndex(CacheStartEditions, ContractURI);
}

int64_t TQueriesContracts::GetLastStopEditionIndex(const std::string& ContractURI) {
  TLedgerLock lock(Blockchain.Monitor());
  return LastEditionIndex(CacheStopEditions, ContractURI);
}

}  // namespace norvex
