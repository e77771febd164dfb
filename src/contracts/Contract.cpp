/*
 * Ends a request with an error when its signature fails or its method is unknown.
 */
#include "contracts/Contract.h"

#include "lib/Types.h"

namespace norvex {

void TContract::RequireSigned() const {
  Require(ValidSigned, "invalid signature");
}

void TContract::RaiseUnknownCall(const std::string& Method) {
  ThrowRequire("unknown call " + Method, 0);
}

}  // namespace norvex
