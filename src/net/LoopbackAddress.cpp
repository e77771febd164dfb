#include "net/LoopbackAddress.h"

namespace norvex {

bool IsLoopbackHttpAddress(const std::string& Url) {
  const std::string scheme = "http://";
  if (Url.compare(0, scheme.size(), scheme) != 0) return false;
  std::string host = Url.substr(scheme.size());
  host = host.substr(0, host.find_first_of("/?#"));
  // A user part could hide the real host behind a loopback-looking name.
  if (host.find('@') != std::string::npos) return false;
  if (host.rfind("[::1]", 0) == 0) return host.size() == 5 || host[5] == ':';
  host = host.substr(0, host.find(':'));
  if (host == "localhost") return true;
  // An IPv4 literal only: "127.0.0.1.example" is a name anyone may own.
  return host.rfind("127.", 0) == 0 && host.size() > 4 &&
         host.find_first_not_of("0123456789.") == std::string::npos;
}

}  // namespace norvex
