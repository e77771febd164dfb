// Each screen family's main action against a core whose operation fails: the failure stops at the
// core guard, the message card shows its text, and the program runs on. None of it may unwind
// through Qt's event dispatch (the fixture counts what reaches the application's last resort).
#include <gmock/gmock.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "../ScreenFixture.h"
#include "lib/Types.h"
#include "ui/dex/DexScreens.h"
#include "ui/exchange/CloudExchangeForm.h"
#include "ui/frames/SwitchFrame.h"
#include "ui/games/GameCoinForm.h"
#include "ui/nft/NftItemForm.h"
#include "ui/nft/NftScreens.h"
#include "ui/node/NodeForm.h"
#include "ui/node/NodeScreens.h"
#include "ui/node/NodeUpdateForm.h"
#include "ui/node/NodeWidgets.h"
#include "ui/onboarding/Controls.h"
#include "ui/onboarding/LockScreen.h"
#include "ui/onboarding/OnboardingScreens.h"
#include "ui/staking/StakingScreens.h"
#include "ui/staking/StakingStatisticFrame.h"
#include "ui/storage/StorageScreens.h"
#include "ui/swap/SwapScreens.h"
#include "ui/tokens/Register.h"
#include "ui/util/FieldCheck.h"
#include "ui/wallet/Register.h"
#include "ui/wallet/TransferFrames.h"
#include "ui/wallet/WalletForms.h"

namespace norvex::ui::test {
namespace {

// Every main action's operation refuses with "<operation> refused"; the exception handling
// shows the message as the program's core does.
class TFailingCore : public norvex::test::TNullAppCore {
 public:
  // The default action is set in the fixture's SetUp. Being a mock, it lets a test put its own
  // expectation on the call.
  MOCK_METHOD(void, HandleException, (std::exception_ptr), (override));
  // The condition is always false, so each overridden operation ends here by throwing. The text
  // starts with the operation's name, which is how the table test tells which operation was
  // reached.
  static void Fail(const std::string& Operation) { Require(false, Operation + " refused"); }
  void DoUnlockScreen(const std::string&) override { Fail("DoUnlockScreen"); }
  void DoTransfer(const std::string&, const std::string&, long double) override {
    Fail("DoTransfer");
  }
  void DoCrowdsale(const std::string&, const std::string&, const std::string&, int32_t, int64_t,
                   long double, TDateTime, TDateTime, long double, int32_t, int32_t) override {
    Fail("DoCrowdsale");
  }
  void DoPayment(int64_t, TPaymentStatus) override { Fail("DoPayment"); }
  void DoAddPaymentContract(const std::string&, const std::string&, const std::string&) override {
    Fail("DoAddPaymentContract");
  }
  void DoAddStorage(const std::string&, int64_t) override { Fail("DoAddStorage"); }
  void DoCloudExchange(const std::string&, bool, long double, long double) override {
    Fail("DoCloudExchange");
  }
  void DoCoinGame(TCoinSide, const std::string&, int64_t, int64_t, long double) override {
    Fail("DoCoinGame");
  }
  void DoUnstakeToken(int64_t) override { Fail("DoUnstakeToken"); }
  void DoNftBurn(int64_t) override { Fail("DoNftBurn"); }
  void DoStartUpdate(bool, bool) override { Fail("DoStartUpdate"); }
  void DoSetConnected(bool) override { Fail("DoSetConnected"); }
  std::string GetStakingSymbol() override { return "KOB"; }
  // Two decimals, as the network token has.
  std::string FormatAmount(const std::string& Symbol, bool WithSymbol,
                           long double Amount) override {
    char text[64];
    // An amount of 5 in KOB becomes "5.00 KOB", or "5.00" without the symbol. Anything beyond the
    // buffer is cut rather than written past it.
    std::snprintf(text, sizeof text, "%.2Lf", Amount);
    return text + (WithSymbol ? " " + Symbol : std::string());
  }
};

// The base SetUp has to run first, because it provides the core and the shell used here. All
// families are then registered with the shell, so an action can open its screen with a Show call
// and fetch it with Screen. Screens that an action makes itself are kept in Owned instead.
class CoreGuardTest : public TScreenTest<TFailingCore> {
 protected:
  void SetUp() override {
    TScreenTest::SetUp();
    ON_CALL(*Core, HandleException(::testing::_)).WillByDefault([](std::exception_ptr Error) {
      try {
        // The text inside an exception_ptr can be read only by throwing it again and catching it.
        // The handler ends the exception there and passes its message to the UI, if there is one.
        std::rethrow_exception(Error);
      } catch (const std::exception& E) {
        if (norvex::UI) norvex::UI->ShowException(E.what());
      }
    });
    RegisterHomeScreens(*Shell);
    RegisterWalletScreens(*Shell);
    RegisterOnboardingScreens(*Shell);
    RegisterNodeScreens(*Shell);
    RegisterStakingScreens(*Shell);
    RegisterGameScreens(*Shell);
    RegisterExchangeScreens(*Shell);
    RegisterTokenScreens(*Shell);
    RegisterNftScreens(*Shell);
    RegisterStorageScreens(*Shell);
  }
  void TearDown() override {
    // The screen goes first, while the core and shell are still there. Left to the member's
    // destructor, it would outlive the base TearDown.
    Owned.reset();
    TScreenTest::TearDown();
  }
  // A screen the test makes itself, shown like the shell's.
  template <class T>
  T* Own(std::unique_ptr<T> Form) {
    // The pointer is taken before the move below empties Form. Only one screen is held at a time,
    // so a second call destroys the first one and its pointer must not be used again.
    T* form = Form.get();
    form->resize(375, 810);
    form->show();
    QCoreApplication::processEvents();
    Owned = std::move(Form);
    return form;
  }
  static void Type(QWidget* Form, const char* Name, const char* Text) {
    // Setting the text emits textChanged but not textEdited, unlike real typing.
    Child<QLineEdit>(Form, Name)->setText(Text);
  }
  std::unique_ptr<QWidget> Owned;
};

// What the user does for the family's main action; the screen it acted on.
using TAction = std::function<QWidget*(CoreGuardTest&)>;

// Operation must match the name passed to Fail for the operation that Act reaches, since the
// expected message is built from it. Act takes the base fixture because the table fixture needs
// this type before it can be defined; the rows cast the reference down again, which holds as they
// are run only from the table test.
struct TRow {
  const char* Family;
  const char* Operation;
  TAction Act;
};

// The rows are lambdas outside the class and cannot reach protected members, so the using
// declarations make the helpers public here. TheShell does the same for the shell.
class CoreGuardTableTest : public CoreGuardTest, public ::testing::WithParamInterface<TRow> {
 public:
  // The fixture's helpers for the rows.
  using CoreGuardTest::Child;
  using CoreGuardTest::Click;
  using CoreGuardTest::Own;
  using CoreGuardTest::RunGlides;
  using CoreGuardTest::StepFrames;
  using CoreGuardTest::Type;
  std::shared_ptr<TUICore>& TheShell() { return Shell; }
};

TPayment Unpaid() {
  TPayment payment;
  payment.ID = 7;
  payment.Status = TPaymentStatus::UNPAID;
  payment.CanPay = true;
  payment.PaymentContractName = "shop";
  payment.Detail = "order";
  payment.CurrencySymbol = "KOB";
  payment.Amount = 5;
  return payment;
}

// The symbol is the one the core returns from GetStakingSymbol.
TStaking OpenStake() {
  TStaking stake;
  stake.ID = 1;
  stake.Num = 1;
  stake.Symbol = "KOB";
  stake.Amount = 100;
  stake.StakeDate = 46000;
  stake.StakeDays = 30;
  return stake;
}

// Both owned and deletable, to go with the delete button that the NFT row clicks.
TNftItem OwnedItem() {
  TNftItem item;
  item.NftID = 5;
  item.ItemID = 50;
  item.ItemNumber = 1;
  item.Name = "Item";
  item.IsOwned = true;
  item.CanDelete = true;
  return item;
}

// A screen of another type is recorded as a failure and comes back as null. EXPECT is used because
// an ASSERT works only in a function returning void.
template <class T>
T* ShellScreen(CoreGuardTableTest& Test, TScreen Which) {
  auto* form = dynamic_cast<T*>(Test.TheShell()->Screen(Which));
  EXPECT_NE(form, nullptr);
  return form;
}

// Each action brings up its screen, fills in what the operation needs, triggers it with a click or
// a key and returns the screen. The input has to pass the form's own checks: if a form turned it
// down, the operation would not be called and its "refused" message would be missing.
const TRow kRows[] = {
    {"onboarding", "DoUnlockScreen",
     [](CoreGuardTest& T) -> QWidget* {
       auto& t = static_cast<CoreGuardTableTest&>(T);
       t.TheShell()->SetAccount("a@b.c");
       t.TheShell()->ShowStart();
       t.TheShell()->DoLockScreen();
       auto* lock = ShellScreen<onboarding::TLockScreenForm>(t, TScreen::LockScreen);
       lock->PasswordEdit()->setText("secret");
       t.Click(lock->StartWorkRectangle());
       return lock;
     }},
    {"wallet", "DoTransfer",
     [](CoreGuardTest& T) -> QWidget* {
       auto& t = static_cast<CoreGuardTableTest&>(T);
       t.StepFrames();
       auto* form = t.Own(std::make_unique<TWalletForm>());
       form->SetSymbol("KOB");
       // The balance of 100 covers the 5 sent below.
       form->SetWallet("KOB", "NXmine", "100 KOB", 100);
       form->TransferLayoutClick();
       // Lets the transfer part finish moving in before its fields are used.
       t.RunGlides(1000);
       form->Transfer->EnterAddressEdit->setText("NXaddr");
       form->Transfer->AmountEdit->setText("5");
       // A recipient the ledger knows: no question before the confirmation.
       SetAccountLookup([](const std::string&) { return TAccountKnown::Yes; });
       // This click only opens the confirmation; the transfer itself starts with the confirm click
       // further down. The lookup is reset right after it so that the answer does not carry over
       // into other tests.
       form->Transfer->TransferRectangle->click();
       SetAccountLookup({});
       EXPECT_TRUE(form->ConfirmFrame() && form->ConfirmFrame()->Shown());
       // EXPECT lets the action go on after a failure, so the frame is tested again before it is
       // used.
       if (form->ConfirmFrame()) form->ConfirmFrame()->ConfirmRectangle->click();
       return form;
     }},
    {"tokens", "DoCrowdsale",
     [](CoreGuardTest& T) -> QWidget* {
       auto& t = static_cast<CoreGuardTableTest&>(T);
       t.TheShell()->ShowTokenCreate();
       QWidget* form = t.TheShell()->Screen(TScreen::TokenCreate);
       t.Type(form, "NameEdit", "My token");
       t.Type(form, "SymbolEdit", "TOK");
       t.Type(form, "DecimalEdit", "4");
       t.Type(form, "AmountEdit", "20000000000");
       // The price is typed with a decimal comma and still has to be read as a number for the
       // operation to be reached.
       t.Type(form, "PriceEdit", "0,5");
       t.Click(t.Child<QPushButton>(form, "StartHPayRectangle"));
       return form;
     }},
    {"payments", "DoPayment",
     [](CoreGuardTest& T) -> QWidget* {
       auto& t = static_cast<CoreGuardTableTest&>(T);
       t.TheShell()->ShowPaymentPaid(Unpaid());
       QWidget* form = t.TheShell()->Screen(TScreen::PaymentPaid);
       t.Click(t.Child<QPushButton>(form, "rctnglBackPay"));
       return form;
     }},
    {"contracts", "DoAddPaymentContract",
     [](CoreGuardTest& T) -> QWidget* {
       auto& t = static_cast<CoreGuardTableTest&>(T);
       t.TheShell()->ShowContractCreate();
       QWidget* form = t.TheShell()->Screen(TScreen::ContractCreate);
       t.Type(form, "Edit1", "My-Shop");
       t.Type(form, "Edit2", "Bobby");
       t.Click(t.Child<QPushButton>(form, "StartHPayRectangle"));
       return form;
     }},
    {"storage", "DoAddStorage",
     [](CoreGuardTest& T) -> QWidget* {
       auto& t = static_cast<CoreGuardTableTest&>(T);
       t.TheShell()->ShowStorageSettings();
       t.TheShell()->ShowAddStorage();
       QWidget* form = t.TheShell()->Screen(TScreen::AddStorage);
       // Nothing is typed first, so the form's initial values have to be enough to start the
       // operation.
       t.Click(form->findChild<QWidget*>("StartRPayRectangle"));
       return form;
     }},
    {"cloud exchange", "DoCloudExchange",
     [](CoreGuardTest& T) -> QWidget* {
       auto& t = static_cast<CoreGuardTableTest&>(T);
       t.TheShell()->ShowCloudExchange("KOB");
       QWidget* form = t.TheShell()->Screen(TScreen::CloudExchange);
       t.Type(form, "AmountEdit", "2,5");
       t.Click(t.Child<QPushButton>(form, "ExchangeButton"));
       return form;
     }},
    {"coin game", "DoCoinGame",
     [](CoreGuardTest& T) -> QWidget* {
       auto& t = static_cast<CoreGuardTableTest&>(T);
       auto* form = t.Own(std::make_unique<TGameCoinForm>());
       form->SetWallet("KOB", "addr", "", 10);
       t.Click(t.Child<QPushButton>(form, "Path5"));
       // Checked directly after the click, before further events run: a refused game must not
       // leave the coin turning.
       EXPECT_FALSE(form->Spinning());
       return form;
     }},
    {"staking", "DoUnstakeToken",
     [](CoreGuardTest& T) -> QWidget* {
       auto& t = static_cast<CoreGuardTableTest&>(T);
       auto* frame = t.Own(std::make_unique<TStakingStatisticFrame>());
       // The stake is handed over before the button is looked up, so the frame already has
       // something to unstake.
       frame->DoUpdateStakings({OpenStake()});
       t.Click(t.Child<QPushButton>(frame, "StartWorkRectangle"));
       return frame;
     }},
    {"NFT", "DoNftBurn",
     [](CoreGuardTest& T) -> QWidget* {
       auto& t = static_cast<CoreGuardTableTest&>(T);
       t.TheShell()->ShowNftItem(OwnedItem());
       QWidget* form = t.TheShell()->Screen(TScreen::NFTItem);
       t.Click(t.Child<QPushButton>(form, "DeleteRectangle"));
       return form;
     }},
    {"node", "DoStartUpdate",
     [](CoreGuardTest& T) -> QWidget* {
       auto& t = static_cast<CoreGuardTableTest&>(T);
       t.TheShell()->ShowUpdate();
       auto* form = ShellScreen<TNodeUpdateForm>(t, TScreen::NodeUpdate);
       // The key is sent as an event, so the failure happens inside Qt's dispatch and has to be
       // stopped before it gets back there.
       QTest::keyClick(form->UpdateButton(), Qt::Key_Return);
       return form;
     }},
    {"settings", "DoSetConnected",
     [](CoreGuardTest& T) -> QWidget* {
       auto& t = static_cast<CoreGuardTableTest&>(T);
       t.TheShell()->ShowNode();
       auto* form = ShellScreen<TNodeForm>(t, TScreen::Node);
       QTest::keyClick(form->SwitchFrame(), Qt::Key_Space);
       return form;
     }},
};

TEST_P(CoreGuardTableTest, AFailingOperationIsShownAndTheProgramRunsOn) {
  const TRow& row = GetParam();
  // A QPointer turns null when its widget is destroyed, so the last check can tell a live screen
  // from a deleted one. A plain pointer would look the same in both cases.
  QPointer<QWidget> form;
  EXPECT_NO_THROW(form = row.Act(*this));
  const std::string text = std::string(row.Operation) + " refused";
  // Contains accepts other messages beside the expected one, so a screen may show more without
  // failing its row.
  EXPECT_THAT(Messages(), ::testing::Contains(text)) << row.Family;
  // The event loop goes on and the screen is still there.
  QCoreApplication::processEvents();
  EXPECT_FALSE(form.isNull()) << row.Family;
}

// Test names may not hold spaces, so only letters and digits are kept: "cloud exchange" becomes
// "cloudexchange". Families must still differ after that, since names have to be unique. The cast
// is needed because isalnum is undefined for negative char values.
std::string RowName(const ::testing::TestParamInfo<TRow>& Info) {
  std::string name;
  for (const char* c = Info.param.Family; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

INSTANTIATE_TEST_SUITE_P(Families, CoreGuardTableTest, ::testing::ValuesIn(kRows), RowName);

}  // namespace
}  // namespace norvex::ui::test
