// The C locale for number text that must not depend on the process locale.
#pragma once

#include <locale.h>
#include <cstddef>

namespace norvex {

// The process-wide "C" locale object, created once.
locale_t CLocale();

// snprintf under the C locale (switched for this thread only, then restored).
[[gnu::format(printf, 3, 4)]] int FormatCLocale(char* buffer, size_t size, const char* format, ...);

}  // namespace norvex
