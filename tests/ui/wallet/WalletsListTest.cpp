/*
 * Drives the wallets form and the transaction details form by calling their handlers directly,
 * then reads back labels, card order and the calls that the fixture's Core, Ui and Opened have
 * recorded. Balances enter through SetWallet and SetCloudBalance, the rates in Core->Rates turn
 * them into dollars, and ListedCards gives what is left after hiding and sorting. Edit mode
 * carries state from one click to the next, so the order of clicks in a test is part of what it
 * checks. The recorded calls add up within a test, which is why later checks count from what
 * earlier steps left.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "WalletFixture.h"
#include "ui/wallet/TransactionDetailsForm.h"
#include "ui/wallet/WalletsForm.h"

namespace norvex::ui {
namespace {

class WalletsListTest : public test::WalletTest {
 protected:
  // Keeps the order of ListedCards, so one comparison checks both the filter and the sorting. The
  // "c:" prefix tells a cloud card from a wallet card with the same ticker.
  std::vector<std::string> Listed(const TWalletsForm& Form) {
    std::vector<std::string> symbols;
    for (TWalletFrame* card : Form.ListedCards())
      symbols.push_back((card->IsCloud() ? "c:" : "") + card->Symbol());
    return symbols;
  }
};

TEST_F(WalletsListTest, TotalsFollowHiddenWalletsAndFavourites) {
  // Keys read "from>to". With these rates 10 KOB give 10 dollars, 5 VORU give 10 and 0.5 BTC gives
  // 50, so the total is 70; USD>KOB at 1 turns that into 70.00 KOB.
  Core->Rates = {{"KOB>USD", 1}, {"VORU>USD", 2}, {"BTC>USD", 100}, {"USD>KOB", 1}};
  TWalletsForm form;
  form.SetNetwork("devnet");
  EXPECT_EQ(Core->Of("CloudRequestBalances").size(), 1u);
  form.SetNetwork("devnet");
  EXPECT_EQ(Core->Of("CloudRequestBalances").size(), 1u);  // same network: nothing asked
  form.SetWallet("KOB", "NXa", "10", 10);
  form.SetWallet("VORU", "NXa", "5", 5);
  form.SetCloudBalance("BTC", "bc1q", 0.5L);
  EXPECT_EQ(form.TotalUSD(), 10 + 10 + 50);
  EXPECT_EQ(form.BalanceValueDollarsLabel->text(), "$ 70.00");
  EXPECT_EQ(form.BalanceValueLabel->text(), "70.00 KOB");
  // Outside coins are written with their own decimals.
  int cloudBTC = 0;
  // The count guards against a loop that finds no BTC card and so checks nothing; it also shows
  // that the balance did not add a second one.
  for (TWalletFrame* card : form.Wallets()) {
    if (card->IsCloud() && card->Symbol() == "BTC") {
      ++cloudBTC;
      EXPECT_EQ(card->CurrencyBalanceLabel->text(), "0.50000000 BTC");
    }
  }
  EXPECT_EQ(cloudBTC, 1);

  // The hidden tickers are matched without regard to case: once favourites are on, "btc" and
  // "Voru" drop 50 and 10 from the total and KOB's 10 remains.
  form.ChangeHiddenWallets("btc,Voru");
  EXPECT_EQ(form.TotalUSD(), 70);  // favourites off: everything listed and counted
  form.RectShowFavorClick();
  EXPECT_EQ(form.TotalUSD(), 10);
  // Hiding changes what is listed and counted, not which cards exist, so the eight cards are still
  // there while one of them makes up the total.
  EXPECT_EQ(form.Wallets().size(), 8u);
  form.ChangeHiddenWallets("KOB,VORU,BTC,LTC,ETH,USDT,TRX,TRON_USDT");
  EXPECT_TRUE(Listed(form).empty());
  EXPECT_EQ(form.BalanceValueDollarsLabel->text(), "$ 0.00");
}

TEST_F(WalletsListTest, EqualDollarValuesAreOrderedByTicker) {
  // TOP is worth 5 dollars and the others 1. The cards are added as CCC, AAA, TOP, BBB, an order
  // that matches neither expected list, so the ticker must be breaking the ties. The first list
  // falls in both value and ticker; the click on the balance reverses both.
  Core->Rates = {{"AAA>USD", 1}, {"CCC>USD", 1}, {"BBB>USD", 1}, {"TOP>USD", 5}};
  TWalletsForm form;
  for (const char* s : {"CCC", "AAA", "TOP", "BBB"}) form.SetWallet(s, "", "1", 1);
  EXPECT_EQ(Listed(form), (std::vector<std::string>{"TOP", "CCC", "BBB", "AAA"}));
  form.RectBalanceClick();
  EXPECT_EQ(Listed(form), (std::vector<std::string>{"AAA", "BBB", "CCC", "TOP"}));
}

TEST_F(WalletsListTest, EditModeSavesOnlyAfterReadyOrAToggle) {
  TWalletsForm form;
  for (const char* s : {"KOB", "VORU"}) form.SetWallet(s, "", "1", 1);
  // Entering and leaving without a change saves nothing.
  form.LabelEditClick();
  EXPECT_TRUE(form.InEditMode());
  form.LabelEditClick();
  EXPECT_TRUE(Core->Of("SetHiddenWallets").empty());
  // A toggle then Cancel: nothing saved, the choice is undone.
  form.LabelEditClick();
  // Whichever card comes first will do here: Cancel has to bring its check mark back, so the loop
  // below expects both cards checked.
  form.CardClick(form.Wallets()[0]);
  form.LabelCancelClick();
  EXPECT_TRUE(Core->Of("SetHiddenWallets").empty());
  for (TWalletFrame* card : form.Wallets()) EXPECT_TRUE(card->cbVisible->isChecked());
  // A toggle, then leaving by the edit button, saves.
  form.LabelEditClick();
  // The order of Wallets() is not assumed. Two cards were added, so if the first is not VORU the
  // second is.
  TWalletFrame* voru =
      form.Wallets()[0]->Symbol() == "VORU" ? form.Wallets()[0] : form.Wallets()[1];
  form.CardClick(voru);
  EXPECT_TRUE(Ui->CallsOf("ShowWallet").empty());  // a tap in edit mode only toggles
  form.LabelEditClick();
  // The saved list names the hidden ticker, not the shown ones. Saving also switches the
  // favourites filter on, which is why KOB alone stays listed.
  EXPECT_EQ(Core->Of("SetHiddenWallets"), std::vector<std::string>{"SetHiddenWallets(VORU)"});
  EXPECT_TRUE(form.cbShowFavorites->isChecked());
  EXPECT_EQ(Listed(form), std::vector<std::string>{"KOB"});
  // Ready saves even without a toggle.
  form.LabelEditClick();
  form.LabelReadyClick();
  // Two, because the record still holds the save made by the edit button above.
  EXPECT_EQ(Core->Of("SetHiddenWallets").size(), 2u);
  // Out of edit mode a tap opens the wallet.
  form.CardClick(form.ListedCards()[0]);
  EXPECT_EQ(Ui->CallsOf("ShowWallet"), std::vector<std::string>{"ShowWallet(\"KOB\")"});
}

TEST_F(WalletsListTest, DetailsKindsAndExplorerLinks) {
  TWalletsTransactionDeposit details;
  // The empty fifth argument is the address, and without one its row is hidden. The last argument
  // is the transaction hash, which becomes the end of the explorer link.
  details.setInfoTransactions("In", "KOB", "+ 0.00 KOB", "1/1/24 10:00:00", "", "ab12");
  EXPECT_EQ(details.lblEnrolled->text(), "In");
  EXPECT_TRUE(details.SenderAddressLayout->isHidden());
  EXPECT_TRUE(details.OpenExplorerRectangle->isEnabled());
  details.OpenExplorerRectangleClick();
  // Export hands the same link to the share sheet and opens nothing, so Opened still holds the one
  // entry from the click before.
  details.ExportPathClick();
  EXPECT_EQ(Opened, std::vector<std::string>{"https://explorer.test/devnet/transactions/ab12"});
  EXPECT_EQ(Ui->CallsOf("ShowShareText"),
            std::vector<std::string>{
                "ShowShareText(\"https://explorer.test/devnet/transactions/ab12\")"});

  // A hash with path characters would lead the link elsewhere, so no link is built: both the
  // explorer and the export controls are disabled.
  details.setInfoTransactions("Out", "KOB", "- 1.00 KOB", "d", "NXto", "../x");
  EXPECT_FALSE(details.SenderAddressLayout->isHidden());
  EXPECT_FALSE(details.OpenExplorerRectangle->isEnabled());
  EXPECT_FALSE(details.ExportLayout->isEnabled());
  // Calling the handler directly goes round the disabled control, so the handler itself has to
  // refuse; Opened stays at one entry.
  details.OpenExplorerRectangleClick();
  EXPECT_EQ(Opened.size(), 1u);

  Core->ExplorerBase.clear();  // a network without an explorer
  details.setInfoTransactions("In", "KOB", "+ 1", "d", "NXfrom", "ab12");
  EXPECT_FALSE(details.OpenExplorerRectangle->isEnabled());
  EXPECT_FALSE(details.ExportLayout->isEnabled());
  // Copying the address needs no explorer, so it works while the two link controls are off.
  details.CopySenderAddressLayoutClick();
  EXPECT_EQ(Ui->CallsOf("Copy"), std::vector<std::string>{"Copy(\"NXfrom\")"});
}

// Long values wrap at invisible breaks; a copy of the selection must give the value itself, or a
// pasted address or hash would carry them along.
TEST_F(WalletsListTest, SelectedAddressAndHashCopyWithoutTheirBreaks) {
  const std::string address = "NXaddress0123456789abcdefghijklmnopqrstuvwxyz";
  const std::string hash = "0xab12cd34ef56ab12cd34ef56ab12cd34ef56ab12cd34ef56";
  TWalletsTransactionDeposit details;
  details.setInfoTransactions("Out", "KOB", "- 1.00 KOB", "d", address, hash);
  details.show();
  for (auto [label, value] : {std::pair{details.SenderAddressValueText, address},
                              std::pair{details.TransactionHashValueText, hash}}) {
    SCOPED_TRACE(value);
    // Without a break in the shown text there would be nothing to strip, and the comparison below
    // would prove nothing.
    ASSERT_TRUE(label->text().contains(QChar(0x200B)));
    // An emptied clipboard makes a copy that does nothing show up as an empty text.
    QApplication::clipboard()->clear();
    // The length is that of the shown text, breaks included, so the selection reaches the last
    // character.
    label->setSelection(0, static_cast<int>(label->text().size()));
    // The key press is sent straight to the label, so the test does not depend on which window has
    // the focus.
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
    QApplication::sendEvent(label, &copy);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), value);
  }
}

}  // namespace
}  // namespace norvex::ui
