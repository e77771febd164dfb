// The payload helpers of the node link on a peer's bytes: compressed block data (never inflated
// past its bound), the index payload, and the text fields of the link's text packages.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "net/NodePackages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace norvex;
  const std::vector<uint8_t> bytes(data, data + size);
  constexpr size_t kBound = 1 << 16;
  if (const auto inflated = UnzipBlockData(bytes, kBound)) {
    if (inflated->size() > kBound) std::abort();
    // What inflates compresses back to the same bytes.
    if (UnzipBlockData(ZipBlockData(*inflated), kBound) != inflated) std::abort();
  }
  if (const auto index = ReadIndexPayload(bytes))
    if (ReadIndexPayload(IndexPayload(*index)) != index) std::abort();

  const std::string text(bytes.begin(), bytes.end());
  const std::vector<std::string> fields = SplitFields(text);
  // The fields joined at single blanks give the text back.
  std::string joined;
  for (size_t i = 0; i < fields.size(); ++i) joined += (i > 0 ? " " : "") + fields[i];
  if (!fields.empty() && joined != text) std::abort();
  for (const std::string& field : fields) (void)TextToInt64(field);
  return 0;
}
