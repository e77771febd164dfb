/*
 * Builds the home page once in the constructor and then changes it through setters that take
 * wallets, stakings, payments, transactions and the network state. Wallet cards live in FWallets
 * in order of arrival and move between the slider and a hidden holder, while the feature tiles
 * move between their own holder and a second slider. Taps go out through the global UI and
 * requests for data through the core, each checked at the moment of use. A change in the set of
 * cards, in a card's height or in the slider's width ends in FitWalletCards, which sizes the row
 * again. The payment badge follows the list of unpaid IDs, and an event filter measures how long
 * the logo is held.
 */
#include "ui/home/MainMenuForm.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "app/AppRefs.h"
#include "text/TextIds.h"
#include "ui/anim/TouchAnimation.h"
#include "ui/frames/MainTabBarFrame.h"
#include "ui/frames/SliderFrame.h"
#include "ui/shell/CoreGuard.h"
#include "ui/style/Style.h"
#include "ui/util/Controls.h"
#include "ui/wallet/WalletLogic.h"

namespace norvex::ui {
namespace {

// Counts milliseconds from its first call, not from system start, and the cast to 32 bits makes it
// wrap after about 49.7 days. Only the difference of two readings has a meaning.
uint32_t SystemTicks() {
  static QElapsedTimer timer = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return static_cast<uint32_t>(timer.elapsed());
}

// A feature tile: an icon panel and its caption.
QPushButton* Tile(QWidget* Parent, const char* Name, const QString& Caption) {
  QLabel* label = nullptr;
  // The joined name is a temporary that lives until the end of this statement, so its c_str() is
  // good for the call alone.
  QPushButton* tile =
      NewButton(Parent, Name, (std::string(Name) + "Label").c_str(), Caption, &label);
  SetSurface(tile, "card");
  label->setObjectName(QString());
  // Wrapping goes off before the width is measured, because a wrapping label reports a different
  // size hint. The minimum is taken from the present caption and does not follow a later change of
  // text.
  label->setWordWrap(false);
  label->setMinimumWidth(label->sizeHint().width());
  return tile;
}

}  // namespace

// An empty Ticks falls back to SystemTicks; a caller that passes its own counter controls how long
// a press on the logo seems to last.
TMainMenuForm::TMainMenuForm(QWidget* Parent, std::function<uint32_t()> Ticks)
    : TBaseForm(Parent), FTicks(Ticks ? std::move(Ticks) : SystemTicks) {
  setObjectName("MainMenuForm");
  SetSurface(this, "page");
  auto* outer = VBox(this);
  auto* upper = NewBox(this, "UpperLayout", false);
  SetWalletFamily(upper);
  MenuLayout = new QPushButton(QStringLiteral("\u2630"), upper);
  MenuLayout->setObjectName("MenuLayout");
  MenuLayout->setFlat(true);
  HeadLogoImage = new QPushButton(upper);
  HeadLogoImage->setObjectName("HeadLogoImage");
  HeadLogoImage->setFlat(true);
  HeadLogoImage->setText(QStringLiteral("Norvex"));
  SetScreenSides(upper->layout());
  upper->layout()->addWidget(MenuLayout);
  upper->layout()->addWidget(HeadLogoImage);
  static_cast<QHBoxLayout*>(upper->layout())->addStretch();
  outer->addWidget(upper);

  VertScrollBox = NewScrollBox(this);
  // The page scrolls by wheel and drag; a bar would lie over the cards and narrow them.
  VertScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SetControlledScrollBox(VertScrollBox);
  outer->addWidget(VertScrollBox);
  // Created without a parent; the scroll box becomes its owner at setWidget below, after the
  // sections have been added to the column.
  auto* content = new QWidget;
  content->setObjectName("MainRectangle");
  auto* column = VBox(content);
  SetScreenSides(column);

  auto* wallets = NewBox(content, "WalletsRectangle", true);
  MyBalanceLabel = NewLabel(wallets, "MyBalanceLabel", Text(Text::MyBalance));
  WalletsSlider = new TSliderFrame(wallets);
  WalletsSlider->setObjectName("WalletsSlider");
  // Lets eventFilter see the slider's resizes, since the width of the cards is derived from the
  // slider's width.
  WalletsSlider->installEventFilter(this);
  FHiddenCards = new QWidget(this);
  FHiddenCards->hide();
  wallets->layout()->addWidget(MyBalanceLabel);
  wallets->layout()->addWidget(WalletsSlider);

  CurrentStatusLabel = NewLabel(content, "CurrentStatusLabel", Text(Text::NetworkStatus181));
  TopMiddleRectangle = new QPushButton(content);
  TopMiddleRectangle->setObjectName("TopMiddleRectangle");
  TopMiddleRectangle->setFlat(true);
  SetSurface(TopMiddleRectangle, "card");
  auto* status = HBox(TopMiddleRectangle);
  ModeLabel = NewLabel(TopMiddleRectangle, "ModeLabel");
  auto* circle = NewLabel(TopMiddleRectangle, "Circle1", QStringLiteral("\u25CF"));
  StatusModeLabel = NewLabel(TopMiddleRectangle, "StatusModeLabel", Text(Text::Online));
  status->setContentsMargins(kTransactionRowPad, 0, kTransactionRowPad, 0);
  for (QLabel* l : {ModeLabel, circle, StatusModeLabel}) {
    // Without this the labels would be the target of the mouse press instead of the button that
    // holds them.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    status->addWidget(l);
  }
  // The mode on the left, the state with its dot on the right.
  status->insertStretch(1);

  StakingStateFrame = CreateStakingStateFrame(content);
  StakingProfitFrame = CreateStakingProfitFrame(content);
  // The handlers capture nothing and look at UI when they run, so a tap does nothing while UI is
  // null. The local copy is what the call is made through.
  StakingProfitFrame->OnOpen = [] {
    if (auto ui = UI) ui->ShowStakingCreate();
  };
  StakingStateFrame->OnOpen = [] {
    if (auto ui = UI) ui->ShowStakingList();
  };

  auto* apps = NewBox(content, "MydAppsRectangle", true);
  MydAppsLabel = NewLabel(apps, "MydAppsLabel", Text(Text::MyNorvexProducts));
  // The tiles wrap into rows that stay in view: at this width a sliding row would hide most.
  constexpr int kTileColumns = 4;
  dAppsSlider = new TSliderFrame(apps);
  dAppsSlider->setObjectName("dAppsSlider");
  dAppsSlider->SetColumns(kTileColumns);
  apps->layout()->addWidget(MydAppsLabel);
  apps->layout()->addWidget(dAppsSlider);
  // The tiles' home until SetNetwork moves them into the slider.
  MydAppsLayout = NewBox(this, "MydAppsLayout", false);
  QWidget* tiles = MydAppsLayout;
  tiles->hide();
  FourthLayout = Tile(tiles, "FourthLayout", QStringLiteral("Import"));
  PaymentsLayout = Tile(tiles, "PaymentsLayout", QStringLiteral("DiRivezida"));
  // The badge is a child of the payments tile, so it travels with the tile when SetNetwork moves
  // it between the holder and the slider.
  NotifyCircle = NewBox(PaymentsLayout, "NotifyCircle", false);
  NotifyLabel = NewLabel(NotifyCircle, "NotifyLabel");
  NotifyCircle->layout()->addWidget(NotifyLabel);
  PaymentsLayout->layout()->addWidget(NotifyCircle);
  Layout1 = Tile(tiles, "Layout1", QStringLiteral("Node"));
  StakingLayout = Tile(tiles, "StakingLayout", QStringLiteral("Staking"));
  GameCoinLayout = Tile(tiles, "GameCoinLayout", QStringLiteral("GameCoin"));
  DEXLayout = Tile(tiles, "DEXLayout", QStringLiteral("VeROV"));
  JOVSwapLayout = Tile(tiles, "JOVSwapLayout", QStringLiteral("ZaZavi"));
  NFTLayout = Tile(tiles, "NFTLayout", QStringLiteral("NFT"));

  auto* history = NewBox(content, "TabControlRectangle", true);
  SetSurface(history, "card");
  TransactionsLabel = NewLabel(history, "TransactionsLabel", Text(Text::LastTransactions));
  TransactionsLabel->setIndent(kTransactionRowPad);
  FinanceListBox = new TTransactionList(history);
  FinanceListBox->setObjectName("FinanceListBox");
  history->layout()->addWidget(TransactionsLabel);
  history->layout()->addWidget(FinanceListBox);

  // The order here is the order on the page. The casts give the list's elements one common type,
  // which the braced list needs for its type to be deduced.
  for (QWidget* w : {wallets, static_cast<QWidget*>(CurrentStatusLabel),
                     static_cast<QWidget*>(TopMiddleRectangle), StakingStateFrame->Widget(),
                     StakingProfitFrame->Widget(), apps, history})
    column->addWidget(w);
  column->addStretch();
  VertScrollBox->setWidget(content);
  auto* tabBar = new TMainTabBarFrame(this);
  outer->addWidget(tabBar);
  tabBar->SetActiveTab(0);

  // Op is a pointer to a member of IUI, so one lambda serves each plain button. UI is read at the
  // click, not when the connection is made.
  const auto open = [](QPushButton* Button, void (IUI::*Op)()) {
    QObject::connect(Button, &QPushButton::clicked, [Op] {
      if (auto ui = UI) (ui.get()->*Op)();
    });
  };
  open(TopMiddleRectangle, &IUI::ShowNode);
  open(Layout1, &IUI::ShowNode);
  open(PaymentsLayout, &IUI::ShowPaymentStart);
  open(StakingLayout, &IUI::ShowStakingList);
  open(GameCoinLayout, &IUI::ShowGameCoin);
  open(DEXLayout, &IUI::ShowDEXStart);
  open(JOVSwapLayout, &IUI::ShowJOVSwapMain);
  open(NFTLayout, &IUI::ShowNftStart);
  open(FourthLayout, &IUI::ShowImportPWZ);
  open(MenuLayout, &IUI::ShowQuickAccess);
  // The logo is watched through the filter instead of clicked(), because the length of the hold
  // needs the time of the press as well as the release.
  HeadLogoImage->installEventFilter(this);
  // The page's own scrolling: the sliders take no taps while it moves, and a drag the slider
  // took as its own is no page scroll.
  QScrollBar* vertical = VertScrollBox->verticalScrollBar();
  for (TSliderFrame* slider : {WalletsSlider, dAppsSlider}) {
    QObject::connect(vertical, &QScrollBar::sliderPressed, [slider] { slider->Lock(true); });
    QObject::connect(vertical, &QScrollBar::sliderReleased, [slider] { slider->Lock(false); });
    QObject::connect(vertical, &QScrollBar::valueChanged, [slider] { slider->Leave(); });
    slider->OnGestureHandled = [this] { StopScrolling(VertScrollBox); };
  }
  // A row's press ends when the page moves under it.
  QObject::connect(vertical, &QScrollBar::valueChanged,
                   [this] { FinanceListBox->Ani().Leave(true); });
  // Row clicks are refused while the scroll bar's handle is held down, so letting go after a
  // scroll does not open a transaction.
  FinanceListBox->CanClick = [this] { return !VertScrollBox->verticalScrollBar()->isSliderDown(); };
  FinanceListBox->OnRowClick = [](const TLastTransactionItem& Row) {
    if (auto ui = UI)
      ui->ShowTransactionDetails(Row.FiKind, Row.FiToken, Row.AmountText, Row.TimeText,
                                 Row.FiAddress, Row.FiHASH);
  };

  // Read once and kept: SetStakingBalance compares later symbols with this copy, so it must be
  // filled before the call below. That call, with 0, starts the page with the profit frame shown
  // and the state frame hidden.
  FStakingSymbol = CoreOr(std::string(), [](IAppCore& core) { return core.GetStakingSymbol(); });
  StakingStateFrame->SetStakingSymbol(FStakingSymbol);
  StakingProfitFrame->SetStakingSymbol(FStakingSymbol);
  SetStakingBalance(FStakingSymbol, 0);
  // Comes after the widgets, frames and staking symbol are in place, because an update delivered
  // during the call would already use them.
  WithCore([](IAppCore& core) {
    core.DoUpdateWallets();
    core.DoUpdateStakings();
  });
  SetBadge(0);
  EnsureWalletHitAreas(this);
}

TMainMenuForm::~TMainMenuForm() = default;

// The network's name is not used: the choice of tiles depends on the core's node mode, read again
// at each call.
void TMainMenuForm::SetNetwork(const std::string&) {
  dAppsSlider->Clear();
  // A tile that has no parent after the slider is cleared goes back to the hidden holder.
  // Otherwise a tile left out of the new order would have no owner and would count as a top-level
  // window.
  for (QPushButton* tile : {FourthLayout, PaymentsLayout, Layout1, StakingLayout, GameCoinLayout,
                            DEXLayout, JOVSwapLayout, NFTLayout})
    if (!tile->parentWidget()) tile->setParent(MydAppsLayout);
  const bool light = CoreOr(false, [](IAppCore& core) { return core.GetNodeMode(); });
  // The tiles are added in the order listed. The light set has five and leaves out DEXLayout and
  // NFTLayout; FourthLayout is in neither set, so it stays in the hidden holder.
  const std::vector<QPushButton*> order =
      light ? std::vector<QPushButton*>{Layout1, PaymentsLayout, StakingLayout, JOVSwapLayout,
                                        GameCoinLayout}
            : std::vector<QPushButton*>{DEXLayout,      JOVSwapLayout, NFTLayout,     Layout1,
                                        PaymentsLayout, StakingLayout, GameCoinLayout};
  for (QPushButton* tile : order) dAppsSlider->AddControl(tile);
}

std::vector<std::string> TMainMenuForm::TileNames() const {
  std::vector<std::string> names;
  for (QWidget* w : dAppsSlider->Cards()) names.push_back(Ss(w->objectName()));
  return names;
}

// The connection text is ignored; caption and tone both follow Active, so they cannot disagree.
void TMainMenuForm::ShowConnected(bool Active, const std::string&) {
  StatusModeLabel->setText(Text(Active ? Text::Online : Text::Offline));
  Style::set(StatusModeLabel, "tone", Active ? "online" : "offline");
  update();
}

// The match is exact, including case, unlike the hidden list in ApplyHidden. Null means that no
// card exists yet, and SetWallet then creates one.
TMainMenuWalletFrame* TMainMenuForm::GetWallet(const std::string& Symbol) const {
  for (TMainMenuWalletFrame* card : FWallets)
    if (card->Symbol() == Symbol) return card;
  return nullptr;
}

// The first balance for a symbol creates its card, and later ones update the same card, so a
// symbol gets no second card. The staking frame is told of each balance as well.
void TMainMenuForm::SetWallet(const std::string& Symbol, const std::string&,
                              const std::string& AmountS, long double Amount) {
  TMainMenuWalletFrame* card = GetWallet(Symbol);
  if (!card) {
    card = new TMainMenuWalletFrame(FHiddenCards);
    QObject::connect(card, &QPushButton::clicked, [card] {
      if (auto ui = UI) ui->ShowWallet(card->Symbol());
    });
    // The card needs its symbol and its place in FWallets before ApplyHidden runs, since that
    // walks the list and compares symbols to decide where the card belongs.
    card->SetAmount(Symbol, AmountS, Amount);
    FWallets.push_back(card);
    ApplyHidden();
  }
  card->SetAmount(Symbol, AmountS, Amount);
  // A dollar line that comes or goes changes the card's height.
  if (card->parentWidget() != FHiddenCards) FitWalletCards();
  StakingStateFrame->SetWallet(Symbol, Amount);
}

std::vector<std::string> TMainMenuForm::SliderSymbols() const {
  std::vector<std::string> symbols;
  for (QWidget* w : WalletsSlider->Cards())
    if (auto* card = dynamic_cast<TMainMenuWalletFrame*>(w)) symbols.push_back(card->Symbol());
  return symbols;
}

// Other symbols are ignored. Of the two staking frames one is shown at a time: an amount of 5
// shows the state frame, while 0 or less shows the profit frame. Writing the second test as the
// negation of the first also covers a value that is not a number.
void TMainMenuForm::SetStakingBalance(const std::string& Symbol, long double Amount) {
  if (Symbol != FStakingSymbol) return;
  StakingStateFrame->SetStakingBalance(Symbol, Amount);
  StakingStateFrame->Widget()->setVisible(Amount > 0);
  StakingProfitFrame->Widget()->setVisible(!(Amount > 0));
}

// isHidden() reports the frame's own flag, so the answer is right even while the form itself is
// not on screen; isVisible() would then be false.
bool TMainMenuForm::StakingStateVisible() const {
  return !StakingStateFrame->Widget()->isHidden();
}

bool TMainMenuForm::StakingProfitVisible() const {
  return !StakingProfitFrame->Widget()->isHidden();
}

void TMainMenuForm::DoUpdateStakings(const TStakings& Stakings) {
  StakingStateFrame->DoUpdateStakings(Stakings);
}

void TMainMenuForm::DoUpdateStakingProfit(long double TotalProfit, long double DailyProfit,
                                          long double APY, int32_t ProfitLeftDays) {
  StakingStateFrame->DoUpdateStakingProfit(TotalProfit, DailyProfit, APY, ProfitLeftDays);
  StakingProfitFrame->DoUpdateStakingProfit(DailyProfit, APY);
}

// The new list replaces the old one entirely, so a wallet that is no longer named returns to the
// slider.
void TMainMenuForm::ChangeHiddenWallets(const std::string& AHiddenWallets) {
  FHiddenSymbols = SplitComma(AHiddenWallets);
  ApplyHidden();
}

// Rebuilds the row from FWallets instead of moving single cards, which keeps the order of arrival.
// With cards A, B and C and B hidden the row is A, C; when B is shown again it is back between
// them.
void TMainMenuForm::ApplyHidden() {
  WalletsSlider->Clear();
  for (TMainMenuWalletFrame* card : FWallets) {
    const bool hidden =
        std::any_of(FHiddenSymbols.begin(), FHiddenSymbols.end(), [card](const std::string& H) {
          return QString::compare(Qs(H), Qs(card->Symbol()), Qt::CaseInsensitive) == 0;
        });
    if (hidden)
      card->setParent(FHiddenCards);
    else
      WalletsSlider->AddControl(card);
  }
  FitWalletCards();
}

// Each card is the row's width: the screen's side margin keeps the row off the window's sides, so
// a card lines up with the cards below and comes to rest whole; the dots tell there are more.
void TMainMenuForm::FitWalletCards() {
  // The tallest card sets the height: cards of 120 and 140 give 140 plus the dots' strip. With no
  // cards the height stays 0 and only the strip is left.
  int height = 0;
  for (QWidget* card : WalletsSlider->Cards()) {
    const int width = WalletsSlider->width();
    // A card whose text wraps gets its height from the width it is about to have; its plain size
    // hint could belong to another width.
    const int cardHeight =
        card->hasHeightForWidth() ? card->heightForWidth(width) : card->sizeHint().height();
    card->resize(width, cardHeight);
    height = std::max(height, cardHeight);
  }
  // A new height can raise another Resize and bring the filter back here. The width is unchanged,
  // so the second pass finds the same height and it ends there.
  WalletsSlider->setFixedHeight(height + TSliderFrame::kDotsHeight);
  WalletsSlider->DoRealign();
}

void TMainMenuForm::DoUpdateLastTransactions(const TTransactions& LastTransactions) {
  FinanceListBox->SetRows(MakeRows(NewestTransactions(LastTransactions, kHomeTransactions)));
}

// Starts the list of unpaid IDs afresh, so it must be given the full set of payments, not just the
// changed ones.
void TMainMenuForm::CreatePaymentItems(const TPayments& Payments) {
  Unpaids.clear();
  for (const TPayment& p : Payments)
    if (p.CanPay) Unpaids.push_back(p.ID);
  SetBadge(static_cast<int>(Unpaids.size()));
}

// Only removes: a payment that can still be paid is left to CreatePaymentItems. An ID that is not
// in the list is ignored, so a repeated update for a paid item does not lower the badge twice.
void TMainMenuForm::PaymentUpdate(const TPayment& Payment) {
  if (Payment.CanPay) return;
  const auto found = std::find(Unpaids.begin(), Unpaids.end(), Payment.ID);
  if (found == Unpaids.end()) return;
  Unpaids.erase(found);
  SetBadge(static_cast<int>(Unpaids.size()));
}

void TMainMenuForm::SetBadge(int N) {
  // Only the shown number is capped. With 120 unpaid the badge reads 99, and it still reads 99
  // after one is paid, because Unpaids keeps the real count.
  N = std::min(N, kBadgeMax);
  NotifyLabel->setText(QString::number(N));
  NotifyCircle->setVisible(N > 0);
}

void TMainMenuForm::HeadLogoImageMouseDown() {
  HeadLogoTickCount = FTicks();
}

void TMainMenuForm::HeadLogoImageClick() {
  // Unsigned difference: right across the counter's wrap.
  if (static_cast<uint32_t>(FTicks() - HeadLogoTickCount) > kLogoHoldMs)
    if (auto ui = UI) ui->ShowNetworkInit();
}

bool TMainMenuForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == WalletsSlider && Event->type() == QEvent::Resize) FitWalletCards();
  if (Watched == HeadLogoImage) {
    if (Event->type() == QEvent::MouseButtonPress) HeadLogoImageMouseDown();
    // A release outside the logo does not count, so sliding off it cancels the hold.
    if (Event->type() == QEvent::MouseButtonRelease &&
        HeadLogoImage->rect().contains(static_cast<QMouseEvent*>(Event)->position().toPoint()))
      HeadLogoImageClick();
  }
  // The filter only watches; the base class decides whether the event goes on to the widget.
  return TBaseForm::eventFilter(Watched, Event);
}

// Payments are requested at each show, not just at construction, so the badge can catch up with
// what changed on other screens.
void TMainMenuForm::showEvent(QShowEvent* Event) {
  TBaseForm::showEvent(Event);
  WithCore([&](IAppCore& core) { core.DoUpdatePayments(); });
}

// On this page the back key ends the session instead of closing a screen. It acts on the release,
// so another handler that reacts to the press runs before it.
void TMainMenuForm::keyReleaseEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Backspace || Event->key() == kKeyBack)
    WithCore([&](IAppCore& core) { core.DoLogout(); });
  // Not consumed.
  TBaseForm::keyReleaseEvent(Event);
}

}  // namespace norvex::ui
