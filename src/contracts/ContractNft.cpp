/*
 * Turns one signed request into ledger records for NFTs, their items, owners, bids and conditions.
 * DoTransaction parses the parameters and runs one handler, which raises as soon as a rule is
 * broken. Condition and owner records are appended as a history, each linked to its predecessor by
 * FromBlock, while an item's state record is updated in place and holds the ids of the newest
 * ones. A handler therefore appends the history record first and then stores its id in the state;
 * a change that skips the second step leaves the item as it was.
 */
#include "contracts/ContractNft.h"

#include <algorithm>
#include <initializer_list>

#include "blockchain/Account.h"
#include "blockchain/Blockchain.h"
#include "blockchain/FileChains.h"
#include "blockchain/NftChains.h"
#include "contracts/ContractNftPayments.h"
#include "contracts/LedgerWrite.h"
#include "contracts/PaymentTypes.h"
#include "lib/Types.h"

namespace norvex {

namespace {

// Conditions in which the owner still holds the item alone and may hand it on.
bool OwnerMayMove(uint8_t Code) {
  // REQUEST, APPROVED and SALE are left out: a dealer's bid is then pending or running, and the
  // item must stay with its owner until that cycle ends.
  return Code == CONDITION_CODE_NONE || Code == CONDITION_CODE_AVAILABLE ||
         Code == CONDITION_CODE_REJECTED || Code == CONDITION_CODE_SOLD ||
         Code == CONDITION_CODE_CANCELLED;
}

// Gives a percentage, or the minimum price of a bid, the integer form with kPaymentDecimals
// decimals that DoPaid reads back with SafeGet.
TAmount Percent10(long double Value) {
  TAmount result = 0;
  SafeSet(result, Value, kPaymentDecimals);
  return result;
}

}  // namespace

// The inner token contract gets the same request and ledger, so the forging fee is charged as part
// of the request that forges.
TContractNft::TContractNft(int64_t AMinerID, const TRequest& ARequest, TBlockchain& ABlockchain,
                           TQueriesCore& AQueriesCore)
    : TContract(AMinerID, ARequest, ABlockchain, AQueriesCore),
      FContractToken(
          std::make_unique<TContractToken>(AMinerID, ARequest, ABlockchain, AQueriesCore)),
      FNetworkName(ABlockchain.Network()) {
  // Zero on a network without a fee account, in which case Forge charges no fee.
  FeeAccountNFT = NftFeeAccount(FNetworkName);
}

// Method names must match exactly, including case. RequireSigned runs before any parameter is
// parsed, so no handler repeats it.
void TContractNft::DoTransaction() {
  RequireSigned();
  const std::string& method = Request.Method;
  const std::string& params = Request.Params;
  if (method == "Forge") return Forge(ParamsToDataNftForge(params));
  if (method == "ForgeItem") return ForgeItem(ParamsToDataNftForgeItem(params));
  if (method == "Burn") return Burn(ParamsToDataNftBurn(params));
  if (method == "Transfer") return Transfer(ParamsToDataNftTransfer(params));
  if (method == "AddBid") return AddBid(ParamsToDataNftBid(params));
  if (method == "SetCondition") return SetCondition(ParamsToDataNftState(params));
  if (method == "CreatePayment") return CreatePayment(ParamsToDataNftPayment(params));
  if (method == "Buy") return Buy(ParamsToDataNftBuy(params));
  RaiseUnknownCall(method);
}

// ---- forging

void TContractNft::CheckRoyalties(const TDataNftForge& Data) {
  // Shares above what a price can carry would make every later sale of the NFT fail.
  long double total = Data.AuthorRoyalty;
  Require(Data.AuthorRoyalty >= 0 && Data.AuthorRoyalty <= kNftMaxRoyalty, "invalid royalty");
  auto& accounts = Blockchain().Chain<TAccountChain>();
  for (const auto& coauthor : Data.Coauthors.Coauthors) {
    Require(coauthor.AccountID > 0 && accounts.Exists(coauthor.AccountID), "unknown coauthor");
    // A co-author must have a share above zero, whereas the author may take none.
    Require(coauthor.Royalty > 0 && coauthor.Royalty <= kNftMaxRoyalty, "invalid royalty");
    total += coauthor.Royalty;
  }
  // An author at 30 with co-authors at 15 and 5 makes 50 and passes; one more co-author at 1 makes
  // 51 and is refused. With the 1 percent DoPaid takes for the network, the seller keeps at least
  // 49 percent of the base price, before rounding.
  Require(total <= kNftMaxRoyalty, "invalid royalty");
}

// Makes all its own checks first, then charges the fee, then appends the co-authors, the NFT, its
// item if there is just one, and the state. Each record needs the id of the one before it, so the
// writes cannot be reordered.
void TContractNft::Forge(const TDataNftForge& Data) {
  Require(!Data.Name.empty(), "name is empty");
  Require(Data.TotalSupply != 0, "invalid supply");
  auto& files = Blockchain().Chain<TFilesChain>();
  // Zero means no preview or cover. The data file is mandatory, and its record supplies the owner
  // and the size used below.
  if (Data.PromoFileID != 0) Require(files.Exists(Data.PromoFileID), "NFT preview file not exists");
  if (Data.CoverFileID != 0) Require(files.Exists(Data.CoverFileID), "NFT cover file not exists");
  TDataBlock<TBlockFile> dataFile{};
  Require(files.TryGet(Data.DataFileID, dataFile), "NFT data file not exists");
  Require(dataFile.Data.OwnerID == Request.SenderID,
          "NFT data file owner should be same as NFT creator");
  auto& nfts = Blockchain().Chain<TNftChain>();
  RequireResult(nfts.CheckAlreadyUsedDataFile(Data.DataFileID));
  CheckRoyalties(Data);

  // Three items with a 5 MiB data file cost 100 + 2 * 10 + 5 = 125 KOB.
  const long double fee = GetNftForgeFee(Data.TotalSupply) + BytesToMB(dataFile.Data.FileSize);
  if (FeeAccountNFT > 0)
    FContractToken->TransferWithCommission(Request.SenderID, FeeAccountNFT, "KOB", fee, 1.0L, 0,
                                           1000, 0);

  // Builds a linked list from its tail: the first record links to 0 and each later one to the
  // record before it. For co-authors A, B and C the NFT points to C, and DoPaid walks C, B, A.
  // Without co-authors the NFT holds 0.
  int64_t lastCoauthor = 0;
  for (const auto& coauthor : Data.Coauthors.Coauthors) {
    auto block = TNftCoauthorsChain::NewBlock();
    block.Status = 1;
    block.TimeEvent = Request.TimeEvent;
    block.Data.CoauthorID = coauthor.AccountID;
    block.Data.CoauthorType = COAUTHOR_AGENT;
    block.Data.CoauthorRoyalty = Percent10(coauthor.Royalty);
    block.Data.NextBlock = lastCoauthor;
    lastCoauthor = AppendBlock<TNftCoauthorsChain>(Blockchain(), block);
  }

  auto nft = TNftChain::NewBlock();
  nft.Status = 1;
  nft.TimeEvent = Request.TimeEvent;
  nft.Data.AuthorID = Request.SenderID;
  nft.Data.Name = TString<32>::FromString(Data.Name);
  nft.Data.Description = TString<60>::FromString(Data.Description);
  nft.Data.DataFileID = Data.DataFileID;
  nft.Data.PromoFileID = Data.PromoFileID;
  nft.Data.CoverFileID = Data.CoverFileID;
  nft.Data.DataURI = TAnsiString<40>::FromString(Data.DataURI);
  nft.Data.Coauthors = lastCoauthor;
  nft.Data.PairsKeys = TAnsiString<100>::FromString(Data.PairsKeys);
  nft.Data.AuthorRoyalty = Percent10(Data.AuthorRoyalty);
  nft.Data.TotalSupply = Data.TotalSupply;
  nft.Data.Flags = Data.Flags;
  const int64_t nftID = AppendBlock<TNftChain>(Blockchain(), nft);

  // With a larger supply the items come from ForgeItem; the state still notes where the items
  // chain stood, as the first item's link back.
  const int64_t firstItem = Blockchain().Chain<TNftItemsChain>().GetCount();
  // A single item is made at once, with number 1, no pairs and no link back.
  if (Data.TotalSupply == 1) AddItem(nftID, 1, "", 0, Data.Flags);

  auto state = TNftStateChain::NewBlock();
  state.Status = 1;
  state.Data.LastItemBlock = firstItem;
  // With a supply of 1 the number is already at the limit, so a later ForgeItem fails on 1 < 1.
  state.Data.LastItemNumber = Data.TotalSupply == 1 ? 1 : 0;
  AppendState<TNftStateChain>(Blockchain(), state, nftID);
}

// Only the author may add items. The supply check compares before it subtracts, so the unsigned
// remainder cannot wrap: with a supply of 10 and 8 items made, an Amount of 2 passes and 3 is
// refused.
void TContractNft::ForgeItem(const TDataNftForgeItem& Data) {
  // A request for no items succeeds without writing anything, even for an unknown NFT.
  if (Data.Amount == 0) return;
  TDataBlock<TBlockDataNft> nft{};
  Require(Data.NftID > 0 && Blockchain().Chain<TNftChain>().TryGet(Data.NftID, nft), "unknown nft");
  auto& states = Blockchain().Chain<TNftStateChain>();
  auto state = states.Get(nft.ID);
  Require(nft.Data.AuthorID == Request.SenderID, "not author");
  // The whole request fails when it asks for more than remains, so it is refused before the
  // first item; a supply of billions must not turn one request into billions of writes.
  Require(state.Data.LastItemNumber < nft.Data.TotalSupply &&
              Data.Amount <= nft.Data.TotalSupply - state.Data.LastItemNumber,
          "limited supply");
  Require(Data.Amount <= kNftMaxItemsPerRequest, "too many items");

  // The local state carries the last number and block from pass to pass. With 4 items made, an
  // Amount of 3 gives numbers 5, 6 and 7, each linked to the item before it.
  for (uint64_t i = 0; i < Data.Amount; ++i) {
    const uint64_t number = state.Data.LastItemNumber + 1;
    state.Data.LastItemBlock =
        AddItem(nft.ID, number, Data.Pairs, state.Data.LastItemBlock, nft.Data.Flags);
    state.Data.LastItemNumber = number;
    states.Update(nft.ID, state);
  }
}

// The item comes first because its condition, owner and state records refer to its id; the state
// comes last because it holds the ids of the other two. The sender becomes the owner, and in both
// callers that is the NFT's author.
int64_t TContractNft::AddItem(int64_t NftID, uint64_t ItemNumber, const std::string& Pairs,
                              int64_t FromBlock, uint8_t Flags) {
  auto item = TNftItemsChain::NewBlock();
  item.Status = 1;
  item.TimeEvent = Request.TimeEvent;
  item.Data.NftID = NftID;
  item.Data.ItemNumber = ItemNumber;
  item.Data.PairsData = TAnsiString<150>::FromString(Pairs);
  item.Data.FromBlock = FromBlock;
  const int64_t itemID = AppendBlock<TNftItemsChain>(Blockchain(), item);

  // The flag opens a new item to bids at once, since AddBid accepts only AVAILABLE. Without it the
  // owner must call SetCondition first.
  const uint8_t code =
      (Flags & kNftFlagItemsAvailable) != 0 ? CONDITION_CODE_AVAILABLE : CONDITION_CODE_NONE;
  auto state = TNftItemsStateChain::NewBlock();
  state.Status = 1;
  state.Data.LastConditionBlock = AddCondition(itemID, 0, code, 0);
  state.Data.LastOwnerBlock = AddOwner(itemID, Request.SenderID, 0);
  state.Data.OwnerID = Request.SenderID;
  state.Data.ConditionCode = code;
  AppendState<TNftItemsStateChain>(Blockchain(), state, itemID);
  return itemID;
}

// Only appends. The caller must store the returned id and the code in the item's state. BidID 0
// means the condition belongs to no bid, and FromBlock 0 starts an item's history.
int64_t TContractNft::AddCondition(int64_t ItemID, int64_t BidID, uint8_t Code, int64_t FromBlock) {
  auto block = TNftConditionsChain::NewBlock();
  block.Status = 1;
  block.TimeEvent = Request.TimeEvent;
  block.Data.ItemID = ItemID;
  block.Data.BidID = BidID;
  block.Data.Code = Code;
  block.Data.FromBlock = FromBlock;
  return AppendBlock<TNftConditionsChain>(Blockchain(), block);
}

// As with AddCondition, the caller must put the returned id into the state. OwnerID is 0 for a
// burnt item.
int64_t TContractNft::AddOwner(int64_t ItemID, int64_t OwnerID, int64_t FromBlock) {
  auto block = TNftOwnerChain::NewBlock();
  block.Status = 1;
  block.TimeEvent = Request.TimeEvent;
  block.Data.ItemID = ItemID;
  block.Data.OwnerID = OwnerID;
  block.Data.FromBlock = FromBlock;
  return AppendBlock<TNftOwnerChain>(Blockchain(), block);
}

// Returns the state by value, so a caller's changes reach the ledger only through Update.
TContractNft::TItemState TContractNft::ReadItemState(int64_t ItemID) {
  Require(ItemID > 0 && Blockchain().Chain<TNftItemsChain>().Exists(ItemID), "unknown item");
  return Blockchain().Chain<TNftItemsStateChain>().Get(ItemID);
}

// ---- owners

void TContractNft::ChangeOwner(int64_t ItemID, int64_t NewOwnerID) {
  // The shared step behind Burn and Transfer, where a NewOwnerID of 0 means burnt. Callers check
  // the new owner; this method checks the condition and that the sender is the present owner.
  auto state = ReadItemState(ItemID);
  Require(OwnerMayMove(state.Data.ConditionCode), "condition forbidden");
  const auto owner = Blockchain().Chain<TNftOwnerChain>().Get(state.Data.LastOwnerBlock);
  Require(owner.Data.OwnerID == Request.SenderID, "not owned");

  state.Data.LastOwnerBlock = AddOwner(ItemID, NewOwnerID, owner.ID);
  state.Data.OwnerID = NewOwnerID;
  // An offer or a finished sale does not pass to the new owner: the condition returns to NONE
  // through a record without a bid. An item already at NONE gets no further record.
  if (state.Data.ConditionCode != CONDITION_CODE_NONE) {
    state.Data.LastConditionBlock =
        AddCondition(ItemID, 0, CONDITION_CODE_NONE, state.Data.LastConditionBlock);
    state.Data.ConditionCode = CONDITION_CODE_NONE;
  }
  Blockchain().Chain<TNftItemsStateChain>().Update(ItemID, state);
}

// The item and its history stay in the ledger, with account 0 as owner.
void TContractNft::Burn(const TDataNftBurn& Data) {
  ChangeOwner(Data.ItemID, 0);
}

void TContractNft::Transfer(const TDataNftTransfer& Data) {
  // Zero would mean a burn to ChangeOwner, so it is refused here with its own message.
  Require(Data.ToAccountID != 0, "account not defined");
  Require(Data.ToAccountID > 0 && Blockchain().Chain<TAccountChain>().Exists(Data.ToAccountID),
          "unknown account");
  ChangeOwner(Data.ItemID, Data.ToAccountID);
}

// ---- bids and the sale cycle

void TContractNft::AddBid(const TDataNftBid& Data) {
  // The sender becomes the dealer, who alone may later set SALE or CANCELLED for this bid. Moving
  // to REQUEST shuts out other bids until the owner makes the item AVAILABLE again.
  auto state = ReadItemState(Data.ItemID);
  Require(state.Data.ConditionCode == CONDITION_CODE_AVAILABLE, "condition forbidden");

  auto bid = TNftBidsChain::NewBlock();
  bid.Status = 1;
  bid.TimeEvent = Request.TimeEvent;
  bid.Data.ItemID = Data.ItemID;
  bid.Data.DealerID = Request.SenderID;
  bid.Data.BidNumber = static_cast<uint64_t>(Data.Number);
  bid.Data.Symbol = TCurrency::FromString(Data.Currency);
  bid.Data.MinPrice = Percent10(Data.PriceMin);
  bid.Data.DealerBonus = Percent10(Data.Bonus);
  bid.Data.AuctionStart = Data.AuctionStart;
  bid.Data.AuctionPeriod = TAnsiString<10>::FromString(Data.AuctionPeriod);
  bid.Data.Ref = TAnsiString<101>::FromString(Data.Ref);
  // The bid must exist before the condition, which carries its id.
  const int64_t bidID = AppendBlock<TNftBidsChain>(Blockchain(), bid);

  state.Data.LastConditionBlock =
      AddCondition(Data.ItemID, bidID, CONDITION_CODE_REQUEST, state.Data.LastConditionBlock);
  state.Data.ConditionCode = CONDITION_CODE_REQUEST;
  Blockchain().Chain<TNftItemsStateChain>().Update(Data.ItemID, state);
}

// Moves an item through the sale cycle: AVAILABLE, REQUEST, APPROVED by the owner, SALE by the
// dealer. Each case names the conditions it may follow and who may ask for it. REQUEST and SOLD
// end in the default case because they are set only by AddBid and DoPaid.
void TContractNft::SetCondition(const TDataNftState& Data) {
  auto state = ReadItemState(Data.ItemID);
  Require(Data.State != state.Data.ConditionCode, "already set condition");
  const auto newest = Blockchain().Chain<TNftConditionsChain>().Get(state.Data.LastConditionBlock);
  const uint8_t current = state.Data.ConditionCode;

  const auto requireOwner = [&] { Require(state.Data.OwnerID == Request.SenderID, "not owned"); };
  // The dealer is whoever sent the bid named by the newest condition. A condition without a bid
  // fails here.
  const auto requireDealer = [&] {
    TDataBlock<TBlockDataNftBid> bid{};
    Require(newest.Data.BidID > 0 &&
                Blockchain().Chain<TNftBidsChain>().TryGet(newest.Data.BidID, bid) &&
                bid.Data.DealerID == Request.SenderID,
            "not dealer owned");
  };
  const auto requireCurrent = [&](std::initializer_list<uint8_t> Allowed) {
    Require(std::find(Allowed.begin(), Allowed.end(), current) != Allowed.end(), "wrong condition");
  };
  switch (Data.State) {
    case CONDITION_CODE_NONE:
      // The owner can withdraw up to the approval. SALE is missing here and under REJECTED, so
      // once the sale runs only the dealer can call it off.
      requireCurrent({CONDITION_CODE_AVAILABLE, CONDITION_CODE_REQUEST, CONDITION_CODE_APPROVED,
                      CONDITION_CODE_SOLD});
      requireOwner();
      break;
    case CONDITION_CODE_AVAILABLE:
      // A SOLD item has to pass through NONE before it can be offered again.
      requireCurrent({CONDITION_CODE_NONE, CONDITION_CODE_REJECTED, CONDITION_CODE_CANCELLED});
      requireOwner();
      break;
    case CONDITION_CODE_APPROVED:
      requireCurrent({CONDITION_CODE_REQUEST});
      requireOwner();
      break;
    case CONDITION_CODE_REJECTED:
      requireCurrent({CONDITION_CODE_REQUEST, CONDITION_CODE_APPROVED});
      requireOwner();
      break;
    case CONDITION_CODE_SALE:
      // Since SALE can follow only APPROVED, the FromBlock of a sale record is its approval.
      // CreatePayment, CheckOpened and DoPaid depend on that.
      requireCurrent({CONDITION_CODE_APPROVED});
      requireDealer();
      break;
    case CONDITION_CODE_CANCELLED:
      requireCurrent({CONDITION_CODE_APPROVED, CONDITION_CODE_SALE});
      requireDealer();
      break;
    default:
      Require(false, "wrong condition");
  }

  // NONE and AVAILABLE end the cycle and drop the bid. The other conditions carry it forward,
  // because the dealer check and the sale find the bid through the newest condition.
  const bool withoutBid =
      Data.State == CONDITION_CODE_NONE || Data.State == CONDITION_CODE_AVAILABLE;
  state.Data.LastConditionBlock =
      AddCondition(Data.ItemID, withoutBid ? 0 : newest.Data.BidID, Data.State, newest.ID);
  state.Data.ConditionCode = Data.State;
  Blockchain().Chain<TNftItemsStateChain>().Update(Data.ItemID, state);
}

}  // namespace norvex
