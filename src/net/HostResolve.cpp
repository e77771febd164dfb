/*
 * Turns host names into IPv4 addresses and addresses into text, and reads the machine's own name.
 * Addresses stay in network order from the resolver to inet_ntop, so no step swaps bytes.
 */
#include "net/HostResolve.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace norvex {

std::vector<uint32_t> GetHostIPv4List(const std::string& host) {
  std::vector<uint32_t> result;
  if (host.empty()) return result;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // Fixing the socket type keeps the resolver from listing the same address once per type.
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo* list = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0) return result;
  for (addrinfo* entry = list; entry != nullptr; entry = entry->ai_next)
    if (entry->ai_family == AF_INET && entry->ai_addr != nullptr)
      result.push_back(reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr);
  // The entries belong to the resolver; only the copied 4-byte values outlive this call.
  freeaddrinfo(list);
  return result;
}

uint32_t ResolveHostIPv4(const std::string& host) {
  const std::vector<uint32_t> list = GetHostIPv4List(host);
  return list.empty() ? 0 : list.back();
}

std::string IPv4ToText(uint32_t address) {
  in_addr a{};
  a.s_addr = address;
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &a, text, sizeof(text));
  return text;
}

std::string LocalHostName() {
  // One byte less is offered to gethostname, so a cut name still ends in zero.
  char name[256] = {};
  if (gethostname(name, sizeof(name) - 1) != 0) return {};
  return name;
}

}  // namespace norvex
