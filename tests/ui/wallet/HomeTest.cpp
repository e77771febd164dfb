/*
 * Builds the home and products forms directly and checks what they show after each call: layout,
 * badge, transaction rows, staking panel, tiles, wallet cards and search. The home form comes from
 * Make, which gives it a clock that a test can move, while the products test constructs its own
 * forms. Core and Ui come from the wallet fixture; tests set node mode and rates on Core and read
 * back recorded calls such as DoLogout or ShowWallet by name. Node mode has to be set before the
 * call or constructor that is expected to react to it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <random>

#include "WalletFixture.h"
#include "ui/home/MainMenuForm.h"
#include "ui/home/ProductsForm.h"

namespace norvex::ui {
namespace {

// Sets only the ID and the payable flag, the two fields the badge test varies; the rest keep
// TPayment's defaults.
TPayment Payment(int64_t ID, bool CanPay) {
  TPayment payment;
  payment.ID = ID;
  payment.CanPay = CanPay;
  return payment;
}

class HomeTest : public test::WalletTest {
 protected:
  // This is 4096 below 2^32, so adding 5000 wraps the counter round to 904.
  uint32_t Ticks = 0xFFFFF000u;  // close to the wrap
  std::unique_ptr<TMainMenuForm> Make() {
    // The lambda reads Ticks at each call, so a test can move time after the form is built. It
    // holds the fixture's this pointer, so the form must not outlive the fixture.
    return std::make_unique<TMainMenuForm>(nullptr, [this] { return Ticks; });
  }
};

TEST_F(HomeTest, AnOverflowingPageKeepsItsCardsFullWidth) {
  auto form = Make();
  form->resize(346, 400);
  form->show();
  QApplication::processEvents();
  QScrollArea* box = form->VertScrollBox;
  // Without overflow no scroll bar would be needed and the width checks below would prove nothing.
  ASSERT_GT(box->verticalScrollBar()->maximum(), 0) << "the page must overflow for this check";
  // Scrolled by wheel and drag: no bar lies over the cards or takes their width.
  EXPECT_FALSE(box->verticalScrollBar()->isVisible());
  // A bar that took up space would make the viewport narrower than the box less its two frame
  // edges.
  EXPECT_EQ(box->viewport()->width(), box->width() - 2 * box->frameWidth());
  EXPECT_EQ(box->widget()->width(), box->viewport()->width());
}

TEST_F(HomeTest, UnpaidBadge) {
  auto form = Make();
  EXPECT_TRUE(form->NotifyCircle->isHidden());
  // The last case shows the cap: 150 unpaid payments still read "99". With none, the label holds
  // "0" but the circle is hidden.
  struct TCase {
    int Unpaid;
    const char* Text;
    bool Shown;
  } cases[] = {{0, "0", false}, {1, "1", true}, {150, "99", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Unpaid);
    TPayments payments;
    for (int i = 0; i < c.Unpaid; ++i) payments.push_back(Payment(i + 1, true));
    // One payment that can't be paid is added in every round and must not be counted, so the zero
    // case also runs on a non-empty list.
    payments.push_back(Payment(1000, false));
    form->CreatePaymentItems(payments);
    EXPECT_EQ(form->NotifyLabel->text(), c.Text);
    EXPECT_EQ(!form->NotifyCircle->isHidden(), c.Shown);
  }
  // A new list replaces the old count, so the badge falls from 99 to 1. Updating payment 8, which
  // is not payable, leaves it at 1; making payment 7 unpayable brings it to 0 and hides the
  // circle.
  form->CreatePaymentItems({Payment(7, true)});
  form->PaymentUpdate(Payment(8, false));
  EXPECT_EQ(form->NotifyLabel->text(), "1");
  form->PaymentUpdate(Payment(7, false));
  EXPECT_TRUE(form->NotifyCircle->isHidden());
}

TEST_F(HomeTest, TwentyNewestTransactionsOfEveryToken) {
  auto form = Make();
  TTransactions list;
  // IDs, dates and hashes all rise with i, so the newest row is h24 and the twentieth is h5. The
  // list is shuffled, so the form can't pass by keeping the input order.
  for (int i = 0; i < 25; ++i)
    list.push_back({i, i % 2 ? 1.0L : -1.0L, i % 3 ? "KOB" : "VORU", 45000.0 + i, "a",
                    "h" + std::to_string(i)});
  std::shuffle(list.begin(), list.end(), std::mt19937(3));
  form->DoUpdateLastTransactions(list);
  const auto& rows = form->FinanceListBox->Rows();
  ASSERT_EQ(rows.size(), 20u);
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].FiHASH, "h" + std::to_string(24 - i));
  EXPECT_FALSE(rows.back().LineVisible);
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](auto& r) { return r.FiToken == "VORU"; }));
}

TEST_F(HomeTest, StakingZeroShowsTheInvitation) {
  auto form = Make();
  EXPECT_TRUE(form->StakingProfitVisible());
  EXPECT_FALSE(form->StakingStateVisible());
  form->SetStakingBalance("KOB", 5);
  EXPECT_TRUE(form->StakingStateVisible());
  EXPECT_FALSE(form->StakingProfitVisible());
  // A zero for another symbol must leave the staking panel alone; only KOB switches it.
  form->SetStakingBalance("VORU", 0);  // not the staking token
  EXPECT_TRUE(form->StakingStateVisible());
  form->SetStakingBalance("KOB", 0);
  EXPECT_TRUE(form->StakingProfitVisible());
  EXPECT_FALSE(form->StakingStateVisible());
}

TEST_F(HomeTest, LogoHeldLongerThanFiveSecondsAcrossTheWrap) {
  auto form = Make();
  form->HeadLogoImageMouseDown();
  // Exactly 5000 ticks is not long enough, while 5001 is. The first hold crosses the wrap: 904
  // minus 0xFFFFF000 is 5000 in unsigned 32-bit arithmetic.
  Ticks += 5000;
  form->HeadLogoImageClick();
  EXPECT_FALSE(Ui->Called("ShowNetworkInit"));
  form->HeadLogoImageMouseDown();
  Ticks += 5001;
  form->HeadLogoImageClick();
  EXPECT_EQ(Ui->CallsOf("ShowNetworkInit").size(), 1u);
}

TEST_F(HomeTest, TilesOfLightAndFullMode) {
  auto form = Make();
  form->SetNetwork("devnet");
  EXPECT_EQ(form->TileNames(),
            (std::vector<std::string>{"DEXLayout", "JOVSwapLayout", "NFTLayout", "Layout1",
                                      "PaymentsLayout", "StakingLayout", "GameCoinLayout"}));
  // The form already exists, so SetNetwork is called again to rebuild its tiles. The seven tiles
  // become five, in another order.
  Core->NodeMode = true;
  form->SetNetwork("devnet");
  EXPECT_EQ(form->TileNames(),
            (std::vector<std::string>{"Layout1", "PaymentsLayout", "StakingLayout", "JOVSwapLayout",
                                      "GameCoinLayout"}));
}

TEST_F(HomeTest, HiddenWalletsMatchWithoutCase) {
  Core->Rates["KOB>USD"] = 2;
  auto form = Make();
  for (const char* s : {"KOB", "VORU", "ABC"}) form->SetWallet(s, "NXa", "1.00", 1);
  // A second call for the same symbol updates its card and adds none. The value is 3 times the
  // rate 2, hence "$ 6.00"; VORU has no rate and hides its dollar label.
  form->SetWallet("KOB", "NXa", "3.00", 3);
  EXPECT_EQ(form->SliderSymbols(), (std::vector<std::string>{"KOB", "VORU", "ABC"}));
  EXPECT_EQ(form->GetWallet("KOB")->DollarsValueBalanceLabel->text(), "$ 6.00");
  EXPECT_TRUE(form->GetWallet("VORU")->DollarsValueBalanceLabel->isHidden());
  form->ChangeHiddenWallets("kob,VORU");
  EXPECT_EQ(form->SliderSymbols(), std::vector<std::string>{"ABC"});
  // Each call replaces the whole hidden list, so an empty one brings every card back in its
  // earlier order.
  form->ChangeHiddenWallets("");
  EXPECT_EQ(form->SliderSymbols(), (std::vector<std::string>{"KOB", "VORU", "ABC"}));
  form->GetWallet("VORU")->click();
  EXPECT_EQ(Ui->CallsOf("ShowWallet"), std::vector<std::string>{"ShowWallet(\"VORU\")"});
}

TEST_F(HomeTest, BackspaceAndBackSignOut) {
  auto form = Make();
  for (int key : {int(Qt::Key_Backspace), kKeyBack}) {
    // The event goes straight to the form, so the test doesn't depend on keyboard focus. Each of
    // the two keys must log out once.
    QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &event);
  }
  EXPECT_EQ(Core->Of("DoLogout").size(), 2u);
}

TEST_F(HomeTest, ProductsSearchAndModes) {
  TProductsForm full;
  std::vector<std::string> names;
  // names is reused and cleared on each call, but the lambda returns a copy, so an earlier result
  // stays intact.
  const auto visible = [&](const TProductsForm& F) {
    names.clear();
    for (auto* t : F.VisibleTiles()) names.push_back(t->objectName().toStdString());
    return names;
  };
  auto shown = visible(full);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "ImportItem"), 0);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "NodeItem"), 0);
  EXPECT_EQ(shown.size(), 10u);
  EXPECT_EQ(full.VisibleTiles().front()->Corners(), "top");
  EXPECT_EQ(full.VisibleTiles().back()->Corners(), "bottom");
  EXPECT_FALSE(full.VisibleTiles().back()->LineVisible());
  // Seeing all adds NodeItem to the ten tiles, which makes the eleven expected after the search is
  // cleared. ImportItem stays out in both modes and in the search.
  full.SetSeeAll(true);
  shown = visible(full);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "NodeItem"), 1);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "ImportItem"), 0);
  // A word of a description, in any case.
  full.SearchEdit->setText("cLoUd");
  EXPECT_EQ(visible(full), std::vector<std::string>{"StorageItem"});
  // A single match is both first and last, so it rounds all its corners.
  EXPECT_EQ(full.VisibleTiles().front()->Corners(), "all");
  full.SearchEdit->setText("KOB");
  shown = visible(full);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "ImportItem"), 0);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "wKOBItem"), 1);
  full.SearchEdit->setText("zzzz-nothing");
  EXPECT_TRUE(full.VisibleTiles().empty());
  full.ClearEditButton1->click();
  EXPECT_EQ(full.VisibleTiles().size(), 11u);

  Core->NodeMode = true;
  // Built after node mode is switched on, because this form is expected to start in that mode with
  // everything shown.
  TProductsForm light;
  EXPECT_TRUE(light.SeeAll());
  EXPECT_EQ(visible(light), (std::vector<std::string>{"NodeItem", "PaymentsItem", "StakingItem",
                                                      "JOVSwapItem", "CoinGameItem"}));
}

}  // namespace
}  // namespace norvex::ui
