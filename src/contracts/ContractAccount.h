// TContractAccount ("Accounts"): registers accounts, records sign-in attempts and replaces an
// account's key or address. A key or address changes only by a request signed with the
// account's current key.
#pragma once

#include <cstdint>

#include "contracts/AccountRecord.h"
#include "contracts/Contract.h"
#include "contracts/IcoRecord.h"
#include "contracts/TokenRecord.h"
#include "requests/AccountParams.h"

namespace norvex {

class TContractAccount : public TContract {
 public:
  TContractAccount(int64_t AMinerID, const TRequest& ARequest, TBlockchain& ABlockchain,
                   TQueriesCore& AQueriesCore);

  void DoTransaction() override;

 private:
  void RegistrationLight(const TDataRegistrationLight& Data);
  void SignInto(const TDataSignInto& Data);
  void SetAddress(const TDataSetAddress& Data);
  void SetKey(const TDataSetKey& Data);
  void GrantMainToken(const TDataRegistrationLight& Data);

  TAccount Account;
  TIco Ico;
  TToken FromToken;
  TToken ToToken;
};

}  // namespace norvex
