// The part every screen family's fixture shares: the real shell over the family's mock core, the
// fakes of the shell's seams and, on request, of the desktop and the frames' clock. The core
// type mocks HandleException; what a click throws reaches it and lands in Shown.
#pragma once

#include <gmock/gmock.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "app/AppRefs.h"
#include "text/TextLanguage.h"
#include "ui/frames/Glide.h"
#include "ui/shell/Application.h"

class QObject;
class QWidget;

namespace norvex::ui::test {

// A shell wired to the fake clock, dialogs and notifier; quitting does nothing.
std::shared_ptr<TUICore> MakeFakeShell(std::chrono::steady_clock::time_point& Now,
                                       TDialogLog& Dialogs, TNotifierLog& Notifications);
// A core's exception handler that keeps each error's text in Shown.
std::function<void(std::exception_ptr)> KeepErrorsIn(std::vector<std::string>& Shown);
// A left click in the widget's middle, as the user makes it: exceptions reach the core.
void ClickCenter(QWidget* Widget);
// Points the desktop at a recorder of Opened; RestoreDesktop gives the real one back.
void RecordDesktop(std::vector<std::string>& Opened);
void RestoreDesktop();
// Runs the frames' clock on Now; StopFrameClock gives the real one back.
void UseFrameClock(std::chrono::steady_clock::time_point& Now);
void StopFrameClock();
// Moves Now by Ms in ticks, stepping every running glide after each.
void RunFrames(std::chrono::steady_clock::time_point& Now, int Ms, int Tick = TGlide::kTickMs);
// Drops the shell and the core, lets deferred deletes run and sets English back.
void ReleaseShell(std::shared_ptr<TUICore>& Shell);
// The text of every message box shown, in order.
std::vector<std::string> MessageTexts(const TDialogLog& Dialogs);
void ExpectFound(const QObject* Found, const char* Name);

template <class TCore>
class TScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLanguage(TTextLanguage::English);
    Core = std::make_shared<::testing::NiceMock<TCore>>();
    norvex::AppCore = Core;
    Shell = MakeFakeShell(Now, Dialogs, Notifications);
    norvex::UI = Shell;
    ON_CALL(*Core, HandleException(::testing::_)).WillByDefault(KeepErrorsIn(Shown));
    FEscapedBefore = TApplication::EscapedExceptions();
  }

  void TearDown() override {
    // A screen stops every failure at the core guard: none may unwind through Qt's dispatch.
    EXPECT_EQ(TApplication::EscapedExceptions(), FEscapedBefore) << "an exception left a Qt slot";
    ReleaseShell(Shell);
    if (FDesktopRecorded) RestoreDesktop();
    if (FFrameClockUsed) StopFrameClock();
  }

  // What the screens hand to the desktop goes to Opened instead, until the test ends.
  void RecordOpened() {
    RecordDesktop(Opened);
    FDesktopRecorded = true;
  }
  // The frames' fades and slides run on FrameNow, moved by RunGlides, until the test ends.
  void StepFrames() {
    UseFrameClock(FrameNow);
    FFrameClockUsed = true;
  }
  void RunGlides(int Ms, int Tick = TGlide::kTickMs) { RunFrames(FrameNow, Ms, Tick); }

  template <class T>
  T* Screen(TScreen Which) const {
    return dynamic_cast<T*>(Shell->Screen(Which));
  }

  template <class T>
  static T* Child(QObject* Form, const char* Name) {
    T* found = Form->findChild<T*>(Name);
    ExpectFound(found, Name);
    return found;
  }

  static void Click(QWidget* Widget) { ClickCenter(Widget); }

  std::vector<std::string> Messages() const { return MessageTexts(Dialogs); }

  std::chrono::steady_clock::time_point Now =
      std::chrono::steady_clock::time_point{} + std::chrono::hours(1000);
  std::chrono::steady_clock::time_point FrameNow =
      std::chrono::steady_clock::time_point{} + std::chrono::hours(1000);
  TDialogLog Dialogs;
  TNotifierLog Notifications;
  std::vector<std::string> Shown;
  std::vector<std::string> Opened;
  std::shared_ptr<::testing::NiceMock<TCore>> Core;
  std::shared_ptr<TUICore> Shell;

 private:
  int FEscapedBefore = 0;
  bool FDesktopRecorded = false;
  bool FFrameClockUsed = false;
};

}  // namespace norvex::ui::test
