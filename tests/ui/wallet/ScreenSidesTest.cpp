// The home and wallet screens keep their content off the window's sides.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <functional>
#include <memory>
#include <vector>

#include "WalletFixture.h"
#include "ui/home/MainMenuForm.h"
#include "ui/home/ProductsForm.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"
#include "ui/wallet/Replenish.h"
#include "ui/wallet/TransactionDetailsForm.h"
#include "ui/wallet/TransferFrames.h"
#include "ui/wallet/WalletForms.h"
#include "ui/wallet/WalletWidgets.h"
#include "ui/wallet/WalletsForm.h"

namespace norvex::ui {
namespace {

class ScreenSidesTest : public test::WalletTest {};

// Every visible piece of the scrolled body and of the top row lies within the side margins.
TEST_F(ScreenSidesTest, ContentStaysInsideTheSideMargin) {
  constexpr int kWidth = 346;
  const int side = std::stoi(TokenValue(tok::space::xl));
  struct TCase {
    const char* Screen;
    std::function<QWidget*()> Make;
    // Rows outside the scrolled body; not the ones led by the back button, which has its own inset.
    std::vector<const char*> Rows;
  } cases[] = {
      {"home", [] { return new TMainMenuForm; }, {"UpperLayout"}},
      {"products", [] { return new TProductsForm; }, {"UpperLayout", "SearchRow"}},
      {"wallets", [] { return new TWalletsForm; }, {"UpperLayout"}},
      {"wallet", [] { return new TWalletForm; }, {}},
      {"deposit", [] { return new TWalletsReplenish; }, {}},
      {"transfer", [] { return new TWalletsTransfer; }, {}},
      {"details", [] { return new TWalletsTransactionDeposit; }, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Screen);
    std::unique_ptr<QWidget> form(c.Make());
    form->resize(kWidth, 720);
    form->show();
    QApplication::processEvents();
    auto* scroll = form->findChild<QScrollArea*>("VertScrollBox");
    ASSERT_NE(scroll, nullptr);
    std::vector<QWidget*> pieces;
    for (QWidget* w : scroll->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      pieces.push_back(w);
    for (const char* name : c.Rows) {
      auto* row = form->findChild<QWidget*>(name);
      ASSERT_NE(row, nullptr) << name;
      for (QWidget* w : row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        pieces.push_back(w);
    }
    int checked = 0;
    for (QWidget* w : pieces) {
      if (!w->isVisible() || w->width() == 0) continue;
      SCOPED_TRACE(w->objectName().toStdString());
      const QRect at(w->mapTo(form.get(), QPoint(0, 0)), w->size());
      EXPECT_GE(at.left(), side);
      EXPECT_LE(at.right(), kWidth - side - 1);
      ++checked;
    }
    EXPECT_GT(checked, 0);
  }
}

// The wallet cards line up with the cards under them: an inset of their own on top of the screen's
// side margin pushed the first one in and cut its right edge short.
TEST_F(ScreenSidesTest, FirstWalletCardLinesUpWithTheCardsBelow) {
  for (int count : {1, 2}) {
    SCOPED_TRACE(count);
    TMainMenuForm form;
    form.resize(346, 720);
    form.show();
    for (const char* s : {"KOB", "VORU"})
      if (count-- > 0) form.SetWallet(s, "NXa", "1.00", 1);
    QApplication::processEvents();
    QWidget* card = form.GetWallet("KOB");
    const QRect at(card->mapTo(&form, QPoint(0, 0)), card->size());
    const QRect below(form.TopMiddleRectangle->mapTo(&form, QPoint(0, 0)),
                      form.TopMiddleRectangle->size());
    EXPECT_EQ(at.left(), below.left());
    EXPECT_EQ(at.right(), below.right());
    // The card is drawn whole, not cut by the box around the row.
    const QRect shown = card->visibleRegion().boundingRect();
    EXPECT_EQ(shown.size(), card->size());
  }
}

// The default scroll bar paints a light track on the dark page.
TEST_F(ScreenSidesTest, ScrollBarIsDark) {
  LoadAppStyle();  // before the form, as in the program
  // A page of the wallet screens taller than the window (the home page scrolls without a bar).
  QWidget form;
  SetWalletFamily(&form);
  form.setAttribute(Qt::WA_StyledBackground);
  Style::set(&form, "surface", "page");
  QScrollArea* box = NewScrollBox(&form);
  auto* body = new QWidget;
  body->setMinimumHeight(2000);
  box->setWidget(body);
  box->setGeometry(0, 0, 346, 300);
  form.resize(346, 300);
  form.show();
  QApplication::processEvents();
  QScrollBar* bar = box->verticalScrollBar();
  ASSERT_TRUE(bar->isVisible());
  // Through the form: the bar's own grab would paint the default window behind it.
  const QImage image = form.grab(QRect(bar->mapTo(&form, QPoint(0, 0)), bar->size())).toImage();
  int lightest = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      lightest = std::max(lightest, QColor(image.pixel(x, y)).lightness());
  EXPECT_LT(lightest, TokenColor(tok::color::text3).lightness());
}

}  // namespace
}  // namespace norvex::ui
