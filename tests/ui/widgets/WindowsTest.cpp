/*
 * Checks the behaviour of the message window, the text frame and the toast: wrapping, link clicks,
 * the way windows free themselves, and the toast's timing. Clicks are real mouse events aimed at
 * points that the label reports for a text position, so they follow the text wherever it wraps.
 * The toast tests run on a stepped clock. The toast is reached through the global ToastWindow(),
 * so their fixture removes it before the next test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "ui/anim/SteppedDriver.h"
#include "ui/resources/Fonts.h"
#include "ui/style/Style.h"
#include "ui/widgets/LinkLabel.h"
#include "ui/widgets/MessageWindow.h"
#include "ui/widgets/TextFrame.h"
#include "ui/widgets/ToastWindow.h"

namespace norvex::ui {
namespace {

// The program's look: the bundled font and the one stylesheet.
class StyledTest : public ::testing::Test {
 protected:
  StyledTest() {
    InstallPlatformFont("Acrom");
    LoadAppStyle();
  }
};

using MessageWindowTest = StyledTest;
using TextFrameTest = StyledTest;

// Deferred deletions wait for an event loop, which these tests do not run; this carries them out
// at once, so a QPointer can show that a window is gone.
void FlushDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Words joined by single spaces, with none at either end: 2 gives "wallet wallet", 0 gives an
// empty string.
std::string LongText(int Words) {
  std::string text;
  for (int i = 0; i < Words; ++i) text += (i ? " " : "") + std::string("wallet");
  return text;
}

TEST_F(MessageWindowTest, WrapsAtTheScreenWidthLessMargins) {
  // A screen of 500 loses 120 to the margins. The same margins would leave 1800 of 1920, so the
  // 450 there is an upper limit.
  EXPECT_EQ(TMessageForm::MaxTextWidth(500), 380);
  EXPECT_EQ(TMessageForm::MaxTextWidth(1920), 450);

  QPointer<TMessageForm> form = ShowLinkMessage(LongText(80), {});
  const int screen = QApplication::primaryScreen()->geometry().width();
  const QSizeF text = form->Text1().LaidOutSize();
  EXPECT_LE(text.width(), TMessageForm::MaxTextWidth(screen));
  // Lines break between words, so some room stays free at the end; 60 is the allowance for a word
  // that no longer fit.
  EXPECT_GT(text.width(), TMessageForm::MaxTextWidth(screen) - 60) << "uses the width";
  EXPECT_GT(text.height(), 3 * QFontMetrics(form->Text1().font()).height());
  EXPECT_GE(form->width(), form->Text1().geometry().right()) << "the text is not clipped";
  EXPECT_GE(form->Button1().height(), 40);
  form->close();
  FlushDeletes();
}

TEST_F(MessageWindowTest, ALinkClickCallsAndStaysOKFrees) {
  std::vector<std::string> clicked;
  QPointer<TMessageForm> form =
      ShowLinkMessage("Read the <a href=\"https://terms\">terms</a> first.",
                      [&](const std::string& Link) { clicked.push_back(Link); });
  // Lets the window settle before points are taken from its text.
  QApplication::processEvents();
  TLinkLabel& text = form->Text1();
  // "Read the " is 9 characters, so position 10 is inside the link and 2 is in plain text. Only
  // the first click may add an entry.
  QTest::mouseClick(&text, Qt::LeftButton, {}, text.PositionOf(10).toPoint());
  QTest::mouseClick(&text, Qt::LeftButton, {}, text.PositionOf(2).toPoint());
  EXPECT_EQ(clicked, std::vector<std::string>{"https://terms"});
  EXPECT_TRUE(form->isVisible());
  QTest::mouseMove(&text, text.PositionOf(10).toPoint());
  EXPECT_EQ(text.cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseMove(&text, text.PositionOf(1).toPoint());
  EXPECT_EQ(text.cursor().shape(), Qt::ArrowCursor);

  QTest::mouseClick(&form->Button1(), Qt::LeftButton);
  // OK only schedules the deletion, so the pointer is checked after the flush.
  FlushDeletes();
  EXPECT_TRUE(form.isNull());
}

TEST_F(TextFrameTest, HitsEachLinkWhereItWrapped) {
  TTextFrame frame;
  // Far too low for the text, so the height check below proves that the frame grows by itself.
  frame.resize(306, 10);
  std::vector<std::string> clicked;
  frame.SetLinkProc([&](const std::string& Link) { clicked.push_back(Link); });
  frame.SetLinkText(LongText(12) + " <a href=\"one\">first link</a> " + LongText(12) +
                        " <a href=\"two\">second link</a> end",
                    QColor(0xFF, 0x6F, 0x06));
  frame.show();
  QApplication::processEvents();
  const auto& links = frame.TextLinks().Links;
  ASSERT_EQ(links.size(), 2u);
  TLinkLabel& label = frame.Label1();
  EXPECT_GT(label.height(), 2 * QFontMetrics(label.font()).height()) << "the frame grew";
  for (const TLink& link : links) {
    // One character into the link, away from its border with the plain text. The links are clicked
    // in text order, which gives "one" before "two".
    const QPointF at = label.PositionOf(link.StartPos + 1);
    QTest::mouseClick(&label, Qt::LeftButton, {}, at.toPoint());
  }
  EXPECT_EQ(clicked, (std::vector<std::string>{"one", "two"}));
  QTest::mouseClick(&label, Qt::LeftButton, {}, label.PositionOf(1).toPoint());
  EXPECT_EQ(clicked.size(), 2u) << "plain text calls nothing";
}

class ToastTest : public StyledTest {
 protected:
  ToastTest() {
    form.resize(346, 720);
    form.show();
  }
  // Runs before the members are destroyed, so the toast goes while its form and the clock are
  // still there.
  ~ToastTest() override {
    if (TToastForm* toast = ToastWindow()) delete toast;
  }
  // A toast that has been freed and one that is merely hidden both count as not shown.
  bool Shown() const { return ToastWindow() && ToastWindow()->isVisible(); }

  TSteppedAnimationDriver clock;
  QWidget form;
};

// The checks fall at 600, after the fade-in; at 3950, just before the fade-out begins at 4000; at
// 4250, in the middle of it; and at 4510, past its end.
TEST_F(ToastTest, FadesInStaysFourSecondsAndFadesOut) {
  TToastForm& toast = ShowToastWindow("Copied", &form);
  EXPECT_EQ(toast.parentWidget(), &form);
  EXPECT_EQ(toast.geometry().bottom() + 1, 720 - TToastForm::kBottomGap);
  EXPECT_EQ(toast.x(), (346 - toast.width()) / 2);
  EXPECT_EQ(toast.height(), toast.Text1().height() + TToastForm::kPadHeight);
  // The clock has not moved since the toast was shown, so the fade-in is still at its start.
  EXPECT_EQ(toast.Opacity(), 0);
  EXPECT_EQ(toast.focusPolicy(), Qt::NoFocus);
  clock.AdvanceBy(600);
  EXPECT_EQ(toast.Opacity(), 1);
  clock.AdvanceBy(3950 - 600);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(toast.Opacity(), 1);
  clock.AdvanceBy(300);
  EXPECT_TRUE(Shown()) << "fading out";
  EXPECT_LT(toast.Opacity(), 1);
  clock.AdvanceBy(260);
  EXPECT_FALSE(Shown()) << "gone after 4.5 s";
}

TEST_F(ToastTest, AClickOrAnOutsideCloseFadesOutAtOnce) {
  TToastForm& toast = ShowToastWindow("Copied", &form);
  clock.AdvanceBy(1000);
  QTest::mouseClick(&toast, Qt::LeftButton);
  EXPECT_TRUE(toast.FadingOut());
  // Slightly longer than the fade-out.
  clock.AdvanceBy(520);
  EXPECT_FALSE(Shown());

  ShowToastWindow("Again", &form);
  clock.AdvanceBy(1000);
  // close() returns false because the toast turns the request down and starts its fade-out
  // instead.
  EXPECT_FALSE(ToastWindow()->close()) << "refused while shown";
  EXPECT_TRUE(Shown());
  EXPECT_TRUE(ToastWindow()->FadingOut());
  clock.AdvanceBy(520);
  EXPECT_FALSE(Shown());
}

TEST_F(ToastTest, ASecondToastStartsOver) {
  ShowToastWindow("first", &form);
  clock.AdvanceBy(3000);
  TToastForm& toast = ShowToastWindow("second, longer", &form);
  EXPECT_EQ(toast.Text1().text(), QStringLiteral("second, longer"));
  EXPECT_EQ(toast.Opacity(), 0) << "fades in again";
  // The clock stands at 4500, when the first toast would have been gone, but the second has lived
  // only 1500 and is fully visible.
  clock.AdvanceBy(1500);
  EXPECT_TRUE(Shown()) << "the first toast's timer does not end the second";
  EXPECT_EQ(toast.Opacity(), 1);
  // 4400 into the second toast: fading, yet still shown. Another 700 takes it past 4500.
  clock.AdvanceBy(2900);
  EXPECT_TRUE(Shown());
  clock.AdvanceBy(700);
  EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace norvex::ui
