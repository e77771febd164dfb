// Length-prefixed fields as a peer may send them: never a crash, a huge allocation or a short
// read taken as data.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "lib/StreamUtils.h"
#include "lib/Types.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  try {
    while (true) {
      const std::vector<uint8_t> bytes = norvex::StreamReadBytes(in, 1 << 20);
      std::ostringstream out;
      norvex::StreamWriteBytes(out, bytes);
      std::istringstream again(out.str());
      if (norvex::StreamReadBytes(again, 1 << 20) != bytes) std::abort();
    }
  } catch (const norvex::ERequireException&) {
  }
  return 0;
}
