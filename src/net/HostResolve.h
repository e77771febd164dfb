// IPv4 name resolution through the system resolver.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace norvex {

// Each address is the 4 bytes in network order, as a socket address holds them. Never raises: a
// failed lookup or an empty host gives an empty list.
std::vector<uint32_t> GetHostIPv4List(const std::string& host);
// The last address of the list; 0 when there is none.
uint32_t ResolveHostIPv4(const std::string& host);

// Dotted text of an address in network order.
std::string IPv4ToText(uint32_t address);
// The machine's host name; empty when the system gives none.
std::string LocalHostName();

}  // namespace norvex
