/*
 * Builds three screens of an order: a searchable list of currencies, a page of terms with a box to
 * tick, and a summary with a waiting arc in its button. The callers push data in through the
 * setters, and a direction flag, true for buying, picks the texts and which button is seen. The
 * terms and the summary each build a buy and a sell button once and show one of them at a time. A
 * clicked currency row reports its index and side to the global UI object, while the continue and
 * create buttons are only built here and get no handler.
 */
#include "ui/swap/OrderSteps.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/AppRefs.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/frames/ClosedBarFrame.h"
#include "ui/onboarding/LinkText.h"
#include "ui/shell/CoreGuard.h"
#include "ui/style/Style.h"
#include "ui/swap/SwapAmounts.h"
#include "ui/swap/SwapControls.h"
#include "ui/swap/SwapTexts.h"
#include "ui/tokens/FeatureControls.h"
#include "ui/util/Controls.h"
#include "ui/widgets/ArcFrame.h"

namespace norvex::ui::swap {
namespace {

// The user-information heading gives way to the short one when it leaves this much of the card.
constexpr int kUserInfoMargin = 40;
constexpr int kArcSide = 36;

QVBoxLayout* FrameLayout(QWidget* Frame, const char* Name) {
  Frame->setObjectName(Name);
  // Qt does not paint a style sheet background on a plain QWidget subclass without this attribute.
  Frame->setAttribute(Qt::WA_StyledBackground);
  Style::set(Frame, "surface", "page");
  MarkSwapFamily(Frame);
  auto* layout = new QVBoxLayout(Frame);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return layout;
}

}  // namespace

// Gate rows.

TJOVSwapTokenItemFrame::TJOVSwapTokenItemFrame(QWidget* Parent) : TLayoutButton(Parent) {
  setAttribute(Qt::WA_StyledBackground);
  Style::set(this, "surface", "card");
  setCursor(Qt::PointingHandCursor);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* body = new QWidget(this);
  body->setObjectName("TokenItemRectangle");
  // The labels cover the button, so the body lets mouse events through; otherwise they could keep
  // a click from reaching it.
  body->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* row = new QHBoxLayout(body);
  FIcon = Label(body, "TokenImageRectangle", nullptr, false);
  FDefault = Label(body, "TokenImage", nullptr, false);
  FSymbol = Label(body, "TokenSymbolLabel", nullptr, false);
  SetMediumFontWeight(FSymbol);
  FName = Label(body, "TokenNameText", "text2");
  row->addWidget(FIcon);
  row->addWidget(FDefault);
  row->addWidget(FSymbol);
  row->addWidget(FName, 1);
  FLine = new QWidget(this);
  FLine->setObjectName("Line");
  FLine->setAttribute(Qt::WA_StyledBackground);
  column->addWidget(body);
  column->addWidget(FLine);
  // The tag and type are read when the click comes, so this handler, connected before SetGate has
  // run, still reports the values SetGate stores later.
  connect(this, &QPushButton::clicked, this, [this] {
    if (auto ui = norvex::UI) ui->SetJOVSwapSelectedToken(FTag, FType);
  });
}

// Index is the gate's position in the full list, not the row's place on the screen, since the
// click hands it on as the selection.
void TJOVSwapTokenItemFrame::SetGate(const TJOVSwapGate& Gate, const QPixmap& Bitmap, int Index,
                                     bool GateType) {
  FTag = Index;
  FType = GateType;
  FSymbol->setText(QString::fromStdString(Gate.Currency));
  FName->setText(QString::fromStdString(Gate.Title));
  setAccessibleName(FSymbol->text());
  ShowGateIcon(FIcon, FDefault, Bitmap, Gate.Currency);
}

// Three rows get "top", "none" and "bottom"; a single row is first and last at once and gets
// "all". The line separates a row from the next one, so the last row hides it.
void TJOVSwapTokenItemFrame::SetPlace(bool First, bool Last) {
  Style::set(this, "corners", First && Last ? "all" : First ? "top" : Last ? "bottom" : "none");
  FLine->setVisible(!Last);
}

// Gate picker.

TJOVSwapSelectTokenFrame::TJOVSwapSelectTokenFrame(QWidget* Parent) : TBaseFrame(Parent) {
  QVBoxLayout* layout = FrameLayout(this, "JOVSwapSelectTokenFrame");
  FBar = ClosedBar(this);
  layout->addWidget(FBar);
  auto body = MakeScreenBody(this, layout, "VertScrollBox");
  FBox = body.Box;
  SetControlledScrollBox(FBox);
  QLabel* header = Label(body.Content, "HeaderText");
  Style::set(header, "type", "headline");
  header->setText(QString::fromStdString(GetText(Text::SelectAToken)));
  SetMediumFontWeight(header);
  FSearch = MakeEdit(body.Content, "SearchEdit");
  FSearch->setPlaceholderText(QString::fromStdString(GetText(Text::Search)));
  FList = new QWidget(body.Content);
  FList->setObjectName("TokensListLayout");
  FListColumn = new QVBoxLayout(FList);
  FListColumn->setContentsMargins(0, 0, 0, 0);
  FListColumn->setSpacing(0);
  body.Column->addWidget(header);
  body.Column->addWidget(FSearch);
  body.Column->addWidget(FList);
  body.Column->addStretch(1);
  // textChanged also fires when the text is set from code, so the list follows the field however
  // it changes.
  connect(FSearch, &QLineEdit::textChanged, this, [this] { ShowGates(); });
}

// The fields must be stored before ShowGates, which builds the rows from them. The search text is
// not cleared here, so a filter typed earlier also applies to the new gates.
void TJOVSwapSelectTokenFrame::SetGates(const TJOVSwapGates& Gates, bool TokensType,
                                        const std::vector<QPixmap>& Bitmaps) {
  FType = TokensType;
  FGates = Gates;
  FBitmaps = Bitmaps;
  ShowGates();
  ScrollToPosition(FBox, false, 0, 0);
}

// Bitmaps are matched to the gates by index, so they must be in the order of the last SetGates.
// The rows are rebuilt with the filter kept, and unlike SetGates this does not scroll back to the
// top.
void TJOVSwapSelectTokenFrame::SetBitmaps(const std::vector<QPixmap>& Bitmaps) {
  FBitmaps = Bitmaps;
  ShowGates();
}

// Looks the rows up among the list's direct children instead of keeping a second record of them.
// The pointers hold until the next ShowGates, which deletes every row.
std::vector<TJOVSwapTokenItemFrame*> TJOVSwapSelectTokenFrame::Rows() const {
  const auto rows = FList->findChildren<TJOVSwapTokenItemFrame*>(Qt::FindDirectChildrenOnly);
  return {rows.begin(), rows.end()};
}

void TJOVSwapSelectTokenFrame::ShowGates() {
  // Rows() returns its own vector, so deleting the widgets does not disturb the loop. A deleted
  // widget also leaves its parent and its layout, so the column is empty before the new rows are
  // added.
  for (TJOVSwapTokenItemFrame* row : Rows()) delete row;
  // Prefix match without regard to case, in the user's locale rules.
  const QString text = FSearch->text();
  // Holds indexes into FGates rather than copies, because the bitmap lookup and the reported
  // selection both need the original position. With BTC, ETH and BNB and "b" typed, it holds 0 and
  // 2, and the second visible row reports 2.
  std::vector<size_t> kept;
  for (size_t i = 0; i < FGates.size(); ++i)
    if (text.isEmpty() ||
        QString::fromStdString(FGates[i].Currency).startsWith(text, Qt::CaseInsensitive))
      kept.push_back(i);
  FList->setVisible(!kept.empty());
  const auto places = RowPlaces(kept.size());
  for (size_t n = 0; n < kept.size(); ++n) {
    const size_t i = kept[n];
    auto* row = new TJOVSwapTokenItemFrame(FList);
    // The object name counts visible rows, so it changes with the filter; the gate's own index
    // goes into SetGate.
    row->setObjectName(QStringLiteral("TokenItemFrame%1").arg(n));
    // There may be fewer bitmaps than gates, for instance before the icons have arrived; such a
    // gate gets a null pixmap.
    row->SetGate(FGates[i], i < FBitmaps.size() ? FBitmaps[i] : QPixmap(), static_cast<int>(i),
                 FType);
    row->SetPlace(places[n].First, places[n].Last);
    FListColumn->addWidget(row);
  }
}

// Terms.

TJOVSwapTermsAndRulesFrame::TJOVSwapTermsAndRulesFrame(QWidget* Parent) : TBaseFrame(Parent) {
  QVBoxLayout* layout = FrameLayout(this, "JOVSwapTermsAndRulesFrame");
  FBar = ClosedBar(this);
  layout->addWidget(FBar);
  auto body = MakeScreenBody(this, layout, "VertScrollBox");
  FBox = body.Box;
  SetControlledScrollBox(FBox);
  FHeader = Label(body.Content, "HeaderText");
  Style::set(FHeader, "type", "headline");
  SetMediumFontWeight(FHeader);
  body.Column->addWidget(FHeader);
  FCard = MakeCard(body.Content, "TermsAndRulesRectangle");
  auto* card = new QVBoxLayout(FCard);
  FUserInfo = Label(FCard, "UserInfoText", nullptr, false);
  SetMediumFontWeight(FUserInfo);
  QLabel* personal = Label(FCard, "PersonalDataText", "text2");
  personal->setText(QString::fromStdString(GetText(Text::WeDoNotSell)));
  QLabel* logo = Label(FCard, "LogoImage", nullptr, false);
  logo->setPixmap(SymbolPicture(kSwapSymbol, kIconSide));
  QLabel* privacy =
      onboarding::MakeLinkText(FCard, "PrivacyPolicyTextFrame", Text::AllOperationsAreCarried);
  auto* agree = new QWidget(FCard);
  agree->setObjectName("IAgreeLayout");
  auto* agreeRow = new QHBoxLayout(agree);
  agreeRow->setContentsMargins(0, 0, 0, 0);
  FAgree = new QCheckBox(agree);
  FAgree->setObjectName("IAgreeBox");
  FAgree->setMinimumSize(TCaptionButton::kMinHeight, TCaptionButton::kMinHeight);
  QLabel* terms = onboarding::MakeLinkText(agree, "TermsTextFrame", Text::IHaveReadAndAgreeToThe);
  // The box has no text of its own, so it borrows the label's for screen readers.
  FAgree->setAccessibleName(terms->text());
  agreeRow->addWidget(FAgree);
  agreeRow->addWidget(terms, 1);
  for (QWidget* w : {static_cast<QWidget*>(FUserInfo), static_cast<QWidget*>(personal),
                     static_cast<QWidget*>(logo), static_cast<QWidget*>(privacy), agree})
    card->addWidget(w);
  body.Column->addWidget(FCard);

  // Builds a button in its own holder, stores the button through Out and returns the holder.
  // SetType shows and hides the holders, so the background goes together with its button.
  auto back = [&](const char* Name, const char* Button, const char* Caption, TCaptionButton*& Out) {
    auto* holder = new QWidget(body.Content);
    holder->setObjectName(Name);
    auto* h = new QHBoxLayout(holder);
    h->setContentsMargins(0, 0, 0, 0);
    Out = PillButton(holder, Button, Caption);
    Out->SetCaption(GetText(Text::Continue));
    SetMediumFontWeight(Out->Caption());
    h->addWidget(Out);
    body.Column->addWidget(holder);
    return holder;
  };
  FBuyBack = back("BuyContinueBackgroundRectangle", "BuyContinueRectangle", "BuyContinueText",
                  FBuyContinue);
  FSellBack = back("SellContinueBackgroundRectangle", "SellContinueRectangle", "SellContinueText",
                   FSellContinue);
  body.Column->addStretch(1);
  // Gives the heading its first text; until this call the label is empty.
  FitUserInfo();
}

// Each call clears the tick, so consent given for an earlier order does not carry over to the next
// one.
void TJOVSwapTermsAndRulesFrame::SetType(bool TransactionType, const std::string&) {
  FAgree->setChecked(false);
  FTransactionType = TransactionType;
  FBuyBack->setVisible(TransactionType);
  FSellBack->setVisible(!TransactionType);
  ScrollToPosition(FBox, false, 0, 0);
}

bool TJOVSwapTermsAndRulesFrame::Selected() const {
  return FAgree->isChecked();
}

// Measures the full heading in the label's own font against the card's width less the margin: a
// card of 300 leaves 260, so a heading 261 wide is replaced by the short one. A card of 40 or less
// leaves no room to measure against, as before a layout, and keeps the full heading.
void TJOVSwapTermsAndRulesFrame::FitUserInfo() {
  const QString full = QString::fromStdString(GetText(Text::UserInformation));
  const int room = FCard->width() - kUserInfoMargin;
  const bool fits = room <= 0 || QFontMetrics(FUserInfo->font()).horizontalAdvance(full) <= room;
  FUserInfo->setText(fits ? full : QString::fromStdString(GetText(Text::Information)));
}

void TJOVSwapTermsAndRulesFrame::resizeEvent(QResizeEvent* Event) {
  TBaseFrame::resizeEvent(Event);
  // The choice depends on the width, so it is made again on a resize, and the full heading can
  // come back when the card grows.
  FitUserInfo();
}

// Summary.

TJOVSwapCreateTransactionFrame::TJOVSwapCreateTransactionFrame(QWidget* Parent)
    : TBaseFrame(Parent) {
  QVBoxLayout* layout = FrameLayout(this, "JOVSwapCreateTransactionFrame");
  FBar = ClosedBar(this);
  layout->addWidget(FBar);
  auto body = MakeScreenBody(this, layout, "VertScrollBox");
  FBox = body.Box;
  SetControlledScrollBox(FBox);
  FCard = MakeCard(body.Content, "CreateTransactionRectangle");
  auto* card = new QVBoxLayout(FCard);
  FHeader = Label(FCard, "HeaderText");
  Style::set(FHeader, "type", "headline");
  SetMediumFontWeight(FHeader);
  card->addWidget(FHeader);
  const char* captions[] = {"OneText", "TwoText", "ThreeText", "FourText"};
  const char* values[] = {"OneDataText", "TwoDataText", "ThreeDataText", "FourDataText"};
  QLabel* captionLabels[4] = {};
  for (int i = 0; i < 4; ++i) {
    // Lines go between rows, not above the first, so four rows get Line1 to Line3.
    if (i > 0) {
      auto* line = new QWidget(FCard);
      line->setObjectName(QStringLiteral("Line%1").arg(i));
      line->setAttribute(Qt::WA_StyledBackground);
      card->addWidget(line);
    }
    auto* row = new QWidget(FCard);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    captionLabels[i] = Label(row, captions[i], "text2");
    FValues[static_cast<size_t>(i)] = Label(row, values[i]);
    FValues[static_cast<size_t>(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetMediumFontWeight(FValues[static_cast<size_t>(i)]);
    h->addWidget(captionLabels[i], 1);
    h->addWidget(FValues[static_cast<size_t>(i)], 1);
    card->addWidget(row);
  }
  // The first two captions swap with the direction, so they are kept for SetTransactionData; the
  // other two are the same either way and are set once here.
  FOne = captionLabels[0];
  FTwo = captionLabels[1];
  captionLabels[2]->setText(QString::fromStdString(GetText(Text::Price)));
  captionLabels[3]->setText(QString::fromStdString(GetText(Text::Fee762)));
  body.Column->addWidget(FCard);

  auto back = [&](const char* Name, const char* Button, const char* Caption, const char* Arc,
                  TCaptionButton*& Out, TArcFrame*& ArcOut) {
    auto* holder = new QWidget(body.Content);
    holder->setObjectName(Name);
    auto* h = new QHBoxLayout(holder);
    h->setContentsMargins(0, 0, 0, 0);
    Out = PillButton(holder, Button, Caption);
    Out->SetCaption(GetText(Text::CreateTransaction));
    SetMediumFontWeight(Out->Caption());
    // The arc is a child of the button and joins its layout, so it appears inside the button
    // beside the caption. It stays hidden until ShowWait turns it on.
    ArcOut = new TArcFrame(Out);
    ArcOut->setObjectName(Arc);
    ArcOut->setFixedSize(kArcSide, kArcSide);
    ArcOut->hide();
    Out->layout()->addWidget(ArcOut);
    h->addWidget(Out);
    body.Column->addWidget(holder);
    return holder;
  };
  FBuyBack = back("BuyCreateTransactionBackgroundRectangle", "BuyCreateTransactionRectangle",
                  "BuyCreateTransactionText", "BuyArcFrame", FBuyCreate, FBuyArc);
  FSellBack = back("SellCreateTransactionBackgroundRectangle", "SellCreateTransactionRectangle",
                   "SellCreateTransactionText", "SellArcFrame", FSellCreate, FSellArc);
  body.Column->addStretch(1);
}

// The values keep their rows in both directions: the swap amount is first and the other currency
// second. Only the captions trade places, so a buyer reads "get" then "pay" and a seller "pay"
// then "get".
void TJOVSwapCreateTransactionFrame::SetTransactionData(bool TransactionType,
                                                        const std::string& AltSymbol,
                                                        long double SwapAmount,
                                                        long double AltAmount, long double Price,
                                                        long double Fee) {
  const std::string youPay = GetText(Text::YouPay);
  const std::string youGet = GetText(Text::YouWillRecieve);
  FOne->setText(QString::fromStdString(TransactionType ? youGet : youPay));
  FTwo->setText(QString::fromStdString(TransactionType ? youPay : youGet));
  std::string fee = D(Fee) + " " + AltSymbol;
  // A sale has a second fee in the main currency. It is appended as text, because amounts in two
  // currencies cannot be added into one number.
  if (!TransactionType) fee += " + " + D(kSellMainFee) + " " + kMainSymbol;
  FBuyBack->setVisible(TransactionType);
  FSellBack->setVisible(!TransactionType);
  std::string swap;
  // The core formats the swap amount, and the text is carried out through the captured string. If
  // the callback is not run, the string stays empty and so does the first value.
  WithCore([&](IAppCore& core) { swap = core.FormatAmount(kSwapSymbol, true, SwapAmount); });
  FValues[0]->setText(QString::fromStdString(swap));
  FValues[1]->setText(QString::fromStdString(D(AltAmount) + " " + AltSymbol));
  FValues[2]->setText(QString::fromStdString(D(Price) + " " + AltSymbol + " " + GetText(Text::For) +
                                             " 1 " + kSwapSymbol));
  FValues[3]->setText(QString::fromStdString(fee));
  ScrollToPosition(FBox, false, 0, 0);
  // New data starts a new order, so a wait left from the previous one is ended and the card is
  // enabled again.
  ShowWait(false);
}

void TJOVSwapCreateTransactionFrame::ShowWait(bool Value) {
  FWaiting = Value;
  // Both arcs are switched though one button is visible, so the wait needs no direction and
  // neither arc is left spinning in the hidden holder.
  for (TArcFrame* arc : {FBuyArc, FSellArc}) {
    arc->setVisible(Value);
    arc->SetWaiting(Value);
    arc->SetSpinning(Value);
  }
  FCard->setEnabled(!Value);
}

}  // namespace norvex::ui::swap
