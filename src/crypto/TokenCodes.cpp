/*
 * Names record codes through switches without a default: a stored byte outside the enumerators
 * matches no case and reaches the final return.
 */
#include "crypto/TokenCodes.h"

namespace norvex {

std::string ToString(TDirect direct) {
  switch (direct) {
    case TDirect::From:
      return "from";
    case TDirect::To:
      return "to";
  }
  return "indefinite";
}

std::string ToString(TTokenType tokenType) {
  switch (tokenType) {
    case TTokenType::Coin:
      return "coin";
    case TTokenType::Token:
      return "token";
  }
  return "indefinite";
}

}  // namespace norvex
