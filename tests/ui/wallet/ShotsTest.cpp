// Every screen of the family in its longest state, in the four languages at both scales.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <map>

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

// Passed as the second argument to the ShotAllLanguages calls below, so the pictures of these
// tests share one family.
constexpr const char* kFamily = "wallet";
const std::string kAddress = "TJCnKsPa7y5okkXvQAidZBzqx3QyQ6sxMW";

// Builds the screens on the fake core of WalletTest with the app style loaded. A test hands
// ShotAllLanguages a builder that returns a fresh form, and expects an empty list of strings back.
class ShotsTest : public test::WalletTest {
 protected:
  void SetUp() override {
    // The base has to run first: it creates the Core whose rates are filled in below.
    WalletTest::SetUp();
    LoadAppStyle();
    // Keys read "From>To", and the core does not derive the reverse, so both directions of KOB and
    // USD are listed. At 0.25 the balance of 1234567.89 KOB is worth about 308641.97 dollars.
    Core->Rates = {{"KOB>USD", 0.25L}, {"BTC>USD", 43000}, {"USD>KOB", 4}};
  }
  // One outgoing and one incoming entry, told apart by the sign of the amount. Both are in KOB
  // because the wallet form lists only the transactions of its own token.
  TTransactions History() const {
    return {{1, -1234567.89L, "KOB", 45300.5, "NXrecipient", "ab12"},
            {2, 98765.4321L, "KOB", 45301.25, "NXsender", "cd34"}};
  }
};

TEST_F(ShotsTest, WalletWithTransferPanelAndConfirmation) {
  // Returns a builder and not a form, because ShotAllLanguages needs to make the form itself. The
  // inner lambda copies State, as the parameter of the outer one is gone by the time the builder
  // runs.
  auto make = [this](const std::string& State) {
    return [this, State]() -> std::unique_ptr<QWidget> {
      auto form = std::make_unique<TWalletForm>();
      form->SetSymbol("KOB");
      // Only deposit-none gets an empty address. The numeric balance is also the limit the
      // transfer panel checks against, so it has to stay above the 1000 typed for the valid
      // states.
      form->SetWallet("KOB", State == "deposit-none" ? "" : kAddress, "1234567.89", 1234567.89L);
      form->DoUpdateLastTransactions(History());
      form->resize(346, 720);
      form->show();
      // The wrong entries the panel refuses as they are typed.
      const std::map<std::string, std::pair<std::string, std::string>> wrong = {
          {"transfer-letters", {kAddress, "12abc"}},
          {"transfer-negative", {kAddress, "-5"}},
          {"transfer-decimals", {kAddress, "1.23456"}},
          {"transfer-large", {kAddress, "99999999999999999999999"}},
          {"transfer-address", {"TJCn KsPa", "1000"}},
      };
      // Both states need the same valid entry, since the confirmation opens only from a filled
      // panel. Picturing "confirm" therefore repeats "transfer" and goes one click further.
      if (State == "transfer" || State == "confirm") {
        form->TransferLayoutClick();
        form->Transfer->EnterAddressEdit->setText(QString::fromStdString(kAddress));
        form->Transfer->AmountEdit->setText("1000");
      } else if (const auto entry = wrong.find(State); entry != wrong.end()) {
        // The panel is opened as for a valid entry, but TransferClick is not called: the picture
        // is of the error under the field. Any state missing from the map, such as "main", skips
        // this branch.
        form->TransferLayoutClick();
        form->Transfer->EnterAddressEdit->setText(QString::fromStdString(entry->second.first));
        form->Transfer->AmountEdit->setText(QString::fromStdString(entry->second.second));
      }
      // Runs after the fields are filled, because the confirmation takes its values from them at
      // this moment.
      if (State == "confirm") form->TransferClick();
      if (State == "deposit" || State == "deposit-none") form->DepositLayoutClick();
      // Moves the test clock 400 ms on, so the picture shows the opened panel and not a drawer
      // halfway through its slide.
      Settle();
      return form;
    };
  };
  // Pairs a state with the widget names handed over for it. The four wrong amounts name
  // AmountEditError and the wrong address names EnterAddressEditError. A state added here also
  // needs its branch in the builder, or it will be pictured as "main".
  const std::pair<const char*, std::vector<std::string>> states[] = {
      {"main", {"AccountBalanceValueLabel", "DepositRectangle", "TransferRectangle", "BackButton"}},
      {"transfer", {"ClosedBar", "EmblemImage", "MaxLabel", "TransferLabel"}},
      {"confirm", {"ConfirmationLabel", "ConfirmRectangle", "CancelRectangle"}},
      {"transfer-letters", {"AmountEditError", "TransferLabel"}},
      {"transfer-negative", {"AmountEditError", "TransferLabel"}},
      {"transfer-decimals", {"AmountEditError", "TransferLabel"}},
      {"transfer-large", {"AmountEditError", "TransferLabel"}},
      {"transfer-address", {"EnterAddressEditError", "TransferLabel"}},
      {"deposit", {"QRcodeImageRectangle", "CopyAddressRectangle", "AttentionDescriptionLabel"}},
      {"deposit-none", {"EmblemImage", "AddressValueLabel"}},
  };
  // Comparing with an empty vector, and not just testing for emptiness, makes a failure print the
  // returned entries. EXPECT lets the remaining states run after one has failed.
  for (const auto& [state, names] : states)
    EXPECT_EQ(ShotAllLanguages(make(state), kFamily, "Wallet", state, names),
              std::vector<std::string>{})
        << state;
}

TEST_F(ShotsTest, CoinWalletStates) {
  auto make = [this](const std::string& State) {
    return [this, State]() -> std::unique_ptr<QWidget> {
      auto form = std::make_unique<TCoinWalletForm>();
      // USDT is used for the transfer because its fee is paid in ETH, which brings up the fee row
      // with a token other than the one sent.
      form->SetSymbol(State == "usdt-transfer" ? "USDT" : "BTC");
      // Leaving the call out keeps the form as it is before a balance has arrived, which is what
      // "no-address" pictures. With BTC the value is 1.5 * 43000 = 64500 dollars; USDT has no rate
      // here.
      if (State != "no-address")
        form->SetCloudBalance(form->Symbol(), "bc1qar0srrr7xfkvy5l643lydnw9re59gtzzwf5mdq", 1.5L);
      // The order is BTC, LTC, ETH. USDT takes the third figure, so its panel starts with a fee of
      // 0.002 ETH.
      form->SetCloudCommission(0.0001L, 0.001L, 0.002L);
      form->resize(346, 720);
      form->show();
      if (State == "usdt-transfer") form->TransferLayoutClick();
      if (State == "no-address") form->DepositLayoutClick();
      Settle();
      return form;
    };
  };
  const std::pair<const char*, std::vector<std::string>> states[] = {
      {"main", {"AccountDollarsBalanceValueLabel", "CurrencyName2Label"}},
      {"usdt-transfer", {"FeeEdit", "FeeLabel", "Label3"}},
      {"no-address", {"AddressValueLabel", "CopyAddressRectangle"}},
  };
  for (const auto& [state, names] : states)
    EXPECT_EQ(ShotAllLanguages(make(state), kFamily, "CoinWallet", state, names),
              std::vector<std::string>{})
        << state;
}

TEST_F(ShotsTest, WalletsListInBothModes) {
  // One builder serves both modes; edit mode is reached by the same click handler the user's tap
  // would run, after the balances are in.
  for (const bool edit : {false, true}) {
    EXPECT_EQ(ShotAllLanguages(
                  [this, edit]() -> std::unique_ptr<QWidget> {
                    auto form = std::make_unique<TWalletsForm>();
                    form->SetNetwork("devnet");
                    form->SetWallet("KOB", kAddress, "1234567.89", 1234567.89L);
                    form->SetCloudBalance("BTC", "bc1q", 1.5L);
                    form->ShowAccount("1234567", true);
                    if (edit) form->LabelEditClick();
                    // Comes after the optional click, so whatever that click sets moving has ended
                    // too.
                    Settle();
                    return form;
                  },
                  kFamily, "Wallets", edit ? "edit" : "main",
                  {"BalanceValueDollarsLabel", "StackView", "EmblemImage"}),
              std::vector<std::string>{})
        << edit;
  }
}

TEST_F(ShotsTest, TransactionDetailsInAndOut) {
  // These are the two kinds the wallet form gives its rows. Capturing the pointer by value is
  // enough, as string literals live as long as the program.
  for (const char* kind : {"In", "Out"}) {
    EXPECT_EQ(ShotAllLanguages(
                  [kind]() -> std::unique_ptr<QWidget> {
                    auto form = std::make_unique<TWalletsTransactionDeposit>();
                    // Everything but the kind is the same in both passes, so the pictures differ
                    // only by what the form makes of it. The hash is 64 characters long to test
                    // the widest line.
                    form->setInfoTransactions(kind, "KOB", "- 1234567.89 KOB", "12/31/24 23:59:59",
                                              kAddress, std::string(64, 'a'));
                    return form;
                  },
                  kFamily, "TransactionDetails", kind, {"OpenExplorerRectangle", "lblEnrolled"}),
              std::vector<std::string>{})
        << kind;
  }
}

TEST_F(ShotsTest, HomeInLightAndFullModeAndProducts) {
  for (const bool light : {false, true}) {
    // Set before the builder runs, so that the core already answers GetNodeMode with the mode of
    // this pass while the form is being built.
    Core->NodeMode = light;
    EXPECT_EQ(ShotAllLanguages(
                  [this, light]() -> std::unique_ptr<QWidget> {
                    auto form = std::make_unique<TMainMenuForm>();
                    form->SetNetwork("devnet");
                    form->SetWallet("KOB", kAddress, "1234567.89", 1234567.89L);
                    form->DoUpdateLastTransactions(History());
                    form->ShowConnected(light, "");
                    // A staked balance shows the state frame instead of the invitation.
                    form->SetStakingBalance("KOB", light ? 100 : 0);
                    return form;
                  },
                  kFamily, "MainMenu", light ? "light" : "full",
                  {"StatusModeLabel", "FinanceListBox", "WalletsSlider", "dAppsSlider", "MainImage",
                   "NotifyCircle"}),
              std::vector<std::string>{})
        << light;
  }
  // The node mode stays true from the last pass above; the fixture makes a new core for the next
  // test.
  for (const bool all : {false, true}) {
    EXPECT_EQ(ShotAllLanguages(
                  [all]() -> std::unique_ptr<QWidget> {
                    auto form = std::make_unique<TProductsForm>();
                    form->SetSeeAll(all);
                    return form;
                  },
                  kFamily, "Products", all ? "all" : "main", {"SearchEdit", "NodeItem"}),
              std::vector<std::string>{})
        << all;
  }
}

}  // namespace
}  // namespace norvex::ui
