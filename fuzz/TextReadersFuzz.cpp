// Readers of outside text: numbers, ISO 8601 times, the e-mail and URI checks.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "lib/ConvertError.h"
#include "lib/NumberFormat.h"
#include "lib/TextChecks.h"
#include "lib/UnixTime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The view borrows the input with no terminating zero, so each reader must stop at its length.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const long double value = norvex::ParseFloat(text);
    // Text for infinity, NaN or an overflowing number has to be refused with EConvertError;
    // returning such a value aborts.
    if (!std::isfinite(value)) std::abort();
    (void)norvex::FloatToStrDigitsInvariant(value, 8);
  } catch (const norvex::EConvertError&) {
  }
  try {
    const norvex::TUnixTime time = norvex::TUnixTime::FromString(text);
    // Times are compared, not texts, so the input's spelling may differ from what ToString writes.
    if (norvex::TUnixTime::FromString(time.ToString()) != time) std::abort();
  } catch (const norvex::EConvertError&) {
  }
  (void)norvex::IsValidEmail(text);
  (void)norvex::IsValidURI(text);
  return 0;
}
