// The contract list and the create form.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "TokensFixture.h"
#include "ui/contracts/ContractScreens.h"
#include "ui/frames/ScrollViewFrame.h"
#include "ui/frames/StackViewFrame.h"

namespace norvex::ui::test {
namespace {

using ::testing::Return;

// Opens the contract list and the create form through the shell and checks what they show and what
// they pass to the mocked core. The list takes its contracts from GetOwnedContracts and reads them
// again when the shell reports a change. The create form hands its edits to DoAddPaymentContract,
// and an exception from there becomes a message while the form stays open.
class ContractScreensTest : public ScreensTest {};

TEST_F(ContractScreensTest, TheListShowsTheOwnedContractsOrNoneWithBothButtons) {
  Shell->ShowContractStart();
  auto* form = dynamic_cast<TContractListForm*>(Shell->Screen(TScreen::ContractList));
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->ScrollView()->Content()->Rows().empty());
  EXPECT_FALSE(Child<QPushButton>(form, "StartHPayRectangle")->isHidden());
  EXPECT_FALSE(Child<QPushButton>(form, "CancelRectangle")->isHidden());

  queries::TContract a;
  a.ID = 1;
  a.Name = "shop_one";
  a.URI = "/api/payments/shop_one";
  // A copy of the first contract, so it keeps that URI too; only its ID and name differ.
  queries::TContract b = a;
  b.ID = 2;
  b.Name = "shop_two";
  ON_CALL(*Core, GetOwnedContracts()).WillByDefault(Return(queries::TContracts{a, b}));
  // Changing the mock's answer alone leaves the open form as it was; this notice makes it rebuild
  // its rows.
  Shell->DoContractsChange();
  const auto rows = form->ScrollView()->Content()->Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->findChild<QLabel*>("lblTitleAsset")->text(), "shop_one");
  EXPECT_EQ(rows[0]->findChild<QLabel*>("Label1")->text(), "/api/payments/shop_one");
}

TEST_F(ContractScreensTest, CreatePassesVendorNameAndAgentAsTypedAndARefusalKeepsThem) {
  Shell->ShowContractCreate();
  QWidget* form = Shell->Screen(TScreen::ContractCreate);
  ASSERT_NE(form, nullptr);
  Child<QLineEdit>(form, "Edit1")->setText("My-Shop");
  Child<QLineEdit>(form, "Edit2")->setText(" Bob ");
  Child<QLineEdit>(form, "Edit3")->setText("");
  // The argument order differs from the edits: Edit2 comes first, then Edit1, then Edit3. The
  // spaces around Bob and the capitals in My-Shop must arrive untouched, and the empty third field
  // is passed on as it is.
  EXPECT_CALL(*Core, DoAddPaymentContract(" Bob ", "My-Shop", "")).WillOnce([](auto&&...) {
    throw std::runtime_error("Invalid vendor name: must length>3");
  });
  Click(Child<QPushButton>(form, "StartHPayRectangle"));
  EXPECT_EQ(Shown, std::vector<std::string>{"Invalid vendor name: must length>3"});
  EXPECT_EQ(Child<QLineEdit>(form, "Edit1")->text(), "My-Shop");
  EXPECT_EQ(Child<QLineEdit>(form, "Edit2")->text(), " Bob ");
  EXPECT_EQ(Shell->CurrentForm(), form);
}

}  // namespace
}  // namespace norvex::ui::test
