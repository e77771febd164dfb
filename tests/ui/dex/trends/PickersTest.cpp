// The indicator and timeframe choosers: a choice, a tap beside the texts or the Back key closes
// them and reports the choice once; none is never reported.
#include "../DexFixture.h"
#include "ui/dex/DexCommon.h"
#include "ui/dex/trends/Pickers.h"

namespace norvex::ui::test {
namespace {

// Exercises the two choosers on a bare host widget, with no trends screen behind them, and reads
// what they report from the calls recorded by Ui. The closing tests show a chooser on Host, set
// the current choice after that, close it by a choice, a tap beside the texts or Escape, and then
// compare the recorded calls. Host is built anew for each test and has to exist before a chooser
// is shown on it.
class PickersTest : public DexTest {
 protected:
  void SetUp() override {
    DexTest::SetUp();
    Host = std::make_unique<QWidget>();
    Host->resize(346, 720);
    Host->show();
  }
  void TearDown() override {
    Host.reset();
    DexTest::TearDown();
  }
  static void TapBeside(TDEXOverlayFrame& Frame) {
    // Two pixels in from the left and bottom edges. The events go straight to the overlay, so the
    // point only has to lie outside the panel that holds the texts.
    const QPoint corner(2, Frame.height() - 2);
    QTest::mousePress(&Frame, Qt::LeftButton, {}, corner);
    QTest::mouseRelease(&Frame, Qt::LeftButton, {}, corner);
  }
  std::unique_ptr<QWidget> Host;
};

TEST_F(PickersTest, ClosingReportsTheCurrentChoice) {
  enum class TClose { Choice, Beside, Escape };
  struct Case {
    TClose close;
    const char* want;
  };
  const Case cases[] = {{TClose::Choice, "SetDEXTimeframe(7)"},
                        {TClose::Beside, "SetDEXTimeframe(3)"},
                        {TClose::Escape, "SetDEXTimeframe(3)"}};
  TTimeframesFrame frame;
  for (const Case& c : cases) {
    // The calls pile up over the cases, and the comparison below takes the whole list, so a call
    // left from the case before or a second report of the same closing would fail it.
    Ui->Clear();
    frame.Show(Host.get());
    frame.SetTimeframe(3);
    ASSERT_TRUE(frame.IsOnForm());
    EXPECT_EQ(frame.ChoiceText(3)->property("selected").toString().toStdString(), "true");
    if (c.close == TClose::Choice) Click(frame.ChoiceText(7));
    if (c.close == TClose::Beside) TapBeside(frame);
    if (c.close == TClose::Escape) QTest::keyClick(&frame, Qt::Key_Escape);
    EXPECT_FALSE(frame.IsOnForm());
    EXPECT_EQ(Ui->CallsOf("SetDEXTimeframe"), std::vector<std::string>{c.want});
  }
}

TEST_F(PickersTest, NoChoiceIsNeverReported) {
  TIndicatorsFrame indicators;
  indicators.Show(Host.get());
  EXPECT_EQ(indicators.Choice(), 0);
  QTest::keyClick(&indicators, Qt::Key_Escape);
  indicators.Show(Host.get());
  // Sets none explicitly, where the round above left the choice untouched; both must stay silent.
  indicators.SetIndicator(0);
  TapBeside(indicators);
  TTimeframesFrame timeframes;
  timeframes.Show(Host.get());
  QTest::keyClick(&timeframes, Qt::Key_Escape);
  EXPECT_FALSE(Ui->Called("SetDEXIndicator"));
  EXPECT_FALSE(Ui->Called("SetDEXTimeframe"));
  // A hidden chooser has nothing left to report.
  timeframes.Hide();
  EXPECT_FALSE(Ui->Called("SetDEXTimeframe"));
}

TEST_F(PickersTest, VeilAndPanelCarryTheirNames) {
  TIndicatorsFrame indicators;
  TTimeframesFrame timeframes;
  for (QWidget* frame : {static_cast<QWidget*>(&indicators), static_cast<QWidget*>(&timeframes)}) {
    EXPECT_NE(frame->findChild<QWidget*>("BackGroundRectangle"), nullptr)
        << frame->objectName().toStdString();
    EXPECT_NE(frame->findChild<QWidget*>("FrameRectangle"), nullptr)
        << frame->objectName().toStdString();
  }
}

TEST_F(PickersTest, IndicatorChoice) {
  TIndicatorsFrame frame;
  frame.Show(Host.get());
  frame.SetIndicator(1);
  Click(frame.ChoiceText(2));
  frame.Show(Host.get());
  frame.SetIndicator(2);
  // The choice is still 2, and closing reports it again: an unchanged choice is not held back.
  TapBeside(frame);
  EXPECT_EQ(Ui->CallsOf("SetDEXIndicator"),
            (std::vector<std::string>{"SetDEXIndicator(2)", "SetDEXIndicator(2)"}));
  // Choices run from 1 to 3, so the numbers on either side have no text.
  EXPECT_EQ(frame.ChoiceText(0), nullptr);
  EXPECT_EQ(frame.ChoiceText(4), nullptr);
}

}  // namespace
}  // namespace norvex::ui::test
