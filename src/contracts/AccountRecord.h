// TAccount: the current blocks of one account, and the only way contracts change them.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "blockchain/Account.h"
#include "blockchain/DataBlock.h"
#include "blockchain/DynamicBlock.h"
#include "crypto/HashValues.h"
#include "crypto/TextValues.h"
#include "lib/UnixTime.h"
#include "requests/AccountParams.h"

namespace norvex {

class TBlockchain;

struct TAccount {
  TBlockchain* Blockchain = nullptr;
  TUnixTime TimeEvent{};
  TDataBlock<TBlockAccount> Account{};
  TDataBlock<TBlockDetailAccount> DetailAccount{};
  TDataBlock<TBlockSignInto> SignInto{};
  TDynamicBlock<TBlockStateAccount> StateAccount{};

  void Init(TBlockchain& ABlockchain, TUnixTime ATimeEvent);

  // The account whose current e-mail equals Email, ignoring ASCII case, as the detail record
  // would hold it (cut to its capacity).
  bool GetByEmail(const std::string& Email);
  bool Get(int64_t AccountID);
  void Create(const TDataRegistrationLight& Data);
  void SetPublicKey(std::span<const uint8_t> PublicKey);
  void SetKey(std::span<const uint8_t> PublicKey);
  void SetAddress(const TAddress& Address);
  void SetSignInto(const std::string& UserRandomKey, int32_t StatusCode);
  // Requests carry the password's block hash, which is what the detail record keeps.
  bool SamePassword(const TBlockHash& PasswordHash) const;

 private:
  void Clear();
  void LoadSignInto(int64_t Index);
  void WriteKey(std::span<const uint8_t> PublicKey, int64_t FromBlock);
};

}  // namespace norvex
