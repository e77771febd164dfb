// Base58 text (the Bitcoin alphabet) and TRON addresses: the TRON API writes transfer parties in
// hexadecimal while users and its account paths use the Base58 form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/Types.h"

namespace norvex {

class EBase58Exception : public Exception {
 public:
  using Exception::Exception;
};

// Leading "1" characters become leading zero bytes. Lengths and positions count UTF-16 units,
// as the address checks report them. Raises EBase58Exception for a character outside the
// alphabet.
std::vector<uint8_t> Base58Decode(std::string_view text);

// The prefix byte 0x41 and the 20 address bytes as 42 lower-case hexadecimal digits. The four
// check bytes are dropped unverified: explorers accept such addresses too. Raises
// EBase58Exception when a check fails.
std::string TronAddressToHex(std::string_view address);

// Converts known addresses and compares them with their hexadecimal forms; the program does
// not start when this fails.
bool TronBase58SelfCheck();

}  // namespace norvex
