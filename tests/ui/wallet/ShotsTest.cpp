// Every screen of the family in its longest state, in the four languages at both scales.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "WalletFixture.h"
#include "ui/ShotSupport.h"
#include "ui/home/MainMenuForm.h"
#include "ui/home/ProductsForm.h"
#include "ui/style/Style.h"
#include "ui/wallet/TransactionDetailsForm.h"
#include "ui/wallet/WalletForms.h"
#include "ui/wallet/WalletsForm.h"

namespace norvex::ui {
namespace {

using norvex::ui::test::ShotAllLanguages;

constexpr const char* kFamily = "wallet";
const std::string kAddress = "TJCnKsPa7y5okkXvQAidZBzqx3QyQ6sxMW";

class ShotsTest : public test::WalletTest {
 protected:
  void SetUp() override {
    WalletTest::SetUp();
    LoadAppStyle();
    Core->Rates = {{"KOB>USD", 0.25L}, {"BTC>USD", 43000}, {"USD>KOB", 4}};
  }
  TTransactions History() const {
    return {{1, -1234567.89L, "KOB", 45300.5, "NXrecipient", "ab12"},
            {2, 98765.4321L, "KOB", 45301.25, "NXsender", "cd34"}};
  }
};

TEST_F(ShotsTest, WalletWithTransferPanelAndConfirmation) {
  auto make = [this](const char* State) {
    return [this, State]() -> std::unique_ptr<QWidget> {
      auto form = std::make_unique<TWalletForm>();
      form->SetSymbol("KOB");
      form->SetWallet("KOB", kAddress, "1234567.89", 1234567.89L);
      form->DoUpdateLastTransactions(History());
      form->resize(346, 720);
      form->show();
      if (std::string(State) == "transfer") {
        form->TransferLayoutClick();
        form->Transfer->EnterAddressEdit->setText(QString::fromStdString(kAddress));
        form->Transfer->AmountEdit->setText("1000");
      }
      if (std::string(State) == "deposit") form->DepositLayoutClick();
      return form;
    };
  };
  for (const char* state : {"main", "transfer", "deposit"})
    EXPECT_EQ(ShotAllLanguages(make(state), kFamily, "Wallet", state, {"AccountBalanceValueLabel"}),
              std::vector<std::string>{})
        << state;
}

TEST_F(ShotsTest, CoinWalletWalletsListDetailsHomeAndProducts) {
  EXPECT_EQ(ShotAllLanguages(
                [this]() -> std::unique_ptr<QWidget> {
                  auto form = std::make_unique<TCoinWalletForm>();
                  form->SetSymbol("BTC");
                  form->SetCloudBalance("BTC", "bc1qar0srrr7xfkvy5l643lydnw9re59gtzzwf5mdq", 1.5L);
                  return form;
                },
                kFamily, "CoinWallet", "main", {"AccountDollarsBalanceValueLabel"}),
            std::vector<std::string>{});
  EXPECT_EQ(ShotAllLanguages(
                [this]() -> std::unique_ptr<QWidget> {
                  auto form = std::make_unique<TWalletsForm>();
                  form->SetNetwork("devnet");
                  form->SetWallet("KOB", kAddress, "1234567.89", 1234567.89L);
                  form->ShowAccount("1234567", true);
                  return form;
                },
                kFamily, "Wallets", "main", {"BalanceValueDollarsLabel"}),
            std::vector<std::string>{});
  EXPECT_EQ(ShotAllLanguages(
                [this]() -> std::unique_ptr<QWidget> {
                  auto form = std::make_unique<TWalletsTransactionDeposit>();
                  form->setInfoTransactions("Out", "KOB", "- 1234567.89 KOB", "12/31/24 23:59:59",
                                            kAddress, std::string(64, 'a'));
                  return form;
                },
                kFamily, "TransactionDetails", "out", {"OpenExplorerRectangle"}),
            std::vector<std::string>{});
  EXPECT_EQ(ShotAllLanguages(
                [this]() -> std::unique_ptr<QWidget> {
                  auto form = std::make_unique<TMainMenuForm>();
                  form->SetNetwork("devnet");
                  form->SetWallet("KOB", kAddress, "1234567.89", 1234567.89L);
                  form->DoUpdateLastTransactions(History());
                  form->ShowConnected(false, "");
                  return form;
                },
                kFamily, "MainMenu", "main", {"StatusModeLabel", "FinanceListBox"}),
            std::vector<std::string>{});
  EXPECT_EQ(ShotAllLanguages(
                []() -> std::unique_ptr<QWidget> {
                  auto form = std::make_unique<TProductsForm>();
                  form->SetSeeAll(true);
                  return form;
                },
                kFamily, "Products", "all", {"SearchEdit"}),
            std::vector<std::string>{});
}

}  // namespace
}  // namespace norvex::ui
