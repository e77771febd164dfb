// Recipients typed by the user: an account ID or an address.
#pragma once

#include <cstdint>
#include <string>

namespace norvex {

// A recipient typed as a number is an account ID; anything else is an address. Account IDs are
// 32-bit: a longer number would wrap round onto another account, so it is not one.
bool ParseAccountID(const std::string& Text, int64_t& ID);

}  // namespace norvex
