/*
 * Formats text under one lazily created "C" locale by swapping the thread's locale around a
 * vsnprintf call.
 */
#include "lib/CLocale.h"

#include <cstdarg>
#include <cstdio>

#include "lib/Types.h"

namespace norvex {

locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  PanicIfCode(locale == static_cast<locale_t>(nullptr), "cannot create the C locale",
              kPanicGeneral);
  return locale;
}

int FormatCLocale(char* buffer, size_t size, const char* format, ...) {
  const locale_t previous = uselocale(CLocale());
  va_list args;
  va_start(args, format);
  // The length is what the full text needs, so a result of size or more means buffer holds a cut
  // text.
  const int length = std::vsnprintf(buffer, size, format, args);
  va_end(args);
  uselocale(previous);
  return length;
}

}  // namespace norvex
