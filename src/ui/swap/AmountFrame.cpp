/*
 * Shows the form for buying or selling kSwapSymbol against the currency of a chosen gate. The rows
 * of both modes are built once in the constructor; SwitchToBuy or SwitchToSell then shows one set,
 * hides the other and reloads price, fee and limits from the current gate. Typing in one amount
 * field computes its partner, stores both figures in FValues and rewrites the partner's text,
 * while FFlagEdits stops that rewrite from starting a computation back. SetGates must supply the
 * gates before an amount can be computed, and it discards everything entered earlier.
 */
#include "ui/swap/AmountFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/AppRefs.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/frames/ClosedBarFrame.h"
#include "ui/resources/Resources.h"
#include "ui/shell/CoreGuard.h"
#include "ui/style/Style.h"
#include "ui/swap/SwapAmounts.h"
#include "ui/swap/SwapControls.h"
#include "ui/swap/SwapTexts.h"
#include "ui/tokens/FeatureControls.h"
#include "ui/util/Controls.h"

namespace norvex::ui::swap {
namespace {

constexpr const char* kHelpImage = "icon_warn";
constexpr int kHelpIconSide = 16;
constexpr int kGap = 8;

// The pattern lets digits, points and commas through in any order, so 1,2.3 can be typed, and
// ReadAmount turns the text into a number. The edit owns the validator.
QLineEdit* AmountEdit(QWidget* Parent, const char* Name) {
  QLineEdit* edit = MakeEdit(Parent, Name);
  edit->setMaxLength(TJOVSwapBuySellFrame::kMaxAmountChars);
  edit->setPlaceholderText("0");
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.,]*"), edit));
  edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  return edit;
}

QPushButton* HelpButton(QWidget* Parent, const char* Name) {
  auto* button = new QPushButton(Parent);
  button->setObjectName(Name);
  button->setFlat(true);
  button->setIcon(TResourcesForm::Instance().GetBitmap(kHelpImage, {kHelpIconSide, kHelpIconSide}));
  button->setMinimumSize(TCaptionButton::kMinHeight, TCaptionButton::kMinHeight);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

// A gate combo: the icon (or the default picture), the currency and the drop button.
QPushButton* Combo(QWidget* Parent, const char* Name, const char* IconName, const char* DefaultName,
                   const char* TextName, const char* DropName, QLabel*& Icon, QLabel*& Default,
                   QLabel*& Currency, QPushButton*& Drop) {
  // Hands the parts back through the reference arguments; the combo is their Qt parent and owns
  // them. Picture and currency stay empty here, for SetPayIcon or SetGetIcon and the Switch
  // methods to fill.
  auto* combo = new TLayoutButton(Parent);
  combo->setObjectName(Name);
  Style::set(combo, "variant", "secondary");
  combo->setMinimumHeight(TCaptionButton::kMinHeight);
  combo->setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(combo);
  row->setContentsMargins(kGap, 0, 0, 0);
  Icon = Label(combo, IconName, nullptr, false);
  Default = Label(combo, DefaultName, nullptr, false);
  Currency = Label(combo, TextName, nullptr, false);
  // Mouse events pass through the labels to the combo beneath, so a press on the icon or the
  // currency presses the button.
  for (QLabel* l : {Icon, Default, Currency}) l->setAttribute(Qt::WA_TransparentForMouseEvents);
  Drop = new QPushButton(combo);
  Drop->setObjectName(DropName);
  Drop->setFlat(true);
  Drop->setText(QStringLiteral("\u25BE"));
  Drop->setMinimumSize(TCaptionButton::kMinHeight, TCaptionButton::kMinHeight);
  // Keeps the combo a single stop for the keyboard.
  Drop->setFocusPolicy(Qt::NoFocus);
  row->addWidget(Icon);
  row->addWidget(Default);
  row->addWidget(Currency);
  row->addWidget(Drop);
  // A child button takes its own clicks, so they are passed on; a listener on the combo's clicked
  // signal hears both.
  QObject::connect(Drop, &QPushButton::clicked, combo, &QPushButton::click);
  return combo;
}

QWidget* Field(QWidget* Parent, const char* Name) {
  QWidget* field = MakeCard(Parent, Name);
  Style::set(field, "surface", "field");
  return field;
}

}  // namespace

// The Build methods come first because they create the widgets that the captions, the font weights
// and SwitchToBuy use. No gates have arrived yet, so SwitchToBuy runs with a null gate and shows
// an empty purchase; it also leaves FFlagEdits true, which the amount handlers need.
TJOVSwapBuySellFrame::TJOVSwapBuySellFrame(QWidget* Parent) : TBaseFrame(Parent) {
  setObjectName("JOVSwapBuySellFrame");
  setAttribute(Qt::WA_StyledBackground);
  Style::set(this, "surface", "page");
  MarkSwapFamily(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FBar = ClosedBar(this);
  layout->addWidget(FBar);
  auto* tabs = new QWidget(this);
  tabs->setObjectName("BuySellLayout");
  layout->addWidget(tabs);
  BuildTabs(tabs);
  auto body = MakeScreenBody(this, layout, "VertScrollBox");
  FBox = body.Box;
  SetControlledScrollBox(FBox);
  QWidget* card = MakeCard(body.Content, "BuySellRectangle");
  body.Column->addWidget(card);
  BuildRows(card);
  BuildInfo(body.Content);
  body.Column->addStretch(1);
  auto* keyboard = new QWidget(body.Content);
  keyboard->setObjectName("KeyboardLayout");
  body.Column->addWidget(keyboard);

  FBuyPassive->setText(QString::fromStdString(GetText(Text::Buy322)));
  FSellPassive->setText(QString::fromStdString(GetText(Text::Sell323)));
  FYouPay->setText(QString::fromStdString(GetText(Text::YouPay)));
  ApplyMediumFontWeight({FTransactionText, FPayEdit, FGetSellEdit, FSellEdit, FGetBuyEdit,
                         FPayCurrency, FGetCurrency, FBuyFor->Caption(), FSellFor->Caption()});
  SwitchToBuy();
}

// Each tab is a cell with two stacked faces: a flat button for the tab that is off, and a label
// with a line for the one that is on. The Switch methods show one face per cell, and only the
// button is connected, so a click on the open tab does nothing.
void TJOVSwapBuySellFrame::BuildTabs(QWidget* Parent) {
  auto* row = new QHBoxLayout(Parent);
  row->setContentsMargins(kGap, 0, kGap, 0);
  auto tab = [&](const char* Name, const char* Passive, const char* ActiveName,
                 const char* ActiveText, const char* LineName, int Text, QPushButton*& PassiveOut,
                 QWidget*& ActiveOut) {
    auto* cell = new QWidget(Parent);
    cell->setObjectName(Name);
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    PassiveOut = new QPushButton(cell);
    PassiveOut->setObjectName(Passive);
    PassiveOut->setFlat(true);
    Style::set(PassiveOut, "tone", "text2");
    PassiveOut->setMinimumHeight(TCaptionButton::kMinHeight);
    PassiveOut->setCursor(Qt::PointingHandCursor);
    ActiveOut = new QWidget(cell);
    ActiveOut->setObjectName(ActiveName);
    auto* active = new QVBoxLayout(ActiveOut);
    active->setContentsMargins(0, 0, 0, 0);
    QLabel* text = Label(ActiveOut, ActiveText, nullptr, false);
    text->setAlignment(Qt::AlignCenter);
    text->setText(QString::fromStdString(GetText(Text)));
    text->setMinimumHeight(TCaptionButton::kMinHeight);
    SetMediumFontWeight(text);
    auto* line = new QWidget(ActiveOut);
    line->setObjectName(LineName);
    line->setAttribute(Qt::WA_StyledBackground);
    active->addWidget(text);
    active->addWidget(line);
    column->addWidget(PassiveOut);
    column->addWidget(ActiveOut);
    row->addWidget(cell, 1);
  };
  tab("BuyLayout", "BuyPassiveText", "BuyActiveLayout", "BuyActiveText", "BuyLine", Text::Buy322,
      FBuyPassive, FBuyActive);
  tab("SellLayout", "SellPassiveText", "SellActiveLayout", "SellActiveText", "SellLine",
      Text::Sell323, FSellPassive, FSellActive);
  connect(FBuyPassive, &QPushButton::clicked, this, [this] { SwitchToBuy(); });
  connect(FSellPassive, &QPushButton::clicked, this, [this] { SwitchToSell(); });
}

// Puts the rows of both modes in one column. A hidden widget takes no space in a Qt layout, so the
// Switch methods only have to show and hide.
void TJOVSwapBuySellFrame::BuildRows(QWidget* Card) {
  auto* column = new QVBoxLayout(Card);
  column->setSpacing(kGap);
  FTransactionText = Label(Card, "TransactionText");
  Style::set(FTransactionText, "type", "headline");
  column->addWidget(FTransactionText);
  FYouPay = Label(Card, "YouPayText", "text2");
  column->addWidget(FYouPay);

  // Buy: the currency paid, then the VORU received.
  FPayRow = Field(Card, "PayRectangle");
  auto* payRow = new QGridLayout(FPayRow);
  FPayEdit = AmountEdit(FPayRow, "PayEdit");
  // Only fills Combo's last argument; the frame needs no pointer to the drop button, whose clicks
  // the combo already forwards.
  QPushButton* drop = nullptr;
  FPayCombo = Combo(FPayRow, "PayComboRectangle", "PayComboImageRectangle", "PayComboImage",
                    "AltTokenTextForPay", "DropToolButtonForPay", FPayIcon, FPayDefault,
                    FPayCurrency, drop);
  FPayDollars = Label(FPayRow, "PayText", "text2", false);
  payRow->addWidget(FPayEdit, 0, 0);
  payRow->addWidget(FPayCombo, 0, 1);
  payRow->addWidget(FPayDollars, 1, 0, 1, 2);
  payRow->setColumnStretch(0, 1);
  column->addWidget(FPayRow);

  // Sell: the VORU sold, then the currency received.
  FSellRow = Field(Card, "SellRectangle");
  auto* sellRow = new QHBoxLayout(FSellRow);
  FSellEdit = AmountEdit(FSellRow, "SellEdit");
  QLabel* sellImage = Label(FSellRow, "SwapPaySellImage", nullptr, false);
  sellImage->setPixmap(SymbolPicture(kSwapSymbol, kIconSide));
  QLabel* sellText = Label(FSellRow, "SwapPaySellText", nullptr, false);
  sellText->setText(kSwapSymbol);
  SetMediumFontWeight(sellText);
  sellRow->addWidget(FSellEdit, 1);
  sellRow->addWidget(sellImage);
  sellRow->addWidget(sellText);
  column->addWidget(FSellRow);

  FIndicator = Label(Card, "GlpIndicator", nullptr, false);
  FIndicator->setAlignment(Qt::AlignCenter);
  column->addWidget(FIndicator);
  QLabel* youGet = Label(Card, "YouGetText", "text2");
  youGet->setText(QString::fromStdString(GetText(Text::YouGet)));
  column->addWidget(youGet);

  FGetSellRow = Field(Card, "GetSellRectangle");
  auto* getSellRow = new QHBoxLayout(FGetSellRow);
  FGetSellEdit = AmountEdit(FGetSellRow, "GetSellEdit");
  QLabel* getImage = Label(FGetSellRow, "SwapGetImage", nullptr, false);
  getImage->setPixmap(SymbolPicture(kSwapSymbol, kIconSide));
  QLabel* getText = Label(FGetSellRow, "SwapGetText", nullptr, false);
  getText->setText(kSwapSymbol);
  SetMediumFontWeight(getText);
  getSellRow->addWidget(FGetSellEdit, 1);
  getSellRow->addWidget(getImage);
  getSellRow->addWidget(getText);
  column->addWidget(FGetSellRow);

  FGetBuyRow = Field(Card, "GetBuyRectangle");
  auto* getBuyRow = new QGridLayout(FGetBuyRow);
  FGetBuyEdit = AmountEdit(FGetBuyRow, "GetBuyEdit");
  FGetBuyCombo = Combo(FGetBuyRow, "GetBuyComboRectangle", "GetBuyComboImageRectangle",
                       "GetBuyComboImage", "AltTokenTextForGet", "DropToolButtonForGet", FGetIcon,
                       FGetDefault, FGetCurrency, drop);
  FGetDollars = Label(FGetBuyRow, "GetBuyText", "text2", false);
  FReceiveWallet = MakeEdit(FGetBuyRow, "ReceiveWalletEdit");
  FReceiveWallet->setPlaceholderText(QString::fromStdString(GetText(Text::EnterWalletAdress)));
  getBuyRow->addWidget(FGetBuyEdit, 0, 0);
  getBuyRow->addWidget(FGetBuyCombo, 0, 1);
  getBuyRow->addWidget(FGetDollars, 1, 0, 1, 2);
  getBuyRow->addWidget(FReceiveWallet, 2, 0, 1, 2);
  getBuyRow->setColumnStretch(0, 1);
  column->addWidget(FGetBuyRow);

  FTransactionData = Label(Card, "TransactionDataText");
  SetMediumFontWeight(FTransactionData);
  column->addWidget(FTransactionData);

  FPhoneText = Label(Card, "PhoneText", "text2");
  FPhoneText->setText(QString::fromStdString(GetText(Text::YourPhoneNumber)));
  FPhoneRow = Field(Card, "PhoneRectangle");
  FPhoneEdit = MakeEdit(FPhoneRow, "PhoneEdit");
  FPhoneEdit->setPlaceholderText(QString::fromStdString(GetText(Text::EnterYourPhone)));
  FPhoneEdit->setValidator(
      new QRegularExpressionValidator(QRegularExpression("[0-9+]*"), FPhoneEdit));
  FPhoneEdit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  (new QHBoxLayout(FPhoneRow))->addWidget(FPhoneEdit);
  FMailText = Label(Card, "MailText", "text2");
  FMailText->setText(QString::fromStdString(GetText(Text::YourEmailAddress)));
  FMailRow = Field(Card, "MailRectangle");
  FMailEdit = MakeEdit(FMailRow, "MailEdit");
  FMailEdit->setPlaceholderText(QString::fromStdString(GetText(Text::EnterYourEmail)));
  FMailEdit->setInputMethodHints(Qt::ImhEmailCharactersOnly);
  (new QHBoxLayout(FMailRow))->addWidget(FMailEdit);
  // The casts give the list one element type, which could not be deduced from QLabel and QWidget
  // pointers together.
  for (QWidget* w :
       {static_cast<QWidget*>(FPhoneText), FPhoneRow, static_cast<QWidget*>(FMailText), FMailRow})
    column->addWidget(w);

  FBuyForBack = new QWidget(Card);
  FBuyForBack->setObjectName("BuyForBackgroundRectangle");
  FBuyFor = PillButton(FBuyForBack, "BuyForRectangle", "BuyForText");
  (new QHBoxLayout(FBuyForBack))->addWidget(FBuyFor);
  FSellForBack = new QWidget(Card);
  FSellForBack->setObjectName("SellForBackgroundRectangle");
  FSellFor = PillButton(FSellForBack, "SellForRectangle", "SellForText");
  (new QHBoxLayout(FSellForBack))->addWidget(FSellFor);
  for (QWidget* back : {FBuyForBack, FSellForBack}) {
    back->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(back);
  }

  // The amount fields work in pairs: FPayEdit with FGetSellEdit for a purchase, FSellEdit with
  // FGetBuyEdit for a sale. textChanged also fires when code sets the text, which is why these
  // four handlers test FFlagEdits.
  connect(FPayEdit, &QLineEdit::textChanged, this, [this] { PayChanged(); });
  connect(FGetSellEdit, &QLineEdit::textChanged, this, [this] { GetSellChanged(); });
  connect(FSellEdit, &QLineEdit::textChanged, this, [this] { SellChanged(); });
  connect(FGetBuyEdit, &QLineEdit::textChanged, this, [this] { GetBuyChanged(); });
  connect(FReceiveWallet, &QLineEdit::textChanged, this,
          [this](const QString& Text) { FValues.ReceiveWallet = Trimmed(Text.toStdString()); });
  connect(FPhoneEdit, &QLineEdit::textChanged, this, [this] { ContactsChanged(); });
  connect(FMailEdit, &QLineEdit::textChanged, this, [this] { ContactsChanged(); });

  // Reading order: amounts, the gate, contacts, then the action.
  QWidget::setTabOrder(FPayEdit, FPayCombo);
  // Each call starts from the widget that ended the one before; in another order Qt would break
  // links already made. One chain serves both modes, because Tab passes over hidden widgets.
  QWidget::setTabOrder(FPayCombo, FGetSellEdit);
  QWidget::setTabOrder(FGetSellEdit, FSellEdit);
  QWidget::setTabOrder(FSellEdit, FGetBuyEdit);
  QWidget::setTabOrder(FGetBuyEdit, FGetBuyCombo);
  QWidget::setTabOrder(FGetBuyCombo, FReceiveWallet);
  QWidget::setTabOrder(FReceiveWallet, FPhoneEdit);
  QWidget::setTabOrder(FPhoneEdit, FMailEdit);
  QWidget::setTabOrder(FMailEdit, FBuyFor);
  QWidget::setTabOrder(FBuyFor, FSellFor);
}

void TJOVSwapBuySellFrame::BuildInfo(QWidget* Content) {
  auto* box = qobject_cast<QVBoxLayout*>(Content->layout());
  // Adds one line to the content's column, which must be a QVBoxLayout for the cast above to give
  // a usable pointer. The help texts are captured by value, since the parameters are gone when a
  // click comes.
  auto row = [&](const char* Caption, const char* Help, const char* Value, int Text,
                 QLabel*& ValueOut, int BuyHelp, int SellHelp) {
    auto* line = new QWidget(Content);
    auto* h = new QHBoxLayout(line);
    h->setContentsMargins(0, 0, 0, 0);
    QLabel* caption = Label(line, Caption, "text2", false);
    caption->setText(QString::fromStdString(GetText(Text)));
    QPushButton* help = HelpButton(line, Help);
    ValueOut = Label(line, Value);
    ValueOut->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h->addWidget(caption);
    h->addWidget(help);
    h->addWidget(ValueOut, 1);
    box->addWidget(line);
    // The price line is told apart by its help text, which needs a figure put in at the click; the
    // other lines have one fixed text per mode. The int parameter Text does not hide
    // Text::TokenCost1To, because a name before :: is looked up only among namespaces, types and
    // templates.
    if (BuyHelp == Text::TokenCost1To)
      connect(help, &QPushButton::clicked, this, [this] {
        // Mode and gate are read at the click, so the figure follows later switches. The rate from
        // FValues counts only when there is no gate.
        const long double rate = FValues.FrameType ? FValues.RateBuy : FValues.RateSell;
        const TJOVSwapGate* gate = FValues.FrameType ? BuyGate() : SellGate();
        const long double price = gate ? ShownPrice(*gate, FValues.FrameType) : rate;
        if (auto ui = norvex::UI)
          ui->ShowJOVSwapHelpMessage(GetTextFmt(Text::TokenCost1To, {D(price)}));
      });
    else
      connect(help, &QPushButton::clicked, this,
              [this, BuyHelp, SellHelp] { ShowHelp(BuyHelp, SellHelp); });
  };
  row("PriceText", "PriceToolButton", "PriceDataText", Text::Price, FPrice, Text::TokenCost1To, 0);
  row("FeeText", "FeeToolButton", "FeeAmountText", Text::Fee762, FFee, Text::FeeForBuyingTokens,
      Text::FeeForSellingTokens);
  row("MinmalText", "MinToolButton", "MinDataText", Text::MinimalAmount, FMin,
      Text::MinimumAmountAvailableFor, Text::MinimumAmountAvailableForSale);
  row("MaximalText", "MaxToolButton", "MaxDataText", Text::MaximalAmount, FMax,
      Text::MaximumAmountAvailableFor, Text::MaximumAmountAvailableForSale);
}

// The mode at the time of the click picks the text. Nothing is shown while norvex::UI is null.
void TJOVSwapBuySellFrame::ShowHelp(int BuyText, int SellText) {
  if (auto ui = norvex::UI)
    ui->ShowJOVSwapHelpMessage(GetText(FValues.FrameType ? BuyText : SellText));
}

// An empty list gives null too, since index 0 is not below size 0. The pointer leads into
// FBuyGates, so it must not be kept past the next SetGates, which replaces that list.
const TJOVSwapGate* TJOVSwapBuySellFrame::BuyGate() const {
  if (FBuyIndex < 0 || FBuyIndex >= static_cast<int>(FBuyGates.size())) return nullptr;
  return &FBuyGates[static_cast<size_t>(FBuyIndex)];
}

// The sale has its own list and index, so each mode keeps its choice while the other is shown.
const TJOVSwapGate* TJOVSwapBuySellFrame::SellGate() const {
  if (FSellIndex < 0 || FSellIndex >= static_cast<int>(FSellGates.size())) return nullptr;
  return &FSellGates[static_cast<size_t>(FSellIndex)];
}

// A changed text fires textChanged before setText returns, so callers turn FFlagEdits off first.
void TJOVSwapBuySellFrame::SetEdit(QLineEdit* Edit, const std::string& Text) {
  Edit->setText(QString::fromStdString(Text));
}

// Starts the form afresh: stored figures, both gate choices and all entered texts go, contacts
// included. FrameType true opens the purchase, false the sale.
void TJOVSwapBuySellFrame::SetGates(const TJOVSwapGates& Buy, const TJOVSwapGates& Sell,
                                    const QPixmap& BuyBitmap, const QPixmap& SellBitmap,
                                    bool FrameType) {
  FValues = {};
  FValues.FrameType = FrameType;
  FBuyGates = Buy;
  FSellGates = Sell;
  FBuyIndex = FSellIndex = 0;
  // Clearing a filled field fires textChanged. With the flag off the amount handlers return at
  // once; the wallet and contact handlers have no such test and store what their fields now hold.
  FFlagEdits = false;
  for (QLineEdit* e :
       {FPayEdit, FGetSellEdit, FSellEdit, FGetBuyEdit, FReceiveWallet, FPhoneEdit, FMailEdit})
    e->clear();
  FValues.ReceiveWallet.clear();
  FFlagEdits = true;
  if (FrameType)
    SwitchToBuy();
  else
    SwitchToSell();
  SetPayIcon(BuyBitmap);
  SetGetIcon(SellBitmap);
  ScrollToPosition(FBox, false, 0, 0);
}

// Keeps the payment already entered and converts it at the new gate. The index is set first, since
// the calls below find the gate through it, and PayChanged follows SwitchToBuy, which leaves
// FFlagEdits true; with the flag off it would return at once.
void TJOVSwapBuySellFrame::SetCurrencyForPay(const QPixmap& BuyBitmap, int Index) {
  FBuyIndex = Index;
  SetPayIcon(BuyBitmap);
  SwitchToBuy();
  PayChanged();
}

// Here the amount to receive is the one kept, and GetBuyChanged works out what must be sold for
// it.
void TJOVSwapBuySellFrame::SetCurrencyForGet(const QPixmap& SellBitmap, int Index) {
  FSellIndex = Index;
  SetGetIcon(SellBitmap);
  SwitchToSell();
  GetBuyChanged();
}

void TJOVSwapBuySellFrame::SetPayIcon(const QPixmap& Bitmap) {
  ShowGateIcon(FPayIcon, FPayDefault, Bitmap, FValues.AltSymbolBuy);
}

void TJOVSwapBuySellFrame::SetGetIcon(const QPixmap& Bitmap) {
  ShowGateIcon(FGetIcon, FGetDefault, Bitmap, FValues.AltSymbolSell);
}

void TJOVSwapBuySellFrame::SetHeading() {
  FTransactionText->setText(QString::fromStdString(OrderHeading(FValues.FrameType, width())));
}

// Gives the price in the gate's currency for 1 kSwapSymbol and the limits in kSwapSymbol; without
// a gate all three figures are 0. It reads the mode and its symbol from FValues, so the Switch
// methods store both before calling it.
void TJOVSwapBuySellFrame::ShowPrice() {
  const bool buy = FValues.FrameType;
  const TJOVSwapGate* gate = buy ? BuyGate() : SellGate();
  const std::string& symbol = buy ? FValues.AltSymbolBuy : FValues.AltSymbolSell;
  const long double price = gate ? ShownPrice(*gate, buy) : 0;
  FPrice->setText(QString::fromStdString(D(price) + " " + symbol + " " + GetText(Text::For) +
                                         " 1 " + kSwapSymbol));
  const std::string min = D(gate ? gate->MinSum : 0) + " " + kSwapSymbol;
  const std::string max = D(gate ? gate->MaxSum : 0) + " " + kSwapSymbol;
  FMin->setText(QString::fromStdString(min));
  FMax->setText(QString::fromStdString(max));
}

void TJOVSwapBuySellFrame::SwitchToBuy() {
  FValues.FrameType = true;
  FFlagEdits = false;
  // SwapAmount is shared by both modes and may still hold the sale's figure, so it is read again
  // from the purchase's own field. AltAmountBuy and AltAmountSell are separate and need no such
  // step.
  FValues.SwapAmount = ReadAmount(FGetSellEdit->text().toStdString());
  const TJOVSwapGate* gate = BuyGate();
  // Stands for a missing gate, so the lines below need no null test. It has to live as long as g,
  // which may refer to it.
  const TJOVSwapGate none;
  const TJOVSwapGate& g = gate ? *gate : none;
  FValues.AltSymbolBuy = g.Currency;
  const bool fiat = IsFiat(g);
  for (QWidget* w :
       {static_cast<QWidget*>(FPhoneText), FPhoneRow, static_cast<QWidget*>(FMailText), FMailRow})
    w->setVisible(fiat);
  FValues.Fiat = fiat;
  // For a fiat gate BuyFee works the fee out from the amount paid; another gate's Fee is taken as
  // it stands. Contacts are stored only for fiat, but the fields keep their text, so a return to a
  // fiat gate stores it again.
  if (fiat) {
    FValues.ClientPhone = FPhoneEdit->text().toStdString();
    FValues.ClientMail = FMailEdit->text().toStdString();
    FValues.FeeBuy = BuyFee(g, FValues.AltAmountBuy);
  } else {
    FValues.ClientPhone.clear();
    FValues.ClientMail.clear();
    FValues.FeeBuy = g.Fee;
  }
  FValues.RateBuy = g.Rate;
  FValues.MinAmountBuy = g.MinSum;
  FValues.MaxAmountBuy = g.MaxSum;
  FValues.BuyPriced = g.Rate > 0;
  ShowPrice();
  FFee->setText(QString::fromStdString(D(FValues.FeeBuy) + " " + FValues.AltSymbolBuy));
  FPayCurrency->setText(QString::fromStdString(FValues.AltSymbolBuy));
  FPayDollars->setText(QString::fromStdString(DollarText(FValues.AltAmountBuy, g.RateUSD)));

  FBuyActive->show();
  FSellPassive->show();
  FBuyPassive->hide();
  FSellActive->hide();
  FYouPay->setText(QString::fromStdString(GetText(Text::YouPay)));
  FIndicator->setPixmap(
      TResourcesForm::Instance().GetBitmap("transaction_in", {kIconSide, kIconSide}));
  FPayRow->show();
  FGetSellRow->show();
  FBuyForBack->show();
  FSellRow->hide();
  FGetBuyRow->hide();
  FSellForBack->hide();
  FBuyFor->SetCaption(GetText(Text::Buy322) + " " + kSwapSymbol + " " + GetText(Text::For) + " " +
                      FValues.AltSymbolBuy);
  // The clamp shows a negative SwapAmount as 0 and leaves the stored value alone. The type is
  // named because std::max cannot deduce one from the amount and the int 0.
  WithCore([&](IAppCore& core) {
    FTransactionData->setText(QString::fromStdString(
        core.FormatAmount(kSwapSymbol, true, std::max<long double>(FValues.SwapAmount, 0))));
  });
  SetHeading();
  FFlagEdits = true;
}

// Does for the sale what SwitchToBuy does for the purchase, but without a fiat case: FeeSell is
// the gate's Fee whatever the currency or amount.
void TJOVSwapBuySellFrame::SwitchToSell() {
  FValues.FrameType = false;
  FFlagEdits = false;
  FValues.SwapAmount = ReadAmount(FSellEdit->text().toStdString());
  const TJOVSwapGate* gate = SellGate();
  const TJOVSwapGate none;
  const TJOVSwapGate& g = gate ? *gate : none;
  FValues.AltSymbolSell = g.Currency;
  FValues.RateSell = g.Rate;
  FValues.FeeSell = g.Fee;
  FValues.MinAmountSell = g.MinSum;
  FValues.MaxAmountSell = g.MaxSum;
  FValues.SellPriced = g.Rate > 0;
  ShowPrice();
  // The two fees are in different currencies, so they are listed side by side and not summed.
  FFee->setText(QString::fromStdString(D(FValues.FeeSell) + " " + FValues.AltSymbolSell + " + " +
                                       D(kSellMainFee) + " " + kMainSymbol));
  FGetCurrency->setText(QString::fromStdString(FValues.AltSymbolSell));

  FBuyPassive->show();
  FSellActive->show();
  FBuyActive->hide();
  FSellPassive->hide();
  FYouPay->setText(QString::fromStdString(GetText(Text::YouSell)));
  FIndicator->setPixmap(
      TResourcesForm::Instance().GetBitmap("transaction_out", {kIconSide, kIconSide}));
  FSellRow->show();
  FGetBuyRow->show();
  FSellForBack->show();
  // A sale hides the contact rows for every gate; SwitchToBuy decides anew whether they show.
  for (QWidget* w : {FPayRow, FGetSellRow, FBuyForBack, static_cast<QWidget*>(FPhoneText),
                     FPhoneRow, static_cast<QWidget*>(FMailText), FMailRow})
    w->hide();
  FSellFor->SetCaption(GetText(Text::Sell323) + " " + kSwapSymbol + " " + GetText(Text::For) + " " +
                       FValues.AltSymbolSell);
  // AltAmountSell can be negative, as SellChanged stores the computed figure unchanged; the screen
  // then shows 0.
  const long double receive = std::max<long double>(FValues.AltAmountSell, 0);
  FTransactionData->setText(QString::fromStdString(D(receive) + " " + FValues.AltSymbolSell));
  FGetDollars->setText(QString::fromStdString(DollarText(receive, g.RateUSD)));
  SetHeading();
  FFlagEdits = true;
}

// Both purchase handlers end here, after storing their amounts in FValues. Gate may be null, and
// the dollar value is then worked out at a rate of 0.
void TJOVSwapBuySellFrame::ShowBuyTotals(const TJOVSwapGate* Gate) {
  FFee->setText(QString::fromStdString(D(FValues.FeeBuy) + " " + FValues.AltSymbolBuy));
  WithCore([&](IAppCore& core) {
    FTransactionData->setText(QString::fromStdString(
        core.FormatAmount(kSwapSymbol, true, std::max<long double>(FValues.SwapAmount, 0))));
  });
  FPayDollars->setText(
      QString::fromStdString(DollarText(FValues.AltAmountBuy, Gate ? Gate->RateUSD : 0)));
}

// Receive is an argument, not read from FValues, so that SellChanged can pass a clamped figure.
// The fee line is left alone, since typing does not change FeeSell.
void TJOVSwapBuySellFrame::ShowSellTotals(const TJOVSwapGate* Gate, long double Receive) {
  FTransactionData->setText(QString::fromStdString(D(Receive) + " " + FValues.AltSymbolSell));
  FGetDollars->setText(QString::fromStdString(DollarText(Receive, Gate ? Gate->RateUSD : 0)));
}

void TJOVSwapBuySellFrame::PayChanged() {
  if (!FFlagEdits) return;
  // SetEdit below fires GetSellChanged at once. With the flag off it returns; otherwise it would
  // compute the payment back and overwrite the text being typed.
  FFlagEdits = false;
  const TJOVSwapGate* gate = BuyGate();
  FValues.AltAmountBuy = ReadAmount(FPayEdit->text().toStdString());
  // A missing gate and a formula without a result end in the same branch, where the partner field
  // is cleared and shows its placeholder 0.
  if (const auto a = gate ? BuyFromPay(*gate, FValues.AltAmountBuy) : std::nullopt) {
    FValues.FeeBuy = a->Fee;
    FValues.SwapAmount = a->Swap;
    // A result of 0 or less is written as 0 while FValues keeps the figure: a Swap of -2 gives the
    // text 0 and a stored -2.
    SetEdit(FGetSellEdit, a->Swap > 0 ? D(a->Swap) : "0");
  } else {
    FValues.SwapAmount = 0;
    FGetSellEdit->clear();
  }
  ShowBuyTotals(gate);
  FFlagEdits = true;
}

// Works the purchase from the other end: the amount wanted stays as typed, and fee and payment
// come from the formula.
void TJOVSwapBuySellFrame::GetSellChanged() {
  if (!FFlagEdits) return;
  FFlagEdits = false;
  const TJOVSwapGate* gate = BuyGate();
  FValues.SwapAmount = ReadAmount(FGetSellEdit->text().toStdString());
  if (const auto a = gate ? BuyFromSwap(*gate, FValues.SwapAmount) : std::nullopt) {
    FValues.FeeBuy = a->Fee;
    FValues.AltAmountBuy = a->Pay;
    SetEdit(FPayEdit, D(a->Pay));
  } else {
    FValues.AltAmountBuy = 0;
    FPayEdit->clear();
  }
  ShowBuyTotals(gate);
  FFlagEdits = true;
}

void TJOVSwapBuySellFrame::SellChanged() {
  if (!FFlagEdits) return;
  FFlagEdits = false;
  const TJOVSwapGate* gate = SellGate();
  FValues.SwapAmount = ReadAmount(FSellEdit->text().toStdString());
  const auto a = gate ? SellFromSwap(*gate, FValues.SwapAmount) : std::nullopt;
  FValues.AltAmountSell = a ? a->Receive : 0;
  // No result clears the field and counts as 0. A Receive of -0.5 is stored as it is but shown as
  // 0, and 0 or more is shown unchanged.
  if (!a) {
    FGetBuyEdit->clear();
  } else if (a->Receive < 0) {
    SetEdit(FGetBuyEdit, "0");
  } else {
    SetEdit(FGetBuyEdit, D(a->Receive));
  }
  ShowSellTotals(gate, std::max<long double>(FValues.AltAmountSell, 0));
  FFlagEdits = true;
}

// Keeps the amount to receive as typed and works out what to sell. The typed figure goes to the
// totals as it stands, where SellChanged clamps a computed one.
void TJOVSwapBuySellFrame::GetBuyChanged() {
  if (!FFlagEdits) return;
  FFlagEdits = false;
  const TJOVSwapGate* gate = SellGate();
  FValues.AltAmountSell = ReadAmount(FGetBuyEdit->text().toStdString());
  if (const auto a = gate ? SellFromReceive(*gate, FValues.AltAmountSell) : std::nullopt) {
    FValues.SwapAmount = a->Swap;
    SetEdit(FSellEdit, D(a->Swap));
  } else {
    FValues.SwapAmount = 0;
    FSellEdit->clear();
  }
  ShowSellTotals(gate, FValues.AltAmountSell);
  FFlagEdits = true;
}

// Looks at the purchase gate whatever the mode, and stores empty strings when there is none or it
// is not fiat. SwitchToBuy applies the same rule, so the stored contacts follow a change of gate
// too.
void TJOVSwapBuySellFrame::ContactsChanged() {
  const TJOVSwapGate* gate = BuyGate();
  const bool fiat = gate && IsFiat(*gate);
  FValues.ClientPhone = fiat ? FPhoneEdit->text().toStdString() : std::string();
  FValues.ClientMail = fiat ? FMailEdit->text().toStdString() : std::string();
}

// OrderHeading takes the frame's width, so the heading has to be made again after each change of
// size.
void TJOVSwapBuySellFrame::resizeEvent(QResizeEvent* Event) {
  TBaseFrame::resizeEvent(Event);
  SetHeading();
}

}  // namespace norvex::ui::swap
