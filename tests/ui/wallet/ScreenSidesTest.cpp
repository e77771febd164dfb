// The home and wallet screens keep their content off the window's sides.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <functional>
#include <memory>

#include "WalletFixture.h"
#include "ui/home/MainMenuForm.h"
#include "ui/home/ProductsForm.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"
#include "ui/wallet/Replenish.h"
#include "ui/wallet/TransactionDetailsForm.h"
#include "ui/wallet/TransferFrames.h"
#include "ui/wallet/WalletForms.h"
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
    bool TopRow;  // false where the row starts with the back button, which has its own inset
  } cases[] = {
      {"home", [] { return new TMainMenuForm; }, true},
      {"products", [] { return new TProductsForm; }, false},
      {"wallets", [] { return new TWalletsForm; }, true},
      {"wallet", [] { return new TWalletForm; }, false},
      {"deposit", [] { return new TWalletsReplenish; }, false},
      {"transfer", [] { return new TWalletsTransfer; }, false},
      {"details", [] { return new TWalletsTransactionDeposit; }, false},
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
    auto* upper = c.TopRow ? form->findChild<QWidget*>("UpperLayout") : nullptr;
    if (upper)
      for (QWidget* w : upper->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        pieces.push_back(w);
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

}  // namespace
}  // namespace norvex::ui
