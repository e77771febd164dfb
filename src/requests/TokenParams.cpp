/*
 * Converts token parameters between text and records: sales, fees, minting, burning, transfers,
 * staking, royalties, buying and selling. Each reader limits the field count and then takes fields
 * by position, counted from 1, so the first bad field decides the error text. Each writer must
 * list its fields in the reader's order, since the text carries no names. Both sale records share
 * ReadSale and WriteSale for their first ten fields. Writers limit the fraction digits of floats,
 * so a value with more digits does not survive the round trip.
 */
#include "requests/TokenParams.h"

#include "requests/ParamFields.h"

namespace norvex {

namespace {

// Fields 1 to 10 of "Crowdsale" and "CrowdsaleCategory": the three names are checked before
// the first number is read, so a sale without a symbol reports that first.
template <typename TSale>
void ReadSale(const TParamReader& R, TSale& Sale) {
  Sale.Name = R.Text(1);
  Sale.ShortName = R.Text(2);
  Sale.Symbol = R.Text(3);
  Require(!Sale.Name.empty(), "wrong Name");
  Require(!Sale.ShortName.empty(), "wrong ShortName");
  Require(!Sale.Symbol.empty(), "wrong Symbol");
  Sale.TotalSupply = R.Float(4, "wrong TotalSupply");
  Sale.Decimals = R.Byte(5, "wrong Decimals");
  Sale.Bounty = R.Float(6, "wrong Bounty");
  Sale.FiatPrice = R.Float(7, "wrong FiatPrice");
  Sale.StartDate = R.Time(8, "wrong StartDate");
  Sale.EndDate = R.Time(9, "wrong EndDate");
  Sale.FiatCurrency = R.Byte(10, "wrong FiatCurrency");
}

// Counterpart of ReadSale, with the same ten fields in the same order. It returns separate strings
// rather than a joined text because the callers append their own fields.
template <typename TSale>
std::vector<std::string> WriteSale(const TSale& Sale) {
  // TotalSupply gets as many fraction digits as the record's own Decimals: 1000.5 keeps its half
  // with Decimals 2 but not with 0.
  return {Sale.Name,
          Sale.ShortName,
          Sale.Symbol,
          FloatToParam(Sale.TotalSupply, Sale.Decimals),
          UIntToParam(Sale.Decimals),
          FloatToParam(Sale.Bounty, 4),
          FloatToParam(Sale.FiatPrice, 8),
          TimeToParam(Sale.StartDate),
          TimeToParam(Sale.EndDate),
          UIntToParam(Sale.FiatCurrency)};
}

}  // namespace

TDataIco ParamsToDataIco(std::string_view Params) {
  const TParamReader r(Params, 11);
  TDataIco d;
  ReadSale(r, d);
  d.Address = r.Address(11);
  return d;
}

TDataIcoCategory ParamsToDataIcoCategory(std::string_view Params) {
  const TParamReader r(Params, 13);
  TDataIcoCategory d;
  ReadSale(r, d);
  // ImageID sits between the shared fields and the address, so the address is field 12 here and 11
  // in ParamsToDataIco.
  d.ImageID = r.Int64(11, "wrong ImageID");
  d.Address = r.Address(12);
  d.PayCategory = r.Byte(13, "wrong PayCategory");
  // Only 0 is accepted here, whereas ParamsToDataFileCategory accepts only 1.
  Require(d.PayCategory == 0, "wrong PayCategory");
  return d;
}

// ImageID and PayCategory are not copied from the source and keep their initial values.
TDataIcoCategory TDataIcoCategory::FromIco(const TDataIco& Ico) {
  TDataIcoCategory d;
  d.Name = Ico.Name;
  d.ShortName = Ico.ShortName;
  d.Symbol = Ico.Symbol;
  d.TotalSupply = Ico.TotalSupply;
  d.Decimals = Ico.Decimals;
  d.Bounty = Ico.Bounty;
  d.StartDate = Ico.StartDate;
  d.EndDate = Ico.EndDate;
  d.FiatPrice = Ico.FiatPrice;
  d.FiatCurrency = Ico.FiatCurrency;
  d.Address = Ico.Address;
  return d;
}

TDataIcoFee ParamsToDataIcoFee(std::string_view Params) {
  const TParamReader r(Params, 5);
  TDataIcoFee d;
  // This ID is read with Int, while ParamsToDataIcoDetail reads its IcoID with Int64. The error
  // texts differ too: "wrong ICO" here, "wrong IcoID" there.
  d.IcoID = r.Int(1, "wrong ICO");
  d.AccountID = r.Int(2, "wrong ToClientID");
  d.InnerFee = r.Float(3, "wrong InnerFee");
  d.OuterFee = r.Float(4, "wrong OuterFee");
  d.AccountAddress = r.Address(5);
  return d;
}

TDataIcoDetail ParamsToDataIcoDetail(std::string_view Params) {
  const TParamReader r(Params, 4);
  TDataIcoDetail d;
  d.IcoID = r.Int64(1, "wrong IcoID");
  d.Price = r.Float(2, "wrong Price");
  d.FiatCurrency = r.Byte(3, "wrong FiatCurrency");
  d.ImageID = r.Int64(4, "wrong ImageID");
  return d;
}

TDataMineToken ParamsToDataMineToken(std::string_view Params) {
  const TParamReader r(Params, 5);
  TDataMineToken d;
  // The error text does not follow the member name: a bad IcoID reports "wrong coin".
  d.IcoID = r.Int(1, "wrong coin");
  d.ToTokenID = r.Int(2, "wrong TokenID");
  d.ToClientID = r.Int(3, "wrong ToClientID");
  d.Amount = r.Float(4, "wrong Amount");
  d.ClientAddress = r.Address(5);
  return d;
}

TDataTokenBurn ParamsToDataTokenBurn(std::string_view Params) {
  const TParamReader r(Params, 2);
  TDataTokenBurn d;
  d.FromTokenID = r.Int(1, "wrong TokenFrom");
  d.Amount = r.Float(2, "wrong Amount");
  return d;
}

TDataTokenTransfer ParamsToDataTokenTransfer(std::string_view Params) {
  const TParamReader r(Params, 5);
  TDataTokenTransfer d;
  d.FromTokenID = r.Int(1, "wrong TokenFrom");
  d.ToTokenID = r.Int(2, "wrong TokenTo");
  d.ToClientID = r.Int(3, "wrong ClientID");
  d.Amount = r.Float(4, "wrong Amount");
  d.ClientAddress = r.Address(5);
  return d;
}

TDataTokenForging ParamsToDataTokenForging(std::string_view Params) {
  const TParamReader r(Params, 6);
  TDataTokenForging d;
  d.FromTokenID = r.Int(1, "wrong TokenFrom");
  d.ToTokenID = r.Int(2, "wrong TokenTo");
  d.ToClientID = r.Int(3, "wrong ClientID");
  d.Amount = r.Float(4, "wrong Amount");
  // Commission takes field 5, which moves the address from 5 in a plain transfer to 6.
  d.Commission = r.Float(5, "wrong Commission");
  d.ClientAddress = r.Address(6);
  return d;
}

TDataStake ParamsToDataStake(std::string_view Params) {
  const TParamReader r(Params, -1);
  // Both forms are valid, so the reader gets -1 and the count is checked here. With three fields
  // StakeDays keeps its initial value.
  Require(r.Count() == 3 || r.Count() == 4, "wrong params count");
  TDataStake d;
  d.TokenID = r.Int(1, "wrong TokenID");
  d.Amount = r.Float(2, "wrong Amount");
  d.DelegateAccountID = r.Int(3, "wrong DelegateAccountID");
  if (r.Count() == 4) d.StakeDays = r.Int(4, "wrong StakeDays");
  return d;
}

TDataUnstake ParamsToDataUnstake(std::string_view Params) {
  const TParamReader r(Params, 1);
  TDataUnstake d;
  d.StakingID = r.Int(1, "wrong StakingID");
  return d;
}

TDataRoyalty ParamsToDataRoyalty(std::string_view Params) {
  const TParamReader r(Params, 2);
  TDataRoyalty d;
  d.TokenID = r.Int(1, "wrong TokenID");
  d.HoldersSymbol = r.Text(2);
  // Only emptiness is checked; whether the symbol exists is not looked up here.
  Require(!d.HoldersSymbol.empty(), "wrong holders symbol");
  return d;
}

TDataTokenBuy ParamsToDataTokenBuy(std::string_view Params) {
  const TParamReader r(Params, 7);
  TDataTokenBuy d;
  // Payment comes first and shifts the six fields of a forging by one, their order unchanged.
  d.Payment = r.Int(1, "wrong Payment");
  d.FromTokenID = r.Int(2, "wrong TokenFrom");
  d.ToTokenID = r.Int(3, "wrong TokenTo");
  d.ToClientID = r.Int(4, "wrong ClientID");
  d.Amount = r.Float(5, "wrong Amount");
  d.Commission = r.Float(6, "wrong Commission");
  d.ClientAddress = r.Address(7);
  return d;
}

TDataTokenForging TDataTokenBuy::ToForging() const {
  // Values are matched by position with the members of TDataTokenForging, so reordering that
  // struct could still compile and swap the IDs, or Amount and Commission. Payment is dropped.
  return {FromTokenID, ToTokenID, ToClientID, Amount, Commission, ClientAddress};
}

TDataTokenSell ParamsToDataTokenSell(std::string_view Params) {
  const TParamReader r(Params, 5);
  TDataTokenSell d;
  d.Payment = r.Int(1, "wrong Payment");
  d.ToClientID = r.Int(2, "wrong ToClientID");
  // The token is named by its symbol here, not by an ID, and no address field follows.
  d.TokenSymbol = r.Text(3);
  d.Amount = r.Float(4, "wrong Amount");
  d.Commission = r.Float(5, "wrong Commission");
  return d;
}

std::string DataIcoToParams(const TDataIco& Data) {
  std::vector<std::string> fields = WriteSale(Data);
  fields.push_back(AddressToParam(Data.Address));
  return JoinParams(fields);
}

std::string DataIcoCategoryToParams(const TDataIcoCategory& Data) {
  std::vector<std::string> fields = WriteSale(Data);
  // The push order is the field order: 11, 12 and 13 as ParamsToDataIcoCategory reads them.
  fields.push_back(IntToParam(Data.ImageID));
  fields.push_back(AddressToParam(Data.Address));
  fields.push_back(UIntToParam(Data.PayCategory));
  return JoinParams(fields);
}

std::string DataIcoFeeToParams(const TDataIcoFee& Data) {
  // The list holds views of temporary strings, which live until JoinParams returns; keeping the
  // list in a variable first would leave them dangling. Fees keep at most two fraction digits.
  return JoinParams({IntToParam(Data.IcoID), IntToParam(Data.AccountID),
                     FloatToParam(Data.InnerFee, 2), FloatToParam(Data.OuterFee, 2),
                     AddressToParam(Data.AccountAddress)});
}

std::string DataIcoDetailToParams(const TDataIcoDetail& Data) {
  // Price gets up to ten fraction digits here, while the FiatPrice of a sale gets eight.
  return JoinParams({IntToParam(Data.IcoID), FloatToParam(Data.Price, 10),
                     UIntToParam(Data.FiatCurrency), IntToParam(Data.ImageID)});
}

std::string DataMineTokenToParams(const TDataMineToken& Data) {
  return JoinParams({IntToParam(Data.IcoID), IntToParam(Data.ToTokenID),
                     IntToParam(Data.ToClientID), FloatToParam(Data.Amount, 10),
                     AddressToParam(Data.ClientAddress)});
}

std::string DataTokenBurnToParams(const TDataTokenBurn& Data) {
  // An amount too small for ten fraction digits, such as 0.00000000001, is written as zero.
  return JoinParams({IntToParam(Data.FromTokenID), FloatToParam(Data.Amount, 10)});
}

std::string DataTokenTransferToParams(const TDataTokenTransfer& Data) {
  return JoinParams({IntToParam(Data.FromTokenID), IntToParam(Data.ToTokenID),
                     IntToParam(Data.ToClientID), FloatToParam(Data.Amount, 10),
                     AddressToParam(Data.ClientAddress)});
}

std::string DataTokenForgingToParams(const TDataTokenForging& Data) {
  return JoinParams({IntToParam(Data.FromTokenID), IntToParam(Data.ToTokenID),
                     IntToParam(Data.ToClientID), FloatToParam(Data.Amount, 10),
                     FloatToParam(Data.Commission, 10), AddressToParam(Data.ClientAddress)});
}

std::string DataStakeToParams(const TDataStake& Data) {
  // StakeDays is written even when the record came from three fields, so the new text has four.
  return JoinParams({IntToParam(Data.TokenID), FloatToParam(Data.Amount, 10),
                     IntToParam(Data.DelegateAccountID), IntToParam(Data.StakeDays)});
}

std::string DataUnstakeToParams(const TDataUnstake& Data) {
  // A single field needs no separator, so nothing is joined.
  return IntToParam(Data.StakingID);
}

std::string DataRoyaltyToParams(const TDataRoyalty& Data) {
  return JoinParams({IntToParam(Data.TokenID), Data.HoldersSymbol});
}

std::string DataTokenBuyToParams(const TDataTokenBuy& Data) {
  // The tail matches DataTokenForgingToParams; Payment goes in front of it.
  return JoinParams({IntToParam(Data.Payment), IntToParam(Data.FromTokenID),
                     IntToParam(Data.ToTokenID), IntToParam(Data.ToClientID),
                     FloatToParam(Data.Amount, 10), FloatToParam(Data.Commission, 10),
                     AddressToParam(Data.ClientAddress)});
}

std::string DataTokenSellToParams(const TDataTokenSell& Data) {
  return JoinParams({IntToParam(Data.Payment), IntToParam(Data.ToClientID), Data.TokenSymbol,
                     FloatToParam(Data.Amount, 10), FloatToParam(Data.Commission, 10)});
}

}  // namespace norvex
