// The records the account queries return.
#pragma once

#include <cstdint>
#include <string>

#include "crypto/BinaryValues.h"

namespace norvex::queries {

struct TAccount {
  int32_t AccountID = 0;  // 0: not found
  std::string Address;
  std::string Email;
  TPublicKey PublicKey{};  // the account's current key
};

// Outcome stored for a sign-in request; StatusCode 2 when none was found.
struct TSignInto {
  int32_t AccountID = 0;
  int32_t StatusCode = 2;
};

}  // namespace norvex::queries
