// The swap screen: what it asks when shown, the order checks, the order answers, the history
// and the invoice offer.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "SwapFixture.h"
#include "ui/frames/ClosedBarFrame.h"
#include "ui/frames/PickerViewFrame.h"
#include "ui/frames/ToolButton.h"
#include "ui/swap/AmountFrame.h"
#include "ui/swap/OrderSteps.h"
#include "ui/swap/SwapBuySellForm.h"
#include "ui/swap/SwapOverlays.h"
#include "ui/swap/TransactionViews.h"
#include "ui/tokens/FeatureControls.h"

namespace norvex::ui::test {
namespace {

using swap::TJOVSwapBuySellForm;
using ::testing::_;
using ::testing::Return;

// Tests the swap form from its first requests to the core through the order and its answer to the
// history. Open shows the form through the shell; Order also feeds both gate lists and opens the
// amount step. From there a test types into edits found by name and clicks on through the terms
// and the summary, watching the alert, the picker drawers and the calls to the mock core. Closing
// a step takes stepped time, so Run follows it before the next step.
class SwapScreenTest : public SwapTest {
 protected:
  TJOVSwapBuySellForm* Open() {
    Shell->ShowJOVSwapBuySell();
    auto* form = dynamic_cast<TJOVSwapBuySellForm*>(Shell->Screen(TScreen::SwapBuySell));
    EXPECT_NE(form, nullptr);
    return form;
  }
  // Opens the amount frame in the mode with the gates given.
  TJOVSwapBuySellForm* Order(bool Buy, const TJOVSwapGates& BuyGates,
                             const TJOVSwapGates& SellGates) {
    // Both lists go in first, because a buy request opens nothing while the sell list is empty;
    // the repeat with true is what opens the step.
    TJOVSwapBuySellForm* form = Open();
    form->SetBuyGatesData(BuyGates, false);
    form->SetSellGatesData(SellGates, false);
    if (Buy)
      form->SetBuyGatesData(BuyGates, true);
    else
      form->SetSellGatesData(SellGates, true);
    return form;
  }
  static void Type(QWidget* Frame, const char* Name, const char* Text) {
    // The name must belong to a line edit inside the frame, as the result is used unchecked.
    Frame->findChild<QLineEdit*>(Name)->setText(Text);
  }
  std::string AlertText() {
    auto* alert = dynamic_cast<swap::TJOVSwapMessageFrame*>(Shell->Overlay(TOverlay::SwapMessage));
    // Empty stands for no alert, whether the overlay does not exist or is off the form, so a
    // passing case can be compared with "".
    if (!alert || !alert->IsOnForm()) return {};
    return alert->Message()->text().toStdString();
  }
  void DismissAlert() {
    if (auto* alert =
            dynamic_cast<swap::TJOVSwapMessageFrame*>(Shell->Overlay(TOverlay::SwapMessage))) {
      alert->Hide();
      Run(200);
    }
  }
};

TEST_F(SwapScreenTest, ShowingAsksForBalancesGatesAndHistoryAndStartsPolling) {
  ::testing::InSequence order;
  EXPECT_CALL(*Core, DoUpdateWallets());
  EXPECT_CALL(*Core, JOVSwapGetBuyGates(false));
  EXPECT_CALL(*Core, JOVSwapGetSellGates(false));
  EXPECT_CALL(*Core, JOVSwapSetTransactionsListParams(1, 50));
  EXPECT_CALL(*Core, JOVSwapSetActive(true));
  EXPECT_CALL(*Core, JOVSwapSetStatusWaiting(true));
  EXPECT_CALL(*Core, DoUpdatePayments());
  Open();
}

TEST_F(SwapScreenTest, BuyWithAnEmptyListOpensNothing) {
  TJOVSwapBuySellForm* form = Open();
  // A buy gate is given below, so the empty sell list alone keeps the drawer shut; the same call
  // opens it once a sell gate is there.
  form->SetSellGatesData({}, false);
  form->SetBuyGatesData({Gate("USDT", 1)}, true);
  EXPECT_FALSE(form->Picker(TJOVSwapBuySellForm::BuySell)->DrawerShown());
  form->SetSellGatesData({Gate("USDT", 2)}, false);
  form->SetBuyGatesData({Gate("USDT", 1)}, true);
  EXPECT_TRUE(form->Picker(TJOVSwapBuySellForm::BuySell)->DrawerShown());
}

TEST_F(SwapScreenTest, SellChecksComeInOrder) {
  struct TCase {
    const char* Case;
    long double Voru, Kob;
    const char* Sell;
    const char* Wallet;
    int Alert;  // 0: the terms step opens
  };
  // With a rate of 2 the limits are seen to apply to the VORU typed, not to the converted sum: 0.5
  // is refused although 0.5 x 2 = 1, and 50 passes although 50 x 2 = 100 is above the maximum. The
  // fourth case breaks two rules at once, an empty wallet and an amount below 1, and gets 881, so
  // the wallet is checked first. Balances allow equality: selling 40 of 40 with exactly 1 KOB
  // passes.
  const TCase cases[] = {
      {"exactly the balance", 40, 1, "40", "TWallet", 0},
      {"more than the balance", 40, 1, "40.5", "TWallet", 417},
      {"too little KOB", 100, 0.99L, "10", "TWallet", 417},
      {"empty wallet before the limits", 100, 1, "0.5", "", 881},
      {"below the minimum", 100, 1, "0.5", "TWallet", 882},
      {"the minimum", 100, 1, "1", "TWallet", 0},
      {"the maximum", 1000, 1, "50", "TWallet", 0},
      {"above the maximum", 1000, 1, "50.01", "TWallet", 882},
  };
  TJOVSwapGate sell = Gate("USDT", 2, 0);
  sell.MinSum = 1;
  sell.MaxSum = 50;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Case);
    TJOVSwapBuySellForm* form = Order(false, {Gate("USDT", 1)}, {sell});
    form->SetWallet("VORU", c.Voru);
    form->SetWallet("KOB", c.Kob);
    Type(form->AmountFrame(), "SellEdit", c.Sell);
    Type(form->AmountFrame(), "ReceiveWalletEdit", c.Wallet);
    Click(form->AmountFrame()->SellFor());
    EXPECT_EQ(AlertText(), c.Alert ? GetText(c.Alert) : "");
    EXPECT_EQ(form->Picker(TJOVSwapBuySellForm::TermsAndRules)->DrawerShown(), c.Alert == 0);
    DismissAlert();
    // Puts the step away and lets it finish closing, so the next case does not find its drawer
    // still shown.
    form->Picker(TJOVSwapBuySellForm::TermsAndRules)->Close();
    Run(300);
  }
}

// A gate without a usable rate prices nothing: no division by it, and either order is refused.
TEST_F(SwapScreenTest, AGateWithoutAPositiveRateAnswersIncorrectAmount) {
  for (const long double rate : {0.0L, -2.0L}) {
    SCOPED_TRACE(static_cast<double>(rate));
    for (const bool buy : {true, false}) {
      SCOPED_TRACE(buy ? "buy" : "sell");
      TJOVSwapBuySellForm* form = Order(buy, {Gate("USDT", rate)}, {Gate("USDT", rate)});
      // Balances, wallet and an amount of 10 within the gate's limits are all in order, which
      // leaves the rate as the only ground for alert 882.
      form->SetWallet("VORU", 100);
      form->SetWallet("KOB", 1);
      Type(form->AmountFrame(), buy ? "PayEdit" : "SellEdit", "10");
      Type(form->AmountFrame(), "ReceiveWalletEdit", "TWallet");
      EXPECT_EQ(form->AmountFrame()->findChild<QLabel*>("PriceDataText")->text().toStdString(),
                "0 USDT for 1 VORU");
      Click(buy ? form->AmountFrame()->BuyFor() : form->AmountFrame()->SellFor());
      EXPECT_EQ(AlertText(), GetText(882));
      EXPECT_FALSE(form->Picker(TJOVSwapBuySellForm::TermsAndRules)->DrawerShown());
      DismissAlert();
    }
  }
}

TEST_F(SwapScreenTest, FiatContactsAreCheckedBeforeTheOrderGoes) {
  struct TCase {
    const char* Phone;
    const char* Mail;
    const char* Error;  // empty: the order goes
  };
  // Eight digits after the plus are refused and nine accepted. Each failing case has one bad
  // field, so the expected message can come from that field alone.
  const TCase cases[] = {
      {"+12345678", "a@b.cd", "Wrong phone number"},
      {"+123456789", "a@b.cd", ""},
      {"+123456789", "a b@c.de", "Wrong email"},
      {"+123456789", "nomail", "Wrong email"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Phone + std::string(" ") + c.Mail);
    Shown.clear();
    TJOVSwapBuySellForm* form = Order(true, {FiatGate("RUB", 2, 5, 3)}, {Gate("USDT", 2)});
    Type(form->AmountFrame(), "PayEdit", "100");
    Type(form->AmountFrame(), "PhoneEdit", c.Phone);
    Type(form->AmountFrame(), "MailEdit", c.Mail);
    Click(form->AmountFrame()->BuyFor());
    form->TermsFrame()->AgreeBox()->setChecked(true);
    Click(form->TermsFrame()->BuyContinue());
    const bool goes = std::string(c.Error).empty();
    // Set just before the press that sends and verified right after it, so each case counts its
    // own order and a refused contact must send none.
    EXPECT_CALL(*Core, JOVSwapBuy(_, "RUB", c.Phone, c.Mail, _)).Times(goes ? 1 : 0);
    Click(form->SummaryFrame()->BuyCreate());
    ::testing::Mock::VerifyAndClearExpectations(Core.get());
    if (goes) {
      EXPECT_TRUE(Shown.empty());
      EXPECT_TRUE(form->SummaryFrame()->Waiting());
    } else {
      EXPECT_THAT(Shown, ::testing::ElementsAre(c.Error));
      EXPECT_FALSE(form->SummaryFrame()->Waiting());
    }
    // The second case ends with the summary waiting and the third expects no wait, so going back
    // and ordering anew has to clear it.
    form->SummaryFrame()->Bar()->BackButton()->OnClick();
    Run(300);
  }
}

TEST_F(SwapScreenTest, AFailedOrderEndsTheWait) {
  TJOVSwapBuySellForm* form = Order(false, {Gate("USDT", 1)}, {Gate("USDT", 2, 0)});
  form->SetWallet("VORU", 100);
  form->SetWallet("KOB", 5);
  Type(form->AmountFrame(), "SellEdit", "10");
  Type(form->AmountFrame(), "ReceiveWalletEdit", "TWallet");
  Click(form->AmountFrame()->SellFor());
  form->TermsFrame()->AgreeBox()->setChecked(true);
  Click(form->TermsFrame()->SellContinue());
  EXPECT_CALL(*Core, JOVSwapSell(_, "USDT", "TWallet", _)).Times(1);
  Click(form->SummaryFrame()->SellCreate());
  Click(form->SummaryFrame()->SellCreate());  // a second press while waiting sends nothing
  EXPECT_TRUE(form->SummaryFrame()->Waiting());
  // The failure reaches the form through the shell; if the wait did not end here, the summary
  // would go on ignoring presses.
  Shell->ShowException("service unavailable");
  EXPECT_FALSE(form->SummaryFrame()->Waiting());
}

TEST_F(SwapScreenTest, TheWaitingFlagFollowsThePage) {
  // Opened before the loop because showing the form sets the waiting flag itself, and that call
  // would mix with the ones counted below.
  TJOVSwapBuySellForm* form = Open();
  struct TCase {
    const char* Case;
    std::vector<uint8_t> Statuses;
    bool Waiting;
  };
  // A single 0 in the page keeps the wait, as does an empty page; 1 and 6 by themselves end it.
  const TCase cases[] = {
      {"empty", {}, true}, {"pending", {1, 0}, true}, {"finished", {1, 6}, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Case);
    TJOVSwapTransactionsData data;
    int64_t id = 1;
    for (uint8_t status : c.Statuses)
      data.JOVSwapTransactions.push_back(Transaction(id++, 1, status));
    EXPECT_CALL(*Core, JOVSwapSetStatusWaiting(c.Waiting));
    form->SetTransactionsData(1, 50, data);
    ::testing::Mock::VerifyAndClearExpectations(Core.get());
    EXPECT_EQ(form->Rows().size(), c.Statuses.size());
  }
}

TPayment Burn(int64_t ID) {
  TPayment p;
  p.ID = ID;
  p.PaymentContractName = "Treasury";
  p.Detail = "burn";
  p.CurrencySymbol = "VORU";
  p.Invoice = 77;
  p.Status = TPaymentStatus::UNPAID;
  return p;
}

TEST_F(SwapScreenTest, TheInvoiceIsOfferedOnlyForAnUnpaidBurnAndNotOverTheSellDetail) {
  TJOVSwapBuySellForm* form = Open();
  TPayment other = Burn(1);
  other.Detail = "fee";
  TPayment paid = Burn(2);
  paid.Status = TPaymentStatus::PAID;
  // One is unpaid but no burn, the other a burn but paid, so both conditions are shown to be
  // needed.
  form->SetPayments({other, paid});
  form->SetTransactionsData(1, 50, {});
  EXPECT_FALSE(form->Invoice()->Shown());

  form->SetPayments({other, Burn(3)});
  // Opens the sell detail, which holds the offer back although payment 3 now qualifies.
  form->SetSell(Transaction(9, 2, 0));
  form->SetTransactionsData(1, 50, {});
  EXPECT_FALSE(form->Invoice()->Shown());

  form->Picker(TJOVSwapBuySellForm::DataForSell)->Close();
  Run(300);
  // The payments are unchanged, so closing the detail is what lets this page bring up the offer.
  form->SetTransactionsData(1, 50, {});
  ASSERT_TRUE(form->Invoice()->Shown());
  EXPECT_EQ(form->Invoice()->Message()->text().toStdString(),
            "Please pay or declain the invoice Treasury burn # 77");
  EXPECT_CALL(*Core, DoPayment(3, TPaymentStatus::DECLAIN));
  Click(form->Invoice()->Decline());
  EXPECT_FALSE(form->Invoice()->Shown());
  // The mock core changes nothing, so the form's list still holds payment 3 as unpaid; the form
  // has to remember the answer or it would offer the invoice again.
  form->SetTransactionsData(1, 50, {});
  EXPECT_FALSE(form->Invoice()->Shown());
}

TEST_F(SwapScreenTest, HeadingsAt360AreLongAfterAnOrderAndShortFromTheHistory) {
  TJOVSwapBuySellForm* form = Open();
  form->resize(360, 720);
  form->SetBuyGatesData({Gate("USDT", 2)}, false);
  // The same transaction is shown twice at the same width, so the way it was opened decides the
  // heading: SetBuy gives the long one, a click on the history row the short one.
  form->SetBuy(Transaction(5, 1, 0));
  EXPECT_EQ(form->BuyDetail()->Header()->text().toStdString(), "Buy VORU with crypto");
  form->Picker(TJOVSwapBuySellForm::DataForBuy)->Close();
  Run(300);
  TJOVSwapTransactionsData data;
  data.JOVSwapTransactions = {Transaction(5, 1, 0)};
  form->SetTransactionsData(1, 50, data);
  Click(form->Rows().front());
  EXPECT_TRUE(form->Picker(TJOVSwapBuySellForm::DataForBuy)->DrawerShown());
  EXPECT_EQ(form->BuyDetail()->Header()->text().toStdString(), "Buy VORU");
}

TEST_F(SwapScreenTest, APaymentLinkOpensOnlyOnTheUsersClick) {
  TJOVSwapBuySellForm* form = Open();
  const TJOVSwapGate card = FiatGate("RUB", 2, 5, 3);
  form->SetBuyGatesData({card}, false);
  TJOVSwapTransaction t = Transaction(7, 1, 0, card);
  // Neither the order's answer nor a click on its history row may open the address; both only show
  // the detail.
  form->SetBuy(t);
  EXPECT_TRUE(Opened.empty());
  TJOVSwapTransactionsData data;
  data.JOVSwapTransactions = {t};
  form->SetTransactionsData(1, 50, data);
  Click(form->Rows().front());
  EXPECT_TRUE(Opened.empty());
  ASSERT_FALSE(form->BuyDetail()->OpenLayout()->isHidden());
  Click(form->BuyDetail()->OpenButton());
  EXPECT_THAT(Opened, ::testing::ElementsAre(t.Data.FormURL));

  // Only a web address opens.
  Opened.clear();
  t.Data.FormURL = "file:///etc/passwd";
  form->SetBuy(t);
  Click(form->BuyDetail()->OpenButton());
  EXPECT_TRUE(Opened.empty());
}

TEST_F(SwapScreenTest, CloseStopsPollingAndLeavesNoStepOpen) {
  TJOVSwapBuySellForm* form = Order(true, {Gate("USDT", 1)}, {Gate("USDT", 2)});
  ASSERT_TRUE(form->Picker(TJOVSwapBuySellForm::BuySell)->DrawerShown());
  // Set after Order, so only the call made by hiding the form can meet it.
  EXPECT_CALL(*Core, JOVSwapSetActive(false));
  form->hide();
  EXPECT_FALSE(form->Picker(TJOVSwapBuySellForm::BuySell)->DrawerShown());
}

}  // namespace
}  // namespace norvex::ui::test
