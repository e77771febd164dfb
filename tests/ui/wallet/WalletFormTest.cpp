/*
 * Drives the wallet forms as a user would, by typing, clicking and sending keys, and checks the
 * labels, the buttons and the calls that reach the fake core. A transfer passes through three
 * stages: the panel checks the entry, the confirmation holds the values it showed, and its button
 * sends them to the core. Most tests stop at one stage and check that nothing has gone further.
 * Closing a panel takes time on the test clock, so Settle has to run before the state after
 * closing is checked.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "WalletFixture.h"
#include "text/TextTable.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"
#include "ui/util/FieldCheck.h"
#include "ui/util/FieldGuard.h"
#include "ui/wallet/WalletForms.h"

namespace norvex::ui {
namespace {

// Lets expectations name a text by its id, so they hold for whatever wording the table has.
QString T(int Id) {
  return QString::fromStdString(GetText(Id));
}

class WalletFormTest : public test::WalletTest {
 protected:
  // Takes the base class, so it serves the network wallet and the coin wallet alike. The form is
  // sized and shown before the panel opens over it.
  void Open(TWalletFormBase& Form) {
    Form.resize(346, 720);
    Form.show();
    Form.TransferLayoutClick();
  }
  void Release(QWidget* Target, int Key) {
    QKeyEvent event(QEvent::KeyRelease, Key, Qt::NoModifier);
    QApplication::sendEvent(Target, &event);
  }
};

TEST_F(WalletFormTest, TransferNeedsAnAddressAndAnAmountAboveZero) {
  TWalletForm form;
  form.SetSymbol("KOB");
  Open(form);
  // In the refused pairs one field is valid and the other is not, so a refusal can be put down to
  // a single cause. Blanks alone count as no address.
  struct TCase {
    const char* Address;
    const char* Amount;
  } refused[] = {{"", "5"},         {"   ", "5"},   {"NXaddr", "0"},
                 {"NXaddr", "abc"}, {"NXaddr", ""}, {"NXaddr", "-3"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(std::string(c.Address) + "|" + c.Amount);
    form.Transfer->EnterAddressEdit->setText(c.Address);
    form.Transfer->AmountEdit->setText(c.Amount);
    // A click on a disabled button does nothing, so this holds whether the panel disables the
    // button or refuses the click.
    form.Transfer->TransferRectangle->click();
    // The confirmation frame may not exist before its first use, so a null pointer is as good as a
    // hidden frame.
    EXPECT_TRUE(!form.ConfirmFrame() || !form.ConfirmFrame()->Shown());
  }
  EXPECT_TRUE(Core->Of("DoTransfer").empty());
}

// Wrong entries show their error under the field and hold the transfer button; the amount
// line never shows a negative or over-long figure.
TEST_F(WalletFormTest, WrongEntriesShowTheirErrorAndHoldTheButton) {
  TWalletForm form;
  form.SetSymbol("KOB");
  Open(form);
  // The balance sets the upper limit: 100.01 is refused for being a cent above it, and the closing
  // entry of 5 is below it.
  form.SetWallet("KOB", "NXmine", "100", 100);
  TWalletsTransfer& panel = *form.Transfer;
  // The two error columns are compared in full, the empty ones too. A wrong amount must therefore
  // leave the address line without a text, and the other way round.
  struct TCase {
    const char* Address;
    const char* Amount;
    std::string AmountError;  // empty: none
    std::string AddressError;
  } cases[] = {
      {"NXaddr", "12abc", FieldText(TFieldText::DigitsOnly), ""},
      {"NXaddr", "-5", GetText(418), ""},
      {"NXaddr", "1.234", FieldText(TFieldText::AtMostDecimals, "2"), ""},
      {"NXaddr", "99999999999999999999999", GetText(417), ""},
      {"NXaddr", "100.01", GetText(417), ""},
      {"NX addr", "5", "", GetText(1002)},
  };
  // The same panel is used throughout without a reset, so an error left over from the previous
  // case would show up in the next one.
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Address) + "|" + c.Amount);
    panel.EnterAddressEdit->setText(c.Address);
    panel.AmountEdit->setText(c.Amount);
    EXPECT_FALSE(panel.TransferRectangle->isEnabled());
    QLabel* amountError = panel.Guard().ErrorLabel(panel.AmountEdit);
    QLabel* addressError = panel.Guard().ErrorLabel(panel.EnterAddressEdit);
    // isVisibleTo asks about the label relative to the form, so the answer does not depend on the
    // window really being on the screen.
    EXPECT_EQ(amountError->isVisibleTo(&form), !c.AmountError.empty());
    EXPECT_EQ(amountError->text().toStdString(), c.AmountError);
    if (!c.AmountError.empty()) {
      EXPECT_EQ(amountError->palette().color(QPalette::WindowText), TokenColor(tok::color::error));
    }
    EXPECT_EQ(addressError->text().toStdString(), c.AddressError);
    EXPECT_FALSE(panel.AmountToTransferLabel->text().contains('-'));
    EXPECT_LT(panel.AmountToTransferLabel->text().size(), 30);
    // Even with the button held, the click is tried, to show that no confirmation comes up.
    panel.TransferRectangle->click();
    EXPECT_TRUE(!form.ConfirmFrame() || !form.ConfirmFrame()->Shown());
  }
  // Correcting the entry must release the button and hide the error without reopening the panel.
  panel.EnterAddressEdit->setText("NXaddr");
  panel.AmountEdit->setText("5");
  EXPECT_TRUE(panel.TransferRectangle->isEnabled());
  EXPECT_TRUE(panel.Guard().ErrorLabel(panel.AmountEdit)->isHidden());
}

// A well-formed recipient that no account has: the user is told what follows and must say yes
// before the usual confirmation; a recipient the ledger cannot judge goes straight on.
TEST_F(WalletFormTest, RecipientWithoutAnAccountAsksFirst) {
  // Replaces the ledger with three fixed answers. Unknown is treated like Yes, so a ledger that
  // cannot answer does not stop a transfer; only No leads to the question.
  SetAccountLookup([](const std::string& Recipient) {
    if (Recipient == "NXknown") return TAccountKnown::Yes;
    if (Recipient == "NXlater") return TAccountKnown::Unknown;
    return TAccountKnown::No;
  });
  // Answer is what the user replies, Asked whether the question appears, Confirming whether the
  // confirmation follows. The first two rows do not ask, so their Answer has no effect.
  struct TCase {
    const char* Address;
    bool Answer;
    bool Asked;
    bool Confirming;
  } cases[] = {
      {"NXknown", true, false, true},
      {"NXlater", true, false, true},
      {"NXnobody", false, true, false},
      {"NXnobody", true, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Address) + (c.Answer ? " yes" : " no"));
    // A new form for each case, so a confirmation opened by an earlier one cannot be mistaken for
    // this one's.
    TWalletForm form;
    form.SetSymbol("KOB");
    Open(form);
    // Forgets the calls of the previous case, as Ui is shared by the whole test and the questions
    // are counted below.
    Ui->Clear();
    Ui->OKCancelAnswer = c.Answer;
    form.Transfer->EnterAddressEdit->setText(c.Address);
    form.Transfer->AmountEdit->setText("5");
    form.Transfer->TransferRectangle->click();
    const auto asked = Ui->CallsOf("ShowMessageOKCancel");
    // Has to be an ASSERT: front() on an empty list would be undefined.
    ASSERT_EQ(asked.size(), c.Asked ? 1u : 0u);
    if (c.Asked) {
      // The question must name the recipient, so the user can see which address is meant.
      EXPECT_NE(asked.front().find(c.Address), std::string::npos) << asked.front();
    }
    EXPECT_EQ(form.ConfirmFrame() && form.ConfirmFrame()->Shown(), c.Confirming);
  }
  // The lookup lives outside the fixture and TearDown does not touch it, so it is taken out here
  // before other tests run.
  SetAccountLookup({});
  EXPECT_TRUE(Core->Of("DoTransfer").empty()) << "nothing goes before the confirmation";
}

TEST_F(WalletFormTest, OneConfirmationSendsOnceExactlyWhatItShowed) {
  TWalletForm form;
  form.SetSymbol("KOB");
  Open(form);
  // Blanks and the line break around a pasted address are dropped, and the comma in the amount
  // counts as the decimal point: the confirmation shows NXaddr and 1.50.
  form.Transfer->EnterAddressEdit->setText("  NXaddr\n");
  form.Transfer->AmountEdit->setText("1,5");
  // Enter in the amount is the transfer button.
  form.Transfer->AmountEdit->setFocus();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(form.Transfer->AmountEdit, &enter);
  // An ASSERT, since the lines below use the frame's pointer.
  ASSERT_TRUE(form.ConfirmFrame() && form.ConfirmFrame()->Shown());
  EXPECT_TRUE(form.ConfirmFrame()->ConfirmationLabel->text().contains("1.50"));
  EXPECT_TRUE(form.ConfirmFrame()->ConfirmationLabel->text().contains("NXaddr"));
  // The panel changes behind the confirmation; the shown values are what goes.
  form.Transfer->EnterAddressEdit->setText("NXother");
  form.Transfer->AmountEdit->setText("99");
  // Clicked twice on purpose: the second click must find the transfer already sent, so the log
  // holds one entry.
  form.ConfirmFrame()->ConfirmRectangle->click();
  form.ConfirmFrame()->ConfirmRectangle->click();
  EXPECT_EQ(Core->Of("DoTransfer"), std::vector<std::string>{"DoTransfer(KOB,NXaddr,1.50)"});
  // Both count as closed at once, even though the panel's closing movement is still to run.
  EXPECT_FALSE(form.ConfirmFrame()->Shown());
  EXPECT_FALSE(form.TransferOpen());
  // The fields are emptied and the panel is taken out of the form by the end of the closing
  // movement, so the checks below need the clock to move on.
  Settle();
  EXPECT_TRUE(form.Transfer->AmountEdit->text().isEmpty());
  EXPECT_TRUE(form.Transfer->EnterAddressEdit->text().isEmpty());
  EXPECT_EQ(form.Transfer->parentWidget(), nullptr);
}

TEST_F(WalletFormTest, MaxOfTheNetworkWallet) {
  TWalletForm form;
  // KOB pays its fee of 1 from the same balance, so 10 becomes 9.00, and an empty balance stays at
  // 0.00 instead of going negative. VORU is offered in full, as its fee is taken from KOB.
  struct TCase {
    const char* Symbol;
    long double Balance;
    const char* Shown;
  } cases[] = {{"KOB", 0, "0.00"}, {"KOB", 10, "9.00"}, {"VORU", 10, "10.00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Symbol);
    form.SetSymbol(c.Symbol);
    // The text "x" is no number: the maximum has to come from the numeric balance.
    form.SetWallet(c.Symbol, "NXme", "x", c.Balance);
    Open(form);
    form.Transfer->MaxLabel->click();
    EXPECT_EQ(form.Transfer->AmountEdit->text().toStdString(), c.Shown);
    // The form is reused, so the panel is closed for the next pass to open it again.
    form.CloseMultiView();
  }
}

TEST_F(WalletFormTest, BalancesAddressAndDollars) {
  // Set before SetWallet, which works out the dollar line: 10 * 0.5 gives "$ 5.00".
  Core->Rates["KOB>USD"] = 0.5L;
  TWalletForm form;
  form.SetSymbol("KOB");
  form.SetWallet("KOB", "NXme", "10.00", 10);
  EXPECT_EQ(form.AccountBalanceValueLabel->text(), "10.00 KOB");
  EXPECT_EQ(form.AccountDollarsBalanceValueLabel->text(), "$ 5.00");
  // The form is not shown at this point, so the button's state is asked relative to its panel, and
  // the code's layout by its own hidden flag.
  EXPECT_TRUE(form.Deposit->CopyAddressRectangle->isEnabledTo(form.Deposit));
  EXPECT_FALSE(form.Deposit->QRcodeImageLayout->isHidden());
  EXPECT_EQ(form.Deposit->QRcodeImageRectangle->Image().size(), QSize(160, 160));

  // Another token only touches the transfer panel's balance lines.
  form.SetWallet("VORU", "NXme", "3.00", 3);
  EXPECT_EQ(form.AccountBalanceValueLabel->text(), "10.00 KOB");
  // Refreshes the token of the form itself, and the panel's line then has to read 1.00 KOB and not
  // the VORU figure.
  form.SetWallet("KOB", "NXme", "1.00", 1);
  EXPECT_EQ(form.Transfer->Label3->text(), T(354) + " 1.00 KOB");

  // No address: the text says so, no code, nothing to copy.
  Core->Rates.clear();
  form.SetWallet("KOB", "", "10.00", 10);
  EXPECT_EQ(form.AccountDollarsBalanceValueLabel->text(), "");
  EXPECT_EQ(form.Deposit->AddressValueLabel->text(), T(288));
  EXPECT_FALSE(form.Deposit->CopyAddressRectangle->isEnabledTo(form.Deposit));
  EXPECT_TRUE(form.Deposit->QRcodeImageLayout->isHidden());
  form.DepositLayoutClick();
  // Called directly, past the disabled button, so the method itself has to refuse an empty
  // address.
  form.CopyAddress();
  EXPECT_FALSE(Ui->Called("Copy"));
}

TEST_F(WalletFormTest, ListsOnlyItsOwnTokenAndOpensDetails) {
  TWalletForm form;
  form.SetSymbol("KOB");
  // The VORU entry must be left out, which leaves two rows in the given order. The sign picks the
  // kind, and the text then carries it as a separate "- " or "+ " before the plain amount.
  form.DoUpdateLastTransactions({{1, -2, "KOB", 45000, "NXa", "aa"},
                                 {2, 3, "VORU", 45001, "NXb", "bb"},
                                 {3, 0, "KOB", 45002, "NXc", "cc"}});
  ASSERT_EQ(form.TransactionCount(), 2);
  const auto& rows = form.LastTransactions->TransaktionsLayout->Rows();
  EXPECT_EQ(rows[0].FiKind, "Out");
  EXPECT_EQ(rows[0].AmountText, "- 2.00 KOB");
  EXPECT_EQ(rows[1].FiKind, "In");  // zero counts as incoming
  EXPECT_EQ(rows[1].AmountText, "+ 0.00 KOB");
  // The line separates a row from the next one, so the last row has none.
  EXPECT_TRUE(rows[0].LineVisible);
  EXPECT_FALSE(rows[1].LineVisible);
  // Taken from the label and not written as a number, because it depends on the font.
  const int caption = form.LastTransactions->LastTransactionsLabel->sizeHint().height();
  // A row is 70 high, so two rows add 140 to the caption and a fixed 45. The layout around the
  // list adds another 20.
  EXPECT_EQ(form.LastTransactions->height(), 2 * 70 + caption + 45);
  EXPECT_EQ(form.InfoLayout->height(), form.LastTransactions->height() + 20);

  form.resize(346, 720);
  form.show();
  auto* list = form.LastTransactions->TransaktionsLayout;
  // With rows 70 high, y = 75 falls just inside the second row, the one with the hash "cc".
  const QPointF at(20, 75);
  QMouseEvent press(QEvent::MouseButtonPress, at, list->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, list->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  // A tap needs both events at the same place; they are delivered directly, without an event loop.
  QApplication::sendEvent(list, &press);
  QApplication::sendEvent(list, &release);
  const auto details = Ui->CallsOf("ShowTransactionDetails");
  ASSERT_EQ(details.size(), 1u);
  // The two fragments leave out the date between them, so its written form is not fixed by this
  // test.
  EXPECT_NE(details[0].find("\"In\", \"KOB\", \"+ 0.00 KOB\""), std::string::npos);
  EXPECT_NE(details[0].find("\"NXc\", \"cc\""), std::string::npos);

  // An empty list shrinks the frame back to the caption and the fixed 45, with no row height left
  // over.
  form.DoUpdateLastTransactions({});
  EXPECT_EQ(form.LastTransactions->height(), caption + 45);
}

TEST_F(WalletFormTest, BackKeyLeavesTheFieldThenClosesThenPassesOn) {
  TWalletForm form;
  form.SetSymbol("KOB");
  Open(form);
  // A field has the focus only in an active window, and the first step below checks exactly that
  // focus.
  form.activateWindow();
  Settle();
  form.Transfer->AmountEdit->setFocus();
  // The key goes where the focus is, as a pressed key would.
  const auto back = [&form] {
    // The target is chosen before the press, so press and release reach the same widget even if
    // the focus changes in between.
    QWidget* target = form.focusWidget() ? form.focusWidget() : &form;
    QKeyEvent press(QEvent::KeyPress, kKeyBack, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, kKeyBack, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    // Accepted means that the form used the key; a key that is not accepted is left for others to
    // handle.
    return release.isAccepted();
  };
  // Three presses walk outwards: the first takes the focus out of the field and leaves the panel
  // open, the second closes the panel, and the third finds nothing to close and is passed on.
  EXPECT_TRUE(back());
  EXPECT_TRUE(form.TransferOpen());
  EXPECT_FALSE(form.Transfer->AmountEdit->hasFocus());
  EXPECT_TRUE(back());
  EXPECT_FALSE(form.TransferOpen());
  Settle();
  EXPECT_FALSE(back());
}

TEST_F(WalletFormTest, CoinWalletPerCoin) {
  // FeeLine is the token named beside the fee, History the request expected once an address is
  // known, empty for none. USDT asks for two balances, since its fee is paid in ETH.
  struct TCase {
    const char* Coin;
    bool FeeRow;
    const char* FeeLine;
    const char* History;
    std::vector<std::string> Balances;
  } cases[] = {
      {"BTC", true, "BTC", "GetWalletTransactions(bc1q,BTC)", {"CloudRequestBalance(BTC)"}},
      {"USDT",
       true,
       "ETH",
       "GetWalletTransactions(bc1q,USDT)",
       {"CloudRequestBalance(USDT)", "CloudRequestBalance(ETH)"}},
      {"TRX", false, "", "GetTronTransactions(bc1q,TRX)", {"CloudRequestBalance(TRX)"}},
      {"DOGE", false, "", "", {"CloudRequestBalance(DOGE)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Coin);
    // The core is shared by all cases, so requests of the previous coin would otherwise be counted
    // for this one.
    Core->Log.clear();
    TCoinWalletForm form;
    form.SetSymbol(c.Coin);
    // Choosing the symbol alone sends these requests. Until the answer arrives, the balance label
    // holds the waiting text.
    EXPECT_EQ(Core->Of("CloudRequestBalance("), c.Balances);
    EXPECT_EQ(Core->Of("CloudRequestCommission").size(), 1u);
    EXPECT_EQ(form.AccountBalanceValueLabel->text(), T(453));
    EXPECT_EQ(!form.Transfer->FeeLayout->isHidden(), c.FeeRow);
    EXPECT_EQ(form.Transfer->Label1->text().toStdString(), c.FeeLine);
    // The figures stand for BTC, LTC and ETH in this order, and all differ so that a mix-up shows
    // in the fee sent below.
    form.SetCloudCommission(0.001L, 0.01L, 0.002L);
    form.SetCloudBalance(c.Coin, "bc1q", 2);
    // History is asked for only now, because the request needs the address that comes with the
    // balance.
    EXPECT_EQ(Core->Of("Get").empty() ? "" : Core->Of("Get").front(), c.History);
    // No rate known: no dollar value at all.
    EXPECT_EQ(form.AccountDollarsBalanceValueLabel->text(), "");
    Open(form);
    form.Transfer->EnterAddressEdit->setText("dest");
    form.Transfer->AmountEdit->setText("1");
    form.TransferClick();
    ASSERT_TRUE(form.ConfirmFrame());
    form.ConfirmFrame()->ConfirmRectangle->click();
    const auto sent = Core->Of("CloudRequestTransfer");
    ASSERT_EQ(sent.size(), 1u);
    // USDT takes the ETH figure of 0.002 and BTC its own 0.001. TRX and DOGE have no fee row and
    // send zero.
    const std::string fee = std::string(c.Coin) == "USDT"  ? "0.0020"
                            : std::string(c.Coin) == "BTC" ? "0.0010"
                                                           : "0.0000";
    EXPECT_EQ(sent[0],
              "CloudRequestTransfer(" + std::string(c.Coin) + ",dest,6,1.0000," + fee + ")");
  }
}

TEST_F(WalletFormTest, CoinWithoutAddressRequestsNoHistoryAndCannotCopy) {
  Core->Rates["ETH>USD"] = 2000;
  TCoinWalletForm form;
  form.SetSymbol("ETH");
  // An empty address still brings a balance, so the dollar line is worked out, 0.5 * 2000 = 1000,
  // while the code, the copy button and the history request stay out.
  form.SetCloudBalance("ETH", "", 0.5L);
  EXPECT_EQ(form.Deposit->AddressValueLabel->text(), T(457));
  EXPECT_FALSE(form.Deposit->CopyAddressRectangle->isEnabledTo(form.Deposit));
  EXPECT_TRUE(form.Deposit->QRcodeImageLayout->isHidden());
  EXPECT_TRUE(Core->Of("Get").empty());
  EXPECT_EQ(form.AccountDollarsBalanceValueLabel->text(), "$ 1000.00");
  form.resize(346, 720);
  form.show();
  form.DepositLayoutClick();
  // Waiting borrows the address line for its text. Ending it must bring back the text for a
  // missing address and must not enable the copy button.
  form.ShowWait(true);
  EXPECT_EQ(form.Deposit->AddressValueLabel->text(), T(453));
  form.ShowWait(false);
  EXPECT_EQ(form.Deposit->AddressValueLabel->text(), T(457));
  EXPECT_FALSE(form.Deposit->CopyAddressRectangle->isEnabledTo(form.Deposit));
}

TEST_F(WalletFormTest, ConfirmationClosesOnBackAndShowsNothingWithoutAForm) {
  TConfirmTransferFrame frame;
  // Without a form there is nothing to lie over, so the call leaves the frame hidden, and the same
  // frame can still be started properly afterwards.
  frame.StartConfirm(nullptr, "KOB", "NXa", 1);
  EXPECT_FALSE(frame.Shown());
  QWidget form;
  form.resize(346, 720);
  form.show();
  frame.StartConfirm(&form, "KOB", "NXa", 1);
  EXPECT_TRUE(frame.Shown());
  // The frame acts on the release of the key, and accepting it keeps the form underneath from
  // closing as well.
  QKeyEvent back(QEvent::KeyRelease, kKeyBack, Qt::NoModifier);
  QApplication::sendEvent(&frame, &back);
  EXPECT_TRUE(back.isAccepted());
  EXPECT_FALSE(frame.Shown());
}

TEST_F(WalletFormTest, ConfirmationCaptionsMatch) {
  // The fonts compared below come with the style, so it is loaded before the widgets are made.
  LoadAppStyle();
  QWidget form;
  form.resize(346, 720);
  form.show();
  // Declared after the form and so destroyed before it. The test leaves the frame open, and a
  // frame still held as a child would otherwise be deleted by the form as well.
  TConfirmTransferFrame frame;
  frame.StartConfirm(&form, "KOB", "NXa", 1);
  QApplication::processEvents();
  const auto* confirm = frame.findChild<QLabel*>("ConfirmText");
  const auto* cancel = frame.findChild<QLabel*>("CancelText");
  ASSERT_NE(confirm, nullptr);
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->font().pixelSize(), confirm->font().pixelSize());
  EXPECT_EQ(cancel->font().weight(), confirm->font().weight());
}

TEST_F(WalletFormTest, TransferPanelFeeAndBalances) {
  TWalletsTransfer panel;
  // The arguments are the token sent, the token of the fee and whether it is an outside coin,
  // whose amounts are written with eight decimals. The panel works here without a form.
  panel.SetSymbol("USDT", "ETH", true);
  panel.SetCommissionValue("BTC", 5);  // not the fee token
  EXPECT_EQ(panel.GetCommission(), 0);
  panel.SetCommissionValue("ETH", 0.25L);
  EXPECT_EQ(panel.GetCommission(), 0.25L);
  // Text that is no number gives -1 and not 0, so a mistyped fee cannot pass for a transfer
  // without one.
  panel.FeeEdit->setText("zz");
  EXPECT_EQ(panel.GetCommission(), -1);  // rejected by the core when sent
  // ETH is the fee token here, so its balance goes to Label3. The line for the sent USDT stays
  // empty until a balance for that token comes.
  panel.SetBalance("ETH", 2);
  EXPECT_EQ(panel.Label3->text(), T(354) + " 2.00000000 ETH");
  EXPECT_TRUE(panel.Label2->text().isEmpty());
  // With no fee token the row is hidden, and the 3 left in the hidden field must not be charged:
  // the commission is 0.
  panel.SetSymbol("TRX", "", true);
  panel.FeeEdit->setText("3");
  EXPECT_EQ(panel.GetCommission(), 0);
  EXPECT_TRUE(panel.FeeLayout->isHidden());
  // When the sent token also pays the fee, both lines would read the same, so the second one is
  // hidden.
  panel.SetSymbol("KOB", "KOB", false);
  panel.SetBalance("KOB", 4);
  EXPECT_EQ(panel.Label2->text(), panel.Label3->text());
  EXPECT_TRUE(panel.Label3->isHidden());
  panel.AmountEdit->setText("");
  EXPECT_EQ(panel.AmountToTransferLabel->text(), "0.00 KOB");
}

}  // namespace
}  // namespace norvex::ui
