// The account ledger: accounts, their details, keys, addresses and sign-in attempts (data
// chains, sign-ins sparse) and one state record per account pointing at the newest of each.
//
// Lockstep: "accounts", "accounts-detail" and "accounts-state" grow together, so record i of
// each belongs to account i. Keys and addresses of one account form backward lists through
// FromBlock; the state record points at their heads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "blockchain/ChainLookup.h"
#include "blockchain/DataChain.h"
#include "blockchain/DynamicChain.h"
#include "blockchain/SparseDataChain.h"
#include "crypto/BinaryValues.h"
#include "crypto/FixedStrings.h"
#include "crypto/HashValues.h"
#include "crypto/TextValues.h"
#include "lib/UnixTime.h"

namespace norvex {

// Outcomes of a sign-in attempt (TBlockSignInto::StatusCode).
inline constexpr int32_t kSignIntoAccepted = 0;
inline constexpr int32_t kSignIntoNoAccount = 2;
inline constexpr int32_t kSignIntoRefused = 309;

struct TBlockAccount {
  TUnixTime RegDate;
};
static_assert(sizeof(TBlockAccount) == 8 && alignof(TBlockAccount) == 8);

struct TBlockDetailAccount {
  int64_t AccountID;
  int64_t FromBlock;  // always 0: an account has one detail record
  TString<16> Phone;  // first 4 bytes: the referrer's account number (Int32 LE)
  TString<40> Email;
  TString<16> PasswordText;  // written empty
  TBlockHash PasswordHash;   // block hash of the password's UTF-8 bytes
  TString<32> PassPhrase;
};
static_assert(sizeof(TBlockDetailAccount) == 256 && alignof(TBlockDetailAccount) == 8);
static_assert(offsetof(TBlockDetailAccount, Phone) == 16 &&
              offsetof(TBlockDetailAccount, Email) == 48 &&
              offsetof(TBlockDetailAccount, PasswordText) == 128 &&
              offsetof(TBlockDetailAccount, PasswordHash) == 160 &&
              offsetof(TBlockDetailAccount, PassPhrase) == 192);

struct TBlockKeyAccount {
  int64_t AccountID;
  int64_t FromBlock;  // the account's previous key record, 0 for its first
  TPublicKey PublicKey;
};
static_assert(sizeof(TBlockKeyAccount) == 216 && alignof(TBlockKeyAccount) == 8);
static_assert(offsetof(TBlockKeyAccount, PublicKey) == 16);

struct TBlockAddressAccount {
  int64_t AccountID;
  int64_t FromBlock;  // the account's previous address record, 0 for its first
  TAddress Address;
};
static_assert(sizeof(TBlockAddressAccount) == 48 && alignof(TBlockAddressAccount) == 8);
static_assert(offsetof(TBlockAddressAccount, Address) == 16);

// Alignment 4: in its frame the payload starts at 44, not 48.
struct TBlockSignInto {
  TUserRandomKey UserRandomKey;
  int32_t AccountID;   // 32-bit, as in sign-in requests
  int32_t StatusCode;  // kSignIntoAccepted, kSignIntoRefused or kSignIntoNoAccount
};
static_assert(sizeof(TBlockSignInto) == 40 && alignof(TBlockSignInto) == 4);
static_assert(offsetof(TBlockSignInto, AccountID) == 32 &&
              offsetof(TBlockSignInto, StatusCode) == 36);

struct TBlockStateAccount {
  int64_t LastAccount;   // the account's record in "accounts-detail" (not "accounts")
  int64_t LastSignInto;  // newest record in "accounts-signinto", 0 for none
  int64_t LastKey;       // newest record in "accounts-keys", 0 for none
  int64_t LastAddress;   // newest record in "accounts-addresses", 0 for none
};
static_assert(sizeof(TBlockStateAccount) == 32 && alignof(TBlockStateAccount) == 8);

static_assert(sizeof(TDataBlock<TBlockAccount>) == 64 &&
              offsetof(TDataBlock<TBlockAccount>, TimeEvent) == 56);
static_assert(sizeof(TDataBlock<TBlockDetailAccount>) == 312 &&
              offsetof(TDataBlock<TBlockDetailAccount>, TimeEvent) == 304);
static_assert(sizeof(TDataBlock<TBlockKeyAccount>) == 272 &&
              offsetof(TDataBlock<TBlockKeyAccount>, TimeEvent) == 264);
static_assert(sizeof(TDataBlock<TBlockAddressAccount>) == 104 &&
              offsetof(TDataBlock<TBlockAddressAccount>, TimeEvent) == 96);
static_assert(sizeof(TDataBlock<TBlockSignInto>) == 96 &&
              offsetof(TDataBlock<TBlockSignInto>, Data) == 44 &&
              offsetof(TDataBlock<TBlockSignInto>, TimeEvent) == 88);
static_assert(sizeof(TDynamicBlock<TBlockStateAccount>) == 48 &&
              offsetof(TDynamicBlock<TBlockStateAccount>, Data) == 16);

// Compiled once, each in its file of instances/ (named after the chain).
extern template class TBaseChain<TDataBlock<TBlockAccount>>;
extern template class TDataChain<TBlockAccount>;
extern template class TBaseChain<TDataBlock<TBlockDetailAccount>>;
extern template class TDataChain<TBlockDetailAccount>;
extern template class TBaseChain<TDataBlock<TBlockKeyAccount>>;
extern template class TDataChain<TBlockKeyAccount>;
extern template class TBaseChain<TDataBlock<TBlockAddressAccount>>;
extern template class TDataChain<TBlockAddressAccount>;
extern template class TBaseChain<TDataBlock<TBlockSignInto>>;
extern template class TDataChain<TBlockSignInto>;
extern template class TSparseDataChain<TBlockSignInto>;
extern template class TBaseChain<TDynamicBlock<TBlockStateAccount>>;
extern template class TDynamicChain<TBlockStateAccount>;

class TAccountChain : public TDataChain<TBlockAccount> {
 public:
  static constexpr bool kResident = true;  // read by every request
  using TDataChain::TDataChain;
};

// Lookup by e-mail address is answered from a value index kept in step with the chain.
class TDetailAccountChain
    : public TIndexedChain<TDataChain<TBlockDetailAccount>, TDetailAccountChain> {
 public:
  using TIndexedChain::TIndexedChain;

  // The lowest-indexed detail whose e-mail equals Email (as UTF-16) ignoring ASCII case; a miss
  // leaves Block as it was.
  bool GetByEmail(std::u16string_view Email, TDataBlock<TBlockDetailAccount>& Block);

 private:
  friend TIndexedChain;
  void ForgetIndexed(int64_t Count) { FByEmail.Forget(Count); }

  // Key: the address with ASCII letters in upper case.
  TChainValueIndex<std::u16string> FByEmail;
};

class TKeysAccountChain : public TDataChain<TBlockKeyAccount> {
 public:
  static constexpr bool kResident = true;  // every request's signature is checked against it
  using TDataChain::TDataChain;
};

class TAddressAccountChain : public TDataChain<TBlockAddressAccount> {
 public:
  using TDataChain::TDataChain;
};

class TSignIntoChain : public TSparseDataChain<TBlockSignInto> {
 public:
  using TSparseDataChain::TSparseDataChain;
};

class TStateAccountChain : public TDynamicChain<TBlockStateAccount> {
 public:
  static constexpr bool kResident = true;  // read by every request
  using TDynamicChain::TDynamicChain;
};

}  // namespace norvex
