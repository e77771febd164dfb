// A news picture from the network: decoded only within a size and memory budget, since its
// bytes come from outside.
#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

namespace norvex::ui::onboarding {

// Pictures larger than this on either side are not decoded.
inline constexpr int kMaxPictureSide = 4096;
// The decoder's own allocation limit, in megabytes.
inline constexpr int kPictureAllocationLimitMB = 64;

// The decoded picture, or a null image for data that is not a picture or is too large.
QImage DecodeNewsPicture(const std::vector<uint8_t>& Data);

}  // namespace norvex::ui::onboarding
