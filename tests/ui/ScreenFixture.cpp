/*
 * Builds and tears down the surroundings of a screen test: a shell on fake seams, a recording
 * desktop and a frame clock moved by hand. The shell, the core, the desktop and the frame clock
 * are global, so whatever a test replaces has to be put back by the matching call. The fakes write
 * into logs owned by the caller, which must outlive them.
 */
#include "ScreenFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include "RecordingDesktop.h"
#include "lib/Desktop.h"
#include "ui/frames/FrameClock.h"

namespace norvex::ui::test {

std::shared_ptr<TUICore> MakeFakeShell(std::chrono::steady_clock::time_point& Now,
                                       TDialogLog& Dialogs, TNotifierLog& Notifications) {
  TUICoreSeams seams;
  seams.Clock = std::make_unique<TFakeClock>(Now);
  seams.Dialogs = std::make_unique<TFakeDialogs>(Dialogs);
  seams.Notifier = std::make_unique<TFakeNotifier>(Notifications);
  seams.Quit = [] {};
  return std::make_shared<TUICore>(std::move(seams));
}

std::function<void(std::exception_ptr)> KeepErrorsIn(std::vector<std::string>& Shown) {
  return [&Shown](std::exception_ptr E) {
    try {
      std::rethrow_exception(E);
    } catch (const std::exception& Error) {
      Shown.push_back(Error.what());
    }
  };
}

void ClickCenter(QWidget* Widget) {
  // ASSERT_NE returns from this helper only; the calling test goes on after the failure.
  ASSERT_NE(Widget, nullptr);
  QTest::mouseClick(Widget, Qt::LeftButton, {}, Widget->rect().center());
}

void RecordDesktop(std::vector<std::string>& Opened) {
  SetDesktop(std::make_unique<TRecordingDesktop>(Opened));
}

void RestoreDesktop() {
  SetDesktop(CreateXdgDesktop());
}

void UseFrameClock(std::chrono::steady_clock::time_point& Now) {
  SetFrameClock(std::make_unique<TFakeClock>(Now));
}

void StopFrameClock() {
  SetFrameClock(nullptr);
}

void RunFrames(std::chrono::steady_clock::time_point& Now, int Ms, int Tick) {
  // Time moves in whole ticks, so the total rounds up: 100 ms in ticks of 16 makes 7 steps, 112
  // ms.
  for (int t = 0; t < Ms; t += Tick) {
    Now += std::chrono::milliseconds(Tick);
    TGlide::StepAll();
  }
}

void ReleaseShell(std::shared_ptr<TUICore>& Shell) {
  // The global and the test's pointer share the shell, so both must go before it is destroyed.
  norvex::UI.reset();
  Shell.reset();
  norvex::AppCore.reset();
  // Objects given to deleteLater are freed here, since no event loop runs between tests.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  SetLanguage(TTextLanguage::English);
}

std::vector<std::string> MessageTexts(const TDialogLog& Dialogs) {
  std::vector<std::string> texts;
  for (const auto& message : Dialogs.Messages) texts.push_back(message.Text);
  return texts;
}

void ExpectFound(const QObject* Found, const char* Name) {
  EXPECT_NE(Found, nullptr) << Name;
}

}  // namespace norvex::ui::test
