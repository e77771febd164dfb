/*
 * Converts the NFT contract's records to and from request text. Parsers read fields by position
 * through TParamReader and then apply range checks, while builders write the same positions back.
 * "Forge" is the one record of variable length, and it nests a second list, the co-authors, inside
 * one field with its own separator. "Buy" and "CreatePayment" share their first five fields
 * through ReadBuy, so a change there moves both formats.
 */
#include "requests/NftParams.h"

#include "requests/ParamFields.h"

namespace norvex {

// The sizes are compared before the list is cleared, so a failed call leaves the previous
// co-authors in place. A successful one replaces them.
void TDataNftCoauthors::Init(std::span<const int64_t> AccountIDs,
                             std::span<const long double> Royalties) {
  Require(AccountIDs.size() == Royalties.size(), "wrong coauthors parameters");
  Coauthors.clear();
  Coauthors.reserve(AccountIDs.size());
  for (size_t i = 0; i < AccountIDs.size(); ++i) Coauthors.push_back({AccountIDs[i], Royalties[i]});
}

std::string TDataNftCoauthors::ToParam() const {
  std::string text;
  for (const TDataNftCoauthor& c : Coauthors) {
    // An id is never written as empty text, so non-empty text means an earlier pair exists. Two
    // co-authors give four parts and three separators.
    if (!text.empty()) text += kCoauthorSeparator;
    text += IntToParam(c.AccountID);
    text += kCoauthorSeparator;
    text += FloatToParam(c.Royalty, 10);
  }
  return text;
}

// Splits first and pairs afterwards. The parts are views into the caller's text, which must stay
// alive during the call; ids and royalties are parsed into values, so the result does not depend
// on it.
TDataNftCoauthors TDataNftCoauthors::FromParam(std::string_view Text) {
  std::vector<std::string_view> parts;
  if (!Text.empty()) {
    for (;;) {
      const size_t cut = Text.find(kCoauthorSeparator);
      // Without a further separator cut is npos and substr takes the whole rest, which becomes the
      // last part.
      parts.push_back(Text.substr(0, cut));
      if (cut == std::string_view::npos) break;
      Text.remove_prefix(cut + 1);
    }
  }
  TDataNftCoauthors list;
  list.Coauthors.reserve(parts.size() / 2);
  // Testing i + 1 keeps the unsigned arithmetic from wrapping on an empty list. With three parts
  // the pair 0 and 1 is read, then 3 < 3 ends the loop and the third part is dropped.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    TDataNftCoauthor c;
    Require(TryParamToInt64(parts[i], c.AccountID), "wrong CoauthorAccountID");
    Require(TryParamToFloat(parts[i + 1], c.Royalty), "wrong CoauthorRoyalty");
    list.Coauthors.push_back(c);
  }
  return list;
}

TDataNftForge ParamsToDataNftForge(std::string_view Params) {
  const TParamReader r(Params, -1);
  // Must precede the first read: Text uses at(), which would throw std::out_of_range on a short
  // request instead of this message.
  Require(r.Count() >= 10, "wrong params count");
  TDataNftForge d;
  d.Name = r.Text(1);
  d.Description = r.Text(2);
  d.DataURI = r.Text(3);
  Require(!d.Name.empty(), "wrong Name");
  d.DataFileID = r.Int64(4, "wrong DataFileID");
  d.PromoFileID = r.Int64(5, "wrong PromoFileID");
  d.CoverFileID = r.Int64(6, "wrong CoverFileID");
  d.UnlockContent = r.Text(7);
  d.TotalSupply = r.UInt64(8, "wrong TotalSupply");
  d.Flags = r.Byte(9, "wrong Flags");
  d.AuthorRoyalty = r.Float(10, "wrong AuthorRoyalty");
  // Co-authors and pair keys come as a couple; an eleventh field alone is ignored.
  if (r.Count() >= 12) {
    // An empty field 11 gives an empty list, but a malformed id or royalty in it fails the whole
    // request.
    d.Coauthors = TDataNftCoauthors::FromParam(r.Text(11));
    d.PairsKeys = r.Text(12);
  }
  return d;
}

// Only the form of the numbers is checked; unlike the item records below, a zero NftID or Amount
// passes here.
TDataNftForgeItem ParamsToDataNftForgeItem(std::string_view Params) {
  const TParamReader r(Params, 4);
  TDataNftForgeItem d;
  d.NftID = r.Int64(1, "wrong NftID");
  d.Amount = r.UInt64(2, "wrong Amount");
  d.Pairs = r.Text(3);
  d.Content = r.Text(4);
  return d;
}

TDataNftBurn ParamsToDataNftBurn(std::string_view Params) {
  const TParamReader r(Params, 1);
  TDataNftBurn d;
  d.ItemID = r.Int64(1, "wrong ItemID");
  Require(d.ItemID > 0, "wrong ItemID");
  return d;
}

// Both numbers are parsed before either range is tested: item "0" with account "x" reports "wrong
// ToAccountID", not "wrong ItemID".
TDataNftTransfer ParamsToDataNftTransfer(std::string_view Params) {
  const TParamReader r(Params, 2);
  TDataNftTransfer d;
  d.ItemID = r.Int64(1, "wrong ItemID");
  d.ToAccountID = r.Int64(2, "wrong ToAccountID");
  Require(d.ItemID > 0, "wrong ItemID");
  Require(d.ToAccountID > 0, "wrong ToAccountID");
  return d;
}

// Range checks cover the item, number, minimum price and currency. Bonus and AuctionStart need
// only parse, and AuctionPeriod and Ref are passed on as text.
TDataNftBid ParamsToDataNftBid(std::string_view Params) {
  const TParamReader r(Params, 8);
  TDataNftBid d;
  d.ItemID = r.Int64(1, "wrong ItemID");
  d.Number = r.Int64(2, "wrong Number");
  d.Currency = r.Text(3);
  d.PriceMin = r.Float(4, "wrong PriceMin");
  d.Bonus = r.Float(5, "wrong Bonus");
  d.AuctionStart = r.Time(6, "wrong AuctionStart");
  d.AuctionPeriod = r.Text(7);
  d.Ref = r.Text(8);
  Require(d.ItemID > 0, "wrong ItemID");
  Require(d.Number > 0, "wrong Number");
  Require(d.PriceMin > 0, "wrong PriceMin");  // false for NaN too
  Require(!d.Currency.empty(), "wrong Currency");
  return d;
}

// State may be any value the byte reader accepts; its meaning is not checked here.
TDataNftState ParamsToDataNftState(std::string_view Params) {
  const TParamReader r(Params, 2);
  TDataNftState d;
  d.ItemID = r.Int64(1, "wrong ItemID");
  d.State = r.Byte(2, "wrong State");
  Require(d.ItemID > 0, "wrong ItemID");
  return d;
}

namespace {

// Fields 1 to 5 that "Buy" and "CreatePayment" share.
template <typename TAnyBuy>
void ReadBuy(const TParamReader& R, TAnyBuy& Buy) {
  // The two records have no common base, so the template relies on their equal member names. The
  // reader must hold at least five fields.
  Buy.Identity = R.Text(1);
  Buy.ContractID = R.Int(2, "wrong Contract");
  Buy.Invoice = R.Int(3, "wrong Invoice");
  Buy.ItemID = R.Int(4, "wrong ItemID");
  Buy.ToClientID = R.Int(5, "wrong ToClientID");
}

}  // namespace

// OwnerID in field 6 pushes currency and amount to 7 and 8, one later than in "CreatePayment".
TDataNftBuy ParamsToDataNftBuy(std::string_view Params) {
  const TParamReader r(Params, 8);
  TDataNftBuy d;
  ReadBuy(r, d);
  d.OwnerID = r.Int(6, "wrong OwnerID");
  d.Currency = r.Text(7);
  d.Amount = r.Float(8, "wrong Amount");
  return d;
}

TDataNftPayment ParamsToDataNftPayment(std::string_view Params) {
  const TParamReader r(Params, 7);
  TDataNftPayment d;
  ReadBuy(r, d);
  d.Currency = r.Text(6);
  d.Amount = r.Float(7, "wrong Amount");
  return d;
}

// Co-authors and pair keys are written even when empty, so the parser finds 12 fields and reads
// both back.
std::string DataNftForgeToParams(const TDataNftForge& Data) {
  return JoinParams({Data.Name, Data.Description, Data.DataURI, IntToParam(Data.DataFileID),
                     IntToParam(Data.PromoFileID), IntToParam(Data.CoverFileID), Data.UnlockContent,
                     UIntToParam(Data.TotalSupply), UIntToParam(Data.Flags),
                     FloatToParam(Data.AuthorRoyalty, 10), Data.Coauthors.ToParam(),
                     Data.PairsKeys});
}

std::string DataNftForgeItemToParams(const TDataNftForgeItem& Data) {
  return JoinParams({IntToParam(Data.NftID), UIntToParam(Data.Amount), Data.Pairs, Data.Content});
}

std::string DataNftBurnToParams(const TDataNftBurn& Data) {
  return IntToParam(Data.ItemID);
}

std::string DataNftTransferToParams(const TDataNftTransfer& Data) {
  return JoinParams({IntToParam(Data.ItemID), IntToParam(Data.ToAccountID)});
}

std::string DataNftBidToParams(const TDataNftBid& Data) {
  return JoinParams({IntToParam(Data.ItemID), IntToParam(Data.Number), Data.Currency,
                     FloatToParam(Data.PriceMin, 10), FloatToParam(Data.Bonus, 10),
                     TimeToParam(Data.AuctionStart), Data.AuctionPeriod, Data.Ref});
}

// UIntToParam widens the byte to an integer, so State 1 is written as the digit "1" and not as a
// character code.
std::string DataNftStateToParams(const TDataNftState& Data) {
  return JoinParams({IntToParam(Data.ItemID), UIntToParam(Data.State)});
}

std::string DataNftBuyToParams(const TDataNftBuy& Data) {
  return JoinParams({Data.Identity, IntToParam(Data.ContractID), IntToParam(Data.Invoice),
                     IntToParam(Data.ItemID), IntToParam(Data.ToClientID), IntToParam(Data.OwnerID),
                     Data.Currency, FloatToParam(Data.Amount, 10)});
}

// The first five fields must keep the order ReadBuy expects, the same as in the "Buy" text above.
std::string DataNftPaymentToParams(const TDataNftPayment& Data) {
  return JoinParams({Data.Identity, IntToParam(Data.ContractID), IntToParam(Data.Invoice),
                     IntToParam(Data.ItemID), IntToParam(Data.ToClientID), Data.Currency,
                     FloatToParam(Data.Amount, 10)});
}

}  // namespace norvex
