// The gate picker, the terms step and the summary.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "SwapFixture.h"
#include "ui/frames/PickerViewFrame.h"
#include "ui/swap/AmountFrame.h"
#include "ui/swap/OrderSteps.h"
#include "ui/swap/SwapBuySellForm.h"
#include "ui/tokens/FeatureControls.h"

namespace norvex::ui::test {
namespace {

using swap::TJOVSwapBuySellForm;
using ::testing::_;

// Plays an order through the swap form the way a user would, pressing buttons and checking after
// each press which drawer is shown. The amount step leads to the gate picker or to the terms, the
// terms lead to the summary, and the summary sends the order to the mocked core. Gates are handed
// straight to the form by the fixture, and the core's answer is played by calling the form's own
// setter. The sell summary is checked on a frame of its own, without the form.
class SwapStepsTest : public SwapTest {
 protected:
  TJOVSwapBuySellForm* Open(const TJOVSwapGates& Buy, const TJOVSwapGates& Sell) {
    Shell->ShowJOVSwapBuySell();
    auto* form = dynamic_cast<TJOVSwapBuySellForm*>(Shell->Screen(TScreen::SwapBuySell));
    form->SetSellGatesData(Sell, false);
    form->SetBuyGatesData(Buy, true);
    return form;
  }
  // Reads the symbols from the row labels in display order, so a comparison covers the order of
  // the rows as well as the filter.
  static std::vector<std::string> Symbols(swap::TJOVSwapSelectTokenFrame* Picker) {
    std::vector<std::string> symbols;
    for (auto* row : Picker->Rows())
      symbols.push_back(row->findChild<QLabel*>("TokenSymbolLabel")->text().toStdString());
    return symbols;
  }
};

// Typing "us" must match without regard to case and drop BTC. Row 1 is then USDC at rate 4, while
// index 1 of the full list would be BTC at rate 2, so the values checked after the click show that
// a row carries its own gate and not its position.
TEST_F(SwapStepsTest, SearchKeepsMatchingGatesAndARowSelectsItsOwnGate) {
  TJOVSwapBuySellForm* form =
      Open({Gate("USDT", 1), Gate("BTC", 2), Gate("USDC", 4)}, {Gate("USDT", 2)});
  Click(form->AmountFrame()->PayCombo());
  auto* picker = form->SelectTokenFrame();
  ASSERT_TRUE(form->Picker(TJOVSwapBuySellForm::SelectToken)->DrawerShown());
  EXPECT_EQ(Symbols(picker).size(), 3u);
  picker->Search()->setText("us");
  EXPECT_THAT(Symbols(picker), ::testing::ElementsAre("USDT", "USDC"));
  Click(picker->Rows()[1]);
  EXPECT_EQ(form->AmountFrame()->Values().AltSymbolBuy, "USDC");
  EXPECT_EQ(form->AmountFrame()->Values().RateBuy, 4);
  EXPECT_FALSE(form->Picker(TJOVSwapBuySellForm::SelectToken)->DrawerShown());

  picker->Search()->setText("");
  EXPECT_EQ(Symbols(picker).size(), 3u);
  picker->Search()->setText("zz");
  EXPECT_TRUE(Symbols(picker).empty());
}

// The amounts follow from the gate: 10 at rate 2 is 20, plus the fee of 1 gives the "21 USDT"
// total, with the fee on its own line.
TEST_F(SwapStepsTest, ContinueNeedsTheAgreementOfThisOrder) {
  TJOVSwapBuySellForm* form = Open({Gate("USDT", 2, 1)}, {Gate("USDT", 2)});
  form->AmountFrame()->findChild<QLineEdit*>("GetSellEdit")->setText("10");
  Click(form->AmountFrame()->BuyFor());
  ASSERT_TRUE(form->Picker(TJOVSwapBuySellForm::TermsAndRules)->DrawerShown());
  // Pressed once without the tick: the summary must stay closed, and the same button must work
  // after the box is checked.
  Click(form->TermsFrame()->BuyContinue());
  EXPECT_FALSE(form->Picker(TJOVSwapBuySellForm::CreateTransaction)->DrawerShown());
  form->TermsFrame()->AgreeBox()->setChecked(true);
  Click(form->TermsFrame()->BuyContinue());
  EXPECT_TRUE(form->Picker(TJOVSwapBuySellForm::CreateTransaction)->DrawerShown());
  EXPECT_EQ(form->SummaryFrame()->Value(3)->text().toStdString(), "1 USDT");
  EXPECT_EQ(form->SummaryFrame()->Value(1)->text().toStdString(), "21 USDT");

  // The next order's terms start unticked.
  form->TermsFrame()->SetType(true, "VORU");
  EXPECT_FALSE(form->TermsFrame()->Selected());
}

TEST_F(SwapStepsTest, TheSellSummaryAddsTheKobFeeAndShowsThePriceOfOneVoru) {
  swap::TJOVSwapCreateTransactionFrame summary;
  summary.SetTransactionData(false, "USDT", 10, 4, 0.5L, 1);
  EXPECT_EQ(summary.Value(3)->text().toStdString(), "1 USDT + 1 KOB");
  EXPECT_EQ(summary.Value(2)->text().toStdString(), "0.5 USDT for 1 VORU");
  EXPECT_TRUE(summary.BuyCreate()->parentWidget()->isHidden());
  // The same frame is filled again as a buy, so the KOB part left by the sell has to disappear.
  summary.SetTransactionData(true, "USDT", 10, 21, 2, 1);
  EXPECT_EQ(summary.Value(3)->text().toStdString(), "1 USDT");
}

// The first press puts the summary into waiting, which lasts until the answer arrives through
// SetBuy. Times(1) makes a second core call fail the test, so a double press can't place two
// orders.
TEST_F(SwapStepsTest, ASecondCreatePressWhileWaitingSendsNothing) {
  TJOVSwapBuySellForm* form = Open({Gate("USDT", 2, 1)}, {Gate("USDT", 2)});
  form->AmountFrame()->findChild<QLineEdit*>("GetSellEdit")->setText("10");
  Click(form->AmountFrame()->BuyFor());
  form->TermsFrame()->AgreeBox()->setChecked(true);
  Click(form->TermsFrame()->BuyContinue());
  EXPECT_CALL(*Core, JOVSwapBuy(_, "USDT", "", "", _)).Times(1);
  Click(form->SummaryFrame()->BuyCreate());
  Click(form->SummaryFrame()->BuyCreate());
  // The answer closes every order step and shows the detail.
  form->SetBuy(Transaction(3, 1, 0));
  EXPECT_FALSE(form->SummaryFrame()->Waiting());
  EXPECT_FALSE(form->Picker(TJOVSwapBuySellForm::BuySell)->DrawerShown());
  EXPECT_TRUE(form->Picker(TJOVSwapBuySellForm::DataForBuy)->DrawerShown());
}

TEST_F(SwapStepsTest, EscapeClosesTheTopStep) {
  TJOVSwapBuySellForm* form = Open({Gate("USDT", 1)}, {Gate("USDT", 2)});
  Click(form->AmountFrame()->PayCombo());
  ASSERT_TRUE(form->Picker(TJOVSwapBuySellForm::SelectToken)->DrawerShown());
  // The key goes to the picker's own drawer; the order drawer beneath it must stay open.
  QTest::keyClick(form->Picker(TJOVSwapBuySellForm::SelectToken), Qt::Key_Escape);
  EXPECT_FALSE(form->Picker(TJOVSwapBuySellForm::SelectToken)->DrawerShown());
  EXPECT_TRUE(form->Picker(TJOVSwapBuySellForm::BuySell)->DrawerShown());
}

}  // namespace
}  // namespace norvex::ui::test
