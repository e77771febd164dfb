// Every token, payment and contract screen in the four languages at scale 1 and 2, with the
// longest texts its fixtures carry: no cut or clipped text, nothing past the edge.
#include <QLineEdit>
#include <QTabWidget>

#include "../ShotSupport.h"
#include "TokensFixture.h"
#include "ui/contracts/ContractScreens.h"
#include "ui/payments/PaymentListForm.h"
#include "ui/payments/PaymentScreens.h"
#include "ui/tokens/TokenEditForms.h"
#include "ui/tokens/TokenScreens.h"

namespace norvex::ui::test {
namespace {

using ::testing::IsEmpty;
using ::testing::Return;

// The mock core gets its data here before a test body builds its first form, so forms that ask the
// core for tokens or contracts find it ready. Each expectation hands ShotAllLanguages a factory,
// names for the screen and its state, and the object names it passes for that screen. The result
// must be an empty collection.
class TokenShotsTest : public ScreensTest {
 protected:
  void SetUp() override {
    // The base SetUp registers the token screens on the shell. An override that left this call out
    // would run the tests without them.
    ScreensTest::SetUp();
    // The token stretches several fields at once: a ten-letter symbol, a long name, a price with
    // six decimals and a supply of eleven digits.
    queries::TIco ico =
        MakeIco(1, "LONGSYMBOL", "A token with a rather long name", 0.000045L, 20000000000.0L);
    // One long and one short token, so the list is pictured with uneven rows. ON_CALL only sets
    // what a call returns and demands no call, so a screen may ask once, often or not at all.
    ON_CALL(*Core, GetOwnedIco())
        .WillByDefault(Return(queries::TIcos{ico, MakeIco(2, "TOK", "Token", 2)}));
    // The wildcard answers every ID with the long token. SetIco(1) in the tests therefore agrees
    // with it, but asking the core for ID 2 would also return the token with ID 1.
    ON_CALL(*Core, GetIco(::testing::_)).WillByDefault(Return(ico));
    queries::TContract contract;
    contract.Name = "a_rather_long_contract_name";
    contract.URI = "/api/payments/a_rather_long_contract_name";
    ON_CALL(*Core, GetOwnedContracts()).WillByDefault(Return(queries::TContracts{contract}));
  }

  // Index and status go together: element i has status i and ID 1000 + i. The tests rely on this
  // when they take Bills()[status] as the payment with that status.
  static TPayments Bills() {
    TPayments payments;
    for (int i = 0; i < 4; ++i) {
      TPayment payment;
      payment.ID = 1000 + i;
      // The cast uses the loop index as the enum's number, so renumbering TPaymentStatus changes
      // which status each picture shows.
      payment.Status = static_cast<TPaymentStatus>(i);
      // Only the first payment, with status 0, can be paid; the other three cover the screens
      // without that choice.
      payment.CanPay = i == 0;
      payment.PaymentContractName = "marketplace";
      payment.Detail = "monthly subscription";
      payment.Invoice = 123456;
      payment.Amount = 12345;
      payment.CurrencySymbol = "HVN";
      payment.StatusText = "Refused by service";
      payment.PaymentDate = 46000.5;
      payment.ChangeDate = 46001.5;
      payments.push_back(payment);
    }
    return payments;
  }
};

TEST_F(TokenShotsTest, TokenScreens) {
  EXPECT_THAT(ShotAllLanguages([] { return std::make_unique<TTokenStartForm>(); }, "tokens",
                               "TokenStart", "default", {"StartHPayRectangle", "HPayLabel1"}),
              IsEmpty());
  // No token is passed in here. The state name "two" matches the two tokens that GetOwnedIco
  // returns by default, so change both together.
  EXPECT_THAT(ShotAllLanguages([] { return std::make_unique<TTokenListForm>(); }, "tokens",
                               "TokenList", "two", {"StartHPayRectangle", "CancelRectangle"}),
              IsEmpty());
  EXPECT_THAT(ShotAllLanguages(
                  [] {
                    auto form = std::make_unique<TTokenForm>();
                    // The token is set inside the factory, so a form is already filled when it is
                    // handed over.
                    form->SetIco(1);
                    return form;
                  },
                  "tokens", "Token", "long", {"Rectangle2", "CancelRectangle", "Label6"}),
              IsEmpty());
  EXPECT_THAT(ShotAllLanguages(
                  [] {
                    auto form = std::make_unique<TTokenCreateForm>();
                    form->InitIco();
                    return form;
                  },
                  "tokens", "TokenCreate", "empty",
                  {"NameEdit", "SymbolEdit", "DecimalEdit", "AmountEdit", "PriceEdit", "Circle1",
                   "StartHPayRectangle"}),
              IsEmpty());
  EXPECT_THAT(ShotAllLanguages(
                  [] {
                    auto form = std::make_unique<TTokenChangeForm>();
                    form->SetIco(1);
                    return form;
                  },
                  "tokens", "TokenChange", "filled", {"PriceEdit", "StartHPayRectangle"}),
              IsEmpty());
}

TEST_F(TokenShotsTest, PaymentScreens) {
  EXPECT_THAT(
      ShotAllLanguages([] { return std::make_unique<TPaymentStartForm>(); }, "tokens",
                       "PaymentStart", "default", {"StartHPayRectangle", "CancelRectangle"}),
      IsEmpty());
  // The tab number goes into the state name, which keeps the three results apart as tab0, tab1 and
  // tab2. The same four payments are loaded each time and only the current tab differs.
  for (int tab = 0; tab < 3; ++tab)
    EXPECT_THAT(ShotAllLanguages(
                    [tab] {
                      auto form = std::make_unique<TPaymentListForm>();
                      form->CreateTransactionsItems(Bills());
                      form->Tabs()->setCurrentIndex(tab);
                      return form;
                    },
                    "tokens", "PaymentList", "tab" + std::to_string(tab),
                    {"tbcTypeTransactions", "lblApplications"}),
                IsEmpty());
  // The bound must not exceed the number of payments in Bills(), because operator[] does not check
  // its index.
  for (int status = 0; status < 4; ++status)
    EXPECT_THAT(ShotAllLanguages(
                    [status] {
                      auto form = std::make_unique<TPaymentPaidForm>();
                      // Bills() returns a temporary vector, so the payment passed here lives only
                      // until the end of this statement. The form can't keep a reference to it.
                      form->setInfo(Bills()[status]);
                      return form;
                    },
                    "tokens", "PaymentPaid", "status" + std::to_string(status),
                    {"lblTitleDeFi", "lblAmountValue"}),
                IsEmpty());
}

TEST_F(TokenShotsTest, ContractScreens) {
  // The state "one" matches the single contract that SetUp gives GetOwnedContracts, whose long
  // name and URI test the row's width.
  EXPECT_THAT(ShotAllLanguages([] { return std::make_unique<TContractListForm>(); }, "tokens",
                               "ContractList", "one", {"StartHPayRectangle", "CancelRectangle"}),
              IsEmpty());
  EXPECT_THAT(ShotAllLanguages([] { return std::make_unique<TContractCreateForm>(); }, "tokens",
                               "ContractCreate", "empty",
                               {"Edit1", "Edit2", "Edit3", "StartHPayRectangle"}),
              IsEmpty());
}

}  // namespace
}  // namespace norvex::ui::test
