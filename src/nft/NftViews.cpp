/*
 * Assembles the view records by following the IDs that link the chain records. An NFT record leads
 * to its files. An item view starts from the state its caller passes in, which points to the
 * newest owner and condition records, and the condition in turn to a bid. Templates fill the
 * fields that several views share, so a change there reaches each of them. Between calls the
 * builder keeps just the marketplace contract it last looked up.
 */
#include "nft/NftViews.h"

#include <algorithm>
#include <cctype>

#include "blockchain/Blockchain.h"
#include "blockchain/FileChains.h"
#include "lib/Amount.h"
#include "lib/Folder.h"
#include "nft/NftUtils.h"
#include "queries/ChainReads.h"
#include "queries/QueriesContracts.h"
#include "queries/QueriesCore.h"

namespace norvex {

namespace {

// Percentages and prices are stored with 10 decimals.
constexpr uint8_t kNftDecimals = 10;

bool Owned(int64_t AccountID, const TBlockDataNftItemState& State) {
  // Burnt items have owner 0; nobody signed in owns nothing.
  return AccountID != 0 && State.OwnerID == AccountID;
}

std::string UpperAscii(std::string Text) {
  // The lambda takes unsigned char because std::toupper is undefined for the negative values a
  // plain char can hold.
  std::transform(Text.begin(), Text.end(), Text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return Text;
}

// The fields every view takes from the NFT record alone.
template <class V>
void FillCommon(V& View, const TBlockDataNft& Nft) {
  View.Description = Nft.Description.ToString();
  View.DataFileID = Nft.DataFileID;
  View.PromoFileID = Nft.PromoFileID;
  View.CoverFileID = Nft.CoverFileID;
  // The cover is the preferred picture; without one the promo file stands in, and the result is 0
  // when neither is set.
  View.ImageFileID = Nft.CoverFileID != 0 ? Nft.CoverFileID : Nft.PromoFileID;
  View.AuthorRoyalty = SafeGet(Nft.AuthorRoyalty, kNftDecimals);
  View.AuthorID = Nft.AuthorID;
  View.TotalSupply = Nft.TotalSupply;
}

// Open and share file fields, shared by the NFT and item views.
template <class V>
void FillFiles(V& View, const TBlockDataNft& Nft, const std::string& DataFileName,
               const std::string& PromoFileName, bool Openable) {
  // Files are offered under the NFT's name, made valid as a file name, with only the extension
  // taken from the stored file. For "Sun" with "x.png" and the promo "y.jpg" that gives "Sun.png"
  // and "Sun.promo.jpg".
  const std::string name = TFolder::GetValidFileName(Nft.Name.ToString());
  if (Openable) {
    View.OpenFileID = Nft.DataFileID;
    View.OpenFileName = name + NftFileExtension(DataFileName);
  }
  // A promo file that is the data file itself is not offered for sharing, since this would hand
  // out the data file even when Openable is false.
  if (Nft.PromoFileID != Nft.DataFileID) {
    View.ShareFileID = Nft.PromoFileID;
    View.ShareFileName = name + ".promo" + NftFileExtension(PromoFileName);
  }
  // Both flags follow from the IDs set above, so they have to come last; a promo ID of 0 leaves
  // CanShare false.
  View.CanShare = View.ShareFileID != 0;
  View.CanOpen = View.OpenFileID != 0;
}

}  // namespace

// The upload queue and the marketplace base are kept as references, not copies: both must outlive
// the builder, and later changes to them show in the views it builds.
TNftViewBuilder::TNftViewBuilder(TBlockchain& Blockchain, TQueriesCore& QueriesCore,
                                 int64_t AccountID, const std::vector<int64_t>& UploadQueue,
                                 const std::string& MarketplaceBase)
    : FBlockchain(Blockchain),
      FQueriesCore(QueriesCore),
      FAccountID(AccountID),
      FUploadQueue(UploadQueue),
      FMarketplaceBase(MarketplaceBase) {}

bool TNftViewBuilder::IsUploading(const TBlockDataNft& Nft) const {
  const auto queued = [&](int64_t file) {
    // ID 0 means the NFT has no such file, so it never counts as queued.
    return file != 0 &&
           std::find(FUploadQueue.begin(), FUploadQueue.end(), file) != FUploadQueue.end();
  };
  return queued(Nft.DataFileID) || queued(Nft.PromoFileID) || queued(Nft.CoverFileID);
}

std::string TNftViewBuilder::FileName(int64_t FileID) {
  if (FileID == 0) return {};
  return FBlockchain.Chain<TFilesChain>().Get(FileID).Data.FileName.ToString();
}

// Goes exactly one step back, from the newest owner record through FromBlock to the one before it.
// After A gave the item to B and B to C, the result is true for B and false for A. A FromBlock of
// 0 means there was no earlier owner.
bool TNftViewBuilder::PreviousOwnerIs(const TBlockDataNftItemState& State, int64_t AccountID) {
  auto& owners = FBlockchain.Chain<TNftOwnerChain>();
  const int64_t previous = owners.Get(State.LastOwnerBlock).Data.FromBlock;
  return previous != 0 && owners.Get(previous).Data.OwnerID == AccountID;
}

TNftCreated TNftViewBuilder::Created(const TDataBlock<TBlockDataNft>& Block) {
  const TBlockDataNft& nft = Block.Data;
  TNftCreated view;
  view.NftID = Block.ID;
  // The state chain is read at the NFT's own ID; its last item number tells how many of the supply
  // are already used.
  view.CurrentNumber = FBlockchain.Chain<TNftStateChain>().Get(Block.ID).Data.LastItemNumber;
  view.Name = nft.Name.ToString();
  FillCommon(view, nft);
  view.DataFileName = FileName(nft.DataFileID);
  // The name lookup is skipped when promo and data are the same file, because FillFiles ignores
  // the promo name in that case.
  const std::string promoName =
      nft.PromoFileID != nft.DataFileID ? FileName(nft.PromoFileID) : std::string();
  FillFiles(view, nft, view.DataFileName, promoName, true);
  view.DataURI = nft.DataURI.ToString();
  view.PairsKeys = nft.PairsKeys.ToString();
  view.TimeCreated = queries::UnixToLocalDateTime(Block.TimeEvent);
  view.IsUploading = IsUploading(nft);
  // With a supply of 5, a last number of 4 still allows one more item and 5 allows none.
  view.CanCreateItem = view.CurrentNumber < view.TotalSupply;
  return view;
}

// The caller supplies the state, and ownership, permissions and the market reference are all
// derived from it. It must belong to ItemID, or the view would mix two items.
TNftItem TNftViewBuilder::Item(int64_t ItemID, const TBlockDataNftItemState& State) {
  const auto item = FBlockchain.Chain<TNftItemsChain>().Get(ItemID).Data;
  const auto nft = FBlockchain.Chain<TNftChain>().Get(item.NftID).Data;
  const auto owner = FBlockchain.Chain<TNftOwnerChain>().Get(State.LastOwnerBlock);
  const bool owned = Owned(FAccountID, State);
  const auto code = static_cast<TNftCondition>(State.ConditionCode);

  TNftItem view;
  view.NftID = item.NftID;
  view.ItemID = ItemID;
  view.ItemNumber = item.ItemNumber;
  view.Name = NftItemCaption(nft.Name.ToString(), nft.TotalSupply, item.ItemNumber);
  view.Properties = NftPropertyText(nft.PairsKeys.ToString(), item.PairsData.ToString());
  FillCommon(view, nft);
  // The file record is read here directly rather than through FileName because its size is needed
  // as well.
  if (nft.DataFileID != 0) {
    const auto file = FBlockchain.Chain<TFilesChain>().Get(nft.DataFileID).Data;
    view.DataFileName = file.FileName.ToString();
    view.DataFileSize = file.FileSize;
  }
  const std::string promoName =
      nft.PromoFileID != nft.DataFileID ? FileName(nft.PromoFileID) : std::string();
  // Only the owner gets the data file to open; the promo file stays shareable for others.
  FillFiles(view, nft, view.DataFileName, promoName, owned);
  view.DataURI = nft.DataURI.ToString();
  view.TimeOwned = queries::UnixToLocalDateTime(owner.TimeEvent);
  // Block 0 means the item has no condition yet, and a condition with BidID 0 names no bid. In
  // both cases the market reference is left unset.
  if (State.LastConditionBlock != 0) {
    const auto condition = FBlockchain.Chain<TNftConditionsChain>().Get(State.LastConditionBlock);
    if (condition.Data.BidID != 0) {
      const auto bid = FBlockchain.Chain<TNftBidsChain>().Get(condition.Data.BidID).Data;
      view.MarketRef = MarketplaceAddress(FMarketplaceBase, bid.Ref.ToString());
    }
  }
  view.IsOwned = owned;
  view.IsUploading = IsUploading(nft);
  // Sending and burning are refused while a marketplace holds the item.
  view.CanSend = owned && (code == CONDITION_CODE_NONE || code == CONDITION_CODE_AVAILABLE ||
                           code == CONDITION_CODE_REJECTED || code == CONDITION_CODE_SOLD ||
                           code == CONDITION_CODE_CANCELLED);
  view.CanDelete = view.CanSend;
  // Narrower than CanSend: an item that is already available, or whose state is sold, can be sent
  // but not offered.
  view.CanAvailable = owned && (code == CONDITION_CODE_NONE || code == CONDITION_CODE_REJECTED ||
                                code == CONDITION_CODE_CANCELLED);
  // Depends on the condition alone, not on ownership, so a former owner's view keeps it after a
  // sale.
  view.CanGoToMarketplace = code != CONDITION_CODE_NONE && code != CONDITION_CODE_AVAILABLE;
  return view;
}

// Dealer, prices and auction data come from the bid behind the newest condition; without a
// condition or bid those fields keep their defaults.
TNftMarket TNftViewBuilder::Market(int64_t ItemID, const TBlockDataNftItemState& State) {
  const auto item = FBlockchain.Chain<TNftItemsChain>().Get(ItemID).Data;
  const auto nft = FBlockchain.Chain<TNftChain>().Get(item.NftID).Data;
  const auto code = static_cast<TNftCondition>(State.ConditionCode);

  TNftMarket view;
  view.NftID = item.NftID;
  view.ItemID = ItemID;
  view.ItemNumber = item.ItemNumber;
  view.Name = NftItemCaption(nft.Name.ToString(), nft.TotalSupply, item.ItemNumber);
  view.Properties = NftPropertyText(nft.PairsKeys.ToString(), item.PairsData.ToString());
  FillCommon(view, nft);
  view.DataFileName = FileName(nft.DataFileID);
  if (State.LastConditionBlock != 0) {
    const auto condition = FBlockchain.Chain<TNftConditionsChain>().Get(State.LastConditionBlock);
    view.TimeChange = queries::UnixToLocalDateTime(condition.TimeEvent);
    if (condition.Data.BidID != 0) {
      const auto bid = FBlockchain.Chain<TNftBidsChain>().Get(condition.Data.BidID);
      view.DealerID = bid.Data.DealerID;
      // The step through uint32_t keeps the low 32 bits, so 4294967295 comes out as -1.
      view.BidNumber = static_cast<int32_t>(static_cast<uint32_t>(bid.Data.BidNumber));
      view.Symbol = UpperAscii(bid.Data.Symbol.ToString());
      view.MinPrice = SafeGet(bid.Data.MinPrice, kNftDecimals);
      view.DealerBonus = SafeGet(bid.Data.DealerBonus, kNftDecimals);
      view.AuctionPeriod = bid.Data.AuctionPeriod.ToString();
      view.MarketRef = MarketplaceAddress(FMarketplaceBase, bid.Data.Ref.ToString());
      view.TimeBid = queries::UnixToLocalDateTime(bid.TimeEvent);
    }
  }
  // Must follow the bid block, which sets DealerID. Dealer 7 shows as "#7" unless a contract
  // supplies a name below.
  view.DealerName = "#" + std::to_string(view.DealerID);
  // The contracts chain is walked per lookup: a found contract serves its dealer's next entries.
  if (FMarket.ID == 0 || FMarket.OwnerID != view.DealerID)
    FMarket = FQueriesCore.Contracts().GetMarketContract(view.DealerID, false);
  if (FMarket.ID != 0) view.DealerName = FMarket.Name;
  view.IsUploading = IsUploading(nft);
  view.IsAvailabe = code == CONDITION_CODE_AVAILABLE;
  view.IsRequest = code == CONDITION_CODE_REQUEST;
  view.IsRejected = code == CONDITION_CODE_REJECTED;
  view.IsApproved = code == CONDITION_CODE_APPROVED;
  view.IsSale = code == CONDITION_CODE_SALE;
  view.IsSold = code == CONDITION_CODE_SOLD;
  view.IsCancelled = code == CONDITION_CODE_CANCELLED;
  view.IsOwned = Owned(FAccountID, State);
  return view;
}

}  // namespace norvex
