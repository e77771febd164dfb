// Text ids and names that several swap screens show alike.
#pragma once

namespace norvex::ui::swap {

inline constexpr int kTextBuy = 322;
inline constexpr int kTextSell = 323;
inline constexpr int kTextPrice = 324;
inline constexpr int kTextFee = 762;
inline constexpr int kTextFor = 828;
inline constexpr int kTextYouPay = 836;
inline constexpr int kTextInformation = 878;
// The exchange service the screens name.
inline constexpr const char* kServiceName = "ZaZavi";
// The order type the gate reports for a purchase.
inline constexpr int kTypeBuy = 1;

}  // namespace norvex::ui::swap
