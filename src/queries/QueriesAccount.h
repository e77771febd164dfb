// Account queries: who an account is (number, e-mail, address, key), found by number, e-mail,
// public key or address; password checks and the outcome of a sign-in request.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "crypto/TextValues.h"
#include "queries/AccountTypes.h"

namespace norvex {

class TBlockchain;

class TQueriesAccount {
 public:
  explicit TQueriesAccount(TBlockchain& Blockchain) : Blockchain(Blockchain) {}

  // Raises the chain's read error for an account that does not exist.
  queries::TAccount Get(int64_t AccountID);
  bool Exists(int64_t AccountID);
  // The first account whose latest detail carries Email, ignoring ASCII case.
  queries::TAccount GetByEmail(std::string_view Email);
  // The account of the first key record equal to PublicKey (old keys too), with its current key.
  queries::TAccount GetByPublicKey(std::span<const uint8_t> PublicKey);
  // Only each account's latest sign-in record counts; one dropped by a discard counts as none.
  queries::TSignInto GetSignInto(std::string_view UserRandomKey);
  bool IsValidPassword(int64_t AccountID, std::string_view Password);
  // The password as the ledger keeps it: the hash as 64 lower-case hex digits, or the plain text
  // of an account registered with one; empty for an unknown account.
  std::string GetPasswordHash(int64_t AccountID);
  // All 200 key bytes; empty when the account has no key.
  std::vector<uint8_t> GetPublicKey(int32_t AccountID);
  // The all-zero address for an unknown account.
  TAddress GetAddress(int32_t AccountID);
  // The account whose current address is this text (tried through the address code first),
  // else the account of the first address record equal to it; 0 for none.
  int32_t GetByAddress(std::string_view AccountAddress);
  // The stored password hash (64 lower-case hex digits) of the account-detail record numbered
  // DetailID; none when there is no such record.
  std::optional<std::string> GetDetailPasswordHash(int64_t DetailID);

 private:
  TBlockchain& Blockchain;
};

}  // namespace norvex
