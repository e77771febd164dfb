// The names of the style's values; app.qss writes them as @{name}, code passes them to Style.
#pragma once

namespace norvex::ui::tok {

namespace color {
inline constexpr const char* card = "color.card";
inline constexpr const char* bar = "color.bar";
inline constexpr const char* field = "color.field";
inline constexpr const char* dialog = "color.dialog";
inline constexpr const char* light = "color.light";
inline constexpr const char* text = "color.text";
inline constexpr const char* text2 = "color.text2";
inline constexpr const char* text3 = "color.text3";
inline constexpr const char* accent = "color.accent";
inline constexpr const char* link = "color.link";
inline constexpr const char* online = "color.online";
inline constexpr const char* offline = "color.offline";
inline constexpr const char* gold = "color.gold";
inline constexpr const char* page = "color.page";
inline constexpr const char* pressed = "color.pressed";
inline constexpr const char* onLight = "color.onLight";
inline constexpr const char* focus = "color.focus";
}  // namespace color

namespace radius {
inline constexpr const char* s = "radius.s";
inline constexpr const char* m = "radius.m";
inline constexpr const char* l = "radius.l";
}  // namespace radius

// The one spacing scale: every inset, gap and padding is one of these.
namespace space {
inline constexpr const char* xxs = "space.2xs";  // 2
inline constexpr const char* xs = "space.xs";    // 4
inline constexpr const char* s = "space.s";      // 8: label to field
inline constexpr const char* sm = "space.sm";    // 10: bar padding
inline constexpr const char* m = "space.m";      // 12: field padding, card gap
inline constexpr const char* l = "space.l";      // 16: card padding
inline constexpr const char* xxl = "space.2xl";  // 24: section gap
inline constexpr const char* xxxl = "space.3xl";
inline constexpr const char* xxxxl = "space.4xl";
}  // namespace space

namespace type {
inline constexpr const char* body = "type.body";
inline constexpr const char* label = "type.label";
inline constexpr const char* button = "type.button";
}  // namespace type

// Control states: hover, press, error and the keyboard focus ring on light surfaces.
namespace color {
inline constexpr const char* cardHover = "color.cardHover";
inline constexpr const char* fieldHover = "color.fieldHover";
inline constexpr const char* accentHover = "color.accentHover";
inline constexpr const char* accentPressed = "color.accentPressed";
inline constexpr const char* error = "color.error";
inline constexpr const char* focusOnLight = "color.focusOnLight";
inline constexpr const char* placeholder = "color.placeholder";
}  // namespace color
namespace size {
inline constexpr const char* focusRing = "size.focusRing";
inline constexpr const char* focusOffset = "size.focusOffset";
inline constexpr const char* scrollBar = "size.scrollBar";
}  // namespace size
// The face for figures (amounts, prices, rates, times, counters).
namespace font {
inline constexpr const char* figures = "font.figures";
}  // namespace font

// Widgets, animations and resources.
namespace color {
inline constexpr const char* rippleStart = "color.rippleStart";
inline constexpr const char* rippleSelected = "color.rippleSelected";
inline constexpr const char* arcDisc = "color.arcDisc";
inline constexpr const char* arcRing = "color.arcRing";
inline constexpr const char* messageLink = "color.messageLink";
inline constexpr const char* onLight2 = "color.onLight2";
}  // namespace color
// Frames: overlays, pickers, lists, slider dots, switches, busy rings.
namespace color {
inline constexpr const char* scrim = "color.scrim";
inline constexpr const char* tint = "color.tint";
inline constexpr const char* lineLight = "color.lineLight";
inline constexpr const char* dotInactive = "color.dotInactive";
}  // namespace color
namespace radius {
inline constexpr const char* bar = "radius.bar";
inline constexpr const char* stated2 = "radius.stated2";
}  // namespace radius
namespace type {
inline constexpr const char* caption = "type.caption";
inline constexpr const char* subhead = "type.subhead";
inline constexpr const char* headline = "type.headline";
inline constexpr const char* micro = "type.micro";
inline constexpr const char* axis = "type.axis";
}  // namespace type
// Node, update, import and bootstrap screens.
namespace size {
// The smallest hit area of a control.
inline constexpr const char* minHit = "size.minHit";
// A status dot.
inline constexpr const char* dot = "size.dot";
}  // namespace size

// wallets and home
namespace color {
inline constexpr const char* in = "color.in";
inline constexpr const char* out = "color.out";
inline constexpr const char* line = "color.line";
inline constexpr const char* ripple = "color.ripple";
inline constexpr const char* sell = "color.sell";
}  // namespace color
namespace space {
inline constexpr const char* xl = "space.xl";
}  // namespace space
namespace type {
inline constexpr const char* amountL = "type.amountL";
inline constexpr const char* title = "type.title";
}  // namespace type
namespace size {
inline constexpr const char* qr = "size.qr";
inline constexpr const char* hit = "size.hit";
}  // namespace size

// Token, payment and contract screens: the bill states.
namespace color {
inline constexpr const char* payPending = "color.payPending";
inline constexpr const char* payDeclined = "color.payDeclined";
inline constexpr const char* payError = "color.payError";
}  // namespace color

// Cloud exchange, coin game and staking screens.
namespace color {
inline constexpr const char* up = "color.up";
inline constexpr const char* danger = "color.danger";
// The selected coin side, the coin's head and the bet slider's fill run between these two.
inline constexpr const char* coinFrom = "color.coinFrom";
inline constexpr const char* coinTo = "color.coinTo";
// A stake's profit before and after its term.
inline constexpr const char* stakeWithin = "color.stakeWithin";
inline constexpr const char* stakeOver = "color.stakeOver";
}  // namespace color

// NFT screens.
namespace color {
inline constexpr const char* yellow = "color.yellow";
inline constexpr const char* none = "color.none";
inline constexpr const char* nftGreyEnd = "color.nftGreyEnd";
inline constexpr const char* nftBackdrop = "color.nftBackdrop";
inline constexpr const char* nftStepStart = "color.nftStepStart";
inline constexpr const char* nftStepEnd = "color.nftStepEnd";
}  // namespace color

// wallets and home: press feedback
namespace color {
inline constexpr const char* rippleTileStart = "color.rippleTileStart";
}  // namespace color
namespace size {
inline constexpr const char* emblem = "size.emblem";
inline constexpr const char* cardEmblem = "size.cardEmblem";
}  // namespace size

// Exchange screens: rising and falling changes, listing states, the exchange's own accents.
namespace color {
inline constexpr const char* dexUp = "color.dexUp";
inline constexpr const char* dexDown = "color.dexDown";
inline constexpr const char* dexYellow = "color.dexYellow";
inline constexpr const char* dexDanger = "color.dexDanger";
inline constexpr const char* dexHeader = "color.dexHeader";
inline constexpr const char* dexViolet = "color.dexViolet";
inline constexpr const char* dexGradientFrom = "color.dexGradientFrom";
inline constexpr const char* dexGradientTo = "color.dexGradientTo";
// Rising and falling figures as text on the dark surfaces.
inline constexpr const char* upText = "color.upText";
inline constexpr const char* downText = "color.downText";
}  // namespace color
namespace size {
inline constexpr const char* dexTabBar = "size.dexTabBar";
}  // namespace size

// Swap screens.
namespace radius {
inline constexpr const char* swapHelp = "radius.swapHelp";
}  // namespace radius

// Storage screens.
namespace color {
inline constexpr const char* storagePreview = "color.storagePreview";
}  // namespace color

// Exchange trading rows and the trends screen: the buy side, the chart's axes, candles and
// volume and depth washes.
namespace color {
inline constexpr const char* dexBuy = "color.dexBuy";
inline constexpr const char* dexAxis = "color.dexAxis";
inline constexpr const char* candleBear = "color.candleBear";
inline constexpr const char* candleBull = "color.candleBull";
inline constexpr const char* volumeBear = "color.volumeBear";
inline constexpr const char* volumeBull = "color.volumeBull";
inline constexpr const char* depthSellArea = "color.depthSellArea";
inline constexpr const char* depthBuyArea = "color.depthBuyArea";
}  // namespace color
namespace radius {
inline constexpr const char* dexPill = "radius.dexPill";
}  // namespace radius

// Exchange trading screen: the maximum link, the lines between open orders, the percent bars.
namespace color {
inline constexpr const char* dexMax = "color.dexMax";
inline constexpr const char* dexOrderLine = "color.dexOrderLine";
}  // namespace color
namespace size {
inline constexpr const char* dexPercentBar = "size.dexPercentBar";
}  // namespace size
namespace radius {
inline constexpr const char* dexPercentBar = "radius.dexPercentBar";
inline constexpr const char* dexMax = "radius.dexMax";
}  // namespace radius

}  // namespace norvex::ui::tok
