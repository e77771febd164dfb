/*
 * Shows swap transactions in two forms: a short row for the history, and a full detail frame for a
 * purchase or a sale. Both follow the same path: the setter stores the transaction, works out from
 * its type and status which texts and parts apply, and fills labels made once in the constructor.
 * The detail frames share a base class that builds the bar, the card, the address and the history
 * button, and each derived constructor puts the last two in its own layout. Because a frame is
 * filled again for other transactions, a setter must set both states of whatever it shows or
 * hides.
 */
#include "ui/swap/TransactionViews.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

#include "app/AppRefs.h"
#include "lib/Desktop.h"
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

// Statuses run from 0 to 6. Raising this count also needs a matching text after the existing ones
// in the text table; see StatusText.
constexpr int kStatusCount = 7;
constexpr int kTypeSell = 2;
constexpr int kStatusPending = 0;
constexpr double kSecondsPerDay = 86400;
constexpr long long kSecondsPerMinute = 60;
constexpr int kGlyphSide = 16;
constexpr const char* kCopyImage = "docfile";

const char* StatusImage(int Status) {
  // Statuses 0 and 4 share the warning picture and 2 and 5 the error one, while 1, 3 and 6 fall
  // through to success.
  switch (Status) {
    case 0:
    case 4:
      return "icon_warn";
    case 2:
    case 5:
      return "icon_error";
    default:
      return "icon_success";
  }
}

void ShowStatus(QLabel* Text, QLabel* Glyph, int Status) {
  // An unknown status keeps the text shown before.
  if (const std::string text = StatusText(Status); !text.empty()) Text->setText(Q(text));
  Glyph->setPixmap(
      TResourcesForm::Instance().GetBitmap(StatusImage(Status), {kGlyphSide, kGlyphSide}));
}

std::string SwapAmountText(long double Sum) {
  // The first argument is a plain text built without the core, as in "25 VORU". It is put together
  // on each call, before CoreOr runs; the lambda is the version that formats through the core.
  return CoreOr(D(Sum) + " " + kSwapSymbol,
                [&](IAppCore& core) { return core.FormatAmount(kSwapSymbol, true, Sum); });
}

// Adding the labels to this layout moves them under the new row, whatever parent they were made
// with. They are then shown, hidden and deleted together with the row.
QWidget* Pair(QWidget* Parent, QLabel* Caption, QLabel* Value) {
  auto* row = new QWidget(Parent);
  auto* column = new QVBoxLayout(row);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(Caption);
  column->addWidget(Value);
  return row;
}

}  // namespace

std::string StatusText(int Status) {
  // The text id is Text::Pending plus the status, so the seven ids must stay consecutive and in
  // status order. Status 2 gives the second id after Pending. Outside the range the sum would name
  // an unrelated text, so the result is empty instead.
  if (Status < 0 || Status >= kStatusCount) return {};
  return GetText(Text::Pending + Status);
}

bool IsPending(const TJOVSwapTransaction& Transaction) {
  // Status 0 alone counts as pending; status 4 has the same warning picture but gets the finished
  // layout. Both detail frames choose their texts and visible parts by this test.
  return Transaction.Status == kStatusPending;
}

std::string TimeAgo(TDateTime Created, TDateTime Now) {
  // Whole seconds first: the difference of two day fractions is not exact.
  const long long seconds = std::llround((Now - Created) * kSecondsPerDay);
  // The integer division drops the rest: 119 seconds is 1 minute and still gets the relative text,
  // 120 seconds is 2 and gets the date. A Created later than Now gives a negative number and the
  // relative text as well.
  if (seconds / kSecondsPerMinute > 1) return FormatDateTimeLocal(Created);
  return GetText(Text::N1MinuteAgo);
}

// History row.

TTransactionItemFrame::TTransactionItemFrame(TSwapClock Now, QWidget* Parent)
    : TLayoutButton(Parent), FNow(std::move(Now)) {
  setAttribute(Qt::WA_StyledBackground);
  Style::set(this, "surface", "card");
  setCursor(Qt::PointingHandCursor);
  auto* outer = new QVBoxLayout(this);
  outer->setSpacing(0);
  auto* body = new QWidget(this);
  body->setObjectName("FrameRectangle");
  // The face of the row lets the mouse through, so presses and hovering anywhere on it belong to
  // the button and not to its labels.
  body->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* row = new QHBoxLayout(body);
  row->setContentsMargins(0, 0, 0, 0);
  FDirection = Label(body, "TransactionDirection", nullptr, false);
  auto* middle = new QWidget(body);
  auto* column = new QVBoxLayout(middle);
  column->setContentsMargins(0, 0, 0, 0);
  auto* top = new QWidget(middle);
  top->setObjectName("TypeAndStatusLayout");
  auto* topRow = new QHBoxLayout(top);
  topRow->setContentsMargins(0, 0, 0, 0);
  FType = Label(top, "TransactionTypeText", "text2", false);
  FStatus = Label(top, "TokenStatusLabel", "text2", false);
  FStatusGlyph = Label(top, "glpStatus", nullptr, false);
  topRow->addWidget(FType, 1);
  topRow->addWidget(FStatus);
  topRow->addWidget(FStatusGlyph);
  FAmount = Label(middle, "AmountLabel", nullptr, false);
  SetMediumFontWeight(FAmount);
  FTimeAgo = Label(middle, "TimeAgoLabel", "text2", false);
  column->addWidget(top);
  column->addWidget(FAmount);
  column->addWidget(FTimeAgo);
  auto* menu = new QLabel(body);
  menu->setObjectName("MenuButton");
  menu->setText(QStringLiteral("\u203A"));
  row->addWidget(FDirection);
  // The middle column takes the spare width, which pushes the arrow to the right edge.
  row->addWidget(middle, 1);
  row->addWidget(menu);
  FLine = new QWidget(this);
  FLine->setObjectName("Line");
  FLine->setAttribute(Qt::WA_StyledBackground);
  // The separator stays hidden until SetPlace tells whether another row follows.
  FLine->hide();
  outer->addWidget(body);
  outer->addWidget(FLine);
}

void TTransactionItemFrame::SetTransaction(const TJOVSwapTransaction& Transaction) {
  FTransaction = Transaction;
  const bool buy = Transaction.TransactionType == kTypeBuy;
  FType->setText(Q(GetText(buy ? Text::Buy322 : Text::Sell323)));
  FDirection->setPixmap(TResourcesForm::Instance().GetBitmap(
      buy ? "transaction_in" : "transaction_out", {kIconSide, kIconSide}));
  // The sign is seen from the VORU balance: a purchase of 25 starts with "+ " and a sale of 25
  // with "- ". Sum is used for both and is given without a sign of its own.
  FAmount->setText(Q((buy ? "+ " : "- ") + SwapAmountText(Transaction.Sum)));
  // An empty clock is allowed. The creation time then stands in for the present, the gap is 0 and
  // the row shows the relative text.
  FTimeAgo->setText(Q(TimeAgo(Transaction.Created, FNow ? FNow() : Transaction.Created)));
  ShowStatus(FStatus, FStatusGlyph, Transaction.Status);
  // The button has no caption of its own, as its face is made of labels, so a screen reader needs
  // this name. It is read back from the two labels and must come after they are filled.
  setAccessibleName(FType->text() + " " + FAmount->text());
}

void TTransactionItemFrame::SetPlace(bool First, bool Last) {
  // A single row gets "all" and no line. Three rows get "top", "none" and "bottom", with a line
  // under the first two.
  Style::set(this, "corners", First && Last ? "all" : First ? "top" : Last ? "bottom" : "none");
  FLine->setVisible(!Last);
}

void TTransactionItemFrame::SetStatusVisible(bool Visible) {
  // This hides just the words. The glyph next to them stays, so the row still shows its status as
  // a picture.
  FStatus->setVisible(Visible);
}

// What both details share.

TSwapDetailFrame::TSwapDetailFrame(const char* Name, QWidget* Parent) : TBaseFrame(Parent) {
  setObjectName(Name);
  setAttribute(Qt::WA_StyledBackground);
  Style::set(this, "surface", "page");
  MarkSwapFamily(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FBar = ClosedBar(this);
  layout->addWidget(FBar);
  auto body = MakeScreenBody(this, layout, "VertScrollBox");
  FBox = body.Box;
  FContent = body.Content;
  // The scroll box comes from MakeScreenBody, so it can be handed to the base frame no earlier
  // than here.
  SetControlledScrollBox(FBox);
  FCard = MakeCard(body.Content, "CreateTransactionRectangle");
  auto* card = new QVBoxLayout(FCard);
  FHeader = Label(FCard, "HeaderText");
  Style::set(FHeader, "type", "headline");
  FNumber = Label(FCard, "NumberText");
  auto* status = new QWidget(FCard);
  auto* statusRow = new QHBoxLayout(status);
  statusRow->setContentsMargins(0, 0, 0, 0);
  FStatus = Label(status, "TokenStatusLabel", "text2", false);
  FStatusGlyph = Label(status, "glpStatus", nullptr, false);
  statusRow->addWidget(FStatusGlyph);
  statusRow->addWidget(FStatus, 1);
  card->addWidget(FHeader);
  card->addWidget(FNumber);
  card->addWidget(status);
  body.Column->addWidget(FCard);
  // The address label, the copy button and the history button are created here but placed in no
  // layout. A derived constructor must move them to a parent of its own and add them there, or
  // they would lie loose at the corner of the content.
  FAddressText = new TAddressLabel(body.Content);
  FAddressText->setObjectName("AdressText");
  FCopy = new QPushButton(body.Content);
  FCopy->setObjectName("CopyButton");
  FCopy->setFlat(true);
  FCopy->setIcon(TResourcesForm::Instance().GetBitmap(kCopyImage, {kGlyphSide, kGlyphSide}));
  FCopy->setMinimumSize(TCaptionButton::kMinHeight, TCaptionButton::kMinHeight);
  FCopy->setCursor(Qt::PointingHandCursor);
  // The lambda reads FAddress when clicked, so one connection serves whichever transaction is
  // shown. It copies the full address even when the label shows a shortened one.
  connect(FCopy, &QPushButton::clicked, this, [this] {
    if (auto ui = norvex::UI) ui->Copy(FAddress);
  });
  FHistory = PillButton(body.Content, "TransactionHistoryRectangle", "TransactionHistoryText",
                        "secondary");
  FHistory->SetCaption(GetText(Text::TransactionHistory));
  ApplyMediumFontWeight({FHeader, FNumber, FAddressText});
}

void TSwapDetailFrame::ShowCommon(const TJOVSwapTransaction& Transaction) {
  // The stored copy is what later clicks work with, such as the payment link of the buy frame, so
  // a setter calls ShowCommon before anything can be clicked.
  FTransaction = Transaction;
  FNumber->setText(Q(GetTextFmt(Text::TransactionNumber, {std::to_string(Transaction.ID)})));
  ShowStatus(FStatus, FStatusGlyph, Transaction.Status);
  FAddress = Transaction.TransactionAddress;
  FAddressText->SetAddress(FAddress);
  // The copy button shows an icon without words, so the address serves as its name for a screen
  // reader.
  FCopy->setAccessibleName(Q(FAddress));
}

void TSwapDetailFrame::SetPendingLayout(bool Pending) {
  // The way back to the history is offered once an order is no longer pending. A purchase paid in
  // fiat shows it again afterwards in either state.
  FHistory->setVisible(!Pending);
}

// Buy detail.

TJOVSwapDataForBuyFrame::TJOVSwapDataForBuyFrame(QWidget* Parent)
    : TSwapDetailFrame("JOVSwapDataForBuyFrame", Parent) {
  // The cast relies on the base constructor giving the card a QVBoxLayout. With another layout
  // type it would return null and the first addWidget below would fail; the same goes for
  // FContent.
  auto* card = qobject_cast<QVBoxLayout*>(FCard->layout());
  FGetText = Label(FCard, "GetText", "text2");
  FAmount = Label(FCard, "AmountText");
  card->addWidget(Pair(FCard, FGetText, FAmount));
  FPayText = Label(FCard, "PayText", "text2");
  FAltAmount = Label(FCard, "AltTokenAmountText");
  card->addWidget(Pair(FCard, FPayText, FAltAmount));
  auto* alt = new QWidget(FCard);
  alt->setObjectName("AltTokenLayout");
  auto* altRow = new QHBoxLayout(alt);
  altRow->setContentsMargins(0, 0, 0, 0);
  // Two labels stand side by side for one picture: the gate's own icon and the default for its
  // currency. ShowGateIcon keeps one of them visible and hides the other.
  FAltIcon = Label(alt, "AltTokenImageRectangle", nullptr, false);
  FAltDefault = Label(alt, "AltTokenImage", nullptr, false);
  FAltSymbol = Label(alt, "AltTokenTextForPay", nullptr, false);
  FAltTitle = Label(alt, "AltTokenForPayLabel", "text2");
  altRow->addWidget(FAltIcon);
  altRow->addWidget(FAltDefault);
  altRow->addWidget(FAltSymbol);
  altRow->addWidget(FAltTitle, 1);
  card->addWidget(alt);
  FRate = Label(FCard, "RateText", "text2");
  card->addWidget(FRate);
  ApplyMediumFontWeight({FAmount, FAltAmount, FAltSymbol});

  auto* column = qobject_cast<QVBoxLayout*>(FContent->layout());
  FReplenishment = new QWidget(FContent);
  FReplenishment->setObjectName("ReplenishmentLayout");
  auto* rep = new QVBoxLayout(FReplenishment);
  rep->setContentsMargins(0, 0, 0, 0);
  FSenderAddress = Label(FReplenishment, "SenderAdressText", "text2");
  auto* addressRow = new QHBoxLayout;
  // The address and its copy button move into the replenishment part, so hiding that one widget
  // hides the caption, the address and the button together.
  FAddressText->setParent(FReplenishment);
  FCopy->setParent(FReplenishment);
  addressRow->addWidget(FAddressText, 1);
  addressRow->addWidget(FCopy);
  rep->addWidget(FSenderAddress);
  rep->addLayout(addressRow);
  column->addWidget(FReplenishment);

  auto* bottom = new QWidget(FContent);
  bottom->setObjectName("BottomLayout");
  auto* bottomColumn = new QVBoxLayout(bottom);
  bottomColumn->setContentsMargins(0, 0, 0, 0);
  FAttention = MakeCard(bottom, "AttentionRectangle");
  auto* attention = new QVBoxLayout(FAttention);
  QLabel* attentionText = Label(FAttention, "AttentionText");
  attentionText->setText(Q(GetText(Text::Attention874)));
  SetMediumFontWeight(attentionText);
  FAttentionInfo = Label(FAttention, "AttentionInfoText", "text2");
  attention->addWidget(attentionText);
  attention->addWidget(FAttentionInfo);
  FOpenLayout = new QWidget(bottom);
  FOpenLayout->setObjectName("OpenButtonLayout");
  auto* open = new QHBoxLayout(FOpenLayout);
  open->setContentsMargins(0, 0, 0, 0);
  FOpen = PillButton(FOpenLayout, "OpenButtonRectangle", "OpenButtonText");
  FOpen->SetCaption(GetText(Text::OpenPaymentLink));
  open->addWidget(FOpen);
  // The payment button starts hidden, and SetTransactionData shows it for one case alone: a
  // pending purchase through a fiat gate.
  FOpenLayout->hide();
  FHistory->setParent(bottom);
  bottomColumn->addWidget(FAttention);
  bottomColumn->addWidget(FOpenLayout);
  bottomColumn->addWidget(FHistory);
  column->addWidget(bottom);
  // The stretch stays last in the column and keeps the parts together at the top when the content
  // is taller than they are.
  column->addStretch(1);
  // The payment page opens only when the user asks for it, and only a web address.
  connect(FOpen, &QPushButton::clicked, this, [this] { OpenURL(FTransaction.Data.FormURL); });
}

void TJOVSwapDataForBuyFrame::SetTransactionData(const TJOVSwapTransaction& Transaction,
                                                 const QPixmap& BuyBitmap) {
  // The link is hidden before the type is checked. If the call is then ignored because it isn't a
  // purchase, the earlier texts stay but no payment button is left with them.
  FOpenLayout->hide();
  if (Transaction.TransactionType != kTypeBuy) return;
  ShowCommon(Transaction);
  const bool pending = IsPending(Transaction);
  const std::string& currency = Transaction.Gate.Currency;
  // These two are opposites: the warning about what to transfer shows while payment is awaited,
  // and the history button afterwards. The fiat branch further down overrides both, so it has to
  // come later.
  FAttention->setVisible(pending);
  SetPendingLayout(pending);
  FAttentionInfo->setText(Q(GetTextFmt(Text::TransferOnlyTokensTo, {currency})));
  FPayText->setText(Q(GetText(pending ? Text::AmountForPay : Text::YouPaid)));
  FGetText->setText(Q(GetText(pending ? Text::YouWillGet : Text::Received868)));
  FSenderAddress->setText(Q(GetTextFmt(Text::WalletFor, {currency})));
  FAltSymbol->setText(Q(currency));
  FAltTitle->setText(Q(Transaction.Gate.Title));
  FAltAmount->setText(Q(D(Transaction.SumCurrency) + " " + currency));
  FAmount->setText(Q(SwapAmountText(Transaction.Sum)));
  // The rate is given for one VORU in the gate's currency: a shown price of 2.5 with USDT reads as
  // 2.5 USDT, the table's word, then 1 VORU. The true argument asks for the buying side's price.
  FRate->setText(Q(D(ShownPrice(Transaction.Gate, true)) + " " + currency + " " +
                   GetText(Text::For) + " 1 " + kSwapSymbol));
  ShowGateIcon(FAltIcon, FAltDefault, BuyBitmap, currency);
  // A fiat order is paid on a web page, so the transfer address and its warning go and the history
  // button shows in either state. The payment button follows the pending state: shown for status
  // 0, hidden for the others.
  if (IsFiat(Transaction.Gate)) {
    FReplenishment->hide();
    FAttention->hide();
    FHistory->show();
    FOpenLayout->setVisible(pending);
  } else {
    // The address part must be shown again here, because an earlier fiat order may have hidden it
    // in this same frame.
    FReplenishment->show();
  }
  // The frame is used again for other orders and may still be scrolled down from the last one, so
  // it returns to the top.
  ScrollToPosition(FBox, false, 0, 0);
}

// Sell detail.

TJOVSwapDataForSellFrame::TJOVSwapDataForSellFrame(QWidget* Parent)
    : TSwapDetailFrame("JOVSwapDataForSellFrame", Parent) {
  auto* card = qobject_cast<QVBoxLayout*>(FCard->layout());
  FSoldText = Label(FCard, "SoldText", "text2");
  FSwapAmount = Label(FCard, "SecondAltTokenAmountText");
  card->addWidget(Pair(FCard, FSoldText, FSwapAmount));
  FReceivedText = Label(FCard, "ReceivedText", "text2");
  FAmount = Label(FCard, "AmountText");
  auto* received = Pair(FCard, FReceivedText, FAmount);
  QLabel* image = Label(received, "SwapImage", nullptr, false);
  image->setPixmap(SymbolPicture(kSwapSymbol, kIconSide));
  // Pair gives back its row with the two labels already in a column, so the picture is added below
  // them.
  received->layout()->addWidget(image);
  card->addWidget(received);
  ApplyMediumFontWeight({FSwapAmount, FAmount});

  auto* column = qobject_cast<QVBoxLayout*>(FContent->layout());
  FReceiverAddress = Label(FContent, "RecieverAdressText", "text2");
  column->addWidget(FReceiverAddress);
  auto* addressRow = new QWidget(FContent);
  auto* h = new QHBoxLayout(addressRow);
  h->setContentsMargins(0, 0, 0, 0);
  // The address and the copy button take their place in a row of their own here. Unlike in the buy
  // frame, no later step hides it, so the receiving address shows in both states.
  FAddressText->setParent(addressRow);
  FCopy->setParent(addressRow);
  h->addWidget(FAddressText, 1);
  h->addWidget(FCopy);
  column->addWidget(addressRow);

  auto* bottom = new QWidget(FContent);
  bottom->setObjectName("BottomLayout");
  auto* bottomColumn = new QVBoxLayout(bottom);
  bottomColumn->setContentsMargins(0, 0, 0, 0);
  FWaiting = Label(bottom, "WaitingText", "text2");
  // The table's own text ends in an ellipsis; nothing is cut.
  FWaiting->setProperty("elides", true);
  FDiRivezida = MakeCard(bottom, "DiRivezidaRectangle");
  auto* box = new QVBoxLayout(FDiRivezida);
  QLabel* info = Label(FDiRivezida, "InfoText");
  info->setText(Q(GetText(Text::Information)));
  SetMediumFontWeight(info);
  QLabel* payWith = Label(FDiRivezida, "PayWithText", "text2");
  payWith->setText(Q(GetText(Text::PayWithYourDiRivezida)));
  auto* openBack = new QWidget(FDiRivezida);
  openBack->setObjectName("OpenButtonBackgroundRectangle");
  auto* openRow = new QHBoxLayout(openBack);
  openRow->setContentsMargins(0, 0, 0, 0);
  FOpen = PillButton(openBack, "OpenButtonRectangle", "OpenButtonText");
  FOpen->SetCaption(GetText(Text::Open880));
  FOpen->FitToCaption(0);
  openRow->addWidget(FOpen);
  openRow->addStretch(1);
  box->addWidget(info);
  box->addWidget(payWith);
  box->addWidget(openBack);
  FHistory->setParent(bottom);
  // The history button stays hidden until SetPendingLayout decides by the status of the first
  // transaction shown.
  FHistory->hide();
  bottomColumn->addWidget(FWaiting);
  bottomColumn->addWidget(FDiRivezida);
  bottomColumn->addWidget(FHistory);
  column->addWidget(bottom);
  column->addStretch(1);
}

void TJOVSwapDataForSellFrame::SetTransactionData(const TJOVSwapTransaction& Transaction) {
  // The type must match exactly. Any other type leaves the frame as it was, with the earlier sale
  // still shown.
  if (Transaction.TransactionType != kTypeSell) return;
  ShowCommon(Transaction);
  const bool pending = IsPending(Transaction);
  const std::string& currency = Transaction.Gate.Currency;
  // The payment card and the waiting text go with a pending sale, and the history button takes
  // their place once the status changes.
  FDiRivezida->setVisible(pending);
  SetPendingLayout(pending);
  // The text is emptied as well as hidden, so the label holds no outdated words after the sale is
  // settled.
  FWaiting->setText(pending ? Q(GetText(Text::WaitingForConfirmationOf)) : QString());
  FWaiting->setVisible(pending);
  FReceivedText->setText(Q(GetText(pending ? Text::YouWillRecieve871 : Text::Received868)));
  // The same address gets a caption for what is still to come while pending, and one for what has
  // arrived afterwards.
  FReceiverAddress->setText(
      Q(GetTextFmt(pending ? Text::WalletFor : Text::WalletRecieved, {currency})));
  FSoldText->setText(Q(pending ? GetText(Text::SellingWithDiRivezida) : GetText(Text::Sold)));
  FSwapAmount->setText(Q(SwapAmountText(Transaction.Sum)));
  // The two sums swap roles compared with a purchase: here FAmount holds SumCurrency in the gate's
  // currency and FSwapAmount the VORU given for it, while in the buy frame FAmount is the VORU
  // sum.
  FAmount->setText(Q(D(Transaction.SumCurrency) + " " + currency));
  ScrollToPosition(FBox, false, 0, 0);
}

}  // namespace norvex::ui::swap
