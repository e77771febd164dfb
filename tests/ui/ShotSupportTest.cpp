// The lint must catch what a reviewer would see in a picture, and stay quiet on a sound screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <memory>

#include "ShotSupport.h"
#include "text/TextLanguage.h"
#include "ui/frames/Glide.h"
#include "ui/resources/Fonts.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"

namespace norvex::ui::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A sound look (white on the page, a primary button), so that each case shows only its fault.
std::unique_ptr<QWidget> Screen(const QString& LabelText, QSize ButtonSize, bool Wrap = false) {
  auto root = std::make_unique<QWidget>();
  root->setObjectName("Root");
  root->setAttribute(Qt::WA_StyledBackground);
  Style::set(root.get(), "surface", "page");
  auto* label = new QLabel(LabelText, root.get());
  label->setObjectName("Title");
  label->setWordWrap(Wrap);
  label->setGeometry(10, 10, 120, 20);
  Style::set(label, "surface", "page");
  auto* button = new QPushButton("OK", root.get());
  button->setObjectName("Ok");
  button->setGeometry(QRect(QPoint(10, 40), ButtonSize));
  Style::set(button, "variant", "primary");
  return root;
}

TEST(ShotLint, FindsWhatAPictureWouldShow) {
  struct Case {
    const char* What;
    QString Text;
    QSize Button;
    std::vector<std::string> Required;
    const char* Expected;  // nullptr: clean
  };
  const QString longText = QString("A caption far too long for one hundred and twenty pixels");
  const Case cases[] = {
      {"sound screen", "Short", {60, 44}, {"Title", "Ok"}, nullptr},
      {"cut label", longText, {60, 44}, {}, "Title: text cut"},
      {"unintended elision", QString("Name") + QChar(0x2026), {60, 44}, {}, "Title: text elided"},
      {"small button", "Short", {60, 30}, {}, "Ok: hit area 60x30 under 40"},
      {"missing component", "Short", {60, 44}, {"Amount"}, "Amount: missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    auto root = Screen(c.Text, c.Button);
    const TShotResult shot = TakeShot(*root, "lint", "Screen", c.What, "en", 1, c.Required);
    if (!c.Expected)
      EXPECT_THAT(shot.Problems, IsEmpty());
    else
      EXPECT_THAT(shot.Problems, ElementsAre(HasSubstr(c.Expected)));
  }
}

TEST(ShotLint, PartlyPastTheRightEdgeIsCutButParkedIsNot) {
  auto root = Screen("Short", {60, 44});
  auto* wide = new QWidget(root.get());
  wide->setObjectName("Wide");
  wide->setGeometry(300, 100, 80, 10);
  auto* parked = new QWidget(root.get());
  parked->setObjectName("Parked");
  parked->setGeometry(kShotWidth, 100, 80, 10);
  const TShotResult shot = TakeShot(*root, "lint", "Screen", "edge", "en", 2);
  EXPECT_THAT(shot.Problems, ElementsAre(HasSubstr("Wide: past the right edge")));
}

// Past its parent on any side is cut, not only on the right: a knob half out of its track at the
// start, a caption hanging under its row.
TEST(ShotLint, PartlyOutsideItsParentOnAnySideIsCut) {
  const struct {
    const char* What;
    QRect Child;
    bool Cut;
  } cases[] = {
      {"inside", {10, 10, 40, 20}, false},
      {"past the left side", {-10, 10, 40, 20}, true},
      {"past the bottom", {10, 50, 40, 20}, true},
      {"past the top", {10, -5, 40, 20}, true},
      {"wholly out (parked)", {0, 80, 40, 20}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    auto root = Screen("Short", {60, 44});
    auto* row = new QWidget(root.get());
    row->setObjectName("Row");
    row->setGeometry(20, 200, 200, 60);
    auto* child = new QWidget(row);
    child->setObjectName("Child");
    child->setGeometry(c.Child);
    const auto problems = LintShot(*root, {});
    if (c.Cut)
      EXPECT_THAT(problems, ElementsAre(HasSubstr("Child: cut by Row")));
    else
      EXPECT_THAT(problems, IsEmpty());
  }
}

TEST(ShotLint, WrappedTextNeedsItsHeight) {
  auto root =
      Screen(QString(80, QChar('w')).replace(QString(8, QChar('w')), "wwwwwww "), {60, 44}, true);
  const TShotResult shot = TakeShot(*root, "lint", "Screen", "wrap", "en", 1);
  EXPECT_THAT(shot.Problems, ElementsAre(HasSubstr("Title: wrapped text cut")));
}

TEST(ShotLint, EveryLanguageAtEveryScaleAndTheLanguageRestored) {
  SetLanguage(TTextLanguage::English);
  std::vector<int32_t> seen;
  const auto problems = ShotAllLanguages(
      [&] {
        seen.push_back(GetLanguage());
        auto root = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(root.get());
        auto* label = new QLabel("Fits");
        Style::set(label, "surface", "page");
        layout->addWidget(label);
        return root;
      },
      "lint", "Screen", "languages");
  EXPECT_THAT(problems, IsEmpty());
  EXPECT_THAT(seen, ElementsAre(0, 0, 1, 1, 2, 2, 3, 3));
  EXPECT_EQ(GetLanguage(), 0);
}

// A screen measures some texts when it is built (a caption's minimum width), so it must be built in
// the program's font, as the shell installs it before any screen: not only its first shot.
TEST(ShotLint, ScreensAreBuiltInTheProgramsFont) {
  const QFont before = QApplication::font();
  QApplication::setFont(QFont(QStringLiteral("DejaVu Sans")));
  std::vector<std::string> families;
  ShotAllLanguages(
      [&] {
        auto root = std::make_unique<QLabel>("Fits");
        families.push_back(QFontInfo(root->font()).family().toStdString());
        return root;
      },
      "lint", "Screen", "font");
  QApplication::setFont(before);
  ASSERT_FALSE(families.empty());
  EXPECT_EQ(families.front(), kFiguresFamily);
}

// The look: dim text on the bar, a stock-styled control, a control whose focus ring cannot show.
TEST(ShotLint, FindsTheLooksFaults) {
  LoadAppStyle();
  struct TCase {
    const char* What;
    const char* TextColor;  // the label's colour token, on the bar
    bool StockSlider;
    const char* Expected;  // nullptr: clean
  } cases[] = {
      {"white on the bar", tok::color::text, false, nullptr},
      {"text2 on the bar", tok::color::text2, false, nullptr},
      {"text3 on the bar", tok::color::text3, false, "Caption: contrast"},
      {"a stock slider", tok::color::text, true, "QSlider (no rule in the stylesheet)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    QWidget root;
    root.setObjectName("Root");
    root.setAttribute(Qt::WA_StyledBackground);
    Style::set(&root, "surface", "bar");
    auto* caption = new QLabel("Wallets", &root);
    caption->setObjectName("Caption");
    caption->setStyleSheet("color: " + QString::fromStdString(TokenValue(c.TextColor)) +
                           "; font-size: 13px;");
    caption->setGeometry(20, 20, 200, 30);
    auto* button = new QPushButton("OK", &root);
    button->setObjectName("Ok");
    button->setGeometry(20, 80, 120, 44);
    Style::set(button, "variant", "primary");
    if (c.StockSlider) (new QSlider(Qt::Horizontal, &root))->setGeometry(20, 140, 200, 30);
    const TShotResult shot = TakeShot(root, "lint", "Look", "case", "en", 1);
    if (!c.Expected)
      EXPECT_THAT(shot.Look, IsEmpty());
    else
      EXPECT_THAT(shot.Look, ElementsAre(HasSubstr(c.Expected)));
  }
  // A button filling a box of its own size still shows its ring: the ring goes up a level.
  QWidget root;
  root.setAttribute(Qt::WA_StyledBackground);
  Style::set(&root, "surface", "page");
  auto* row = new QWidget(&root);
  row->setGeometry(20, 20, 200, 44);
  auto* filling = new QPushButton("Send", row);
  filling->setObjectName("Filling");
  filling->setGeometry(0, 0, 200, 44);
  Style::set(filling, "variant", "primary");
  EXPECT_THAT(TakeShot(root, "lint", "Look", "ring", "en", 2).Look, IsEmpty());
}

// A caption on a gradient is read against the colours under its letters, whichever column of the
// gradient is most frequent in its box; white on a gradient that ends in white still fails.
TEST(ShotLint, TextOnAGradientIsJudgedByWhatIsUnderIt) {
  LoadAppStyle();
  const struct {
    const char* What;
    const char* Gradient;
    bool Readable;
  } cases[] = {
      {"white on the blue-violet gradient", "stop: 0 #445FFF, stop: 1 #9242FF", true},
      {"white on a white-ending gradient", "stop: 0 #E0E0E0, stop: 1 #FFFFFF", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    QWidget root;
    root.setAttribute(Qt::WA_StyledBackground);
    Style::set(&root, "surface", "page");
    auto* band = new QWidget(&root);
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(QString("background: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 0, %1);")
                            .arg(QLatin1String(c.Gradient)));
    band->setGeometry(20, 20, 300, 44);
    auto* caption = new QLabel("Confirm selling", band);
    caption->setObjectName("Caption");
    caption->setAlignment(Qt::AlignCenter);
    caption->setStyleSheet("color: #FFFFFF; font-size: 16px; background: transparent;");
    caption->setGeometry(0, 0, 300, 44);
    const auto look = TakeShot(root, "lint", "Look", "gradient", "en", 1).Look;
    if (c.Readable)
      EXPECT_THAT(look, IsEmpty());
    else
      EXPECT_THAT(look, ElementsAre(HasSubstr("Caption: contrast")));
  }
}

// A shot shows the screen at rest: a fade still running when it is taken has landed.
TEST(ShotLint, MotionsEndBeforeThePicture) {
  QWidget root;
  root.setAttribute(Qt::WA_StyledBackground);
  Style::set(&root, "surface", "page");
  TGlide fade;
  double opacity = 0;
  fade.OnStep([&](double Value) { opacity = Value; });
  fade.Start(0, 1, 10000);
  TakeShot(root, "lint", "Look", "rest", "en", 1);
  EXPECT_FALSE(fade.IsRunning());
  EXPECT_EQ(opacity, 1);
}

}  // namespace
}  // namespace norvex::ui::test
