// The entry checks every screen uses, and the guard that shows their errors and holds the action.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <string>

#include "text/TextLanguage.h"
#include "text/TextTable.h"
#include "ui/util/FieldCheck.h"
#include "ui/util/FieldGuard.h"

namespace norvex::ui {
namespace {

// Account 7 and the address "KnownAddr1" exist; the light node has not answered for "Later1".
TAccountKnown FakeLedger(const std::string& Recipient) {
  if (Recipient == "7" || Recipient == "KnownAddr1") return TAccountKnown::Yes;
  if (Recipient == "Later1") return TAccountKnown::Unknown;
  // A definite No differs from Unknown: the first says that the recipient does not exist, the
  // second that nobody can tell yet.
  return TAccountKnown::No;
}

TEST(FieldCheck, EachKindAgainstEachWrongInput) {
  // The expected errors are read from the text tables in the current language, so the language is
  // set before the first text is fetched.
  SetLanguage(TTextLanguage::English);
  TFieldRules amount;  // 8 decimals, balance 100
  amount.Decimals = 8;
  amount.Most = 100;
  TFieldRules royalty;  // the NFT screen states at most 10 %
  royalty.Decimals = 2;
  royalty.Most = 10;
  TFieldRules integer;
  integer.Most = 1000;
  TFieldRules none;
  const std::string digitsOnly = FieldText(TFieldText::DigitsOnly);
  // Text 418 is expected for amounts that are not above zero, and 417 for those above the stated
  // balance. With the empty rules the huge amount gets 418 instead, since there is no balance to
  // compare it with.
  const std::string wrongAmount = GetText(418);
  const std::string funds = GetText(417);
  const std::string noAddress = GetText(1002);
  struct TCase {
    TFieldKind Kind;
    // A reference, so the rule objects have to live as long as the table; they are declared above
    // it for that reason.
    const TFieldRules& Rules;
    // The text as typed. Outer spaces are dropped and a comma counts as the decimal point, so "
    // 1,25 " is read as 1.25.
    std::string Text;
    // An empty field is not Ok, yet it has no error either: the action stays held, but the user is
    // not scolded before typing.
    bool Ok;
    std::string Error;  // empty: none shown
    // Compared only when it is not zero. An amount over the limit still gives its number, such as
    // 100.00000001; a zero here means that the row makes no statement about the value.
    long double Value;
  } cases[] = {
      // amount: valid, comma, empty, letters, negative, zero, too many decimals, too large
      {TFieldKind::Amount, amount, "12.5", true, "", 12.5L},
      {TFieldKind::Amount, amount, " 1,25 ", true, "", 1.25L},
      {TFieldKind::Amount, amount, "100", true, "", 100},
      {TFieldKind::Amount, amount, "", false, "", 0},
      {TFieldKind::Amount, amount, "12a", false, digitsOnly, 0},
      {TFieldKind::Amount, amount, "1.2.3", false, digitsOnly, 0},
      {TFieldKind::Amount, amount, ".", false, digitsOnly, 0},
      {TFieldKind::Amount, amount, "-5", false, wrongAmount, 0},
      {TFieldKind::Amount, amount, "0", false, wrongAmount, 0},
      {TFieldKind::Amount, amount, "0.000000001", false, FieldText(TFieldText::AtMostDecimals, "8"),
       0},
      {TFieldKind::Amount, amount, "100.00000001", false, funds, 100.00000001L},
      {TFieldKind::Amount, amount, "99999999999999999999999", false, funds, 0},
      {TFieldKind::Amount, none, "99999999999999999999999", false, wrongAmount, 0},
      // royalty: above 0, within the stated limit
      {TFieldKind::Royalty, royalty, "10", true, "", 10},
      {TFieldKind::Royalty, royalty, "0", false, GetText(957), 0},
      {TFieldKind::Royalty, royalty, "10.01", false, FieldText(TFieldText::AtMost, "10"), 10.01L},
      {TFieldKind::Royalty, royalty, "2.555", false, FieldText(TFieldText::AtMostDecimals, "2"), 0},
      {TFieldKind::Royalty, royalty, "-1", false, GetText(957), 0},
      {TFieldKind::Royalty, royalty, "ten", false, digitsOnly, 0},
      // whole numbers: no point at all
      {TFieldKind::Integer, integer, "1000", true, "", 1000},
      {TFieldKind::Integer, integer, "1001", false, FieldText(TFieldText::AtMost, "1000"), 1001},
      {TFieldKind::Integer, integer, "1.5", false, digitsOnly, 0},
      {TFieldKind::Integer, integer, "", false, "", 0},
      // e-mail
      {TFieldKind::Email, none, "ann@example.org", true, "", 0},
      {TFieldKind::Email, none, "ann@", false, GetText(546), 0},
      {TFieldKind::Email, none, "ann example@x.org", false, GetText(546), 0},
      {TFieldKind::Email, none, "@example.org", false, GetText(546), 0},
      {TFieldKind::Email, none, "ann@example.", false, GetText(546), 0},
      {TFieldKind::Email, none, "", false, "", 0},
      // PIN: 4 to 8 digits
      {TFieldKind::PIN, none, "1234", true, "", 0},
      {TFieldKind::PIN, none, "12345678", true, "", 0},
      {TFieldKind::PIN, none, "123", false, GetText(443), 0},
      {TFieldKind::PIN, none, "123456789", false, GetText(443), 0},
      {TFieldKind::PIN, none, "12a4", false, GetText(443), 0},
      // recipient: an account ID or an address; its form only
      {TFieldKind::Account, none, "7", true, "", 0},
      {TFieldKind::Account, none, "KnownAddr1", true, "", 0},
      {TFieldKind::Account, none, "NoSuchAddr", true, "", 0},
      {TFieldKind::Account, none, "0", false, noAddress, 0},
      {TFieldKind::Account, none, "-7", false, noAddress, 0},
      {TFieldKind::Account, none, "99999999999", false, noAddress, 0},
      {TFieldKind::Account, none, "Known Addr", false, noAddress, 0},
      {TFieldKind::Account, none, std::string(129, 'a'), false, noAddress, 0},
  };
  for (const TCase& c : cases) {
    // Rows share texts, such as "0" or the empty one, so the trace gives the kind's number as
    // well.
    SCOPED_TRACE(std::to_string(static_cast<int>(c.Kind)) + " \"" + c.Text + "\"");
    const TFieldVerdict verdict = CheckField(c.Kind, c.Text, c.Rules);
    EXPECT_EQ(verdict.Ok, c.Ok);
    EXPECT_EQ(verdict.Error, c.Error);
    if (c.Value != 0) {
      // The tolerance is finer than the smallest step in the table: 100.00000001 differs from 100
      // by 1e-8, ten times as much.
      EXPECT_NEAR(static_cast<double>(verdict.Value), static_cast<double>(c.Value), 1e-9);
    }
  }
}

TEST(FieldCheck, RecipientsAskTheLedgerOnlyWhenWellFormed) {
  TFieldRules rules;
  // The lookup is handed in with the rules, so the check works against a fake ledger and needs no
  // node.
  rules.Accounts = FakeLedger;
  struct TCase {
    const char* Text;
    TAccountKnown Known;
  } cases[] = {
      {"7", TAccountKnown::Yes},
      {" KnownAddr1 ", TAccountKnown::Yes},
      {"NoSuchAddr", TAccountKnown::No},
      {"Later1", TAccountKnown::Unknown},
      {"bad address", TAccountKnown::Unknown},  // wrong form: the field shows it, not the ledger
      {"", TAccountKnown::Unknown},
  };
  // FakeLedger compares whole strings, so " KnownAddr1 " gives Yes only if the spaces are removed
  // first. For "bad address" it would answer No; getting Unknown shows that it was not asked.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(CheckRecipient(c.Text, rules), c.Known);
  }
  EXPECT_EQ(CheckRecipient("NoSuchAddr", {}), TAccountKnown::Unknown) << "no lookup: no verdict";
}

TEST(FieldCheck, TheOwnTextsFollowTheLanguage) {
  // Runs through languages 0 to 3, with language 0 as the one that the others are compared
  // against.
  for (int lang = 0; lang < 4; ++lang) {
    SetLanguage(lang);
    for (TFieldText id : {TFieldText::AtMostDecimals, TFieldText::DigitsOnly, TFieldText::AtMost,
                          TFieldText::UnknownRecipient}) {
      const std::string text = FieldText(id);
      EXPECT_FALSE(text.empty());
      if (lang > 0) {
        // The language is one global setting: text was read in lang, the comparison text needs
        // language 0, and lang has to be back before the next id is read.
        SetLanguage(0);
        EXPECT_NE(text, FieldText(id)) << lang;
        SetLanguage(lang);
      }
    }
    // The argument has to appear in the translated sentence as well, so a translation that drops
    // its placeholder fails here.
    EXPECT_NE(FieldText(TFieldText::UnknownRecipient, "K1").find("K1"), std::string::npos);
  }
  // Otherwise the tests that run later would inherit language 3.
  SetLanguage(0);
}

// The guard: the error under the field while wrong, the action enabled only with all fields right.
TEST(FieldGuard, ShowsErrorsUnderFieldsAndHoldsTheAction) {
  SetLanguage(TTextLanguage::English);
  QWidget page;
  auto* column = new QVBoxLayout(&page);
  auto* address = new QLineEdit(&page);
  auto* amount = new QLineEdit(&page);
  auto* send = new QPushButton(&page);
  column->addWidget(address);
  column->addWidget(amount);
  column->addWidget(send);
  // Captured by reference below, so the rules built at a later check see the new balance without
  // the field being watched again.
  long double balance = 10;
  // The guard is given the button to hold. Watch then puts an error label into the layout right
  // after the field, so the fields have to be in their layout by then.
  TFieldGuard guard(send);
  guard.Watch(address, TFieldKind::Account);
  guard.Watch(amount, TFieldKind::Amount, [&] {
    TFieldRules rules;
    rules.Most = balance;
    return rules;
  });
  // The page is shown because isVisible, used further down, is false for a child of a window that
  // is not on screen.
  page.show();
  EXPECT_FALSE(send->isEnabled()) << "empty fields";
  EXPECT_TRUE(guard.ErrorLabel(amount)->isHidden()) << "empty is not yet wrong";
  EXPECT_EQ(column->indexOf(guard.ErrorLabel(address)), column->indexOf(address) + 1);

  address->setText("7");
  // The account is now right, yet one wrong field is enough to keep the button off.
  amount->setText("-5");
  EXPECT_FALSE(send->isEnabled());
  EXPECT_TRUE(guard.ErrorLabel(amount)->isVisible());
  EXPECT_EQ(guard.ErrorLabel(amount)->text().toStdString(), GetText(418));
  // The field carries the mark as a property too, and it has to follow the label both ways: set
  // here, cleared once the amount is right.
  EXPECT_TRUE(amount->property("invalid").toBool());

  amount->setText("5");
  EXPECT_TRUE(send->isEnabled());
  EXPECT_TRUE(guard.ErrorLabel(amount)->isHidden());
  EXPECT_FALSE(amount->property("invalid").toBool());

  balance = 4;  // the balance arrives lower
  // The balance is a plain variable that sends no signal, so the guard has to be told. The 5 that
  // was right under a balance of 10 is now above 4.
  guard.Recheck();
  EXPECT_FALSE(send->isEnabled());
  EXPECT_EQ(guard.ErrorLabel(amount)->text().toStdString(), GetText(417));

  // The amount is still 5 against a balance of 4, so it would fail if it were counted.
  amount->hide();  // a hidden field does not hold the action
  EXPECT_TRUE(guard.AllRight());
}

}  // namespace
}  // namespace norvex::ui
