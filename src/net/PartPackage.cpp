/*
 * Takes the 8-byte count off the front of a package and feeds the rest to the blockchain as an
 * in-memory stream.
 */
#include "net/PartPackage.h"

#include <cstring>
#include <ios>
#include <sstream>
#include <string>

#include "blockchain/Blockchain.h"
#include "lib/Types.h"

namespace norvex {

int64_t ReadPartPackage(TBlockchain& Blockchain, const std::vector<uint8_t>& Package,
                        const std::atomic<bool>& Aborted, bool& Read) {
  int64_t master = 0;
  Require(Package.size() >= sizeof master, "part package too short");
  std::memcpy(&master, Package.data(), sizeof master);
  std::istringstream stream(
      std::string(reinterpret_cast<const char*>(Package.data()) + sizeof master,
                  Package.size() - sizeof master),
      std::ios::binary);
  Read = true;
  // ReadSection does the work inside the condition and its false ends the loop; Aborted is tested
  // first.
  while (!Aborted && Blockchain.ReadSection(stream)) {
  }
  return master;
}

}  // namespace norvex
