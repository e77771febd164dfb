// Press feedback, symbol pictures and the drawer's panels of the wallet and home screens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "WalletFixture.h"
#include "ui/anim/TouchAnimation.h"
#include "ui/frames/SliderFrame.h"
#include "ui/home/MainMenuForm.h"
#include "ui/home/ProductsForm.h"
#include "ui/wallet/WalletForms.h"
#include "ui/wallet/WalletsForm.h"

namespace norvex::ui {
namespace {

// Follows Qt's convention that a release event names its button but no longer lists it among those
// held down. sendEvent delivers at once, so a test can check the result on the next line.
void Mouse(QWidget* Target, QEvent::Type Type, QPointF At) {
  const Qt::MouseButtons buttons =
      Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
  QMouseEvent event(Type, At, Target->mapToGlobal(At), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(Target, &event);
}

// A layer that exists but is hidden counts as no ripple. isHidden looks only at the layer's own
// state, so the answer doesn't depend on whether its parents are on screen.
bool Ripples(const QWidget* Control) {
  const auto* layer = Control->findChild<TTouchPaintControl*>();
  return layer && !layer->isHidden();
}

class PressAndPicturesTest : public test::WalletTest {};

TEST_F(PressAndPicturesTest, ProductTilesRippleUnderTheirContent) {
  TProductsForm form;
  form.SetSeeAll(true);
  form.resize(346, 720);
  form.show();
  auto* background = form.NodeItem->findChild<QWidget*>("Background");
  ASSERT_NE(background, nullptr);
  // The press is sent to the tile itself, while the ripple is looked for in its Background child.
  Mouse(form.NodeItem, QEvent::MouseButtonPress, QPointF(10, 10));
  EXPECT_TRUE(Ripples(background));
  // The ripple is the lowest layer: the tile's texts stay over it.
  QObject* lowest = nullptr;
  // Qt keeps child widgets in stacking order with the lowest first, so the first widget found is
  // the bottom layer. Children that are not widgets, such as layouts, are passed over.
  for (QObject* child : background->children())
    if (child->isWidgetType() && !lowest) lowest = child;
  EXPECT_EQ(lowest, background->findChild<TTouchPaintControl*>());
  Mouse(form.NodeItem, QEvent::MouseButtonRelease, QPointF(10, 10));
}

TEST_F(PressAndPicturesTest, PressedHistoryRowRipplesUntilLetGoOrLeft) {
  TTransactionList list;
  list.resize(346, 3 * kTransactionRowHeight);
  list.SetRows(MakeRows({{1, 1, "KOB", 45300, "NXa", "h1"}, {2, -1, "KOB", 45301, "NXb", "h2"}}));
  std::vector<std::string> clicked;
  list.OnRowClick = [&](const TLastTransactionItem& Row) { clicked.push_back(Row.FiHASH); };
  // Five pixels below the first row's end lies in the second row, which has index 1. The
  // animation's target must then cover exactly that row.
  Mouse(&list, QEvent::MouseButtonPress, QPointF(20, kTransactionRowHeight + 5));
  EXPECT_EQ(list.PressedRow(), 1);
  ASSERT_NE(list.Ani().Target(), nullptr);
  EXPECT_EQ(list.Ani().Target()->geometry(),
            QRect(0, kTransactionRowHeight, 346, kTransactionRowHeight));
  QEvent leave(QEvent::Leave);
  // Leaving the list drops the press, so no row remains pressed and the next press starts afresh.
  QApplication::sendEvent(&list, &leave);
  EXPECT_EQ(list.PressedRow(), -1);
  // A release on another row than the pressed one opens nothing.
  Mouse(&list, QEvent::MouseButtonPress, QPointF(20, 5));
  Mouse(&list, QEvent::MouseButtonRelease, QPointF(20, kTransactionRowHeight + 5));
  EXPECT_EQ(list.PressedRow(), -1);
  EXPECT_TRUE(clicked.empty());
  Mouse(&list, QEvent::MouseButtonPress, QPointF(20, 5));
  Mouse(&list, QEvent::MouseButtonRelease, QPointF(20, 5));
  EXPECT_EQ(clicked, std::vector<std::string>{"h1"});
}

TEST_F(PressAndPicturesTest, SymbolPicturesWithTheirFallbacks) {
  TWalletForm wallet;
  TCoinWalletForm coin;
  struct TCase {
    const char* Symbol;
    bool Cloud;
    const char* Emblem;
  } cases[] = {
      {"KOB", false, "wallet_emblem_HVN"},  // no picture of its own
      {"PWZ", false, "wallet_emblem_PWZ"},
      {"BTC", true, "cloud_emblem_BTC"},
      {"TRON_USDT", true, "cloud_emblem_TRON_USDT"},
  };
  // Both forms are reused between cases, so each SetSymbol must also replace the picture left by
  // the one before: the wallet form goes from KOB's emblem to PWZ's.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Symbol);
    // The cast gives both branches the common base type; the conditional could not otherwise join
    // two different form classes into one reference.
    TWalletFormBase& form = c.Cloud ? static_cast<TWalletFormBase&>(coin) : wallet;
    if (c.Cloud)
      coin.SetSymbol(c.Symbol);
    else
      wallet.SetSymbol(c.Symbol);
    EXPECT_EQ(form.Deposit->EmblemImage->PictureName(), c.Emblem);
    EXPECT_EQ(form.Transfer->EmblemImage->PictureName(), c.Emblem);
  }

  TWalletsForm list;
  list.SetWallet("KOB", "NXa", "1", 1);
  list.SetCloudBalance("BTC", "bc1q", 1);
  std::vector<std::string> emblems;
  // Other cards in the list are skipped, and the names are sorted afterwards, so the check doesn't
  // depend on which cards exist or their order. The "c:" prefix tells a cloud card from a wallet
  // card.
  for (TWalletFrame* card : list.Wallets())
    if (card->Symbol() == "KOB" || card->Symbol() == "BTC")
      emblems.push_back((card->IsCloud() ? "c:" : "") + card->EmblemImage->PictureName());
  std::sort(emblems.begin(), emblems.end());
  EXPECT_EQ(emblems, (std::vector<std::string>{"c:clouds_emblem_BTC", "wallets_emblem_HVN"}));

  TMainMenuForm home;
  home.SetWallet("KOB", "NXa", "1", 1);
  home.SetWallet("PWZ", "NXa", "1", 1);
  EXPECT_EQ(home.GetWallet("KOB")->MainImage->PictureName(), "HVN");
  EXPECT_EQ(home.GetWallet("PWZ")->MainImage->PictureName(), "PWZ");
}

TEST_F(PressAndPicturesTest, HomeCardsAreTheSlidersAndATapOpensTheWallet) {
  TMainMenuForm home;
  home.resize(346, 720);
  home.show();
  for (const char* s : {"KOB", "VORU"}) home.SetWallet(s, "NXa", "1.00", 1);
  // The cards were added after the form was shown, so pending layout work has to run before their
  // positions are read.
  QApplication::processEvents();
  TMainMenuWalletFrame* card = home.GetWallet("KOB");
  // Each card fills the row; the next one follows it.
  EXPECT_EQ(card->width(), home.WalletsSlider->width());
  EXPECT_EQ(card->x(), 0);
  // QRect::right() is the last column inside the rectangle: a card 300 wide at 0 ends at 299 and
  // the next starts at 300.
  EXPECT_EQ(home.GetWallet("VORU")->x(), card->geometry().right() + 1);
  const QPointF middle(card->width() / 2.0, card->height() / 2.0);
  Mouse(card, QEvent::MouseButtonPress, middle);
  Mouse(card, QEvent::MouseButtonRelease, middle);
  EXPECT_EQ(Ui->CallsOf("ShowWallet"), std::vector<std::string>{"ShowWallet(\"KOB\")"});
  // A hidden card leaves the slider but stays the screen's.
  home.ChangeHiddenWallets("kob");
  EXPECT_EQ(home.WalletsSlider->Cards(), std::vector<QWidget*>{home.GetWallet("VORU")});
  // The card pointer was taken before hiding and is used again here, so hiding must not delete the
  // card.
  EXPECT_TRUE(home.isAncestorOf(card));
}

TEST_F(PressAndPicturesTest, PanelsGoWithTheFormWhereverTheyAre) {
  // 0 shown, 1 handed over, 2 closed, 3 freed while still sliding out.
  for (int path = 0; path < 4; ++path) {
    SCOPED_TRACE(path);
    auto form = std::make_unique<TWalletForm>();
    form->SetSymbol("KOB");
    form->resize(346, 720);
    form->show();
    form->DepositLayoutClick();
    // Paths 1 to 3 open the transfer panel over the deposit panel, so both have been used before
    // the form goes; path 0 leaves only the deposit panel shown.
    if (path >= 1) form->TransferLayoutClick();  // one panel handed over for the other
    if (path == 2) {
      form->CloseMultiView();
      Settle();
      // Once closed, the panels have no parent widget, so Qt's parent-child cleanup no longer
      // frees them and the form has to do it.
      EXPECT_EQ(form->Deposit->parentWidget(), nullptr);
      EXPECT_EQ(form->Transfer->parentWidget(), nullptr);
    }
    // Path 3 skips Settle, so the form is destroyed while the closing slide is still under way.
    // The other paths let the animation finish first.
    if (path == 3)
      form->CloseMultiView();
    else
      Settle();
    form.reset();  // the sanitizers catch a panel freed twice or never
  }
}

}  // namespace
}  // namespace norvex::ui
