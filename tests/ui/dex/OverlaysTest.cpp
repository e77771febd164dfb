// The exchange overlays: what each shows and does when closed, the double-press guard of the
// confirmation, the order detail's sums and the connection notice with the real shell.
#include <QLabel>
#include <QPushButton>

#include "DexFixture.h"
#include "ui/dex/DexOverlays.h"
#include "ui/dex/DexScreens.h"
#include "ui/dex/MarketsForm.h"

namespace norvex::ui::test {
namespace {

using ::testing::Return;

// Gives each test a visible form for the overlays to attach to. The base set-up runs first.
class OverlaysTest : public DexTest {
 protected:
  QWidget Form;
  void SetUp() override {
    DexTest::SetUp();
    Form.resize(346, 700);
    Form.show();
  }
};

// Each case opens one overlay, closes it in its own way and then looks at what the user interface
// recorder was told.
TEST_F(OverlaysTest, MembersShowAndClose) {
  struct TCase {
    std::string Name;
    std::function<TDEXOverlayFrame*(QWidget*)> Show;
    // Null means there is no button to press, and the overlay is closed with Escape instead.
    const char* Button;  // the button that closes it
    std::function<bool(const TDexUI&)> After;
  };
  const std::vector<TCase> cases = {
      {"info",
       [](QWidget* F) {
         auto* f = new TOrderInfoFrame;
         f->Show(F, MakeOrder(1, "b", "A/K"), MakePair("A", "K"));
         return f;
       },
       "OkRectangle", [](const TDexUI& U) { return U.Calls().empty(); }},
      {"success back",
       [](QWidget* F) {
         auto* f = new TSuccessFrame;
         f->Show(F);
         return f;
       },
       "BackRectangle", [](const TDexUI& U) { return U.OrdersNew == 0; }},
      {"success to orders",
       [](QWidget* F) {
         auto* f = new TSuccessFrame;
         f->Show(F);
         return f;
       },
       "ToOrdersRectangle", [](const TDexUI& U) { return U.OrdersNew == 1; }},
      {"sides: sell",
       [](QWidget* F) {
         auto* f = new TOrdersTypesFrame;
         f->Show(F);
         // Buy is preselected, so the recorded false can only come from pressing the sell button.
         f->SetOrderType(true);
         return f;
       },
       "SellRectangle", [](const TDexUI& U) { return U.OrderTypes == std::vector<bool>{false}; }},
      {"sides: cross re-applies",
       [](QWidget* F) {
         auto* f = new TOrdersTypesFrame;
         f->Show(F);
         // Closing without a choice still reports the current side, once, so the recorder must
         // hold exactly one true.
         f->SetOrderType(true);
         return f;
       },
       nullptr, [](const TDexUI& U) { return U.OrderTypes == std::vector<bool>{true}; }},
      {"message",
       [](QWidget* F) {
         auto* f = new TMessageFrame;
         f->StartMessage(F, "Insufficient funds");
         return f;
       },
       "BackRectangle", [](const TDexUI& U) { return U.Calls().empty(); }},
  };
  for (const TCase& c : cases) {
    // A fresh recorder for each case, because the checks count calls and would otherwise see those
    // of earlier cases.
    Ui = std::make_shared<TDexUI>();
    norvex::UI = Ui;
    // Show makes the frame a child of Form, yet the test owns it. Deleting a Qt child takes it off
    // its parent, so it is not freed a second time with the form.
    std::unique_ptr<TDEXOverlayFrame> frame(c.Show(&Form));
    EXPECT_TRUE(frame->isVisibleTo(&Form)) << c.Name;
    EXPECT_EQ(frame->parentWidget(), &Form) << c.Name;
    if (c.Button)
      Click(Child<QPushButton>(frame.get(), c.Button));
    else
      QTest::keyClick(frame.get(), Qt::Key_Escape);
    FinishFades();
    EXPECT_FALSE(frame->IsOnForm()) << c.Name;
    EXPECT_TRUE(c.After(*Ui)) << c.Name;
  }
}

// The first press places an order, the one two seconds later is swallowed and the one at three
// seconds passes. That last press comes only one second after the swallowed one, so an ignored
// press must not restart the wait.
TEST_F(OverlaysTest, ConfirmTwiceWithinThreeSecondsPlacesOneOrder) {
  double now = 46000;
  // The clock reads the local variable by reference, so adding to now moves time for the frame
  // without sleeping.
  TConfirmFrame frame([&now] { return now; });
  const double second = 1.0 / 86400;
  TDexOrder order;
  order.Side = true;
  frame.ConfirmOrder(&Form, order, "A", "K", 2, 0.1L);
  EXPECT_EQ(Child<QLabel>(&frame, "ConfirmText")->text().toStdString(), "Confirm buying");
  frame.ConfirmRectangleClick();
  // Opening the confirmation again must not reset the guard, which therefore has to outlive a
  // single showing.
  frame.ConfirmOrder(&Form, order, "A", "K", 2, 0.1L);
  now += 2 * second;
  frame.ConfirmRectangleClick();
  EXPECT_EQ(Ui->Newest.size(), 1u);
  EXPECT_TRUE(frame.IsOnForm());
  now += 1 * second;
  frame.ConfirmRectangleClick();
  EXPECT_EQ(Ui->Newest.size(), 2u);
  EXPECT_FALSE(frame.IsOnForm());
}

// The sum is 2 * 5 = 10 and the fee 10 * 0.002 = 0.02. A buyer pays it on top, 10.02; a seller
// receives that much less, 9.98.
TEST_F(OverlaysTest, OrderDetailFeeAndTotal) {
  TOrderInfoFrame frame;
  TDexInfoOrder order = MakeOrder(1, "b", "A/K");
  order.Amount = 2;
  order.Price = 5;
  order.Fee = 0.002L;
  frame.Show(&Form, order, MakePair("A", "K"));
  EXPECT_EQ(Child<QLabel>(&frame, "FeeAmountText")->text().toStdString(), "0.02 K (+0.20%)");
  EXPECT_EQ(Child<QLabel>(&frame, "TotalAmountText")->text().toStdString(), "10.02 K");
  EXPECT_EQ(Child<QLabel>(&frame, "TypeOrderText")->text().toStdString(), "Buy");
  order.Side = "s";
  // The same frame is shown again without being closed, so Show has to refresh its labels each
  // time.
  frame.Show(&Form, order, MakePair("A", "K"));
  EXPECT_EQ(Child<QLabel>(&frame, "TotalAmountText")->text().toStdString(), "9.98 K");
  EXPECT_EQ(Child<QLabel>(&frame, "TypeOrderText")->text().toStdString(), "Sell");
}

TEST_F(OverlaysTest, TapOutsideThePanelCloses) {
  TSuccessFrame frame;
  frame.Show(&Form);
  // The point lies in the corner of the frame, away from the panel. Closing this way counts as
  // going back: the orders screen is not opened.
  QTest::mouseClick(&frame, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_FALSE(frame.IsOnForm());
  EXPECT_EQ(Ui->OrdersNew, 0);
}

TEST_F(OverlaysTest, ShowingOnNoFormShowsNothing) {
  TMessageFrame frame;
  frame.StartMessage(nullptr, "x");
  EXPECT_FALSE(frame.IsOnForm());
  EXPECT_EQ(frame.ShownOn(), nullptr);
}

// The frame outlives the form it was shown on, so it must not keep a dangling pointer to it.
TEST_F(OverlaysTest, FormFreedAfterClosingIsNotRemembered) {
  TMessageFrame frame;
  auto* form = new QWidget;
  form->resize(346, 700);
  form->show();
  frame.StartMessage(form, "x");
  EXPECT_EQ(frame.ShownOn(), form);
  Click(Child<QPushButton>(&frame, "BackRectangle"));
  FinishFades();
  EXPECT_FALSE(frame.IsOnForm());
  // The frame lives on the stack. Were it still a child of the form here, this delete would try to
  // free it as well.
  delete form;
  EXPECT_EQ(frame.ShownOn(), nullptr);
}

// The real shell: the notice goes over an exchange screen.
class ConnectionNoticeTest : public DexTest {
 protected:
  void SetUp() override {
    DexTest::SetUp();
    RegisterDEXScreens(*Shell);
    // From here on calls reach the real shell instead of a recorder, so closing the notice really
    // changes screens.
    norvex::UI = Shell;
    ON_CALL(*Core, IsDEXReady()).WillByDefault(Return(true));
    // The exchange is entered from another screen, remembered as the savepoint.
    Shell->ShowDEXOrdersNew();
    Entry = Shell->CurrentForm();
    Shell->ShowDEXStart();
  }
  // Raises the notice through the shell and returns it. ASSERT macros cannot be used in a function
  // that returns a value, so a null is only reported here and the callers have to stop the test
  // themselves.
  TConnectionWaitingFrame* ShowNotice() {
    Shell->SetDEXReady("Error");
    auto* notice =
        dynamic_cast<TConnectionWaitingFrame*>(Shell->Overlay(TOverlay::DEXConnectionWaiting));
    EXPECT_NE(notice, nullptr);
    return notice;
  }
  QWidget* Entry = nullptr;
};

// Going back from the notice must skip the markets screen beneath it and land on Entry, the screen
// the exchange was entered from.
TEST_F(ConnectionNoticeTest, ClosedByHandLeavesTheExchange) {
  QWidget* markets = Shell->CurrentForm();
  ASSERT_NE(dynamic_cast<TDEXMarketsForm*>(markets), nullptr);
  TConnectionWaitingFrame* notice = ShowNotice();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->parentWidget(), markets);
  Click(Child<QPushButton>(notice, "BackRectangle"));
  FinishFades();
  EXPECT_FALSE(notice->IsOnForm());
  EXPECT_NE(Shell->CurrentForm(), markets);
  EXPECT_EQ(Shell->CurrentForm(), Entry);
}

// Here the shell takes the notice away itself. That path must not run the step that leaves the
// exchange, so the markets screen stays current.
TEST_F(ConnectionNoticeTest, ReadyOnlyRemovesIt) {
  QWidget* markets = Shell->CurrentForm();
  TConnectionWaitingFrame* notice = ShowNotice();
  ASSERT_NE(notice, nullptr);
  Shell->SetDEXReady("");
  FinishFades();
  EXPECT_FALSE(notice->IsOnForm());
  EXPECT_EQ(Shell->CurrentForm(), markets);
}

}  // namespace
}  // namespace norvex::ui::test
