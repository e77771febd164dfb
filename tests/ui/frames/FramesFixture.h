// The frames' tests: a fake clock under every glide and motion, a form to show overlays on, and
// pointer and key helpers that send events straight to a widget.
#pragma once

#include <gmock/gmock.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <memory>
#include <vector>

#include "../../app/NullAppCore.h"
#include "../../app/NullUI.h"
#include "ui/frames/FrameClock.h"
#include "ui/frames/Glide.h"

namespace norvex::ui::test {

class TDownloadCore : public norvex::test::TNullAppCore {
 public:
  MOCK_METHOD(void, DoDownload, (), (override));
};

// The IUI operations the bars call.
class TBarsUI : public norvex::test::TNullUI {
 public:
  MOCK_METHOD(void, Backward, (), (override));
  MOCK_METHOD(void, Cancel, (), (override));
  MOCK_METHOD(void, ShowMenu, (), (override));
  MOCK_METHOD(void, ShowListWallet, (), (override));
  MOCK_METHOD(void, ShowProducts, (), (override));
  MOCK_METHOD(void, ShowNode, (), (override));
  MOCK_METHOD(void, ShowStakingStatistic, (), (override));
};

class TFramesClock : public IMonotonicClock {
 public:
  explicit TFramesClock(std::chrono::steady_clock::time_point& Now) : FNow(Now) {}
  std::chrono::steady_clock::time_point Now() override { return FNow; }

 private:
  std::chrono::steady_clock::time_point& FNow;
};

// A form that records the keys that reach it.
class TRecordingForm : public QWidget {
 public:
  TRecordingForm() { resize(346, 600); }
  std::vector<int> Keys;

 protected:
  void keyPressEvent(QKeyEvent* Event) override { Keys.push_back(Event->key()); }
};

class FramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFrameClock(std::make_unique<TFramesClock>(Now));
    Form = std::make_unique<TRecordingForm>();
    Form->show();
    Form->activateWindow();
    (void)QTest::qWaitForWindowActive(Form.get(), 1000);
  }
  void TearDown() override {
    Form.reset();
    SetFrameClock(nullptr);
  }

  // Moves the clock and steps every running glide at the new time.
  void Advance(int Ms) {
    Now += std::chrono::milliseconds(Ms);
    TGlide::StepAll();
  }
  // Advances in small ticks, as the timer would.
  void Run(int Ms, int Tick = 8) {
    for (int t = 0; t < Ms; t += Tick) Advance(Tick);
  }

  static void Mouse(QWidget* Target, QEvent::Type Type, QPointF At) {
    const Qt::MouseButton button = Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons =
        Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(Type, At, Target->mapToGlobal(At), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(Target, &event);
  }
  static void Press(QWidget* Target, QPointF At) { Mouse(Target, QEvent::MouseButtonPress, At); }
  static void Move(QWidget* Target, QPointF At) { Mouse(Target, QEvent::MouseMove, At); }
  static void Release(QWidget* Target, QPointF At) {
    Mouse(Target, QEvent::MouseButtonRelease, At);
  }
  static void Key(QWidget* Target, int Key) {
    QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier);
    QApplication::sendEvent(Target, &press);
    QKeyEvent release(QEvent::KeyRelease, Key, Qt::NoModifier);
    QApplication::sendEvent(Target, &release);
  }
  // The widget that has the keyboard now, else the form.
  QWidget* Focused() const {
    QWidget* w = Form->focusWidget();
    return w ? w : Form.get();
  }

  std::chrono::steady_clock::time_point Now{std::chrono::hours(1)};
  std::unique_ptr<TRecordingForm> Form;
};

}  // namespace norvex::ui::test
