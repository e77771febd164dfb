/*
 * Turns storage and file records into the query types, with the monitor held for the whole of each
 * public method. Lookups by identity and the listings walk a chain record by record. Placed copies
 * are reached differently: a state record names the newest one, and links lead back from there
 * until 0. One locate record carries two such links, by file for GetStorageFile and by storage for
 * GetStorageBlocks.
 */
#include "queries/QueriesStorage.h"

#include "blockchain/Blockchain.h"
#include "blockchain/FileChains.h"
#include "blockchain/StorageChains.h"
#include "lib/Types.h"
#include "queries/ChainReads.h"
#include "queries/StaticArray.h"

namespace norvex {

using queries::TLedgerLock;

// Item copies FileCategory across unchanged, so the codes of the query types must equal the
// ledger's or files would be listed under a wrong category.
static_assert(queries::FILE_CATEGORY_NONE == FILE_CATEGORY_NONE &&
              queries::FILE_CATEGORY_IMAGE == FILE_CATEGORY_IMAGE &&
              queries::FILE_CATEGORY_MUSIC == FILE_CATEGORY_MUSIC &&
              queries::FILE_CATEGORY_VIDEO == FILE_CATEGORY_VIDEO &&
              queries::FILE_CATEGORY_DOC == FILE_CATEGORY_DOC);

namespace {

// Growth steps of the result arrays.
constexpr int64_t kStoragesStep = 500;
constexpr int64_t kFilesStep = 100;
constexpr int64_t kLocatesStep = 2000;
constexpr int64_t kStorageBlocksStep = 1000;

// GetFiles filters with this; GetFileItem and GetStorageFile answer for NFT files too when asked
// by number.
bool IsNftFile(uint8_t Category) {
  return Category == FILE_CATEGORY_NFT_DATA || Category == FILE_CATEGORY_NFT_PROMO ||
         Category == FILE_CATEGORY_NFT_COVER;
}

// Joins the storage record with its state, which has the same record number and names the newest
// settings and the newest placed copy. A settings change therefore shows up in the next answer
// although the storage record itself stays as it was.
queries::TStorage Describe(TBlockchain& L, const TDataBlock<TBlockStorage>& Record)
    REQUIRES(L.Monitor()) {
  const auto state = L.Chain<TStoragesStateChain>().Get(Record.ID).Data;
  const auto settings = L.Chain<TStoragesSettingsChain>().Get(state.LastSettings).Data;
  queries::TStorage storage;
  storage.StorageID = static_cast<int32_t>(Record.ID);
  storage.Identity = Record.Data.Identity.ToString();
  storage.StorageName = Record.Data.Name.ToString();
  storage.SizeKb = settings.SizeKb;
  storage.Flags = settings.Flags;
  // The used size is read from the newest copy's record alone, not summed over the list. Zero
  // means that nothing has been placed, and UsedKb keeps its default.
  if (state.LastFileLocate != 0)
    storage.UsedKb = L.Chain<TFilesLocateChain>().Get(state.LastFileLocate).Data.StorageUsedKb;
  storage.EndPoint = Record.Data.EndPoint.ToString();
  storage.CreationTime = queries::UnixToLocalDateTime(Record.TimeEvent);
  storage.OwnerID = Record.Data.OwnerID;
  return storage;
}

queries::TFileItem Item(const TDataBlock<TBlockFile>& Record) {
  queries::TFileItem item;
  item.FileID = static_cast<int32_t>(Record.ID);
  item.FileName = Record.Data.FileName.ToString();
  item.Description = Record.Data.Description.ToString();
  item.FileSize = Record.Data.FileSize;
  item.FileCategory = Record.Data.FileCategory;
  item.OwnerID = static_cast<int32_t>(Record.Data.OwnerID);
  item.CreationTime = queries::UnixToLocalDateTime(Record.TimeEvent);
  item.FileHash = Record.Data.FileHash.ToString();
  return item;
}

// Lists of placed copies run backwards: a link that does not point to an earlier record would
// make the walk endless.
void CheckBackwardLink(int64_t From, int64_t Current, const char* ListName) {
  // Equality counts as forward too: record 9 linking to 9 would repeat itself for good, while a
  // link to 5 passes. The numbers fall strictly with each step, which is what ends the walks.
  PanicIf(From >= Current, Format("files-locate: %s of record %lld points forward", ListName,
                                  static_cast<long long>(Current)));
}

}  // namespace

queries::TStorage TQueriesStorage::GetStorage(std::string_view Identity) {
  TLedgerLock lock(Blockchain.Monitor());
  const TIdentity identity = TIdentity::FromString(Identity);
  queries::TStorage result;
  queries::Walk(Blockchain.Chain<TStoragesChain>(), [&](const auto& record, int64_t index) {
    // Describe requires the monitor, and the thread safety analysis does not carry a lock held
    // outside into a lambda body, so it is asserted here.
    Blockchain.AssertMonitorHeld();
    // Record 0 is not a storage and is passed over even if its identity matches. Returning true
    // ends the walk at the first match.
    if (index == 0 || !(record.Data.Identity == identity)) return false;
    result = Describe(Blockchain, record);
    return true;
  });
  return result;
}

std::vector<queries::TStorage> TQueriesStorage::GetStorages() {
  TLedgerLock lock(Blockchain.Monitor());
  // These guards live until the method returns and so span the Describe calls, which read the same
  // three chains again for each storage.
  auto states = Blockchain.Chain<TStoragesStateChain>().OpenDefer();
  auto settings = Blockchain.Chain<TStoragesSettingsChain>().OpenDefer();
  auto locates = Blockchain.Chain<TFilesLocateChain>().OpenDefer();
  TStaticArray<queries::TStorage> result(kStoragesStep);
  queries::Walk(Blockchain.Chain<TStoragesChain>(), [&](const auto& record, int64_t index) {
    Blockchain.AssertMonitorHeld();
    if (index != 0) result.Add(Describe(Blockchain, record));
    return false;
  });
  return result.ToArray();
}

int64_t TQueriesStorage::GetFileID(std::string_view FileIdentity) {
  TLedgerLock lock(Blockchain.Monitor());
  const TIdentity identity = TIdentity::FromString(FileIdentity);
  int64_t result = 0;
  queries::Walk(Blockchain.Chain<TFilesChain>(), [&](const auto& record, int64_t index) {
    // Record 0 is not skipped here: a match on it gives 0, which callers read as no file.
    if (!(record.Data.Identity == identity)) return false;
    result = index;
    return true;
  });
  return result;
}

// FileID must name an existing record, as there is no not-found result here; GetFileID answers 0
// for an unknown identity, so test for that first.
queries::TFileItem TQueriesStorage::GetFileItem(int32_t FileID) {
  TLedgerLock lock(Blockchain.Monitor());
  return Item(Blockchain.Chain<TFilesChain>().Get(FileID));
}

std::vector<queries::TFileItem> TQueriesStorage::GetFiles(int32_t AccountID) {
  TLedgerLock lock(Blockchain.Monitor());
  TStaticArray<queries::TFileItem> result(kFilesStep);
  queries::Walk(Blockchain.Chain<TFilesChain>(), [&](const auto& record, int64_t index) {
    // Returning false skips the record and goes on with the walk; nothing here ends it early, so
    // the whole chain is read for one account as well.
    if (index == 0 || IsNftFile(record.Data.FileCategory)) return false;
    if (AccountID != 0 && record.Data.OwnerID != AccountID) return false;
    result.Add(Item(record));
    return false;
  });
  return result.ToArray();
}

queries::TStorageFile TQueriesStorage::GetStorageFile(int32_t FileID) {
  TLedgerLock lock(Blockchain.Monitor());
  const auto record = Blockchain.Chain<TFilesChain>().Get(FileID);
  queries::TStorageFile file;
  file.FileID = static_cast<int32_t>(record.ID);
  file.Identity = record.Data.Identity.ToString();
  file.FileName = record.Data.FileName.ToString();
  file.Description = record.Data.Description.ToString();
  file.FileSize = record.Data.FileSize;
  file.BlockSize = record.Data.BlockSize;
  file.FileHash = record.Data.FileHash.ToString();
  file.OwnerID = static_cast<int32_t>(record.Data.OwnerID);
  file.CreationTime = queries::UnixToLocalDateTime(record.TimeEvent);

  // The file's state record has the file's number and names its newest placed copy; 0 means no
  // copy, and Locates stays empty.
  const int64_t head = Blockchain.Chain<TFilesStateChain>().Get(FileID).Data.LastLocate;
  auto& locates = Blockchain.Chain<TFilesLocateChain>();
  auto& storages = Blockchain.Chain<TStoragesChain>();
  auto locatesOpen = locates.OpenDefer();
  auto storagesOpen = storages.OpenDefer();
  TStaticArray<queries::TLocate> found(kLocatesStep);
  // With head 9 and links 9 to 5 to 2 to 0, the walk collects 9, 5, 2, and ToInverseArray turns
  // that into 2, 5, 9.
  for (int64_t at = head; at != 0;) {
    const auto locate = locates.Get(at).Data;
    const auto storage = storages.Get(locate.StorageID).Data;
    // A record of another file on this list would mix foreign parts into the answer, so the
    // request fails rather than skipping it.
    Require(locate.FileID == FileID, "storage: wrong FileID " + file.Identity);
    found.Add({static_cast<int32_t>(locate.BlockIndex), static_cast<int32_t>(locate.StorageID),
               storage.EndPoint.ToString()});
    // The link is checked before it is followed; the other way round, the check would compare the
    // new position with itself.
    CheckBackwardLink(locate.FromFileBlock, at, "FromFileBlock");
    at = locate.FromFileBlock;
  }
  file.Locates = found.ToInverseArray();
  return file;
}

std::vector<queries::TStorageBlock> TQueriesStorage::GetStorageBlocks(int32_t StorageID) {
  TLedgerLock lock(Blockchain.Monitor());
  auto& locates = Blockchain.Chain<TFilesLocateChain>();
  auto locatesOpen = locates.OpenDefer();
  // This list starts at the storage's state and follows FromStorageBlock. Following FromFileBlock
  // instead would slip into the copies of one file on other storages.
  const int64_t head = Blockchain.Chain<TStoragesStateChain>().Get(StorageID).Data.LastFileLocate;
  TStaticArray<queries::TStorageBlock> found(kStorageBlocksStep);
  for (int64_t at = head; at != 0;) {
    const auto locate = locates.Get(at).Data;
    found.Add({static_cast<int32_t>(locate.FileID), static_cast<int32_t>(locate.BlockIndex)});
    CheckBackwardLink(locate.FromStorageBlock, at, "FromStorageBlock");
    at = locate.FromStorageBlock;
  }
  // The order of the walk is kept here, unlike in GetStorageFile, so the newest copy stays in
  // front.
  return found.ToArray();
}

}  // namespace norvex
