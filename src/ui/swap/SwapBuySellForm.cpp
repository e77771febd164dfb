/*
 * Runs the swap screen: the balance and transaction list on the page, and the steps of an order in
 * pickers above it. Requests go to the core, and results come in through the setters, which open
 * the amount step, replace the steps with an order's detail, or rebuild the rows and offer an
 * invoice. The later steps read the order from the amount frame's Values, so that frame is the one
 * source for the summary and the request. Buy and sell keep separate gates, icons and loaders,
 * chosen by a Buy flag.
 */
#include "ui/swap/SwapBuySellForm.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "app/AppRefs.h"
#include "lib/TextChecks.h"
#include "lib/Types.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/frames/ClosedBarFrame.h"
#include "ui/frames/PickerViewFrame.h"
#include "ui/frames/ToolButton.h"
#include "ui/shell/CoreGuard.h"
#include "ui/style/Style.h"
#include "ui/swap/AmountFrame.h"
#include "ui/swap/OrderSteps.h"
#include "ui/swap/SwapAmounts.h"
#include "ui/swap/SwapControls.h"
#include "ui/swap/SwapOverlays.h"
#include "ui/swap/SwapTexts.h"
#include "ui/tokens/FeatureControls.h"
#include "ui/util/Controls.h"

namespace norvex::ui::swap {
namespace {

constexpr const char* kTreasury = "Treasury";
constexpr const char* kBurn = "burn";
// The amount frame's drawer leaves more of the screen above it than the other steps.
constexpr int kAmountStepGap = 109;
constexpr int kStepGap = 79;
constexpr int kBuySellPictureSide = 40;
constexpr int kListPad = 20;

// Compares by position, because bitmaps are matched to gates by index: the same two gates in
// swapped order count as different. An empty old list does too, so the first list always loads its
// icons.
bool SameIcons(const TJOVSwapGates& Old, const TJOVSwapGates& New) {
  if (Old.empty() || Old.size() != New.size()) return false;
  for (size_t i = 0; i < Old.size(); ++i)
    if (Old[i].Currency != New[i].Currency || Old[i].Icon != New[i].Icon) return false;
  return true;
}

}  // namespace

// Gives local time as days since 30 December 1899, with the time of day as the fraction: noon on 1
// January 1900 is 2.5. The divisor is the milliseconds in a day.
TDateTime SwapLocalNow() {
  static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
  return static_cast<TDateTime>(epoch.msecsTo(QDateTime::currentDateTime())) / 86400000.0;
}

// Builds the page, then the pickers, then the frames inside them. Wire comes last because it
// dereferences the buttons, bars and frames made before it.
TJOVSwapBuySellForm::TJOVSwapBuySellForm(TSwapClock Now, QWidget* Parent)
    : TBaseForm(Parent),
      FNow(std::move(Now)),
      FBuyLoader(TGateIconLoader::DefaultOptions()),
      FSellLoader(TGateIconLoader::DefaultOptions()) {
  QVBoxLayout* layout = MakeFormLayout(this, "JOVSwapBuySellForm");
  MarkSwapFamily(this);
  FBar = new TJOVSwapNavigationBarFrame(this);
  layout->addWidget(FBar);
  auto body = MakeScreenBody(this, layout, "VertScrollBox");
  FBox = body.Box;
  SetControlledScrollBox(FBox);

  QLabel* title = Label(body.Content, "SwapText");
  Style::set(title, "type", "title");
  title->setText(kServiceName);
  QWidget* balance = MakeCard(body.Content, "BalanceRectangle");
  auto* balanceRow = new QHBoxLayout(balance);
  QLabel* image = Label(balance, "SwapImage", nullptr, false);
  image->setPixmap(SymbolPicture(kSwapSymbol, kBuySellPictureSide));
  auto* balanceTexts = new QVBoxLayout;
  QLabel* caption = Label(balance, "BalanceText", "text2");
  caption->setText(Q(GetTextFmt(Text::FullBalance, {kSwapSymbol})));
  FBalance = Label(balance, "BalanceDataText");
  Style::set(FBalance, "type", "amountL");
  FBalance->setText(Q(std::string("0 ") + kSwapSymbol));
  balanceTexts->addWidget(caption);
  balanceTexts->addWidget(FBalance);
  balanceRow->addWidget(image);
  balanceRow->addLayout(balanceTexts, 1);

  auto* buttons = new QWidget(body.Content);
  buttons->setObjectName("BuySellLayout");
  auto* buttonsRow = new QHBoxLayout(buttons);
  buttonsRow->setContentsMargins(0, 0, 0, 0);
  auto cell = [&](const char* Name, const char* Button, const char* Caption, int Text,
                  TCaptionButton*& Out) {
    auto* holder = new QWidget(buttons);
    holder->setObjectName(Name);
    auto* h = new QHBoxLayout(holder);
    h->setContentsMargins(0, 0, 0, 0);
    Out = PillButton(holder, Button, Caption);
    Out->SetCaption(GetText(Text));
    h->addWidget(Out);
    buttonsRow->addWidget(holder, 1);
  };
  cell("BuyLayout", "BuyRectangle", "BuyText", Text::Buy322, FBuy);
  cell("SellLayout", "SellRectangle", "SellText", Text::Sell323, FSell);
  QLabel* last = Label(body.Content, "LastText");
  last->setText(Q(GetText(Text::LastTransactions)));
  FTransactionsLayout = new QWidget(body.Content);
  FTransactionsLayout->setObjectName("TransactionsLayout");
  FTransactionsColumn = new QVBoxLayout(FTransactionsLayout);
  FTransactionsColumn->setContentsMargins(0, 0, 0, 0);
  FTransactionsColumn->setSpacing(0);
  for (QWidget* w : {static_cast<QWidget*>(title), balance, buttons, static_cast<QWidget*>(last),
                     FTransactionsLayout})
    body.Column->addWidget(w);
  body.Column->addStretch(1);
  ApplyMediumFontWeight({title, caption, FBuy->Caption(), FSell->Caption(), last});

  // One picker per step, in the order of TStep, because FPickers is indexed by its values; a
  // missing entry would leave the last step without a picker.
  const char* pickers[] = {"PickerFrameForBuySell",       "PickerFrameForSelectToken",
                           "PickerFrameForTermsAndRules", "PickerFrameForCreateTransaction",
                           "PickerFrameForDataForBuy",    "PickerFrameForDataForSell"};
  for (const char* name : pickers) {
    auto* picker = new TPickerViewFrame(this);
    picker->setObjectName(name);
    FPickers.push_back(picker);
  }
  FBuySellFrame = new TJOVSwapBuySellFrame(FPickers[BuySell]);
  FSelectTokenFrame = new TJOVSwapSelectTokenFrame(FPickers[SelectToken]);
  FTermsFrame = new TJOVSwapTermsAndRulesFrame(FPickers[TermsAndRules]);
  FCreateFrame = new TJOVSwapCreateTransactionFrame(FPickers[CreateTransaction]);
  FBuyDetail = new TJOVSwapDataForBuyFrame(FPickers[DataForBuy]);
  FSellDetail = new TJOVSwapDataForSellFrame(FPickers[DataForSell]);
  for (QWidget* frame :
       {static_cast<QWidget*>(FBuySellFrame), static_cast<QWidget*>(FSelectTokenFrame),
        static_cast<QWidget*>(FTermsFrame), static_cast<QWidget*>(FCreateFrame),
        static_cast<QWidget*>(FBuyDetail), static_cast<QWidget*>(FSellDetail)})
    frame->hide();
  FCreateFrame->ShowWait(false);
  FPayOrDecline = new TJOVSwapPayFrame(this);
  Wire();
}

TJOVSwapBuySellForm::~TJOVSwapBuySellForm() = default;

void TJOVSwapBuySellForm::Wire() {
  // The press only asks for the gates; SetGatesData opens the amount step when a list arrives with
  // OpenTransaction set.
  connect(FBuy, &QPushButton::clicked, this,
          [] { WithCore([&](IAppCore& core) { core.JOVSwapGetBuyGates(true); }); });
  connect(FSell, &QPushButton::clicked, this,
          [] { WithCore([&](IAppCore& core) { core.JOVSwapGetSellGates(true); }); });
  auto close = [this](TStep Step) { return [this, Step] { FPickers[Step]->Close(); }; };
  FBuySellFrame->Bar()->BackButton()->OnClick = close(BuySell);
  FSelectTokenFrame->Bar()->BackButton()->OnClick = close(SelectToken);
  FTermsFrame->Bar()->BackButton()->OnClick = close(TermsAndRules);
  // Going back also ends the wait, otherwise a summary left while waiting would refuse the next
  // press.
  FCreateFrame->Bar()->BackButton()->OnClick = [this] {
    FPickers[CreateTransaction]->Close();
    FCreateFrame->ShowWait(false);
  };
  connect(FBuySellFrame->PayCombo(), &QPushButton::clicked, this, [this] {
    FSelectTokenFrame->SetGates(FBuyGates, true, FBuyBitmaps);
    ShowStep(SelectToken, FSelectTokenFrame, kStepGap);
  });
  connect(FBuySellFrame->GetBuyCombo(), &QPushButton::clicked, this, [this] {
    FSelectTokenFrame->SetGates(FSellGates, false, FSellBitmaps);
    ShowStep(SelectToken, FSelectTokenFrame, kStepGap);
  });
  connect(FBuySellFrame->BuyFor(), &QPushButton::clicked, this, [this] { OnBuyFor(); });
  connect(FBuySellFrame->SellFor(), &QPushButton::clicked, this, [this] { OnSellFor(); });
  connect(FTermsFrame->BuyContinue(), &QPushButton::clicked, this, [this] {
    if (!FTermsFrame->Selected()) return;
    const TOrderValues& v = FBuySellFrame->Values();
    // SetGatesData can replace the list while the steps are open, so an index past its end leaves
    // gate null and the price falls back to the amount frame's RateBuy.
    const TJOVSwapGate* gate = nullptr;
    if (FBuySellFrame->BuyIndex() < static_cast<int>(FBuyGates.size()))
      gate = &FBuyGates[static_cast<size_t>(FBuySellFrame->BuyIndex())];
    FCreateFrame->SetTransactionData(true, v.AltSymbolBuy, v.SwapAmount, v.AltAmountBuy,
                                     gate ? ShownPrice(*gate, true) : v.RateBuy, v.FeeBuy);
    FCreateFrame->Header()->setText(Q(OrderHeading(true, width())));
    ShowStep(CreateTransaction, FCreateFrame, kStepGap);
  });
  connect(FTermsFrame->SellContinue(), &QPushButton::clicked, this, [this] {
    if (!FTermsFrame->Selected()) return;
    const TOrderValues& v = FBuySellFrame->Values();
    // With a gate rate of 4 the summary shows 0.25; when the index is past the end of the list it
    // shows 0.
    const TJOVSwapGate* gate = nullptr;
    if (FBuySellFrame->SellIndex() < static_cast<int>(FSellGates.size()))
      gate = &FSellGates[static_cast<size_t>(FBuySellFrame->SellIndex())];
    // Shown as the currency one VORU brings; the service's sell rate is the other way round.
    FCreateFrame->SetTransactionData(false, v.AltSymbolSell, v.SwapAmount, v.AltAmountSell,
                                     gate ? ShownPrice(*gate, false) : 0, v.FeeSell);
    FCreateFrame->Header()->setText(Q(OrderHeading(false, width())));
    ShowStep(CreateTransaction, FCreateFrame, kStepGap);
  });
  connect(FCreateFrame->BuyCreate(), &QPushButton::clicked, this, [this] { OnCreateBuy(); });
  connect(FCreateFrame->SellCreate(), &QPushButton::clicked, this, [this] { OnCreateSell(); });

  auto buyDone = [this] {
    FPickers[DataForBuy]->Close();
    WithCore([&](IAppCore& core) { core.JOVSwapGetTransactions(); });
  };
  FBuyDetail->Bar()->BackButton()->OnClick = buyDone;
  connect(FBuyDetail->HistoryButton(), &QPushButton::clicked, this, buyDone);
  // OfferInvoice holds back while the sell detail is open. Closing it first and then asking for
  // the transactions lets SetTransactionsData offer the invoice when they arrive.
  auto sellDone = [this] {
    FPickers[DataForSell]->Close();
    WithCore([&](IAppCore& core) {
      core.JOVSwapGetTransactions();
      if (core.GetNodeMode()) core.DoUpdatePayments();
    });
  };
  FSellDetail->Bar()->BackButton()->OnClick = sellDone;
  connect(FSellDetail->HistoryButton(), &QPushButton::clicked, this, sellDone);
  connect(FSellDetail->OpenButton(), &QPushButton::clicked, this, [this] {
    FPickers[DataForSell]->Close();
    if (auto ui = norvex::UI) ui->ShowPaymentStartSafe();
  });

  // Leaves the invoice unanswered: DoPayment is not called, and clearing FPayments keeps it from
  // being offered again until SetPayments brings it back.
  connect(FPayOrDecline->Back(), &QPushButton::clicked, this, [this] {
    FPayOrDecline->Hide();
    FPayments.clear();
    if (auto ui = norvex::UI) ui->Cancel();
  });
  // Makes the handler for one answer. The ID is read before the frame is hidden, and FPayments is
  // emptied so that the next transaction list does not offer the answered payment again.
  auto answer = [this](TPaymentStatus Status) {
    return [this, Status] {
      const int64_t id = FPayOrDecline->Payment().ID;
      FPayments.clear();
      FPayOrDecline->Hide();
      WithCore([&](IAppCore& core) { core.DoPayment(id, Status); });
    };
  };
  connect(FPayOrDecline->Pay(), &QPushButton::clicked, this, answer(TPaymentStatus::PAID));
  connect(FPayOrDecline->Decline(), &QPushButton::clicked, this, answer(TPaymentStatus::DECLAIN));
}

// Fits the frame to the form's current size, less the gap above it: a form 800 high with kStepGap
// gives 721. A form lower than the gap gives height 0 instead of a negative one.
void TJOVSwapBuySellForm::ShowStep(TStep Step, QWidget* Frame, int HeightLess) {
  Frame->resize(width(), std::max(0, height() - HeightLess));
  FPickers[Step]->ShowFrame(this, Frame, false);
}

void TJOVSwapBuySellForm::Alert(int TextId) {
  if (auto ui = norvex::UI) ui->ShowJOVSwapAlertMessage(GetText(TextId));
}

// Accounts and balances.

void TJOVSwapBuySellForm::SetAccountAddress(const std::string& AccountAddress) {
  FAccountAddress = AccountAddress;
}

// Only the two symbols an order depends on are kept: OnSellFor tests the sale against FAmount and
// the fee against FAmountMain. Other symbols are ignored. A VORU amount also asks for the
// transactions again.
void TJOVSwapBuySellForm::SetWallet(const std::string& Symbol, long double Amount) {
  if (Symbol == kSwapSymbol) {
    FAmount = Amount;
    WithCore([&](IAppCore& core) {
      FBalance->setText(Q(core.FormatAmount(kSwapSymbol, true, Amount)));
      core.JOVSwapGetTransactions();
    });
  } else if (Symbol == kMainSymbol) {
    FAmountMain = Amount;
  }
}

// Gates and icons.

void TJOVSwapBuySellForm::SetBuyGatesData(const TJOVSwapGates& Gates, bool OpenTransaction) {
  SetGatesData(true, Gates, OpenTransaction);
}

void TJOVSwapBuySellForm::SetSellGatesData(const TJOVSwapGates& Gates, bool OpenTransaction) {
  SetGatesData(false, Gates, OpenTransaction);
}

// Stores one direction's gates, reloads icons only when they differ, and opens the amount step if
// asked. A list with new rates but the same currencies and icons keeps its bitmaps and starts no
// download.
void TJOVSwapBuySellForm::SetGatesData(bool Buy, const TJOVSwapGates& Gates, bool OpenTransaction) {
  TJOVSwapGates& gates = Buy ? FBuyGates : FSellGates;
  std::vector<QPixmap>& bitmaps = Buy ? FBuyBitmaps : FSellBitmaps;
  TGateIconLoader& loader = Buy ? FBuyLoader : FSellLoader;
  if (Gates.empty()) {
    loader.Cancel();
    gates.clear();
    bitmaps.clear();
    return;
  }
  // Compared before the assignment below, after which the two lists would always match.
  const bool download = !SameIcons(gates, Gates);
  gates = Gates;
  if (download) {
    // The old icons stay with whoever still shows them; this list starts without any.
    bitmaps.assign(Gates.size(), QPixmap());
    std::vector<std::string> addresses;
    for (const TJOVSwapGate& gate : Gates) addresses.push_back(gate.Icon);
    // bitmaps already has one entry per gate here, which IconsArrived needs: it compares the sizes
    // and drops a set that does not fit.
    loader.Load(addresses, [this, Buy](std::vector<QImage> Icons) { IconsArrived(Buy, Icons); });
  }
  // The amount step takes both directions at once, so the first of two lists to arrive opens
  // nothing. The bitmap checks cover the reads of element 0 below.
  if (!OpenTransaction || FBuyGates.empty() || FSellGates.empty() || FBuyBitmaps.empty() ||
      FSellBitmaps.empty())
    return;
  FBuySellFrame->resize(width(), std::max(0, height() - kAmountStepGap));
  FBuySellFrame->SetGates(FBuyGates, FSellGates, FBuyBitmaps[0], FSellBitmaps[0], Buy);
  ShowStep(BuySell, FBuySellFrame, kAmountStepGap);
}

// Spreads loaded icons to the places that show them: the stored bitmaps, the selected gate in the
// amount step and, when open, the picker.
void TJOVSwapBuySellForm::IconsArrived(bool Buy, const std::vector<QImage>& Icons) {
  std::vector<QPixmap>& bitmaps = Buy ? FBuyBitmaps : FSellBitmaps;
  // The loader delivers only for the list in force; a size mismatch would be a later list.
  if (Icons.size() != bitmaps.size()) return;
  // A null image becomes an empty pixmap in its own slot, so the icons after it keep matching
  // their gates.
  for (size_t i = 0; i < Icons.size(); ++i)
    bitmaps[i] = Icons[i].isNull() ? QPixmap() : QPixmap::fromImage(Icons[i]);
  const int index = Buy ? FBuySellFrame->BuyIndex() : FBuySellFrame->SellIndex();
  if (index >= 0 && index < static_cast<int>(bitmaps.size())) {
    if (Buy)
      FBuySellFrame->SetPayIcon(bitmaps[static_cast<size_t>(index)]);
    else
      FBuySellFrame->SetGetIcon(bitmaps[static_cast<size_t>(index)]);
  }
  // Skipped when the picker is closed or shows the other direction; it gets the stored bitmaps
  // through SetGates the next time it opens.
  if (FPickers[SelectToken]->IsShowFrame(FSelectTokenFrame) &&
      FSelectTokenFrame->TokensType() == Buy)
    FSelectTokenFrame->SetBitmaps(bitmaps);
}

bool TJOVSwapBuySellForm::IconsLoading() const {
  return FBuyLoader.Loading() || FSellLoader.Loading();
}

void TJOVSwapBuySellForm::SetCurrencyForPay(int32_t Index) {
  const QPixmap icon = Index >= 0 && Index < static_cast<int>(FBuyBitmaps.size())
                           ? FBuyBitmaps[static_cast<size_t>(Index)]
                           : QPixmap();
  FBuySellFrame->SetCurrencyForPay(icon, Index);
  FPickers[SelectToken]->Close();
}

void TJOVSwapBuySellForm::SetCurrencyForGet(int32_t Index) {
  const QPixmap icon = Index >= 0 && Index < static_cast<int>(FSellBitmaps.size())
                           ? FSellBitmaps[static_cast<size_t>(Index)]
                           : QPixmap();
  FBuySellFrame->SetCurrencyForGet(icon, Index);
  FPickers[SelectToken]->Close();
}

// Takes the first gate with this currency. When the current list has none, as may happen with a
// transaction from the history, the result is an empty pixmap.
QPixmap TJOVSwapBuySellForm::BuyIconOf(const std::string& Currency) const {
  for (size_t i = 0; i < FBuyGates.size() && i < FBuyBitmaps.size(); ++i)
    if (FBuyGates[i].Currency == Currency) return FBuyBitmaps[i];
  return {};
}

// Order steps.

void TJOVSwapBuySellForm::OnBuyFor() {
  const TOrderValues& v = FBuySellFrame->Values();
  // The limits apply to the VORU amount and are inclusive: with a minimum of 10 and a maximum of
  // 100, both 10 and 100 pass. An order without a price is refused first.
  if (!v.BuyPriced || v.SwapAmount < v.MinAmountBuy || v.SwapAmount > v.MaxAmountBuy)
    return Alert(Text::IncorrectAmount);
  FTermsFrame->SetType(true, kSwapSymbol);
  FTermsFrame->Header()->setText(Q(OrderHeading(true, width())));
  ShowStep(TermsAndRules, FTermsFrame, kStepGap);
}

// The order of the checks decides which alert the user gets: selling 80 with a balance of 50
// reports insufficient funds even when the wallet field is empty too.
void TJOVSwapBuySellForm::OnSellFor() {
  const TOrderValues& v = FBuySellFrame->Values();
  if (v.SwapAmount > FAmount) return Alert(Text::InsufficientFunds);
  if (FAmountMain < kSellMainFee) return Alert(Text::InsufficientFunds);
  if (v.ReceiveWallet.empty()) return Alert(Text::EnterWalletAdress881);
  if (!v.SellPriced || v.SwapAmount < v.MinAmountSell || v.SwapAmount > v.MaxAmountSell)
    return Alert(Text::IncorrectAmount);
  FTermsFrame->SetType(false, kSwapSymbol);
  FTermsFrame->Header()->setText(Q(OrderHeading(false, width())));
  ShowStep(TermsAndRules, FTermsFrame, kStepGap);
}

void TJOVSwapBuySellForm::OnCreateBuy() {
  // One order per press: a press while the first waits sends nothing.
  if (FCreateFrame->Waiting()) return;
  const TOrderValues& v = FBuySellFrame->Values();
  // Only a fiat order needs contact details. The first Require that fails ends the press before
  // ShowWait, so the summary can be sent again after a correction.
  if (v.Fiat && !Guarded([&] {
        Require(IsValidPhone(v.ClientPhone), GetText(Text::WrongPhoneNumber));
        Require(v.ClientMail.find(' ') == std::string::npos, GetText(Text::WrongEmail));
        Require(IsValidEmail(v.ClientMail), GetText(Text::WrongEmail));
      }))
    return;
  // Set before the request, so that an error or result arriving during the call can still end the
  // wait.
  FCreateFrame->ShowWait(true);
  WithCore([&](IAppCore& core) {
    core.JOVSwapBuy(FAccountAddress, v.AltSymbolBuy, v.ClientPhone, v.ClientMail, v.SwapAmount);
  });
}

void TJOVSwapBuySellForm::OnCreateSell() {
  if (FCreateFrame->Waiting()) return;
  const TOrderValues& v = FBuySellFrame->Values();
  FCreateFrame->ShowWait(true);
  WithCore([&](IAppCore& core) {
    core.JOVSwapSell(FAccountAddress, v.AltSymbolSell, v.ReceiveWallet, v.SwapAmount);
  });
}

void TJOVSwapBuySellForm::ErrorShown() {
  // The failed order's answer never comes: the summary stops waiting so it can be sent again.
  FCreateFrame->ShowWait(false);
}

// Leaves the two detail steps alone, because SetBuy and SetSell open one of them right after this;
// hideEvent closes those itself.
void TJOVSwapBuySellForm::CloseOrderSteps() {
  for (TStep step : {BuySell, SelectToken, TermsAndRules, CreateTransaction})
    FPickers[step]->Close();
  FCreateFrame->ShowWait(false);
}

// The order steps close first, then the detail opens. The icon comes from the symbol still held by
// the amount step, while OnRowClick uses the currency stored in the transaction.
void TJOVSwapBuySellForm::SetBuy(const TJOVSwapTransaction& Transaction) {
  CloseOrderSteps();
  FBuyDetail->SetTransactionData(Transaction, BuyIconOf(FBuySellFrame->Values().AltSymbolBuy));
  FBuyDetail->Header()->setText(Q(OrderHeading(true, width())));
  ShowStep(DataForBuy, FBuyDetail, kStepGap);
  // A card payment's page opens from the detail's own button, when the user asks for it.
}

void TJOVSwapBuySellForm::SetSell(const TJOVSwapTransaction& Transaction) {
  CloseOrderSteps();
  FSellDetail->SetTransactionData(Transaction);
  FSellDetail->Header()->setText(Q(OrderHeading(false, width())));
  ShowStep(DataForSell, FSellDetail, kStepGap);
}

// History.

std::vector<TTransactionItemFrame*> TJOVSwapBuySellForm::Rows() const {
  // The rows are looked up among the direct children each time, so there is no second list to keep
  // in step when they are deleted.
  const auto rows =
      FTransactionsLayout->findChildren<TTransactionItemFrame*>(Qt::FindDirectChildrenOnly);
  return {rows.begin(), rows.end()};
}

void TJOVSwapBuySellForm::SetTransactionsData(int32_t Page, int32_t Count,
                                              const TJOVSwapTransactionsData& Transactions) {
  FPage = Page;
  FCount = Count;
  FTransactions = Transactions;
  // Deleted at once, not later, so Rows finds only the new ones afterwards. Rows returns a copy,
  // which keeps the loop valid while children disappear.
  for (TTransactionItemFrame* row : Rows()) delete row;
  const auto& list = Transactions.JOVSwapTransactions;
  // An empty list counts as waiting, just as one pending transaction in a longer list does; only a
  // list with nothing pending clears the state.
  bool waiting = list.empty();
  const auto places = RowPlaces(list.size());
  const bool wide = width() >= kLongHeadingWidth;
  for (size_t i = 0; i < list.size(); ++i) {
    auto* row = new TTransactionItemFrame(FNow, FTransactionsLayout);
    row->setObjectName(QStringLiteral("JOVSwapTransactionItemFrame%1").arg(list[i].ID));
    row->SetTransaction(list[i]);
    row->SetStatusVisible(wide);
    row->SetPlace(places[i].First, places[i].Last);
    // The row keeps the ID instead of a pointer, because the next answer replaces FTransactions;
    // OnRowClick looks it up again.
    const int64_t id = list[i].ID;
    connect(row, &QPushButton::clicked, this, [this, id] { OnRowClick(id); });
    FTransactionsColumn->addWidget(row);
    if (IsPending(list[i])) waiting = true;
  }
  FTransactionsLayout->setMinimumHeight(list.empty() ? 0 : kListPad);
  WithCore([&](IAppCore& core) { core.JOVSwapSetStatusWaiting(waiting); });
  OfferInvoice();
}

void TJOVSwapBuySellForm::OnRowClick(int64_t ID) {
  if (ID == 0) return;
  const auto& list = FTransactions.JOVSwapTransactions;
  const auto it = std::find_if(list.begin(), list.end(),
                               [ID](const TJOVSwapTransaction& t) { return t.ID == ID; });
  if (it == list.end()) return;
  // From the history a detail only shows; a payment page is never opened from here.
  if (it->TransactionType == kTypeBuy) {
    FBuyDetail->SetTransactionData(*it, BuyIconOf(it->Gate.Currency));
    FBuyDetail->Header()->setText(Q(OrderHeading(true, width(), kLongHistoryHeadingWidth)));
    ShowStep(DataForBuy, FBuyDetail, kStepGap);
  } else {
    FSellDetail->SetTransactionData(*it);
    FSellDetail->Header()->setText(Q(OrderHeading(false, width(), kLongHistoryHeadingWidth)));
    ShowStep(DataForSell, FSellDetail, kStepGap);
  }
}

// Invoices.

void TJOVSwapBuySellForm::SetPayments(const TPayments& Payments) {
  // Keeps only unpaid VORU payments that match the Treasury contract and the burn detail. Nothing
  // is shown here; the invoice waits in FPayments until SetTransactionsData calls OfferInvoice.
  FPayments.clear();
  for (const TPayment& payment : Payments)
    if (payment.PaymentContractName == kTreasury && payment.Detail == kBurn &&
        payment.CurrencySymbol == kSwapSymbol && payment.Status == TPaymentStatus::UNPAID)
      FPayments.push_back(payment);
}

void TJOVSwapBuySellForm::OfferInvoice() {
  // One invoice at a time, and not over the sell detail or while the form is hidden. A payment
  // held back here stays in FPayments for the next call.
  if (!isVisible() || FPickers[DataForSell]->IsShowFrame(FSellDetail) || FPayOrDecline->Shown() ||
      FPayments.empty())
    return;
  FPayOrDecline->DoInvoice(this, FPayments.front());
}

// Show and close.

void TJOVSwapBuySellForm::showEvent(QShowEvent* Event) {
  TBaseForm::showEvent(Event);
  // Coming back from a minimised window is no new visit.
  if (Event->spontaneous()) return;
  FPage = kFirstPage;
  FCount = kPageSize;
  // The gates are requested with false, unlike a press of Buy or Sell, since no step should open
  // by itself. The page parameters go in before the screen is made active, and the waiting state
  // holds until SetTransactionsData reports its own.
  WithCore([&](IAppCore& core) {
    core.DoUpdateWallets();
    core.JOVSwapGetBuyGates(false);
    core.JOVSwapGetSellGates(false);
    core.JOVSwapSetTransactionsListParams(kFirstPage, kPageSize);
    core.JOVSwapSetActive(true);
    core.JOVSwapSetStatusWaiting(true);
  });
  ScrollToPosition(FBox, false, 0, 0);
  WithCore([&](IAppCore& core) { core.DoUpdatePayments(); });
}

void TJOVSwapBuySellForm::hideEvent(QHideEvent* Event) {
  // Minimising the window keeps an order in progress; only a real hide closes it.
  if (Event->spontaneous()) return TBaseForm::hideEvent(Event);
  if (QWidget* focused = focusWidget()) focused->clearFocus();
  CloseOrderSteps();
  FPayOrDecline->Hide();
  FPickers[DataForBuy]->Close();
  FPickers[DataForSell]->Close();
  WithCore([&](IAppCore& core) { core.JOVSwapSetActive(false); });
  TBaseForm::hideEvent(Event);
}

void TJOVSwapBuySellForm::resizeEvent(QResizeEvent* Event) {
  TBaseForm::resizeEvent(Event);
  const bool wide = width() >= kLongHeadingWidth;
  // Rows are built with the width of that moment, so a resize across kLongHeadingWidth has to be
  // applied to those already there.
  for (TTransactionItemFrame* row : Rows()) row->SetStatusVisible(wide);
}

}  // namespace norvex::ui::swap
