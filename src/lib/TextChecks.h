// Input checks for e-mail addresses, phone numbers and URIs. They decide whether a request is
// accepted on every node, so their meaning is frozen; none of them raises.
#pragma once

#include <string_view>

namespace norvex {

// A match of "[\w.-]+@([\w-]+(.[\w-]+)+)" anywhere in the text: not anchored, "." is any
// character but a line feed, \w is ASCII only. Invalid UTF-8 is no address.
bool IsValidEmail(std::string_view text);

// "+" followed by digits only, 10 characters at least.
bool IsValidPhone(std::string_view text);

// An absolute URI (scheme ":" ...; a "//" authority may carry a numeric port) whose lower-cased
// characters are all a-z, 0-9, "-", ".", "/", ":" or "_".
bool IsValidURI(std::string_view text);

}  // namespace norvex
