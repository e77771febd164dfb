/*
 * Builds the shared widgets and text forms that the screens are put together from. The Make
 * functions create a named widget under the given parent and, where they take a layout, append it
 * there, so the order of calls is the order on the screen from top to bottom. MakeListScreen
 * chains several of them into a whole screen and hands back only the parts its caller still has to
 * fill or connect. The number and date functions keep no state of the form: output follows the
 * user's locale, while ParseWhole reads plain digits and reports bad input as nullopt.
 */
#include "ui/tokens/FeatureControls.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/AppRefs.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/base/BaseForm.h"
#include "ui/frames/BackButton.h"
#include "ui/frames/NavigationBarFrame.h"
#include "ui/frames/ScrollViewFrame.h"
#include "ui/resources/Resources.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"
#include "ui/util/DateText.h"

namespace norvex::ui {

namespace {
constexpr int kPriceMinDigits = 2;
constexpr int kPriceMaxDigits = 10;
constexpr int kCaptionPad = 8;
// The screen's side margin, gaps and the space above and below its column.
constexpr int kSide = 20;
constexpr int kGap = 12;
constexpr int kBottom = 20;
}  // namespace

// The button's own text stays empty; what the user reads is the child label, placed by a layout so
// that it can wrap within the button's width.
TCaptionButton::TCaptionButton(const char* Name, const char* CaptionName, QWidget* Parent)
    : QPushButton(Parent), FCaption(new QLabel(this)) {
  setObjectName(Name);
  FCaption->setObjectName(CaptionName);
  FCaption->setWordWrap(true);
  FCaption->setAlignment(Qt::AlignCenter);
  // Mouse events over the text go to the button beneath, so the whole face acts as one target.
  FCaption->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(kCaptionPad, 0, kCaptionPad, 0);
  layout->addWidget(FCaption);
  setMinimumHeight(kMinHeight);
  setCursor(Qt::PointingHandCursor);
  // In a dialog, an auto-default button would answer Enter whenever it has the focus; the forms
  // handle that key themselves.
  setAutoDefault(false);
}

// As the button has no text of its own, assistive tools would find no name for it; the caption is
// repeated as the accessible name for them.
void TCaptionButton::SetCaption(const std::string& Text) {
  FCaption->setText(QString::fromStdString(Text));
  setAccessibleName(FCaption->text());
}

// Measures the caption as it stands at the call, so it must be called again after SetCaption to
// follow a new text.
void TCaptionButton::FitToCaption(int Extra) {
  setMinimumWidth(std::max(kMinHeight, FCaption->sizeHint().width() + Extra));
}

QLabel* MakeLabel(QWidget* Parent, const char* Name, bool Wrap) {
  auto* label = new QLabel(Parent);
  label->setObjectName(Name);
  label->setWordWrap(Wrap);
  return label;
}

QLineEdit* MakeEdit(QWidget* Parent, const char* Name) {
  auto* edit = new QLineEdit(Parent);
  edit->setObjectName(Name);
  edit->setMinimumHeight(TCaptionButton::kMinHeight);
  return edit;
}

std::string EditText(const QLineEdit* Edit) {
  return Edit->text().toStdString();
}

std::string FormatPrice(long double Price) {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  // Formats with all ten fraction digits first, then cuts zeros from the end. In an English locale
  // 1.5 becomes "1.5000000000", is cut to "1.50" and returned as "$ 1.50"; 0.1234 keeps its four
  // digits.
  QString text = locale.toString(static_cast<double>(Price), 'f', kPriceMaxDigits);
  const QString point = locale.decimalPoint();
  const qsizetype at = text.indexOf(point);
  if (at >= 0) {
    qsizetype keep = text.size();
    // The limit is the separator's end plus two digits, so the cut never reaches the whole part.
    // The zero is the locale's own, as some locales don't write ASCII digits.
    while (keep > at + point.size() + kPriceMinDigits && text[keep - 1] == locale.zeroDigit()[0])
      --keep;
    text.truncate(keep);
  }
  return "$ " + text.toStdString();
}

std::string FormatSupply(long double Supply) {
  // Adding a half before floor rounds halves upward: 1234.5 becomes 1235, shown as "1,235" in an
  // English locale.
  return QLocale().toString(static_cast<double>(std::floor(Supply + 0.5L)), 'f', 0).toStdString();
}

std::string FormatDateTimeLocal(TDateTime Value) {
  static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
  // A TDateTime counts days from the epoch above, with the time of day as the fraction: 1.5 gives
  // 129600000 ms, noon on 31 December 1899. Rounding, not truncating, keeps a floating-point error
  // from losing a millisecond.
  const auto ms = static_cast<qint64>(std::llround(Value * 86400000.0));
  return FormatShortDateTime(epoch.addMSecs(ms)).toStdString();
}

// Trims blanks and tabs by hand because from_chars skips no leading space, and steps over a plus
// sign because it accepts only a minus. So " 42 " gives 42 and "+7" gives 7.
std::optional<int64_t> ParseWhole(const std::string& Text) {
  const auto first = Text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  const auto last = Text.find_last_not_of(" \t");
  const char* begin = Text.data() + first;
  const char* end = Text.data() + last + 1;
  if (*begin == '+') ++begin;
  int64_t value = 0;
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  // Both tests are needed: ec reports missing digits and values beyond 64 bits, while ptr short of
  // end means something followed the number, as in "12a" or "4 2".
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

QPixmap SymbolPicture(const std::string& Symbol, int Side) {
  return TResourcesForm::Instance().GetBitmapDefault("wallet_emblem_" + Symbol, kDefaultEmblem,
                                                     QSize(Side, Side));
}

// FormLayout should be the layout of Form. The caller fills Column; Box and Content are owned by
// the widget tree, not by the returned struct.
TScreenBody MakeScreenBody(QWidget* Form, QVBoxLayout* FormLayout, const char* BoxName) {
  TScreenBody body;
  body.Box = new QScrollArea(Form);
  body.Box->setObjectName(BoxName);
  // The content follows the box's width, so wrapping labels break their lines there and no
  // sideways scrolling is needed.
  body.Box->setWidgetResizable(true);
  body.Box->setFrameShape(QFrame::NoFrame);
  body.Box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  body.Content = new QWidget;
  Style::set(body.Content, "surface", "page");
  body.Content->setAttribute(Qt::WA_StyledBackground);
  body.Column = new QVBoxLayout(body.Content);
  body.Column->setContentsMargins(kSide, kGap, kSide, kBottom);
  body.Column->setSpacing(kGap);
  // The box takes ownership of Content here. The column is already installed by then, as
  // QScrollArea expects a widget's layout to be set first.
  body.Box->setWidget(body.Content);
  FormLayout->addWidget(body.Box, 1);
  return body;
}

// Qt gives the main key and the keypad key different codes.
bool IsEnter(const QKeyEvent* Event) {
  return Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
}

TNavigationBarFrame* MakeBar(QWidget* Form, QVBoxLayout* Layout, const char* Name, bool Back) {
  auto* bar = new TNavigationBarFrame(Form);
  bar->setObjectName(Name);
  bar->BackButton()->setVisible(Back);
  Layout->addWidget(bar);
  return bar;
}

QVBoxLayout* MakeFormLayout(QWidget* Form, const char* Name) {
  Form->setObjectName(Name);
  // A subclass of QWidget doesn't draw a style sheet background by itself; this attribute makes it
  // do so.
  Form->setAttribute(Qt::WA_StyledBackground);
  Style::set(Form, "surface", "page");
  auto* layout = new QVBoxLayout(Form);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return layout;
}

QWidget* MakeCard(QWidget* Parent, const char* Name) {
  auto* card = new QWidget(Parent);
  card->setObjectName(Name);
  card->setAttribute(Qt::WA_StyledBackground);
  Style::set(card, "surface", "card");
  return card;
}

// The focus moves first, so the field in question is current when the message is asked for. A null
// FocusTo leaves the focus where it is, and without a shell no message is shown.
void ShowNotValid(QWidget* FocusTo) {
  if (FocusTo) FocusTo->setFocus(Qt::OtherFocusReason);
  if (auto ui = norvex::UI) ui->ShowMessage(GetText(Text::NotValidValue));
}

void MakeListHead(QWidget* Form, QVBoxLayout* Layout, int TitleText, int InfoText) {
  auto* head = new QWidget(Form);
  auto* headColumn = new QVBoxLayout(head);
  auto* title = MakeLabel(head, "lblApplications");
  title->setText(Q(GetText(TitleText)));
  Style::set(title, "type", "title");
  auto* textRect = new QWidget(head);
  textRect->setObjectName("TextRectangle");
  auto* textColumn = new QVBoxLayout(textRect);
  textColumn->setContentsMargins(0, 0, 0, 0);
  auto* info = MakeLabel(textRect, "HPayLabel2");
  info->setText(Q(GetText(InfoText)));
  textColumn->addWidget(info);
  headColumn->addWidget(title);
  headColumn->addWidget(textRect);
  Layout->addWidget(head);
}

// Neither button is connected here; that is left to the caller.
TStartButtons MakeStartButtons(QWidget* Form, QVBoxLayout* Layout, int StartText) {
  auto* buttons = new QWidget(Form);
  buttons->setObjectName("StartBackgroundRectangle");
  auto* buttonColumn = new QVBoxLayout(buttons);
  TStartButtons made;
  made.Start = new TCaptionButton("StartHPayRectangle", "StartHPayLabel", buttons);
  made.Start->SetCaption(GetText(StartText));
  Style::set(made.Start, "variant", "primary");
  made.Cancel = new TCaptionButton("CancelRectangle", "CancelLabel", buttons);
  made.Cancel->SetCaption(GetText(Text::Cancel));
  Style::set(made.Cancel, "variant", "secondary");
  buttonColumn->addWidget(made.Start);
  buttonColumn->addWidget(made.Cancel);
  Layout->addWidget(buttons);
  return made;
}

TListScreen MakeListScreen(TBaseForm* Form, const char* Name, const char* BarName, int TitleText,
                           int InfoText, int StartText) {
  auto* layout = MakeFormLayout(Form, Name);
  MakeBar(Form, layout, BarName, false);
  MakeListHead(Form, layout, TitleText, InfoText);
  TListScreen made;
  made.ScrollView = new TScrollViewFrame(Form);
  made.ScrollView->setObjectName("ScrollView");
  Form->SetControlledScrollBox(made.ScrollView->ScrollBox());
  // The stretch gives the list all spare height and so keeps the buttons at the foot.
  layout->addWidget(made.ScrollView, 1);
  const TStartButtons buttons = MakeStartButtons(Form, layout, StartText);
  made.Start = buttons.Start;
  // The shell is read from the global at the click, not captured while the screen is being built.
  QObject::connect(buttons.Cancel, &QPushButton::clicked, [] { norvex::UI->Cancel(); });
  return made;
}

void SetRowPlace(QWidget* Background, QWidget* Line, bool First, bool Last) {
  // The test for both ends comes first: a single row is first and last at once and would otherwise
  // get only its top corners rounded.
  Style::set(Background, "corners",
             First && Last ? "all"
             : First       ? "top"
             : Last        ? "bottom"
                           : "none");
  if (Line) Line->setVisible(!Last);
}

}  // namespace norvex::ui
