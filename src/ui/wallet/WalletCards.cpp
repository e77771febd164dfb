/*
 * Builds two clickable cards showing a token's balance: one with a check box that slides in, for
 * wallet or cloud balances, and one for the main menu with a dollar value. Each is a button
 * holding a picture and text labels, which let the mouse through so that the card takes the click.
 * Amount text arrives already formatted. The cards do not follow the core by themselves, so
 * SetAmount has to be called again when a balance or rate changes.
 */
#include "ui/wallet/WalletCards.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include "app/AppRefs.h"
#include "lib/NumberFormat.h"
#include "text/TextIds.h"
#include "ui/resources/SymbolResource.h"
#include "ui/shell/CoreGuard.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"
#include "ui/wallet/WalletWidgets.h"

namespace norvex::ui {
namespace {

// The check box's room when fully in: the smallest hit area (the design's 33 is too narrow).
int CheckWidth() {
  return std::stoi(TokenValue(tok::size::hit));
}

}  // namespace

TWalletFrame::TWalletFrame(QWidget* Parent, bool IsCloud)
    : TLayoutButton(Parent), FIsCloud(IsCloud) {
  setObjectName("WalletFrame");
  setFlat(true);
  SetSurface(this, "card");
  auto* row = HBox(this);
  RectCheck = NewBox(this, "RectCheck", false);
  cbVisible = new QCheckBox(RectCheck);
  cbVisible->setObjectName("cbVisible");
  // The box only displays a state: a click passes it by instead of toggling it, so its check mark
  // has to be set from code.
  cbVisible->setAttribute(Qt::WA_TransparentForMouseEvents);
  RectCheck->layout()->addWidget(cbVisible);
  cbVisible->setMinimumSize(CheckWidth(), CheckWidth());
  EmblemImage = new TSymbolPicture(this, "EmblemImage", tok::size::cardEmblem);
  auto* info = NewBox(this, "MainInfoLayout", true);
  CurrencyBalanceLabel = NewLabel(info, "CurrencyBalanceLabel");
  CurrencyNameLabel = NewLabel(info, "CurrencyNameLabel");
  for (QLabel* l : {CurrencyBalanceLabel, CurrencyNameLabel}) {
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    info->layout()->addWidget(l);
  }
  EmblemImage->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(RectCheck);
  row->addWidget(EmblemImage);
  row->addWidget(info, 1);
  // Starts with the check box folded away; this needs RectCheck to exist.
  DoAnimationCheck(0);
}

void TWalletFrame::SetAmount(const std::string& Symbol, const std::string& AmountS,
                             long double Amount, long double AmountUSD) {
  // Stored before the picture is set, because EmblemResource builds its name from FSymbol.
  FSymbol = Symbol;
  FAmount = Amount;
  FAmountUSD = AmountUSD;
  std::string shown = Symbol;
  // A cloud balance may be displayed under another symbol. Only the label uses it; FSymbol and the
  // emblem keep the original.
  if (FIsCloud) WithCore([&](IAppCore& core) { shown = core.GetCloudDisplaySymbol(Symbol); });
  CurrencyBalanceLabel->setText(Qs(AmountS + " " + shown));
  EmblemImage->SetPicture(EmblemResource(), "wallets_emblem_HVN");
}

void TWalletFrame::SetCurrencyName(const std::string& CurrName) {
  CurrencyNameLabel->setText(Qs(CurrName));
}

// T runs from 0, hidden, to 1, full width; with a hit size of 48, 0.5 gives 24 pixels. At 0 the
// box is hidden as well, since a visible box of no width would still take up the row's spacing.
void TWalletFrame::DoAnimationCheck(float T) {
  RectCheck->setFixedWidth(static_cast<int>(static_cast<float>(CheckWidth()) * T));
  RectCheck->setVisible(T > 0);
}

std::string TWalletFrame::EmblemResource() const {
  return (FIsCloud ? "clouds_emblem_" : "wallets_emblem_") + FSymbol;
}

TMainMenuWalletFrame::TMainMenuWalletFrame(QWidget* Parent) : TLayoutButton(Parent) {
  setObjectName("MainMenuWalletFrame");
  setFlat(true);
  SetSurface(this, "card");
  auto* row = HBox(this);
  MainImage = new TSymbolPicture(this, "MainImage", tok::size::cardEmblem);
  auto* main = NewBox(this, "MainLayout", true);
  WalletNameLabel = NewLabel(main, "WalletNameLabel");
  CurrencyValueBalanceLabel = NewLabel(main, "CurrencyValueBalanceLabel");
  DollarsValueBalanceLabel = NewLabel(main, "DollarsValueBalanceLabel");
  for (QLabel* l : {WalletNameLabel, CurrencyValueBalanceLabel, DollarsValueBalanceLabel}) {
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    main->layout()->addWidget(l);
  }
  MainImage->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(MainImage);
  row->addWidget(main, 1);
  throwOff();
}

void TMainMenuWalletFrame::SetAmount(const std::string& Symbol, const std::string& AmountS,
                                     long double Amount) {
  FSymbol = Symbol;
  MainImage->SetPicture(TSymbolResource::CreateBySymbol(Symbol, false).Card, "HVN");
  WalletNameLabel->setText(Qs(Symbol) + " " + Text(Text::Wallet));
  CurrencyValueBalanceLabel->setText(Qs(AmountS + " " + Symbol));
  // The rate falls back to 0 when the core gives none. The dollar line is then hidden rather than
  // showing a worthless balance; a rate of 2 and an amount of 1.5 show 3 dollars.
  const long double rate =
      CoreOr<long double>(0, [&](IAppCore& core) { return core.GetRate(Symbol, "USD"); });
  DollarsValueBalanceLabel->setVisible(rate > 0);
  DollarsValueBalanceLabel->setText(rate > 0 ? Qs(FormatDollars(rate * Amount)) : QString());
}

// Puts placeholder texts back, with the zero written in the user's locale. Symbol, picture and the
// dollar line's visibility stay as they were. The constructor calls it last, once the labels
// exist.
void TMainMenuWalletFrame::throwOff() {
  WalletNameLabel->setText(Text(Text::WalletName));
  CurrencyValueBalanceLabel->setText(QLocale().toString(0.0, 'f', 2));
  DollarsValueBalanceLabel->setText(Qs(FormatDollars(0)));
}

}  // namespace norvex::ui
