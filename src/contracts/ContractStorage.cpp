/*
 * Registers storages, changes their settings and places the parts of paid files on them. A storage
 * has a fixed record, a list of settings records and one state record that points to the newest
 * settings and the newest file location; code here reaches both through the state. AddFile
 * converts its data and continues in AddFileCategory, which charges the fee, sorts the active
 * storages into groups, writes the file record and calls AddFileLocate for each copy of each part.
 * The file's own state record comes last, when its newest location is known.
 */
#include "contracts/ContractStorage.h"

#include <algorithm>
#include <cmath>

#include "blockchain/Blockchain.h"
#include "blockchain/FileChains.h"
#include "blockchain/StorageChains.h"
#include "contracts/ContractToken.h"
#include "contracts/LedgerWrite.h"
#include "contracts/ServicePrices.h"
#include "lib/Types.h"

namespace norvex {

namespace {

// Copies of a part beyond the first group's.
constexpr int64_t kPartCopies = 5;
constexpr int64_t kMaxSecondGroupQuota = 2;
constexpr size_t kFirstGroupSize = 2;

}  // namespace

void TContractStorage::DoTransaction() {
  RequireSigned();
  const std::string& method = Request.Method;
  const std::string& params = Request.Params;
  if (method == "AddStorage") return AddStorage(ParamsToDataStorage(params));
  if (method == "ChangeStorage") return ChangeStorage(ParamsToDataChangeStorage(params));
  if (method == "AddFileCategory") return AddFileCategory(ParamsToDataFileCategory(params));
  if (method == "AddFile") return AddFile(ParamsToDataFile(params));
  RaiseUnknownCall(method);
}

int64_t TContractStorage::GetBlockSize(int64_t FileSize) {
  return GetFileBlockSize(FileSize);
}

void TContractStorage::AddStorage(const TDataStorage& Data) {
  const TIdentity identity = TIdentity::FromString(Data.Identity);
  TDataBlock<TBlockStorage> existing;
  Require(!Blockchain().Chain<TStoragesChain>().GetByIdentity(identity, existing),
          "storage already exists");

  auto storage = TStoragesChain::NewBlock();
  storage.Status = 1;
  storage.TimeEvent = Request.TimeEvent;
  storage.Data.Identity = identity;
  storage.Data.OwnerID = Request.SenderID;
  storage.Data.Name = TString<32>::FromString(Data.Name);
  storage.Data.EndPoint = TString<61>::FromString(Data.EndPoint);
  // The storage record goes first because the settings and the state both need its number.
  const int64_t storageID = AppendBlock<TStoragesChain>(Blockchain(), storage);

  auto settings = TStoragesSettingsChain::NewBlock();
  settings.Status = 1;
  settings.TimeEvent = Request.TimeEvent;
  settings.Data.StorageID = storageID;
  settings.Data.SizeKb = Data.SizeKb;
  settings.Data.Flags = kStorageActive;
  // 0 marks the first settings record; later ones point back to their predecessor.
  settings.Data.FromBlock = 0;
  const int64_t settingsID = AppendBlock<TStoragesSettingsChain>(Blockchain(), settings);

  auto state = TStoragesStateChain::NewBlock();
  state.Status = 1;
  state.Data.LastSettings = settingsID;
  state.Data.LastFileLocate = 0;
  AppendState<TStoragesStateChain>(Blockchain(), state, storageID);
}

// Settings are not edited in place: a change appends a record linked to the current one and moves
// the state's LastSettings to it.
void TContractStorage::ChangeStorage(const TDataChangeStorage& Data) {
  TDataBlock<TBlockStorage> storage{};
  Require(
      Data.StorageID > 0 && Blockchain().Chain<TStoragesChain>().TryGet(Data.StorageID, storage),
      "unknown storage");
  Require(storage.Data.OwnerID == Request.SenderID, "not owned storage");
  auto& states = Blockchain().Chain<TStoragesStateChain>();
  auto state = states.Get(storage.ID);
  // A size of 0 or less keeps the present one. A new size may not fall below the space already
  // taken, which the storage's newest location record holds as a running total.
  if (Data.SizeKb > 0 && state.Data.LastFileLocate != 0) {
    const auto locate = Blockchain().Chain<TFilesLocateChain>().Get(state.Data.LastFileLocate);
    Require(Data.SizeKb >= locate.Data.StorageUsedKb, "not possible decrease size");
  }
  auto& settingsChain = Blockchain().Chain<TStoragesSettingsChain>();
  const auto current = settingsChain.Get(state.Data.LastSettings);
  // Deletion is final: once the current settings carry this flag, no further change is accepted.
  Require(current.Data.Flags != kStorageDeleted, "storage deleted");

  auto settings = TStoragesSettingsChain::NewBlock();
  settings.Status = 1;
  settings.TimeEvent = Request.TimeEvent;
  settings.Data = current.Data;
  settings.Data.StorageID = storage.ID;
  if (Data.SizeKb > 0) settings.Data.SizeKb = Data.SizeKb;
  settings.Data.Flags = Data.Flags;
  settings.Data.FromBlock = current.ID;
  state.Data.LastSettings = AppendBlock<TStoragesSettingsChain>(Blockchain(), settings);
  states.Update(storage.ID, state);
}

void TContractStorage::AddFile(const TDataFile& Data) {
  AddFileCategory(TDataFileCategory::FromFile(Data));
}

void TContractStorage::PayFee(const TDataFileCategory& Data) {
  const long double price = GetStoragePrice(Data.FileSize, Data.PayCategory);
  const std::string currency = GetStoragePriceCurrency(Data.PayCategory);
  TContractToken money(MinerID(), Request, Blockchain(), QueriesCore());
  money.Transfer(Request.SenderID, GetStoragePaymentAccount(Blockchain().Network()), currency,
                 price);
}

void TContractStorage::AddFileCategory(const TDataFileCategory& Data) {
  // The fee is charged before the file record or a location is written.
  PayFee(Data);

  // Placement groups, in chain order: the first two storages with an end point, the other ones
  // with an end point, and those without one.
  std::vector<int64_t> groupA, groupB, groupC;
  auto& storages = Blockchain().Chain<TStoragesChain>();
  auto& states = Blockchain().Chain<TStoragesStateChain>();
  auto& settingsChain = Blockchain().Chain<TStoragesSettingsChain>();
  std::vector<TDataBlock<TBlockStorage>> candidates;
  for (const auto& storage : storages)
    if (storage.ID > 0) candidates.push_back(storage);
  for (const auto& storage : candidates) {
    const auto state = states.Get(storage.ID);
    if (settingsChain.Get(state.Data.LastSettings).Data.Flags != kStorageActive) continue;
    if (storage.Data.EndPoint.ToString().empty())
      groupC.push_back(storage.ID);
    else if (groupA.size() < kFirstGroupSize)
      groupA.push_back(storage.ID);
    else
      groupB.push_back(storage.ID);
  }

  const int64_t blockSize = GetBlockSize(Data.FileSize);
  auto file = TFilesChain::NewBlock();
  file.Status = 1;
  file.TimeEvent = Request.TimeEvent;
  file.Data.Identity = TIdentity::FromString(Data.Identity);
  file.Data.OwnerID = Request.SenderID;
  file.Data.FileName = TString<1025>::FromString(Data.FileName);
  file.Data.Description = TString<801>::FromString(Data.Description);
  file.Data.FileSize = Data.FileSize;
  file.Data.BlockSize = blockSize;
  file.Data.FileHash = TFileHash::FromHex(Data.FileHash);
  file.Data.FileCategory = Data.FileCategory;
  const int64_t fileID = AppendBlock<TFilesChain>(Blockchain(), file);

  // Rounded up, so a shorter tail gets a part of its own: 2500 bytes in blocks of 1000 make 3
  // parts.
  const auto parts = static_cast<int64_t>(
      std::ceil(static_cast<long double>(Data.FileSize) / static_cast<long double>(blockSize)));
  const auto sizeB = static_cast<int64_t>(groupB.size());
  const auto sizeC = static_cast<int64_t>(groupC.size());
  // The second group is first held to two copies, the third takes what is left of the five, and
  // the second then fills what the third cannot. With 5 storages in B and 10 in C the quotas are 2
  // and 3; with 5 in B and 1 in C they are 4 and 1.
  int64_t quotaB = std::min(sizeB, kMaxSecondGroupQuota);
  const int64_t quotaC = std::max<int64_t>(0, std::min(kPartCopies - quotaB, sizeC));
  quotaB = std::min(kPartCopies - quotaC, sizeB);

  // Tries the group's storages from a start that moves with the part and the file, so copies
  // spread over the group.
  const auto placeInGroup = [&](const std::vector<int64_t>& Group, int64_t Quota, int64_t Part,
                                int64_t& Last) {
    const auto size = static_cast<int64_t>(Group.size());
    int64_t placed = 0;
    // Each storage of the group is tried at most once per part, so two copies of a part do not
    // land on the same one; a full storage is passed over for the next. For file 7 and a group of
    // 4, part 0 starts at index 3 and part 1 at index 0. An empty group skips the loop and with it
    // the division by size.
    for (int64_t pos = 0; pos < size && placed < Quota; ++pos)
      if (AddFileLocate(fileID, blockSize, Part,
                        Group[static_cast<size_t>((fileID + Part + pos) % size)], Last))
        ++placed;
  };

  // Carried through all placements as the newest entry of the file's location list; 0 means no
  // entry yet.
  int64_t last = 0;
  for (int64_t part = 0; part < parts; ++part) {
    for (const int64_t storage : groupA)
      if (!AddFileLocate(fileID, blockSize, part, storage, last)) ++quotaB;
    if (quotaB > 0) placeInGroup(groupB, quotaB, part, last);
    if (quotaC > 0) placeInGroup(groupC, quotaC, part, last);
  }

  auto fileState = TFilesStateChain::NewBlock();
  fileState.Status = 1;
  fileState.Data.LastLocate = last;
  AppendState<TFilesStateChain>(Blockchain(), fileState, fileID);
}

bool TContractStorage::AddFileLocate(int64_t FileID, int64_t BlockSize, int64_t BlockIndex,
                                     int64_t StorageID, int64_t& Last) {
  auto& states = Blockchain().Chain<TStoragesStateChain>();
  auto& locates = Blockchain().Chain<TFilesLocateChain>();
  // Read anew on each call, as an earlier placement may have changed this storage's state.
  auto state = states.Get(StorageID);
  const auto settings = Blockchain().Chain<TStoragesSettingsChain>().Get(state.Data.LastSettings);
  const int64_t used = state.Data.LastFileLocate == 0
                           ? 0
                           : locates.Get(state.Data.LastFileLocate).Data.StorageUsedKb;
  // Each part is charged as a full block, a shorter last one too. With 5000 KB used and a block of
  // 1048576 bytes the new total is 6024 KB, which a storage of 6000 KB refuses.
  const int64_t newUsed = used + BlockSize / 1024;
  // Checked before anything is written, so a refusal leaves the ledger and Last as they were.
  if (newUsed > settings.Data.SizeKb) return false;

  auto locate = TFilesLocateChain::NewBlock();
  locate.Status = 1;
  locate.TimeEvent = Request.TimeEvent;
  locate.Data.FileID = FileID;
  locate.Data.BlockIndex = BlockIndex;
  locate.Data.StorageID = StorageID;
  // The record joins two backward lists at once: one over the file's locations and one over the
  // storage's.
  locate.Data.FromFileBlock = Last;
  locate.Data.FromStorageBlock = state.Data.LastFileLocate;
  locate.Data.StorageUsedKb = newUsed;
  Last = AppendBlock<TFilesLocateChain>(Blockchain(), locate);
  // Without this update the next placement here would start from the old total and link past this
  // record.
  state.Data.LastFileLocate = Last;
  states.Update(StorageID, state);
  return true;
}

}  // namespace norvex
