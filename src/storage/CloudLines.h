// The cloud service's reply stream cut into lines.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace norvex {

// Text waiting for its line end beyond this is no reply of the service: the connection is
// dropped rather than the buffer growing without bound.
inline constexpr std::size_t kCloudMaxLineLength = 1024 * 1024;

// The next complete reply line of Text from Offset on (CR or LF ends a line; blank lines are
// skipped), with Offset moved past it. Without one, nothing is returned and Offset stays past the
// lines already taken, so Text from Offset is the unfinished rest.
std::optional<std::string> TakeCloudLine(std::string_view Text, std::size_t& Offset);

// Whether the unfinished rest has grown past what one reply line may be.
inline bool CloudRestTooLong(std::string_view Rest) {
  return Rest.size() > kCloudMaxLineLength;
}

}  // namespace norvex
