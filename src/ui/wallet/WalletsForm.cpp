/*
 * Keeps a card for each wallet and outside coin it is told about and shows those the favourites
 * choice lets through. A balance goes through AddOrUpdateCard, then SortWallets orders FWallets,
 * RebuildList refills the stack from it and UpdateTotals adds up what is listed. FWallets holds
 * the cards in sort order, whether listed or not, while FStack holds just the listed ones. In edit
 * mode the ticks on the cards are a draft; the saved choice is FHiddenSymbols, which
 * AnimationFinish replaces and sends to the core when FChanged is set.
 */
#include "ui/wallet/WalletsForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "app/AppRefs.h"
#include "lib/NumberFormat.h"
#include "text/TextIds.h"
#include "ui/shell/CoreGuard.h"
#include "ui/style/Style.h"
#include "ui/wallet/WalletLogic.h"
#include "ui/wallet/WalletWidgets.h"

namespace norvex::ui {
namespace {

// The totals and options fade to this share of their opacity in edit mode.
constexpr float kEditFade = 0.7F;

// Used for the hidden list, so "btc" there hides the card "BTC". The card lookup in
// AddOrUpdateCard compares symbols exactly.
bool SameCaseless(const std::string& A, const std::string& B) {
  return QString::compare(Qs(A), Qs(B), Qt::CaseInsensitive) == 0;
}

// The whole row is the button. The check box and text let the mouse through, so a click on either
// lands on the row, whose handler flips the box; a box that took the mouse itself would change
// without the list being rebuilt.
QPushButton* OptionRow(QWidget* Parent, const char* Name, const char* CheckName,
                       const char* TextName, const QString& Caption, QCheckBox** Check) {
  auto* row = new QPushButton(Parent);
  row->setObjectName(Name);
  row->setFlat(true);
  auto* layout = HBox(row);
  *Check = new QCheckBox(row);
  (*Check)->setObjectName(CheckName);
  (*Check)->setAttribute(Qt::WA_TransparentForMouseEvents);
  layout->addWidget(*Check);
  QLabel* text = NewLabel(row, TextName, Caption);
  text->setAttribute(Qt::WA_TransparentForMouseEvents);
  layout->addWidget(text, 1);
  return row;
}

QPushButton* FlatButton(QWidget* Parent, const char* Name, const QString& Caption) {
  auto* button = new QPushButton(Caption, Parent);
  button->setObjectName(Name);
  button->setFlat(true);
  return button;
}

}  // namespace

TWalletsForm::TWalletsForm(QWidget* Parent) : TBaseForm(Parent) {
  setObjectName("WalletsForm");
  SetSurface(this, "page");
  auto* outer = VBox(this);
  auto* upper = NewBox(this, "UpperLayout", false);
  SetWalletFamily(upper);
  MenuLayout = FlatButton(upper, "MenuLayout", QStringLiteral("\u2630"));
  auto* logo = NewLabel(upper, "HeadLogoImage");
  auto* edit = NewBox(upper, "Layout", false);
  LabelEdit = FlatButton(edit, "LabelEdit", Text(Text::Edit));
  LabelReady = FlatButton(edit, "LabelReady", Text(Text::Ready));
  LabelCancel = FlatButton(edit, "LabelCancel", Text(Text::Cancel));
  // The order here is the order on screen, from left to right; SetEditMode decides which of the
  // three are visible.
  for (QWidget* w : {LabelCancel, LabelReady, LabelEdit}) edit->layout()->addWidget(w);
  SetScreenSides(upper->layout());
  upper->layout()->addWidget(MenuLayout);
  upper->layout()->addWidget(logo);
  static_cast<QHBoxLayout*>(upper->layout())->addStretch();
  upper->layout()->addWidget(edit);
  outer->addWidget(upper);

  VertScrollBox = NewScrollBox(this);
  SetControlledScrollBox(VertScrollBox);
  outer->addWidget(VertScrollBox);
  // Created without a parent; setWidget below hands it to the scroll box once its column is
  // filled.
  auto* content = new QWidget;
  auto* column = VBox(content);
  SetScreenSides(column);
  auto* full = NewBox(content, "FullAccBalanceLayout", false);
  FullAccountBalanceLabel = NewLabel(full, "FullAccountBalanceLabel", Text(Text::WalletsBalance));
  IDLabel = NewLabel(full, "IDLabel");
  full->layout()->addWidget(FullAccountBalanceLabel);
  full->layout()->addWidget(IDLabel);
  BalanceValueDollarsLabel = NewLabel(content, "BalanceValueDollarsLabel");
  BalanceValueLabel = NewLabel(content, "BalanceValueLabel");
  MyWalletsLabel = NewLabel(content, "MyWalletsLabel", Text(Text::Wallets107));
  OptionLayout = NewBox(content, "OptionLayout", false);
  RectBalance = OptionRow(OptionLayout, "RectBalance", "cbSortBalance", "txtBalance",
                          Text(Text::Balance381), &cbSortBalance);
  RectShowFavor = OptionRow(OptionLayout, "RectShowFavor", "cbShowFavorites", "txtShowFavor",
                            Text(Text::ShowFavorites), &cbShowFavorites);
  OptionLayout->layout()->addWidget(RectBalance);
  OptionLayout->layout()->addWidget(RectShowFavor);
  StackView = new QWidget(content);
  StackView->setObjectName("StackView");
  FStack = VBox(StackView);
  for (QWidget* w : {full, static_cast<QWidget*>(BalanceValueDollarsLabel),
                     static_cast<QWidget*>(BalanceValueLabel),
                     static_cast<QWidget*>(MyWalletsLabel), OptionLayout, StackView})
    column->addWidget(w);
  column->addStretch();
  VertScrollBox->setWidget(content);

  QObject::connect(LabelEdit, &QPushButton::clicked, [this] { LabelEditClick(); });
  QObject::connect(LabelReady, &QPushButton::clicked, [this] { LabelReadyClick(); });
  QObject::connect(LabelCancel, &QPushButton::clicked, [this] { LabelCancelClick(); });
  QObject::connect(RectShowFavor, &QPushButton::clicked, [this] { RectShowFavorClick(); });
  QObject::connect(RectBalance, &QPushButton::clicked, [this] { RectBalanceClick(); });
  QObject::connect(MenuLayout, &QPushButton::clicked, [] {
    if (auto ui = UI) ui->ShowQuickAccess();
  });
  // Gives the totals and options their full opacity before the first show.
  AnimationProcess(0);
  LabelReady->hide();
  LabelCancel->hide();
  EnsureWalletHitAreas(this);
  // Needs cbShowFavorites, FStack and the balance labels, so it comes last. With no cards yet it
  // just writes the zero totals.
  RebuildList();
}

// Knows symbols only, so one entry hides both the cloud card and the other card of the same
// symbol.
bool TWalletsForm::IsHidden(const std::string& Symbol) const {
  return std::any_of(FHiddenSymbols.begin(), FHiddenSymbols.end(),
                     [&](const std::string& H) { return SameCaseless(H, Symbol); });
}

void TWalletsForm::SetNetwork(const std::string& Network) {
  // Repeating the current network must not wipe the balances. FNetwork starts empty, so the first
  // named network gets through.
  if (Network == FNetwork) return;
  FNetwork = Network;
  // Zeroes the outside coins so that amounts of the previous network do not stay up while the new
  // ones are requested. On the first call this is also what creates their cards.
  for (const char* coin : kListedCoins) SetCloudBalance(coin, {}, 0);
  WithCore([&](IAppCore& core) {
    core.CloudRequestBalances();
    core.DoUpdateWallets();
  });
}

void TWalletsForm::SetWallet(const std::string& Symbol, const std::string&,
                             const std::string& AmountS, long double Amount) {
  // The card is updated before the sort, which reads the dollar value stored on it.
  AddOrUpdateCard(Symbol, AmountS, false, Amount);
  DoUpdateBalance();
}

void TWalletsForm::SetCloudBalance(const std::string& Symbol, const std::string&,
                                   long double Amount) {
  // Outside coins keep their own decimals.
  AddOrUpdateCard(
      Symbol,
      CoreOr(std::string(),
             [&](IAppCore& core) { return core.FormatCloudAmount(Symbol, false, Amount); }),
      true, Amount);
  DoUpdateBalance();
}

void TWalletsForm::ShowAccount(const std::string& AccountText, bool) {
  IDLabel->setText(Qs("(" + AccountText + ")"));
}

// A card is identified by its kind and symbol together, so a symbol can have a cloud card beside
// the other one. The dollar value is the amount times the rate: 2 at a rate of 3 is stored as 6,
// and as 0 when no rate can be asked for.
void TWalletsForm::AddOrUpdateCard(const std::string& Symbol, const std::string& AmountS,
                                   bool IsCloud, long double Amount) {
  const long double usd =
      CoreOr<long double>(0, [&](IAppCore& core) { return core.GetRate(Symbol, "USD"); }) * Amount;
  for (TWalletFrame* card : FWallets)
    if (card->IsCloud() == IsCloud && card->Symbol() == Symbol) {
      card->SetAmount(Symbol, AmountS, Amount, usd);
      UpdateTotals();
      return;
    }
  auto* card = new TWalletFrame(StackView, IsCloud);
  WithCore([&](IAppCore& core) {
    card->SetCurrencyName(IsCloud ? core.GetCloudTokenName(Symbol) : core.GetTokenName(Symbol));
  });
  // A card born during edit mode has to look like its neighbours at once, since no further
  // animation step is due for it.
  card->DoAnimationCheck(FInEditMode ? 1 : 0);
  card->SetAmount(Symbol, AmountS, Amount, usd);
  card->cbVisible->setChecked(!IsHidden(Symbol));
  QObject::connect(card, &QPushButton::clicked, [this, card] { CardClick(card); });
  // The same rule as in RebuildList: a hidden symbol is left out only outside edit mode and with
  // the favourites box checked. The card goes to the end here; the callers sort right after.
  const bool listed = FInEditMode || !IsHidden(Symbol) || !cbShowFavorites->isChecked();
  if (listed)
    FStack->addWidget(card);
  else
    card->hide();
  FWallets.push_back(card);
  UpdateTotals();
}

void TWalletsForm::UpdateSymbolImage(const std::string& Symbol) {
  for (TWalletFrame* card : FWallets)
    if (!card->IsCloud() && card->Symbol() == Symbol)
      card->EmblemImage->SetPicture(card->EmblemResource(), "wallets_emblem_HVN");
}

void TWalletsForm::DoUpdateBalance() {
  SortWallets();
}

void TWalletsForm::SortWallets() {
  const bool byBalance = cbSortBalance->isChecked();
  // With the box checked the smallest dollar value comes first, otherwise the largest: 5 and 20
  // stand as 5, 20 when checked and as 20, 5 when not. Equal values go by symbol in the same
  // direction, so BTC precedes ETH when checked and follows it when not. Cards equal in both keep
  // their order.
  std::stable_sort(FWallets.begin(), FWallets.end(), [byBalance](TWalletFrame* A, TWalletFrame* B) {
    int order = 0;
    if (A->AmountUSD() < B->AmountUSD())
      order = -1;
    else if (A->AmountUSD() > B->AmountUSD())
      order = 1;
    else
      order = A->Symbol().compare(B->Symbol()) < 0 ? -1 : (A->Symbol() == B->Symbol() ? 0 : 1);
    return byBalance ? order < 0 : order > 0;
  });
  RebuildList();
}

// Emptying the stack deletes just the layout items; the cards stay children of StackView and are
// placed again from FWallets. Updates are off meanwhile so the half-filled list is not painted.
void TWalletsForm::RebuildList() {
  StackView->setUpdatesEnabled(false);
  while (FStack->count() > 0) delete FStack->takeAt(0);
  for (TWalletFrame* card : FWallets) {
    const bool hidden = IsHidden(card->Symbol());
    // Puts the tick back to the saved choice, which is how a cancelled edit loses its draft.
    card->cbVisible->setChecked(!hidden);
    const bool listed = FInEditMode || !cbShowFavorites->isChecked() || !hidden;
    if (listed) {
      FStack->addWidget(card);
      // A card hidden by an earlier rebuild stays hidden until shown explicitly, and UpdateTotals
      // skips hidden cards.
      card->show();
    } else {
      card->hide();
    }
  }
  StackView->setUpdatesEnabled(true);
  UpdateTotals();
}

// Reads the layout rather than FWallets, so the result is what the last rebuild or added card left
// in the list.
std::vector<TWalletFrame*> TWalletsForm::ListedCards() const {
  std::vector<TWalletFrame*> cards;
  for (int i = 0; i < FStack->count(); ++i)
    if (auto* card = dynamic_cast<TWalletFrame*>(FStack->itemAt(i)->widget()))
      cards.push_back(card);
  return cards;
}

// Asks for the rates afresh instead of using the dollar values on the cards. With 2 at a rate of 3
// and 1 at a rate of 4 the total is 10 dollars; at 5 KOB to the dollar the second label shows 50.
// If the core call does not run, the total is 0 and the second label is empty.
void TWalletsForm::UpdateTotals() {
  long double total = 0;
  std::string main;
  WithCore([&](IAppCore& core) {
    for (int i = 0; i < FStack->count(); ++i)
      if (auto* card = dynamic_cast<TWalletFrame*>(FStack->itemAt(i)->widget()))
        if (!card->isHidden()) total += card->Amount() * core.GetRate(card->Symbol(), "USD");
    main = core.FormatAmount("KOB", true, total * core.GetRate("USD", "KOB"));
  });
  FTotal = total;
  BalanceValueDollarsLabel->setText(Qs(FormatDollars(total)));
  BalanceValueLabel->setText(Qs(main));
}

// The list replaces the former one as a whole; symbols are separated by commas.
void TWalletsForm::ChangeHiddenWallets(const std::string& AHiddenWallets) {
  FHiddenSymbols = SplitComma(AHiddenWallets);
  RebuildList();
}

void TWalletsForm::LabelEditClick() {
  // LabelEdit is hidden in edit mode, so its button only enters. A call from code while editing
  // leaves the mode and saves if a card was tapped, because CardClick has set FChanged.
  SetEditMode(!FInEditMode);
}

void TWalletsForm::LabelCancelClick() {
  // Must come before SetEditMode, which runs AnimationFinish before it returns and would save the
  // draft.
  FChanged = false;
  SetEditMode(false);
}

void TWalletsForm::LabelReadyClick() {
  // Set even if no card was tapped, so Ready confirms the present ticks and turns the favourites
  // filter on.
  FChanged = true;
  SetEditMode(false);
}

void TWalletsForm::SetEditMode(bool Value) {
  if (Value == FInEditMode) return;
  FInEditMode = Value;
  LabelEdit->setVisible(!Value);
  LabelReady->setVisible(Value);
  LabelCancel->setVisible(Value);
  // The filter and sort are locked while editing, when every card is listed.
  RectShowFavor->setEnabled(!Value);
  RectBalance->setEnabled(!Value);
  // Entering brings the hidden cards into the list so they can be ticked. On leaving there is no
  // rebuild here: it would reset the ticks before AnimationFinish has read them.
  if (Value) RebuildList();
  // The fade runs to its end at once until the shared animations land.
  AnimationProcess(Value ? 1 : 0);
  AnimationFinish();
}

void TWalletsForm::AnimationProcess(float NormalizedTime) {
  // Time 0 gives opacity 1, time 0.5 gives 0.65 and time 1 gives 0.3.
  const float opacity = 1 - kEditFade * NormalizedTime;
  for (QWidget* w : {static_cast<QWidget*>(BalanceValueDollarsLabel),
                     static_cast<QWidget*>(BalanceValueLabel), OptionLayout})
    w->setProperty("fade", opacity);
  for (TWalletFrame* card : FWallets) card->DoAnimationCheck(NormalizedTime);
}

// Saves first and rebuilds after. The rebuild sets the ticks from FHiddenSymbols, so that list
// must already hold the new choice when there is one.
void TWalletsForm::AnimationFinish() {
  if (FChanged) {
    std::string hidden;
    // Collects the unticked cards in sort order, for example "BTC,ETH". With every card ticked the
    // text stays empty.
    for (TWalletFrame* card : FWallets)
      if (!card->cbVisible->isChecked()) {
        if (!hidden.empty()) hidden += ",";
        hidden += card->Symbol();
      }
    FChanged = false;
    // The core echoes the list back; until then the saved choice already holds here.
    FHiddenSymbols = SplitComma(hidden);
    // After a save the list shows the favourites just picked, whatever the filter was before.
    cbShowFavorites->setChecked(true);
    WithCore([&](IAppCore& core) { core.SetHiddenWallets(hidden); });
  }
  if (!FInEditMode) RebuildList();
}

void TWalletsForm::CardClick(TWalletFrame* Card) {
  // While editing, a tap only flips the card's draft tick and opens nothing.
  if (FInEditMode) {
    FChanged = true;
    Card->cbVisible->setChecked(!Card->cbVisible->isChecked());
    return;
  }
  if (auto ui = UI) {
    if (Card->IsCloud())
      ui->ShowCloudWallet(Card->Symbol());
    else
      ui->ShowWallet(Card->Symbol());
  }
}

void TWalletsForm::RectShowFavorClick() {
  cbShowFavorites->setChecked(!cbShowFavorites->isChecked());
  // The filter leaves the order alone, so a rebuild is enough; a change of sort direction has to
  // go through SortWallets.
  RebuildList();
}

void TWalletsForm::RectBalanceClick() {
  cbSortBalance->setChecked(!cbSortBalance->isChecked());
  SortWallets();
}

}  // namespace norvex::ui
