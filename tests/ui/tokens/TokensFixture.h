// The real shell over a mock core, with the fakes of its seams, for the token, payment and
// contract screens.
#pragma once

#include <gmock/gmock.h>

#include <QApplication>
#include <QTest>

#include "../ShellFixture.h"
#include "app/AppRefs.h"
#include "text/TextLanguage.h"
#include "text/TextTable.h"
#include "ui/tokens/Register.h"

namespace norvex::ui::test {

class TScreensCore : public norvex::test::TNullAppCore {
 public:
  MOCK_METHOD(void, HandleException, (std::exception_ptr), (override));
  MOCK_METHOD(queries::TIcos, GetOwnedIco, (), (override));
  MOCK_METHOD(queries::TIco, GetIco, (int32_t), (override));
  MOCK_METHOD(std::vector<queries::TFileItem>, GetFiles, (), (override));
  MOCK_METHOD(void, DownloadSymbolImage, (const std::string&, int64_t), (override));
  MOCK_METHOD(void, DoCrowdsale,
              (const std::string&, const std::string&, const std::string&, int32_t, int64_t,
               long double, TDateTime, TDateTime, long double, int32_t, int32_t),
              (override));
  MOCK_METHOD(void, DoIcoDetail, (const std::string&, long double, int32_t, int32_t), (override));
  MOCK_METHOD(void, DoPayment, (int64_t, TPaymentStatus), (override));
  MOCK_METHOD(bool, GetNodeMode, (), (override));
  MOCK_METHOD(void, DoUpdatePayments, (), (override));
  MOCK_METHOD(queries::TContracts, GetOwnedContracts, (), (override));
  MOCK_METHOD(void, DoAddPaymentContract,
              (const std::string&, const std::string&, const std::string&), (override));
  std::string FormatAmount(const std::string& Symbol, bool, long double Amount) override {
    return std::to_string(static_cast<int64_t>(Amount)) + " " + Symbol;
  }
};

class ScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLanguage(TTextLanguage::English);
    Core = std::make_shared<::testing::NiceMock<TScreensCore>>();
    norvex::AppCore = Core;
    TUICoreSeams seams;
    seams.Clock = std::make_unique<TFakeClock>(Now);
    seams.Dialogs = std::make_unique<TFakeDialogs>(Dialogs);
    seams.Notifier = std::make_unique<TFakeNotifier>(Notifications);
    seams.Quit = [] {};
    Shell = std::make_shared<TUICore>(std::move(seams));
    RegisterTokenScreens(*Shell);
    norvex::UI = Shell;
    // An exception of a click reaches the core's handler, which shows it.
    ON_CALL(*Core, HandleException(::testing::_)).WillByDefault([this](std::exception_ptr E) {
      try {
        std::rethrow_exception(E);
      } catch (const std::exception& Error) {
        Shown.push_back(Error.what());
      }
    });
  }

  void TearDown() override {
    norvex::UI.reset();
    Shell.reset();
    norvex::AppCore.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetLanguage(TTextLanguage::English);
  }

  template <class T>
  T* Child(QWidget* Form, const char* Name) {
    T* found = Form->findChild<T*>(Name);
    EXPECT_NE(found, nullptr) << Name;
    return found;
  }

  // A click through the application, as the user makes it: exceptions reach the core.
  static void Click(QWidget* Widget) {
    ASSERT_NE(Widget, nullptr);
    QTest::mouseClick(Widget, Qt::LeftButton, {}, Widget->rect().center());
  }

  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& message : Dialogs.Messages) texts.push_back(message.Text);
    return texts;
  }

  std::chrono::steady_clock::time_point Now =
      std::chrono::steady_clock::time_point{} + std::chrono::hours(1000);
  TDialogLog Dialogs;
  TNotifierLog Notifications;
  std::vector<std::string> Shown;
  std::shared_ptr<::testing::NiceMock<TScreensCore>> Core;
  std::shared_ptr<TUICore> Shell;
};

inline queries::TIco MakeIco(int64_t ID, const std::string& Symbol, const std::string& Name,
                             long double Price = 1, long double Supply = 1000) {
  queries::TIco ico;
  ico.ID = ID;
  ico.Symbol = Symbol;
  ico.Name = Name;
  ico.FiatPrice = Price;
  ico.TotalSupply = Supply;
  return ico;
}

}  // namespace norvex::ui::test
