// Text ids and names that several swap screens show alike.
#pragma once

namespace norvex::ui::swap {

// The exchange service the screens name.
inline constexpr const char* kServiceName = "ZaZavi";
// The order type the gate reports for a purchase.
inline constexpr int kTypeBuy = 1;

}  // namespace norvex::ui::swap
