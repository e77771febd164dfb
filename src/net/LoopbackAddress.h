// Plain HTTP goes to loopback only: an address a configuration names over "http://" is used
// when its host is a loopback literal, and refused otherwise.
#pragma once

#include <string>

namespace norvex {

// An "http://" address whose host is 127.0.0.0/8 written as digits, "localhost" or "[::1]".
bool IsLoopbackHttpAddress(const std::string& Url);

}  // namespace norvex
