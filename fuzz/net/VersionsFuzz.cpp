// The update manifest's version texts as any server may send them, compared with each other and
// with this build's, and the package check of a signature over outside bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "net/UpdateCore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using norvex::TUpdateCore;
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Two versions split at the first line feed; the rest is the signature.
  const size_t cut = text.find('\n');
  const std::string a = text.substr(0, cut);
  const std::string rest = cut == std::string::npos ? std::string() : text.substr(cut + 1);
  const size_t cut2 = rest.find('\n');
  const std::string b = rest.substr(0, cut2);
  const int ab = TUpdateCore::CompareVersions(a, b);
  const int ba = TUpdateCore::CompareVersions(b, a);
  // The order is antisymmetric and every version equals itself.
  if ((ab > 0) != (ba < 0) || (ab == 0) != (ba == 0)) std::abort();
  if (TUpdateCore::CompareVersions(a, a) != 0) std::abort();
  (void)TUpdateCore::CompareVersions(a, "1.2.3");
  const std::vector<uint8_t> signature(rest.begin(), rest.end());
  (void)TUpdateCore::VerifyPackage(a, b, rest, signature);
  return 0;
}
