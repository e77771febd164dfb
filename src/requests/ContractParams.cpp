/*
 * Converts note, contract registry, contract call and payment records to and from request text.
 * Parsers fix the field count first, read by position, and check required texts last; builders
 * write the same order back. Only form is checked here, not whether the accounts, contracts or
 * tokens named exist.
 */
#include "requests/ContractParams.h"

#include "requests/ParamFields.h"

namespace norvex {

// Flags are parsed before the note is tested, so a request with both faults reports "wrong flags".
// Hashtags may be empty.
TDataNote ParamsToDataNote(std::string_view Params) {
  const TParamReader r(Params, 3);
  TDataNote d;
  d.Note = r.Text(1);
  d.Hashtags = r.Text(2);
  d.Flags = r.Int(3, "wrong flags");
  Require(!d.Note.empty(), "wrong note length");
  return d;
}

// Only name and URI are required; the other four, Fee included, are kept as unparsed text and may
// be empty.
TDataContract ParamsToDataContract(std::string_view Params) {
  const TParamReader r(Params, 6);
  TDataContract d;
  d.Name = r.Text(1);
  d.URI = r.Text(2);
  d.SourceHash = r.Text(3);
  d.Agent = r.Text(4);
  d.Fee = r.Text(5);
  d.Params = r.Text(6);
  Require(!d.Name.empty(), "wrong name length");
  Require(!d.URI.empty(), "wrong uri length");
  return d;
}

TDataDoContract ParamsToDataDoContract(std::string_view Params) {
  const TParamReader r(Params, 2);
  TDataDoContract d;
  d.Identity = r.Text(1);
  d.Params = r.Text(2);
  Require(!d.Identity.empty(), "wrong identity");
  return d;
}

// Numbers must parse but have no range check: a zero id, a zero amount or an empty token symbol
// gets through to the caller.
TDataPayment ParamsToDataPayment(std::string_view Params) {
  const TParamReader r(Params, 8);
  TDataPayment d;
  d.ContractID = r.Int(1, "wrong Contract");
  d.Payment = r.Int(2, "wrong Payment");
  d.FromClientID = r.Int(3, "wrong FromClientID");
  d.ToClientID = r.Int(4, "wrong ToClientID");
  d.TokenSymbol = r.Text(5);
  d.Amount = r.Float(6, "wrong Amount");
  d.Commission = r.Float(7, "wrong Commission");
  d.ClientAddress = r.Address(8);
  return d;
}

std::string DataNoteToParams(const TDataNote& Data) {
  return JoinParams({Data.Note, Data.Hashtags, IntToParam(Data.Flags)});
}

std::string DataContractToParams(const TDataContract& Data) {
  return JoinParams({Data.Name, Data.URI, Data.SourceHash, Data.Agent, Data.Fee, Data.Params});
}

std::string DataDoContractToParams(const TDataDoContract& Data) {
  return JoinParams({Data.Identity, Data.Params});
}

// Both amounts are written with 10 digits, so finer fractions are lost on a round trip.
std::string DataPaymentToParams(const TDataPayment& Data) {
  return JoinParams({IntToParam(Data.ContractID), IntToParam(Data.Payment),
                     IntToParam(Data.FromClientID), IntToParam(Data.ToClientID), Data.TokenSymbol,
                     FloatToParam(Data.Amount, 10), FloatToParam(Data.Commission, 10),
                     AddressToParam(Data.ClientAddress)});
}

}  // namespace norvex
