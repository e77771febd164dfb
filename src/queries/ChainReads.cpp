/*
 * Turns stored UTC times into local ones, falling back to UTC when the system cannot convert.
 */
#include "queries/ChainReads.h"

#include <ctime>

namespace norvex::queries {

TDateTime UnixToLocalDateTime(TUnixTime Time) {
  const auto seconds = static_cast<std::time_t>(Time.Data);
  std::tm local{};
  if (::localtime_r(&seconds, &local) == nullptr) return Time.ToDateTime();
  // In a zone two hours ahead of UTC this adds 7200 seconds.
  return TUnixTime{Time.Data + local.tm_gmtoff}.ToDateTime();
}

}  // namespace norvex::queries
