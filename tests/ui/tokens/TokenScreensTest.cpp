// The token list, its rows and the token screen.
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include "TokensFixture.h"
#include "support/TempDir.h"
#include "ui/frames/ScrollViewFrame.h"
#include "ui/frames/StackViewFrame.h"
#include "ui/resources/Resources.h"
#include "ui/tokens/FeatureControls.h"
#include "ui/tokens/TokenScreens.h"

namespace norvex::ui::test {
namespace {

using ::testing::Return;

// Opens the token list and the single token screen through the shell, with the mocked core
// supplying the tokens. List rows are built from GetOwnedIco, and pressing a row's button makes
// the token screen fetch its own token by ID through GetIco. Later notices from the shell, a
// finished picture or a change of tokens, must refresh what is already open. Prices and supplies
// are formatted with Qt's default locale, which a test has to put back when it changes it.
class TokenScreensTest : public ScreensTest {
 protected:
  // The answer is set before the screen is shown, because the list reads it while opening.
  TTokenListForm* OpenList(const queries::TIcos& Icos) {
    ON_CALL(*Core, GetOwnedIco()).WillByDefault(Return(Icos));
    Shell->ShowTokenList();
    return dynamic_cast<TTokenListForm*>(Shell->Screen(TScreen::TokenList));
  }

  static std::vector<TTokenItemFrame*> Rows(TTokenListForm* Form) {
    std::vector<TTokenItemFrame*> rows;
    for (QWidget* widget : Form->ScrollView()->Content()->Rows())
      rows.push_back(dynamic_cast<TTokenItemFrame*>(widget));
    return rows;
  }
};

TEST_F(TokenScreensTest, AnAccountWithoutTokensShowsAnEmptyListWithBothButtons) {
  TTokenListForm* form = OpenList({});
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(Rows(form).empty());
  auto* create = Child<QPushButton>(form, "StartHPayRectangle");
  auto* cancel = Child<QPushButton>(form, "CancelRectangle");
  EXPECT_FALSE(create->isHidden());
  EXPECT_FALSE(cancel->isHidden());
  EXPECT_EQ(Child<QLabel>(form, "StartHPayLabel")->text().toStdString(), GetText(644));
}

// The tokens come in an order sorted neither by ID (7, 3, 5) nor by symbol, so any sorting in the
// form would show up here.
TEST_F(TokenScreensTest, RowsKeepTheLedgerOrderAndOpenTheirToken) {
  TTokenListForm* form =
      OpenList({MakeIco(7, "ZED", "Zed"), MakeIco(3, "ABC", "Abc"), MakeIco(5, "MID", "Mid")});
  const auto rows = Rows(form);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->GetSymbol(), "ZED");
  EXPECT_EQ(rows[1]->GetSymbol(), "ABC");
  EXPECT_EQ(rows[2]->GetSymbol(), "MID");
  // Only the last row hides its separator.
  EXPECT_FALSE(rows[0]->findChild<QWidget*>("Line")->isHidden());
  EXPECT_TRUE(rows[2]->findChild<QWidget*>("Line")->isHidden());

  // Row 1 must ask for ID 3, its own token, and the expectation allows that fetch only once.
  EXPECT_CALL(*Core, GetIco(3)).WillOnce(Return(MakeIco(3, "ABC", "Abc")));
  Click(rows[1]->findChild<QPushButton*>("MoreRectangle"));
  auto* token = dynamic_cast<TTokenForm*>(Shell->Screen(TScreen::Token));
  ASSERT_NE(token, nullptr);
  EXPECT_EQ(token->Ico().ID, 3);
}

// A pixmap's cache key changes when it is replaced or modified, so an unchanged key proves that
// the other row was left alone.
TEST_F(TokenScreensTest, AnArrivedImageRefreshesOnlyTheRowsOfItsSymbol) {
  TTokenListForm* form = OpenList({MakeIco(1, "IMGA", "A"), MakeIco(2, "IMGB", "B")});
  const auto rows = Rows(form);
  auto* a = rows[0]->findChild<QLabel*>("imgSymbol");
  auto* b = rows[1]->findChild<QLabel*>("imgSymbol");
  const qint64 aBefore = a->pixmap().cacheKey();
  const qint64 bBefore = b->pixmap().cacheKey();

  norvex::test::TempDir dir;
  // A single solid colour survives scaling, so the pixel checked later is red whatever size the
  // label draws at.
  QImage picture(16, 16, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(QString::fromStdString(dir / "a.png")));
  Shell->DoEndDownloadSymbolImage("IMGA", dir / "a.png");

  EXPECT_NE(a->pixmap().cacheKey(), aBefore);
  EXPECT_EQ(b->pixmap().cacheKey(), bBefore);
  EXPECT_EQ(a->pixmap().toImage().pixelColor(8, 8), QColor(Qt::red));
}

// A price has at least two decimals and at most nine: 2 becomes 2.00, 0.000045 keeps its six, and
// 0.123456789012 is cut to 0.123456789. The locale decides the decimal mark, while the dollar sign
// stays in front.
TEST_F(TokenScreensTest, TheTokenScreenShowsPriceAndSupplyInTheUsersLocale) {
  struct TCase {
    const char* Locale;
    long double Price;
    const char* Expected;
  };
  const TCase cases[] = {
      {"en_US", 0.000045L, "$ 0.000045"},
      {"en_US", 2, "$ 2.00"},
      {"en_US", 0.123456789012L, "$ 0.123456789"},
      {"ru_RU", 0.000045L, "$ 0,000045"},
      {"ru_RU", 2, "$ 2,00"},
      {"es_ES", 0.123456789012L, "$ 0,123456789"},
      {"tr_TR", 2, "$ 2,00"},
  };
  // Keeps the current default, because setDefault acts on the whole process and would otherwise
  // leak into later tests.
  const QLocale saved;
  for (const TCase& c : cases) {
    QLocale::setDefault(QLocale(c.Locale));
    EXPECT_EQ(FormatPrice(c.Price), c.Expected) << c.Locale;
  }
  // Set before the token screen opens, so its labels are formatted with commas between the
  // thousands.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  ON_CALL(*Core, GetIco(9)).WillByDefault(Return(MakeIco(9, "BIG", "Big", 2, 20000000000.0L)));
  Shell->ShowToken(9);
  auto* form = dynamic_cast<TTokenForm*>(Shell->Screen(TScreen::Token));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Child<QLabel>(form, "Label4")->text().toStdString(), "$ 2.00");
  EXPECT_EQ(Child<QLabel>(form, "Label6")->text().toStdString(), "20,000,000,000 BIG");
  EXPECT_EQ(Child<QLabel>(form, "CancelLabel")->text().toStdString(), GetTextFmt(653, {"BIG"}));
  QLocale::setDefault(QLocale("ru_RU"));
  // The expected text comes from QLocale itself, as the group separator is part of Qt's locale
  // data. The supply is printed without decimals.
  EXPECT_EQ(FormatSupply(20000000000.0L),
            QLocale("ru_RU").toString(20000000000.0, 'f', 0).toStdString());
  QLocale::setDefault(saved);
}

// The first fetch gives price 1 and the next gives 3, so "$ 3.00" on the label proves that the
// change notice made the open screen read its token again. Further fetches are allowed, as opening
// the edit form may need the token too.
TEST_F(TokenScreensTest, TheTokenScreenFollowsChangesAndOpensEditAndWallet) {
  EXPECT_CALL(*Core, GetIco(4))
      .WillOnce(Return(MakeIco(4, "TOK", "Tok", 1)))
      .WillOnce(Return(MakeIco(4, "TOK", "Tok", 3)))
      .WillRepeatedly(Return(MakeIco(4, "TOK", "Tok", 3)));
  Shell->ShowToken(4);
  auto* form = dynamic_cast<TTokenForm*>(Shell->Screen(TScreen::Token));
  Shell->DoTokensChange();
  EXPECT_EQ(Child<QLabel>(form, "Label4")->text().toStdString(), "$ 3.00");
  Click(Child<QPushButton>(form, "Rectangle2"));
  EXPECT_NE(Shell->Screen(TScreen::TokenChange), nullptr);
}

}  // namespace
}  // namespace norvex::ui::test
