// The press ripples of the onboarding buttons that have them.
#include "OnboardingFixture.h"
#include "ui/anim/SteppedDriver.h"
#include "ui/anim/TouchAnimation.h"

namespace norvex::ui::test {
namespace {

// The ripple's layer on Button (the layer class has no meta-object of its own).
TTouchPaintControl* RippleLayer(QWidget* Button) {
  for (QWidget* child : Button->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (auto* layer = dynamic_cast<TTouchPaintControl*>(child)) return layer;
  return nullptr;
}

struct TRippleCase {
  TScreen Screen;
  const char* Button;
};

TEST_F(OnboardingTest, PressedButtonsRippleAndADisabledOneLetsGo) {
  const TRippleCase cases[] = {{TScreen::BlockchainStatus, "ConfirmModeRectangle"},
                               {TScreen::Start, "StartWorkRectangle"},
                               {TScreen::Start, "Rectangle1"},
                               {TScreen::Start, "Rectangle2"},
                               {TScreen::QuickAccess, "Rectangle3"},
                               {TScreen::NewAutorisation, "ImportAccRectangle"},
                               {TScreen::NewRegistration, "CreateAccRectangle"},
                               {TScreen::EnterPass, "EnterRectangle"},
                               {TScreen::Install, "NextRectangle1"},
                               {TScreen::Welcome, "NextRectangle0"},
                               {TScreen::ExportPrivateKey, "rctnglBackExport"},
                               {TScreen::ImportPrivateKey, "Rectangle4"},
                               // Last: in front it holds every later show.
                               {TScreen::LockScreen, "StartWorkRectangle"}};
  TSteppedAnimationDriver driver;
  for (const TRippleCase& c : cases) {
    SCOPED_TRACE(c.Button);
    QWidget* form = Shell->CreateFormOnce(c.Screen, false);
    Shell->ShowForm(form, false);
    auto* button = Find(form, c.Button);
    ASSERT_NE(button, nullptr);
    // Nothing is drawn on a button that is not pressed.
    EXPECT_EQ(RippleLayer(button), nullptr);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    // The ripple shows after its short delay.
    driver.AdvanceBy(TTouchAnimation::kPressingDelayMs + 50);
    auto* layer = RippleLayer(button);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->geometry(), button->rect());
    // A disabled button is let go at once (the busy state disables them mid-press).
    button->setEnabled(false);
    EXPECT_EQ(RippleLayer(button), nullptr);
    button->setEnabled(true);
  }
}

}  // namespace
}  // namespace norvex::ui::test
