// A press on a gliding list only stops the glide.
#include <gmock/gmock.h>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QTest>
#include <QVBoxLayout>

#include "ui/base/BaseForm.h"
#include "ui/base/BaseFrame.h"
#include "ui/base/GlideGuard.h"

namespace norvex::ui::test {
namespace {

// 40 rows of 40 pixels make at least 1600, far more than the 400-pixel screen, so there is room to
// glide to 800.
constexpr int kRows = 40;

// A screen with a header button above a list of row buttons.
template <class TBase>
class TListScreen : public TBase {
 public:
  TListScreen() {
    // TBase is a template parameter, so its members are found only through this->.
    this->resize(346, 400);
    auto* layout = new QVBoxLayout(this);
    Header = new QPushButton("header", this);
    layout->addWidget(Header);
    Box = new QScrollArea(this);
    // Created without a parent: setWidget below hands it to the scroll area, and the row buttons
    // become its children through the layout.
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    for (int i = 0; i < kRows; ++i) {
      auto* row = new QPushButton(QString("row %1").arg(i));
      row->setFixedHeight(40);
      rows->addWidget(row);
      Rows.push_back(row);
    }
    Box->setWidget(content);
    Box->setWidgetResizable(true);
    layout->addWidget(Box);
    QScroller::scroller(Box->viewport());
    this->SetControlledScrollBox(Box);
    for (QPushButton* b : Rows)
      QObject::connect(b, &QPushButton::clicked, [this, b] { Clicked.push_back(b); });
    QObject::connect(Header, &QPushButton::clicked, [this] { Clicked.push_back(Header); });
  }

  // Five seconds, so that the glide is still running when a test sends its clicks.
  void Glide() { QScroller::scroller(Box->viewport())->scrollTo(QPointF(0, 800), 5000); }
  // The first row that is not clipped, so that a click at its centre lands in the visible list. It
  // needs a shown screen, since a hidden widget has an empty visible region.
  QPushButton* VisibleRow() {
    for (QPushButton* row : Rows)
      if (row->visibleRegion().boundingRect().height() == row->height()) return row;
    return nullptr;
  }

  QPushButton* Header = nullptr;
  QScrollArea* Box = nullptr;
  std::vector<QPushButton*> Rows;
  std::vector<QPushButton*> Clicked;
};

template <class TScreenType>
class GlideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen.show();
    // Lets the layout settle, as VisibleRow depends on real positions.
    QCoreApplication::processEvents();
  }
  TScreenType Screen;
};

using Screens = ::testing::Types<TListScreen<TBaseForm>, TListScreen<TBaseFrame>>;
TYPED_TEST_SUITE(GlideTest, Screens);

TYPED_TEST(GlideTest, PressOnAGlidingListStopsItAndHitsNoRow) {
  auto& s = this->Screen;
  s.Glide();
  ASSERT_TRUE(IsScrolling(s.Box));
  QPushButton* row = s.VisibleRow();
  ASSERT_NE(row, nullptr);
  // Sends a press and a release: the press stops the glide, and the release must not turn into a
  // click on the row either.
  QTest::mouseClick(row, Qt::LeftButton);
  EXPECT_FALSE(IsScrolling(s.Box));
  EXPECT_TRUE(s.Clicked.empty());
  // At rest the next press hits the row.
  QTest::mouseClick(row, Qt::LeftButton);
  EXPECT_EQ(s.Clicked, std::vector<QPushButton*>{row});
}

TYPED_TEST(GlideTest, PressOutsideTheGlidingListPasses) {
  auto& s = this->Screen;
  s.Glide();
  QTest::mouseClick(s.Header, Qt::LeftButton);
  EXPECT_EQ(s.Clicked, std::vector<QPushButton*>{s.Header});
  EXPECT_TRUE(IsScrolling(s.Box));
}

TYPED_TEST(GlideTest, HeldButtonLetsGoWithoutAClick) {
  auto& s = this->Screen;
  QTest::mousePress(s.Header, Qt::LeftButton);
  ASSERT_TRUE(s.Header->isDown());
  s.Glide();
  QPushButton* row = s.VisibleRow();
  QTest::mousePress(row, Qt::LeftButton);
  // The press on the gliding list also lifts the header button that was still held, and without a
  // click, so its late release below records nothing.
  EXPECT_FALSE(s.Header->isDown());
  QTest::mouseRelease(s.Header, Qt::LeftButton);
  EXPECT_TRUE(s.Clicked.empty());
}

TEST(GlideTest, ScreenWithoutABoxIsAPlainForm) {
  TBaseForm form;
  auto* button = new QPushButton("ok", &form);
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
  form.show();
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  // A null box counts as not scrolling, so a screen that never set one can be asked too.
  EXPECT_FALSE(IsScrolling(nullptr));
}

}  // namespace
}  // namespace norvex::ui::test
