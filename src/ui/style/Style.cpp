/*
 * Holds the table of named style values and turns app.qss, written with @{name} placeholders, into
 * the application's look. Lookups go through TokenValue, which raises on an unknown name, so a
 * misspelt token stops both painted colours and the expansion of the stylesheet. LoadAppStyle
 * joins the parts: it fills the palette, expands and sets the sheet, then installs the focus ring,
 * and it needs the application object to exist first. Style::set serves single widgets when a
 * property the sheet selects on changes.
 */
#include "ui/style/Style.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QPalette>
#include <QStyle>
#include <QWidget>
#include <map>

#include "lib/Types.h"
#include "ui/style/FocusRing.h"
#include "ui/style/Tokens.h"

namespace norvex::ui {
namespace {

// Built on the first call and kept until the program ends, so the returned reference stays valid
// between calls.
const std::map<std::string, std::string>& Tokens() {
  // Colours with eight digits put the alpha first, as Qt reads them: #7D000000 is black with alpha
  // 0x7D, 125 of 255, about half opaque. The map keeps one entry per name, so a name listed twice
  // must carry the same value both times, as color.sell does.
  static const std::map<std::string, std::string> table{
      {"color.card", "#2B1B40"},
      {"color.bar", "#3C284E"},
      {"color.field", "#403253"},
      {"color.dialog", "#200731"},
      {"color.light", "#FFFFFF"},
      {"color.text", "#FFFFFF"},
      {"color.text2", "#A1AEC0"},
      {"color.text3", "#807193"},
      {"color.accent", "#1167E7"},
      {"color.link", "#FF6F06"},
      {"color.online", "#66C2F1"},
      {"color.offline", "#FC5D40"},
      {"color.gold", "#FFD700"},
      {"color.page", "#200731"},
      {"color.pressed", "#463B55"},
      {"color.onLight", "#200731"},
      {"color.focus", "#66C2F1"},
      {"radius.s", "5"},
      {"radius.m", "10"},
      {"radius.l", "20"},
      {"space.2xs", "2"},
      {"space.xs", "4"},
      {"space.s", "8"},
      {"space.sm", "10"},
      {"space.m", "12"},
      {"space.l", "16"},
      {"space.2xl", "24"},
      {"space.3xl", "32"},
      {"space.4xl", "40"},
      // Control states.
      {"color.cardHover", "#38294B"},
      {"color.fieldHover", "#4A3D5E"},
      {"color.accentHover", "#2976E9"},
      {"color.accentPressed", "#0E58C4"},
      {"color.error", "#FA4D55"},
      {"color.focusOnLight", "#1167E7"},
      {"color.placeholder", "#A1AEC0"},
      {"size.focusRing", "2"},
      {"size.focusOffset", "2"},
      {"size.scrollBar", "6"},
      {"font.figures", "Inter Tabular"},
      {"type.body", "14"},
      {"type.label", "13"},
      {"type.button", "16"},
      // onboarding
      {"type.display", "32"},
      {"type.title", "24"},
      {"color.sell", "#FA4D55"},
      {"color.warning", "#E74E00"},
      {"color.updateOffer", "#502392"},
      // Widgets, animations and resources.
      {"color.rippleStart", "#FFFFFF"},
      {"color.rippleSelected", "#EDEDED"},
      {"color.arcDisc", "#F2F2F2"},
      {"color.arcRing", "#1167E7"},
      {"color.messageLink", "#0000FF"},
      {"color.onLight2", "#6B7F9D"},
      // Frames.
      {"color.scrim", "#7D000000"},
      {"color.tint", "#C8200731"},
      {"color.lineLight", "#DFE4EB"},
      {"color.dotInactive", "#C0C0C0"},
      {"radius.bar", "25"},
      {"radius.stated2", "2"},
      {"type.caption", "11"},
      {"type.subhead", "18"},
      {"type.headline", "20"},
      {"type.micro", "10"},
      {"type.axis", "9"},

      // wallets and home
      {"color.in", "#FF7201"},
      {"color.out", "#5DBBEF"},
      {"color.line", "#1FFFFFFF"},
      {"color.ripple", "#402070"},
      {"color.sell", "#FA4D55"},
      {"space.xl", "20"},
      {"type.amountL", "22"},
      {"size.qr", "160"},
      {"size.hit", "44"},

      // Node, update, import and bootstrap screens.
      {"size.minHit", "40"},
      {"size.dot", "8"},

      // Token, payment and contract screens.
      {"color.payPending", "#FF7201"},
      {"color.payDeclined", "#5DBBEF"},
      {"color.payError", "#FF0000"},

      // Cloud exchange, coin game and staking screens.
      {"color.up", "#0D6BF1"},
      {"color.danger", "#F22574"},
      {"color.coinFrom", "#368FFF"},
      {"color.coinTo", "#FF64F7"},
      {"color.stakeWithin", "#88FAAF"},
      {"color.stakeOver", "#DC143F"},

      // NFT screens.
      {"color.yellow", "#FFBC02"},
      {"color.none", "#00000000"},
      {"color.nftGreyEnd", "#33807193"},
      {"color.nftBackdrop", "#804A2C5F"},
      {"color.nftStepStart", "#FF7200"},
      {"color.nftStepEnd", "#FF3570"},

      // wallets and home: press feedback
      {"color.rippleTileStart", "#002B1B40"},
      {"size.emblem", "64"},
      {"size.cardEmblem", "40"},

      // Exchange screens.
      {"color.dexUp", "#0D6BF1"},
      {"color.dexDown", "#E55256"},
      {"color.dexYellow", "#FFBC02"},
      {"color.dexDanger", "#F22574"},
      {"color.dexHeader", "#8E8E9F"},
      {"color.dexViolet", "#CC2DFF"},
      {"color.dexGradientFrom", "#445FFF"},
      {"color.dexGradientTo", "#DF25FF"},
      {"size.dexTabBar", "75"},
      // Rising and falling figures as text on the dark surfaces: the stated fills read under
      // 4.5:1 there, so text takes the lighter blue and the error red of the same meaning.
      {"color.upText", "#66C2F1"},
      {"color.downText", "#FA4D55"},

      // Swap screens: the help pop-up's corners.
      {"radius.swapHelp", "8"},

      // Storage screens: the file preview's circle and the tab bar.
      {"color.storagePreview", "#3B2848"},

      // Exchange trading rows and the trends screen.
      {"color.dexBuy", "#1CBC6F"},
      {"color.dexAxis", "#485D7D"},
      {"color.candleBear", "#E33D32"},
      {"color.candleBull", "#0D6BF1"},
      {"color.volumeBear", "#55E33D32"},
      {"color.volumeBull", "#550D6BF1"},
      {"color.depthSellArea", "#22E33D32"},
      {"color.depthBuyArea", "#220D6BF1"},
      {"radius.dexPill", "22"},

      // Exchange trading screen.
      {"color.dexMax", "#69C2F1"},
      {"color.dexOrderLine", "#4DFFFFFF"},
      {"size.dexPercentBar", "6"},
      {"radius.dexPercentBar", "3"},
      {"radius.dexMax", "2"},
  };
  return table;
}

}  // namespace

// The iterator is checked before it is read, since end() must not be dereferenced. Names match
// exactly, so case and spaces count.
std::string TokenValue(const std::string& Name) {
  const auto found = Tokens().find(Name);
  Require(found != Tokens().end(), "unknown style token " + Name);
  return found->second;
}

// A known token that is no colour does not raise: radius.m gives the text 10, from which QColor
// makes an invalid colour.
QColor TokenColor(const char* Name) {
  return QColor(QString::fromStdString(TokenValue(Name)));
}

// Copies the text in one pass, with at marking the first character not yet copied. For
// a@{radius.s}b, open is 1 and close is 11, so substr(3, 8) gives radius.s, the value 5 is
// appended, at becomes 12 and the result is a5b. Inserted values are not scanned again, so a value
// cannot refer to another token.
std::string ExpandStyleSheet(const std::string& Text) {
  std::string out;
  size_t at = 0;
  while (true) {
    const size_t open = Text.find("@{", at);
    if (open == std::string::npos) break;
    const size_t close = Text.find('}', open);
    // Without this check npos would go into the arithmetic below. The search for } starts at a
    // token's opening, so the braces of ordinary style rules pass through.
    Require(close != std::string::npos, "unclosed style token");
    out.append(Text, at, open - at);
    out += TokenValue(Text.substr(open + 2, close - open - 2));
    at = close + 1;
  }
  out.append(Text, at);
  return out;
}

void LoadAppStyle() {
  static bool loaded = false;
  // loaded turns true only at the end, so a call made before the application object exists, or one
  // that cannot open the file, leaves the next call free to try again.
  if (loaded || !qApp) return;
  QFile file(":/style/app.qss");
  if (!file.open(QIODevice::ReadOnly)) return;
  // The palette roles a stylesheet cannot reach: placeholders, links and selections.
  QPalette palette = QApplication::palette();
  palette.setColor(QPalette::PlaceholderText, TokenColor(tok::color::placeholder));
  palette.setColor(QPalette::Link, TokenColor(tok::color::link));
  palette.setColor(QPalette::LinkVisited, TokenColor(tok::color::link));
  palette.setColor(QPalette::Highlight, TokenColor(tok::color::accent));
  palette.setColor(QPalette::HighlightedText, TokenColor(tok::color::text));
  palette.setColor(QPalette::ToolTipBase, TokenColor(tok::color::light));
  palette.setColor(QPalette::ToolTipText, TokenColor(tok::color::onLight));
  QApplication::setPalette(palette);
  // An unknown or unclosed token raises here, after the palette is set but before the ring is
  // installed.
  qApp->setStyleSheet(QString::fromStdString(ExpandStyleSheet(file.readAll().toStdString())));
  TFocusRing::Install();
  loaded = true;
}

namespace Style {
// Qt matches property selectors when a widget is polished, so a changed property alone would leave
// the old look. Widget must not be null.
void set(QWidget* Widget, const char* Property, const char* Value) {
  Widget->setProperty(Property, Value);
  Widget->style()->unpolish(Widget);
  Widget->style()->polish(Widget);
  Widget->update();
}
}  // namespace Style

}  // namespace norvex::ui
