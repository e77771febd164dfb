// Parameter records of the account contract ("Accounts").
//
// Requests are stored and forwarded by every node, so no password travels in them: where the
// password stood the client writes the block hash of its UTF-8 bytes (64 lower-case hex digits),
// which is also the value the ledger keeps. A new key's blob travels outside the signed request
// text, so "SetKey" names the block hash of that blob and the contract compares the two.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "crypto/HashValues.h"
#include "crypto/TextValues.h"

namespace norvex {

// The value that stands for a password in requests and in the ledger.
TBlockHash HashPassword(std::string_view Password);

// "RegistrationLight", 6 fields.
struct TDataRegistrationLight {
  std::string Email;
  TBlockHash PasswordHash{};
  int32_t ReferID = 0;
  std::string PassPhrase;
  TAddress ClientAddress1{};
  TAddress ClientAddress2{};
};

// "SignInto", 2 fields.
struct TDataSignInto {
  int32_t AccountID = 0;
  TBlockHash PasswordHash{};
};

// The answer to a sign-in: the user random key, 1 field.
struct TDataSignIntoResult {
  TUserRandomKey UserRandomKey{};
};

// "SetKey", 2 fields: the account and the block hash of its new public key blob.
struct TDataSetKey {
  int32_t AccountID = 0;
  TBlockHash PublicKeyHash{};

  static TDataSetKey Create(int32_t AccountID, std::span<const uint8_t> NewPublicKey);
  // True when the key blob that came with the request is the one this request names.
  bool Matches(std::span<const uint8_t> PublicKey) const;
};

// "SetAddress", 2 fields; the address must be the 32-character code of the account's number.
struct TDataSetAddress {
  int32_t AccountID = 0;
  TAddress Address{};
};

// The field that MaskParams hides in logs for "RegistrationLight" and "SignInto".
inline constexpr uint16_t kPasswordParamIndex = 1;

TDataRegistrationLight ParamsToDataRegistrationLight(std::string_view Params);
TDataSignInto ParamsToDataSignInto(std::string_view Params);
TDataSignIntoResult ParamsToDataSignIntoResult(std::string_view Params);
TDataSetKey ParamsToDataSetKey(std::string_view Params);
TDataSetAddress ParamsToDataSetAddress(std::string_view Params);

std::string DataRegistrationLightToParams(const TDataRegistrationLight& Data);
std::string DataSignIntoToParams(const TDataSignInto& Data);
std::string DataSignIntoResultToParams(const TDataSignIntoResult& Data);
std::string DataSetKeyToParams(const TDataSetKey& Data);
std::string DataSetAddressToParams(const TDataSetAddress& Data);

}  // namespace norvex
