// The home screen shows the connection the core reported, also when it was reported before the
// screen existed.
#include <gtest/gtest.h>

#include <QLabel>

#include "../ShellFixture.h"
#include "text/TextTable.h"
#include "ui/home/MainMenuForm.h"
#include "ui/wallet/Register.h"

namespace norvex::ui {
namespace {

class HomeConnectionTest : public test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    RegisterHomeScreens(*Shell);
    // The empty deleter leaves ownership with Shell; the global pointer only borrows it, and a
    // normal deleter would free the shell twice.
    norvex::UI = std::shared_ptr<IUI>(Shell.get(), [](IUI*) {});
  }
  void TearDown() override {
    // Cleared before the base TearDown, so the global never points to a shell that is already
    // gone.
    norvex::UI.reset();
    ShellTest::TearDown();
  }
};

TEST_F(HomeConnectionTest, StateReportedBeforeTheScreenOpens) {
  struct TCase {
    bool Active;
    int Text;
    const char* Tone;
  } cases[] = {{false, 158, "offline"}, {true, 146, "online"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Tone);
    Shell->ShowConnected(c.Active, "");
    Shell->ShowMenu();
    auto* menu = dynamic_cast<TMainMenuForm*>(Shell->Screen(TScreen::MainMenu));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->StatusModeLabel->text().toStdString(), GetText(c.Text));
    EXPECT_EQ(menu->StatusModeLabel->property("tone").toString().toStdString(), c.Tone);
    // The menu is closed after each round because the next state must again be reported before the
    // screen opens.
    Shell->CloseForm(menu);
  }
}

}  // namespace
}  // namespace norvex::ui
