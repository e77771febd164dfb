/*
 * Converts the account contract's records to and from request text. A parser hands the text and
 * its field count to TParamReader, then takes fields by position from 1; Require stops at the
 * first bad one with that field's message, so reading order decides which fault is reported. The
 * builders write fields in the positions the parsers read, so the two sides must change together.
 */
#include "requests/AccountParams.h"

#include "crypto/AccountCode.h"
#include "lib/TextChecks.h"
#include "requests/ParamFields.h"

namespace norvex {

// The bytes are hashed exactly as given, with no terminator or normalisation, so client and ledger
// must start from identical UTF-8.
TBlockHash HashPassword(std::string_view Password) {
  return TBlockHash::Create(
      std::span(reinterpret_cast<const uint8_t*>(Password.data()), Password.size()));
}

namespace {

// The password field: its hash must be well-formed and must not stand for an empty password,
// which the ledger refuses as it would refuse the empty password itself.
TBlockHash ReadPasswordHash(const TParamReader& R, size_t Pos) {
  // Computed once, on the first call. The hash of an empty password is well-formed and would pass
  // R.Hash, hence the separate comparison.
  static const TBlockHash kEmptyPassword = HashPassword("");
  const TBlockHash hash = R.Hash(Pos, "wrong password");
  Require(hash != kEmptyPassword, "wrong password");
  return hash;
}

}  // namespace

TDataRegistrationLight ParamsToDataRegistrationLight(std::string_view Params) {
  const TParamReader r(Params, 6);
  TDataRegistrationLight d;
  // E-mail and password are checked before the referrer is read.
  d.Email = r.Text(1);
  // Reading text cannot fail once the field count is fixed, so taking field 4 early does not
  // change which error comes first.
  d.PassPhrase = r.Text(4);
  Require(IsValidEmail(d.Email), "wrong email");
  d.PasswordHash = ReadPasswordHash(r, 2);
  d.ReferID = r.Int(3, "wrong ReferID");
  d.ClientAddress1 = r.Address(5);
  d.ClientAddress2 = r.Address(6);
  return d;
}

TDataSignInto ParamsToDataSignInto(std::string_view Params) {
  const TParamReader r(Params, 2);
  TDataSignInto d;
  d.AccountID = r.Int(1, "wrong AccountID");
  d.PasswordHash = ReadPasswordHash(r, 2);
  return d;
}

// An answer without fields leaves the default key; fields after the first are ignored.
TDataSignIntoResult ParamsToDataSignIntoResult(std::string_view Params) {
  const TParamReader r(Params, -1);
  TDataSignIntoResult d;
  if (r.Count() != 0) d.UserRandomKey = TUserRandomKey::FromString(r.Text(1));
  return d;
}

TDataSetKey TDataSetKey::Create(int32_t AccountID, std::span<const uint8_t> NewPublicKey) {
  return {AccountID, TBlockHash::Create(NewPublicKey)};
}

// A request can name the hash of zero bytes, so an empty blob is refused before hashing; a record
// created from an empty key therefore matches nothing.
bool TDataSetKey::Matches(std::span<const uint8_t> PublicKey) const {
  return !PublicKey.empty() && TBlockHash::Create(PublicKey) == PublicKeyHash;
}

TDataSetKey ParamsToDataSetKey(std::string_view Params) {
  const TParamReader r(Params, 2);
  TDataSetKey d;
  d.AccountID = r.Int(1, "wrong AccountID");
  d.PublicKeyHash = r.Hash(2, "wrong PublicKeyHash");
  return d;
}

TDataSetAddress ParamsToDataSetAddress(std::string_view Params) {
  const TParamReader r(Params, 2);
  TDataSetAddress d;
  d.AccountID = r.Int(1, "wrong AccountID");
  d.Address = r.Address(2);
  // An account's address is the code of its own number, checked on the address as stored.
  const std::string address = d.Address.ToString();
  // Reading an address never fails, and a longer field was already cut to 32 bytes, so shorter
  // text has to be caught here, before it is decoded.
  Require(TextLength(address) == 32, "wrong address");
  Require(DecodeCode(address) == d.AccountID, "wrong address");
  return d;
}

// The hash stays second, as in the sign-in text: kPasswordParamIndex is 1 counted from 0, and log
// masking relies on it.
std::string DataRegistrationLightToParams(const TDataRegistrationLight& Data) {
  return JoinParams({Data.Email, HashToParam(Data.PasswordHash), IntToParam(Data.ReferID),
                     Data.PassPhrase, AddressToParam(Data.ClientAddress1),
                     AddressToParam(Data.ClientAddress2)});
}

std::string DataSignIntoToParams(const TDataSignInto& Data) {
  return JoinParams({IntToParam(Data.AccountID), HashToParam(Data.PasswordHash)});
}

std::string DataSignIntoResultToParams(const TDataSignIntoResult& Data) {
  return Data.UserRandomKey.ToString();
}

std::string DataSetKeyToParams(const TDataSetKey& Data) {
  return JoinParams({IntToParam(Data.AccountID), HashToParam(Data.PublicKeyHash)});
}

std::string DataSetAddressToParams(const TDataSetAddress& Data) {
  return JoinParams({IntToParam(Data.AccountID), AddressToParam(Data.Address)});
}

}  // namespace norvex
