// The cloud exchange screen through the shell: direction, balances, the sent exchange, the
// confirmation and the result overlays.
#include <QLineEdit>
#include <QPushButton>

#include "ExchangeFixture.h"
#include "ui/exchange/CloudExchangeForm.h"
#include "ui/frames/DialogFrame.h"
#include "ui/tokens/FeatureControls.h"

namespace norvex::ui::test {
namespace {

using ::testing::_;
using ::testing::Eq;

// Runs the cloud exchange screen inside the real shell over a mock core. Tests open it with Open,
// type and click as a user would, and feed balances, fees, confirmations and results in through
// the shell, which passes them to the form. What goes out is checked on Core, and messages to the
// user are read from Shown. Movements advance only when a test steps them, so the state after an
// animation is read after Driver.AdvanceBy or RunGlides.
class CloudExchangeTest : public FeatureTest {
 protected:
  TCloudExchangeForm* Open() {
    Shell->ShowCloudExchange("KOB");
    auto* form = dynamic_cast<TCloudExchangeForm*>(Shell->Screen(TScreen::CloudExchange));
    // ASSERT_NE cannot be used in a function that returns a value, so a failure is recorded and
    // null is returned.
    EXPECT_NE(form, nullptr);
    return form;
  }
  static void Type(QWidget* Form, const char* Name, const char* Text) {
    auto* edit = Child<QLineEdit>(Form, Name);
    // Emptied first, as key clicks add to the text already there.
    edit->clear();
    QTest::keyClicks(edit, Text);
  }
  TSteppedAnimationDriver Driver;
};

TEST_F(CloudExchangeTest, LabelsFollowTheDirectionAndReopeningResetsIt) {
  TCloudExchangeForm* form = Open();
  EXPECT_EQ(Text(form, "UpTimeLabel"), "From");
  EXPECT_EQ(Text(form, "Label1"), "To");
  EXPECT_EQ(Text(form, "SymbolLabel"), "KOB");
  EXPECT_EQ(Text(form, "BalanceLabel"), "0 KOB");
  EXPECT_EQ(Text(form, "Label3"), "0 wKOB");
  Click(Child<QPushButton>(form, "Panel3"));
  // The swap of the cards is animated, so their places are right only after it has been stepped to
  // its end.
  Driver.AdvanceBy(300);
  EXPECT_TRUE(form->Reverse());
  EXPECT_EQ(Text(form, "UpTimeLabel"), "To");
  EXPECT_EQ(Text(form, "Label1"), "From");
  EXPECT_EQ(Text(form, "SymbolLabel"), "wKOB");
  // The cards traded places.
  EXPECT_EQ(form->CloudCard()->y(), 0);
  EXPECT_GT(form->TokenCard()->y(), 0);
  // Opening again brings back the first direction and puts the cards in place with no step of the
  // driver.
  Open();
  EXPECT_FALSE(form->Reverse());
  EXPECT_EQ(Text(form, "UpTimeLabel"), "From");
  EXPECT_EQ(form->TokenCard()->y(), 0);
}

TEST_F(CloudExchangeTest, BalancesReachTheirCards) {
  TCloudExchangeForm* form = Open();
  Shell->SetWalletBalance("KOB", "addr", "12.5", 12.5L);
  Shell->SetCloudBalance("wKOB", "addr", 3);
  Shell->SetCloudBalance("ETH", "addr", 0.5L);
  // A symbol with no card on this screen must leave the three labels as they are.
  Shell->SetCloudBalance("BTC", "addr", 9);
  EXPECT_EQ(Text(form, "BalanceLabel"), "12.5 KOB");
  EXPECT_EQ(Text(form, "Label3"), "3 wKOB");
  EXPECT_EQ(Text(form, "BalanceETHLabel"), "0.5 ETH");
}

TEST_F(CloudExchangeTest, AnEthFeeKeepsItsDecimals) {
  TCloudExchangeForm* form = Open();
  // Needs the decimals of ETH: the fake core gives ETH 18 and other symbols 4, which would cut
  // this fee to 0.0001.
  Shell->SetCloudDynamicCommission(1, 2, 0.00012345L);
  EXPECT_EQ(Text(form, "CommissionEdit"), "0.00012345");
}

TEST_F(CloudExchangeTest, SendsWhatWasTyped) {
  TCloudExchangeForm* form = Open();
  Type(form, "AmountEdit", "2,5");
  // The typed comma is read as the decimal point, and a commission left empty goes out as zero.
  EXPECT_CALL(*Core, DoCloudExchange(Eq("KOB"), false, Eq(2.5L), Eq(0.0L))).Times(1);
  Click(Child<QPushButton>(form, "ExchangeButton"));
  ::testing::Mock::VerifyAndClearExpectations(Core.get());

  Type(form, "CommissionEdit", "abc");
  EXPECT_CALL(*Core, DoCloudExchange(_, _, _, _)).Times(0);
  Click(Child<QPushButton>(form, "ExchangeButton"));
  ASSERT_EQ(Shown.size(), 1u);
  // The message has to quote the text that could not be read.
  EXPECT_NE(Shown[0].find("abc"), std::string::npos);
}

TEST_F(CloudExchangeTest, NegativeCommissionIsRefused) {
  TCloudExchangeForm* form = Open();
  Type(form, "AmountEdit", "2");
  // This parses as a number, -0.001, so it is the sign that has to be refused.
  Type(form, "CommissionEdit", "-0,001");
  EXPECT_CALL(*Core, DoCloudExchange(_, _, _, _)).Times(0);
  Click(Child<QPushButton>(form, "ExchangeButton"));
  EXPECT_EQ(Shown, std::vector<std::string>{"Wrong amount"});
}

TEST_F(CloudExchangeTest, ConfirmSendsTheActionOnceAndCancelNothing) {
  TCloudExchangeForm* form = Open();
  Shell->ShowCloudExchangeConfirmation("KOB", false, 10, 145);
  EXPECT_EQ(form->DialogFrame()->DialogControl(), form->ConfirmFrame());
  EXPECT_EQ(form->ConfirmFrame()->DescriptionLabel()->text().toStdString(),
            "Exchange 10 KOB Norvex Network to Ethereum Network?");
  // The 145 given with the confirmation comes back with the answer, which ties the two together.
  EXPECT_CALL(*Core, DoConfirmation(true, 145)).Times(1);
  Click(form->ConfirmFrame()->ExchangeButton());
  ::testing::Mock::VerifyAndClearExpectations(Core.get());

  Shell->ShowCloudExchangeConfirmation("wKOB", true, 3, 145);
  EXPECT_EQ(form->ConfirmFrame()->DescriptionLabel()->text().toStdString(),
            "Exchange 3 wKOB Ethereum Network to Norvex Network?");
  EXPECT_CALL(*Core, DoConfirmation(_, _)).Times(0);
  Click(form->ConfirmFrame()->CancelButton());
  // The dialog leaves with a glide and counts as on the form until that has run.
  RunGlides(300);
  EXPECT_FALSE(form->DialogFrame()->IsOnForm());
}

TEST_F(CloudExchangeTest, ResultShowsSuccessOrTheErrorText) {
  TCloudExchangeForm* form = Open();
  // An empty text means success; any other text is shown as the error.
  Shell->ShowCloudExchangeResult("");
  EXPECT_EQ(form->DialogFrame()->DialogControl(), form->SuccessFrame());
  EXPECT_EQ(form->SuccessFrame()->DescriptionLabel()->text().toStdString(),
            "Tokens successfully transferred");
  // The second result takes the place of the first in the same dialog frame, without closing it in
  // between.
  Shell->ShowCloudExchangeResult("not enough ETH");
  EXPECT_EQ(form->DialogFrame()->DialogControl(), form->ErrorFrame());
  EXPECT_EQ(form->ErrorFrame()->DescriptionLabel()->text().toStdString(), "not enough ETH");
}

TEST_F(CloudExchangeTest, EscapeClosesTheConfirmationWithoutSending) {
  TCloudExchangeForm* form = Open();
  Shell->ShowCloudExchangeConfirmation("KOB", false, 10, 145);
  EXPECT_CALL(*Core, DoConfirmation(_, _)).Times(0);
  // The key goes to a button inside the dialog, so Escape has to work from a child widget too, and
  // it must act as a refusal that sends nothing.
  QTest::keyClick(form->ConfirmFrame()->ExchangeButton(), Qt::Key_Escape);
  RunGlides(300);
  EXPECT_FALSE(form->DialogFrame()->IsOnForm());
}

}  // namespace
}  // namespace norvex::ui::test
