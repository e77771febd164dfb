/*
 * Builds the screen that swaps a token for its wrapped form on Ethereum, along with the three
 * cards shown over it. SetSymbol picks the pair, resets the state and asks the core for balances;
 * the answers come back through SetWallet, SetCloudBalance and SetCloudCommission and end up in
 * labels and edits. FReverse holds the direction and is shared by the labels, the card positions
 * and the request that ExchangeClick sends. The core then asks for consent through
 * ShowConfirmation, whose target ID goes back to it when the user agrees, and ShowResult shows the
 * outcome.
 */
#include "ui/exchange/CloudExchangeForm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

#include "app/AppRefs.h"
#include "lib/NumberFormat.h"
#include "lib/Types.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/frames/BackButton.h"
#include "ui/frames/DialogFrame.h"
#include "ui/frames/IconPanel.h"
#include "ui/frames/NavigationBarFrame.h"
#include "ui/shell/CoreGuard.h"
#include "ui/style/Style.h"
#include "ui/tokens/FeatureControls.h"
#include "ui/util/Controls.h"

namespace norvex::ui {

namespace {
// Besides being the other side of the pair, this symbol is what SetCloudCommission checks for
// before it fills in the fee.
constexpr const char* kWrapped = "wKOB";
constexpr const char* kEth = "ETH";
constexpr const char* kEthCaption = "Ethereum ERC-20";
constexpr int kIconSide = 48;
// The gap between the two cards, where the swap button sits.
constexpr int kCardGap = 16;
// Larger than the gap on purpose of the layout: (40 - 16) / 2 = 12, so the button overlaps each
// card by 12 pixels.
constexpr int kSwapSide = 40;
// The overlay cards: at most this wide, and this far from the screen's sides.
constexpr int kDialogWidth = 306;
constexpr int kDialogSide = 20;

// Amounts on the Ethereum side go through here; the empty string is the fallback given to CoreOr,
// so a label may end up blank.
std::string FormatCloud(const std::string& Symbol, bool WithSymbol, long double Amount) {
  return CoreOr(std::string(),
                [&](IAppCore& core) { return core.FormatCloudAmount(Symbol, WithSymbol, Amount); });
}
}  // namespace

// Leaves FButtons with an empty column: the derived constructors run after this one and add their
// buttons to it. The description also starts empty and is filled by the derived card or just
// before the card is shown.
TExchangeMessageFrame::TExchangeMessageFrame(const char* Name, const char* Icon, int TitleId,
                                             QWidget* Parent)
    : QWidget(Parent) {
  setObjectName(Name);
  // A QWidget subclass does not paint a style sheet background without this attribute.
  setAttribute(Qt::WA_StyledBackground);
  auto* column = new QVBoxLayout(this);
  auto* icon = new TIconPanel(this);
  icon->setObjectName("Image1");
  icon->SetImageName(Icon);
  icon->SetTinted(false);
  icon->setFixedSize(kIconSide, kIconSide);
  FMessage = MakeLabel(this, "MessageLabel");
  FMessage->setAlignment(Qt::AlignCenter);
  FMessage->setText(Q(GetText(TitleId)));
  Style::set(FMessage, "type", "headline");
  FDescription = MakeLabel(this, "DescriptionLabel");
  FDescription->setAlignment(Qt::AlignCenter);
  FButtons = new QWidget(this);
  auto* buttons = new QVBoxLayout(FButtons);
  buttons->setContentsMargins(0, 0, 0, 0);
  column->addWidget(icon, 0, Qt::AlignHCenter);
  column->addWidget(FMessage);
  column->addWidget(FDescription);
  column->addWidget(FButtons);
  SetMediumFontWeight(FMessage);
}

// Goes through click(), so Enter takes the same path as the mouse. The event is not passed on
// afterwards, which keeps it from also reaching the form's own Enter handling.
void TExchangeMessageFrame::keyPressEvent(QKeyEvent* Event) {
  if (IsEnter(Event) && FDefault) return FDefault->click();
  QWidget::keyPressEvent(Event);
}

namespace {
// Row must already have a layout, which the base card's constructor provides. Buttons stack in the
// order of the calls.
TCaptionButton* AddButton(QWidget* Row, const char* Name, const char* CaptionName, int TextId,
                          const char* Variant) {
  auto* button = new TCaptionButton(Name, CaptionName, Row);
  button->SetCaption(GetText(TextId));
  Style::set(button, "variant", Variant);
  SetMediumFontWeight(button->Caption());
  Row->layout()->addWidget(button);
  return button;
}
}  // namespace

TExchangeConfirmFrame::TExchangeConfirmFrame(QWidget* Parent)
    : TExchangeMessageFrame("ExchangeConfirmFrame", "icon_warn", 749, Parent) {
  FExchange = AddButton(FButtons, "ExchangeButton", "ExchangeLabel", 210, "primary");
  FCancel = AddButton(FButtons, "CancelButton", "CancelLabel", 282, "secondary");
  // Enter on this card means consent, not cancel.
  FDefault = FExchange;
}

// The description is the same for each success, so it is set once here, while the other two cards
// get theirs at each showing.
TExchangeSuccessFrame::TExchangeSuccessFrame(QWidget* Parent)
    : TExchangeMessageFrame("ExchangeSuccessFrame", "icon_success", 752, Parent) {
  DescriptionLabel()->setText(Q(GetText(Text::TokensSuccessfullyTransferred)));
  FDone = AddButton(FButtons, "DoneButton", "DoneLabel", 105, "primary");
  FDefault = FDone;
}

// ShowResult writes the description, so the card carries whatever error text the core sent.
TExchangeErrorFrame::TExchangeErrorFrame(QWidget* Parent)
    : TExchangeMessageFrame("ExchangeErrorFrame", "icon_error", 754, Parent) {
  FBack = AddButton(FButtons, "BackButton", "BackLabel", 8, "secondary");
  FDefault = FBack;
}

// The animation is created before the body runs because PlaceCards reads its state. PlaceCards
// also needs both cards, their labels and the swap button, so its first call stands near the end.
TCloudExchangeForm::TCloudExchangeForm(QWidget* Parent)
    : TBaseForm(Parent), FCardsAnimation(std::make_unique<QVariantAnimation>()) {
  auto* layout = MakeFormLayout(this, "CloudExchangeForm");
  MakeBar(this, layout, "NavigationBar", false);
  const TScreenBody body = MakeScreenBody(this, layout, "ScrollBox");
  FBox = body.Box;
  SetControlledScrollBox(FBox);
  QWidget* content = body.Content;

  auto* title = MakeLabel(content, "TitleLabel");
  title->setText(Q(GetText(Text::ExchangeToken)));
  Style::set(title, "type", "title");
  SetMediumFontWeight(title);

  FCards = new QWidget(content);
  FCards->setObjectName("CardsLayout");
  FTokenCard = MakeCard(FCards, "TopMiddleRectangle");
  auto* tokenColumn = new QVBoxLayout(FTokenCard);
  FTokenDirection = MakeLabel(FTokenCard, "UpTimeLabel");
  Style::set(FTokenDirection, "tone", "text2");
  FTokenCaption = MakeLabel(FTokenCard, "TokenCaptionLabel");
  FTokenBalance = MakeLabel(FTokenCard, "BalanceLabel", false);
  Style::set(FTokenBalance, "type", "headline");
  tokenColumn->addWidget(FTokenDirection);
  tokenColumn->addWidget(FTokenCaption);
  tokenColumn->addWidget(FTokenBalance);
  FCloudCard = MakeCard(FCards, "Rectangle2");
  auto* cloudColumn = new QVBoxLayout(FCloudCard);
  FCloudDirection = MakeLabel(FCloudCard, "Label1");
  Style::set(FCloudDirection, "tone", "text2");
  auto* cloudCaption = MakeLabel(FCloudCard, "Label2");
  cloudCaption->setText(Q(kEthCaption));
  FCloudBalance = MakeLabel(FCloudCard, "Label3", false);
  Style::set(FCloudBalance, "type", "headline");
  cloudColumn->addWidget(FCloudDirection);
  cloudColumn->addWidget(cloudCaption);
  cloudColumn->addWidget(FCloudBalance);
  FSwap = new QPushButton(FCards);
  FSwap->setObjectName("Panel3");
  FSwap->setAccessibleName(Q(GetText(Text::Swap)));
  FSwap->setFixedSize(kSwapSide, kSwapSide);
  Style::set(FSwap, "variant", "secondary");
  auto* swapIcon = new TIconPanel(FSwap);
  swapIcon->SetImageName("image_exchange");
  // The icon covers the whole button, so mouse events have to pass through it to reach FSwap.
  swapIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
  swapIcon->setGeometry(0, 0, kSwapSide, kSwapSide);
  // FCards has no layout; its children are placed by hand. The filter is what lets them follow a
  // change of its width.
  FCards->installEventFilter(this);

  auto* amountCaption = MakeLabel(content, "AmountLabel");
  amountCaption->setText(Q(GetText(Text::Amount746)));
  auto* amountRow = new QHBoxLayout;
  FAmountEdit = MakeEdit(content, "AmountEdit");
  FAmountEdit->setPlaceholderText(Q(GetText(Text::EnterAmount)));
  FSymbolLabel = MakeLabel(content, "SymbolLabel", false);
  amountRow->addWidget(FAmountEdit, 1);
  amountRow->addWidget(FSymbolLabel);
  auto* commissionCaption = MakeLabel(content, "CommissionLabel");
  commissionCaption->setText(Q(GetText(Text::Commission)));
  auto* commissionRow = new QHBoxLayout;
  FCommissionEdit = MakeEdit(content, "CommissionEdit");
  FCommissionEdit->setPlaceholderText(Q(GetText(Text::EnterCommission)));
  auto* crypto = MakeLabel(content, "CryptoLabel", false);
  crypto->setText(Q(kEth));
  commissionRow->addWidget(FCommissionEdit, 1);
  commissionRow->addWidget(crypto);
  FEthBalance = MakeLabel(content, "BalanceETHLabel", false);
  Style::set(FEthBalance, "tone", "text2");
  FExchange = new TCaptionButton("ExchangeButton", "ExchangeLabel", content);
  FExchange->SetCaption(GetText(Text::Swap));
  Style::set(FExchange, "variant", "primary");
  SetMediumFontWeight(FExchange->Caption());

  body.Column->addWidget(title);
  body.Column->addWidget(FCards);
  body.Column->addWidget(amountCaption);
  // The row was made without a parent; adding it here hands its ownership to the column.
  body.Column->addLayout(amountRow);
  body.Column->addWidget(commissionCaption);
  body.Column->addLayout(commissionRow);
  body.Column->addWidget(FEthBalance);
  // Takes up the spare height, which pushes the exchange button to the bottom.
  body.Column->addStretch();
  body.Column->addWidget(FExchange);

  FDialog = new TDialogFrame(this);
  FDialog->setObjectName("DialogFrame");
  FConfirm = new TExchangeConfirmFrame(FDialog);
  FSuccess = new TExchangeSuccessFrame(FDialog);
  FError = new TExchangeErrorFrame(FDialog);
  // Children that were not explicitly hidden would appear together with the dialog. ShowFrame
  // shows the one that is wanted.
  for (QWidget* frame : std::initializer_list<QWidget*>{FConfirm, FSuccess, FError}) frame->hide();
  // The dialog is hidden before the core is called: if the core shows a result within that call, a
  // later Hide would close the result instead of the question.
  connect(FConfirm->ExchangeButton(), &QPushButton::clicked, this, [this] {
    FDialog->Hide();
    WithCore([&](IAppCore& core) { core.DoConfirmation(true, FConfirmationTargetID); });
  });
  connect(FConfirm->CancelButton(), &QPushButton::clicked, this, [this] { FDialog->Hide(); });
  connect(FSuccess->DoneButton(), &QPushButton::clicked, this, [this] { FDialog->Hide(); });
  connect(FError->BackButton(), &QPushButton::clicked, this, [this] { FDialog->Hide(); });

  FCardsAnimation->setDuration(kSwapMs);
  // The animated value is the cloud card's y; PlaceCards derives the token card's place from it.
  connect(FCardsAnimation.get(), &QVariantAnimation::valueChanged, this,
          [this](const QVariant& V) { PlaceCards(V.toDouble()); });
  connect(FSwap, &QPushButton::clicked, this, [this] { SwapClick(); });
  connect(FExchange, &QPushButton::clicked, this, [this] { ExchangeClick(); });

  // FToPositionY is still 0 here. PlaceCards computes it and, with no animation running and
  // FReverse false, moves the cloud card to the bottom whatever value it was given.
  PlaceCards(FToPositionY);
  // The fee and the ETH balance do not depend on the token, so they are requested once per form.
  // The pair's own balances are requested in SetSymbol.
  WithCore([&](IAppCore& core) {
    core.CloudRequestCommission();
    core.CloudRequestBalance(kEth);
  });
}

// FCards is a child and is deleted by the base destructor, after this class's members, the
// animation among them, are gone. The filter comes off while the object is still whole.
TCloudExchangeForm::~TCloudExchangeForm() {
  FCards->removeEventFilter(this);
}

// Starts the pair afresh in the forward direction. Until the core answers, both cards show a zero,
// for example "0 ABC" and "0 wKOB", so no balance of a previous token stays on screen.
void TCloudExchangeForm::SetSymbol(const std::string& Symbol) {
  FSymbol = Symbol;
  FSymbolBack = kWrapped;
  FReverse = false;
  FSymbolBalance = "0 " + FSymbol;
  FSymbolBackBalance = "0 " + FSymbolBack;
  FTokenCaption->setText(Q(Symbol));
  UpdateDirection();
  // A swap still running would move the cards again at its next tick. Once it is stopped,
  // PlaceCards settles them by FReverse.
  FCardsAnimation->stop();
  PlaceCards(FToPositionY);
  // Requested last, since the answers are matched against FSymbol and FSymbolBack, which must
  // already hold the new pair.
  WithCore([&](IAppCore& core) {
    core.DoUpdateWallets();
    core.CloudRequestBalance(FSymbolBack);
  });
}

// Rewrites everything that depends on the direction or on a stored balance, so callers change the
// fields first. Each card keeps its own currency; a swap only exchanges the "from" and "to"
// captions. The symbol beside the amount is that of the side being given away, so in reverse it is
// wKOB.
void TCloudExchangeForm::UpdateDirection() {
  FSymbolLabel->setText(Q(FReverse ? FSymbolBack : FSymbol));
  FTokenDirection->setText(Q(GetText(FReverse ? Text::To : Text::From744)));
  FCloudDirection->setText(Q(GetText(FReverse ? Text::From744 : Text::To)));
  FTokenBalance->setText(Q(FSymbolBalance));
  FCloudBalance->setText(Q(FSymbolBackBalance));
}

// Drops updates for other tokens, and all updates before SetSymbol has named one. AmountS is used
// as it comes, so "12.5" for ABC is shown as "12.5 ABC".
void TCloudExchangeForm::SetWallet(const std::string& Symbol, const std::string&,
                                   const std::string& AmountS, long double) {
  if (Symbol != FSymbol || FSymbol.empty()) return;
  FSymbolBalance = AmountS + " " + Symbol;
  UpdateDirection();
}

// The constructor and SetSymbol both have their answers delivered here, in whichever order; the
// symbol tells them apart. Balances of other symbols are ignored.
void TCloudExchangeForm::SetCloudBalance(const std::string&, long double Amount,
                                         const std::string& Symbol) {
  if (Symbol == kEth) {
    FEthBalance->setText(Q(FormatCloud(kEth, true, Amount)));
  } else if (Symbol == FSymbolBack) {
    FSymbolBackBalance = FormatCloud(Symbol, true, Amount);
    UpdateDirection();
  }
}

// Does nothing until SetSymbol has set FSymbolBack. After that, each new value replaces what the
// fee field holds, including text the user typed.
void TCloudExchangeForm::SetCloudCommission(long double, long double, long double ETH) {
  if (FSymbolBack != kWrapped) return;
  // The fee is paid in ETH: written with ETH's decimals, so that sending it back keeps them.
  FCommissionEdit->setText(Q(FormatCloud(kEth, false, ETH)));
}

// The move starts from the present position, so a second click halfway turns the cards round
// without a jump. With a lower position of 96, the first click runs from 96 to 0; a click when the
// card is at 40 runs from 40 back to 96.
void TCloudExchangeForm::SwapClick() {
  FReverse = !FReverse;
  UpdateDirection();
  // start() has no effect on an animation that is already running, so it must be stopped first.
  FCardsAnimation->stop();
  FCardsAnimation->setStartValue(FCloudY);
  FCardsAnimation->setEndValue(FReverse ? 0.0 : FToPositionY);
  FCardsAnimation->start();
}

// Reads both fields and sends the request only if parsing and the fee check pass. Nothing is shown
// as done here; the core answers later through ShowConfirmation or ShowResult.
void TCloudExchangeForm::ExchangeClick() {
  if (QWidget* focused = focusWidget()) focused->clearFocus();
  long double amount = 0;
  long double commission = 0;
  // The core checks the amount only; a negative fee would go to the service as typed.
  if (!Guarded([&] {
        amount = ParseOptionalFloat(FAmountEdit->text().toStdString(), 0);
        commission = ParseOptionalFloat(FCommissionEdit->text().toStdString(), 0);
        // A fee of 0 passes. The comparison is false for a NaN, so that is refused as well.
        Require(commission >= 0, GetText(Text::WrongAmount));
      }))
    return;
  // FSymbol is sent in both directions, even when wKOB is given away; FReverse alone tells the
  // core which way to go.
  WithCore([&](IAppCore& core) { core.DoCloudExchange(FSymbol, FReverse, amount, commission); });
}

// The text follows the Reverse argument rather than FReverse, so it describes the exchange being
// asked about even if the cards were swapped since. The wrapped amount is formatted as a cloud
// amount, the token's by the core's ordinary formatter.
void TCloudExchangeForm::ShowConfirmation(const std::string&, bool Reverse, long double Amount,
                                          int32_t TargetID) {
  // Kept for the card's exchange button, which sends it back. A newer confirmation replaces it.
  FConfirmationTargetID = TargetID;
  if (Reverse)
    FConfirm->DescriptionLabel()->setText(
        Q(GetTextFmt(Text::ExchangeEthereumNetworkTo, {FormatCloud(FSymbolBack, true, Amount)})));
  else
    FConfirm->DescriptionLabel()->setText(
        Q(GetTextFmt(Text::ExchangeNorvexNetworkTo, {CoreOr(std::string(), [&](IAppCore& core) {
                       return core.FormatAmount(FSymbol, true, Amount);
                     })})));
  // Comes after the text is set, because the card's height is measured from its contents.
  ShowOverlay(FConfirm);
}

// An empty string means success; any other text is shown to the user as the error.
void TCloudExchangeForm::ShowResult(const std::string& Error) {
  if (Error.empty()) {
    ShowOverlay(FSuccess);
  } else {
    FError->DescriptionLabel()->setText(Q(Error));
    ShowOverlay(FError);
  }
}

// The width is 306 or what the form leaves after 20 on each side: a form 400 wide gives 306, one
// 320 wide gives 280, and one under 40 gives 0. The height is then worked out for that width, so
// wrapped text fits. Both must be fixed before ShowFrame, which centres the card by its size.
void TCloudExchangeForm::ShowOverlay(QWidget* Frame) {
  const int w = std::max(0, std::min(kDialogWidth, width() - 2 * kDialogSide));
  const QLayout* layout = Frame->layout();
  Frame->setFixedWidth(w);
  Frame->setFixedHeight(layout->hasHeightForWidth() ? layout->totalHeightForWidth(w)
                                                    : layout->totalSizeHint().height());
  FDialog->ShowFrame(Frame, FBox);
}

// Both cards get the height of the taller one, measured at the current width; heightForWidth gives
// -1 where it does not apply and so loses in the max. With h = 80 the lower position is 96 and the
// container is 176 high. The two y values add up to 96, so a cloud card at 30 puts the token card
// at 66.
void TCloudExchangeForm::PlaceCards(double CloudY) {
  const int w = FCards->width();
  const int h = std::max({FTokenCard->sizeHint().height(), FCloudCard->sizeHint().height(),
                          FTokenCard->heightForWidth(w), FCloudCard->heightForWidth(w)});
  FToPositionY = h + kCardGap;
  // This can send a resize event back through eventFilter into PlaceCards. The nested call finds
  // the height already set, so it goes no deeper.
  FCards->setFixedHeight(2 * h + kCardGap);
  // Forward the cloud card rests at the bottom; the two trade places as it moves.
  FCloudY = std::clamp(CloudY, 0.0, FToPositionY);
  // At rest the direction decides the place, not the argument. If h grows from 80 to 100, the
  // lower position moves from 96 to 116 and the resting card follows it.
  if (!FReverse && FCardsAnimation->state() != QAbstractAnimation::Running) FCloudY = FToPositionY;
  if (FReverse && FCardsAnimation->state() != QAbstractAnimation::Running) FCloudY = 0;
  FCloudCard->setGeometry(0, static_cast<int>(std::lround(FCloudY)), w, h);
  FTokenCard->setGeometry(0, static_cast<int>(std::lround(FToPositionY - FCloudY)), w, h);
  // Centres the button on the gap: with h = 80 its top is 80 + 8 - 20 = 68 and its middle 88, half
  // of 176.
  FSwap->move((w - kSwapSide) / 2, h + kCardGap / 2 - kSwapSide / 2);
  // The button overlaps both cards, so it has to stay above them.
  FSwap->raise();
}

// Passing FCloudY keeps a swap in progress where it is while the new width is applied. The event
// still goes on to its normal handling.
bool TCloudExchangeForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FCards && Event->type() == QEvent::Resize) PlaceCards(FCloudY);
  return TBaseForm::eventFilter(Watched, Event);
}

// Reached by an Enter that the focused child did not take; it submits just as the button does.
void TCloudExchangeForm::keyPressEvent(QKeyEvent* Event) {
  if (IsEnter(Event)) return FExchange->click();
  TBaseForm::keyPressEvent(Event);
}

}  // namespace norvex::ui
