// The markets screen: filtering, the 50-row cap, sorting, the waiting pair, the row texts and
// the connection on show.
#include <QLabel>
#include <QLineEdit>

#include "DexFixture.h"
#include "ui/dex/MarketsForm.h"

namespace norvex::ui::test {
namespace {

using ::testing::_;
using ::testing::Return;

// Feeds the markets form fixed lists and reads back its rows, labels and calls. SetPairs delivers
// the pairs and counters; the selected counter, the search text and the sorting then decide what
// Rows() returns, and Bases reduces that to symbols in display order. Opening a pair shows up in
// Ui->Trends. Showing the form is what makes it connect or ask for pairs, so only the two
// connection tests call show().
class MarketsTest : public DexTest {
 protected:
  static std::vector<std::string> Bases(const TDEXMarketsForm& Form) {
    std::vector<std::string> bases;
    for (TMarketItemFrame* row : Form.Rows()) bases.push_back(row->GetPair().SymbolBase);
    return bases;
  }
  // All counters get the number 0, so none of them is set apart from the others.
  static TDexCounters Counters(std::initializer_list<const char*> Symbols) {
    TDexCounters counters;
    for (const char* symbol : Symbols) counters.push_back({symbol, 0});
    return counters;
  }
  TDEXMarketsForm Form;
};

TEST_F(MarketsTest, ShowsAtMostFiftyRows) {
  // The counts lie above the cap, just above it, on it and below it. The same form is reused, so
  // each list must also replace the rows of the one before.
  for (size_t count : {120u, 51u, 50u, 3u}) {
    TDexPairs pairs;
    for (size_t i = 0; i < count; ++i) pairs.push_back(MakePair("T" + std::to_string(i), "KOB"));
    // A pair of another counter must not be counted: for 3 the form has to show 3 rows, not 4.
    pairs.push_back(MakePair("OTHER", "USDT"));
    Form.SetPairs(pairs, Counters({"KOB", "USDT"}));
    EXPECT_EQ(Form.Rows().size(), std::min<size_t>(count, 50)) << count;
  }
}

TEST_F(MarketsTest, FirstListSelectsFirstCounterAndTapSwitches) {
  // No counter has been chosen yet, so the first in the counter list is taken.
  Form.SetPairs({MakePair("AAA", "USDT"), MakePair("BBB", "KOB")}, Counters({"USDT", "KOB"}));
  EXPECT_EQ(Form.SelectedCounter(), "USDT");
  EXPECT_EQ(Bases(Form), std::vector<std::string>{"AAA"});
  // A later list keeps the user's counter.
  Form.CounterClick("KOB");
  // The same list again: falling back to the first counter would bring AAA back.
  Form.SetPairs({MakePair("AAA", "USDT"), MakePair("BBB", "KOB")}, Counters({"USDT", "KOB"}));
  EXPECT_EQ(Bases(Form), std::vector<std::string>{"BBB"});
  std::vector<std::string> underlined;
  // The selection is a dynamic property compared as text. Collecting all marked labels also shows
  // that the former counter lost its mark.
  for (QWidget* label : Form.CounterLabels())
    if (label->property("selected").toString() == "true")
      underlined.push_back(static_cast<QPushButton*>(label)->text().toStdString());
  EXPECT_EQ(underlined, std::vector<std::string>{"KOB"});
}

TEST_F(MarketsTest, SearchIsCaseBlindPrefixOfTheCounterPairs) {
  // AKX has the letter only inside, and KUSD belongs to the other counter, so a search for "k"
  // must leave both out.
  Form.SetPairs({MakePair("KAT", "KOB"), MakePair("kib", "KOB"), MakePair("AKX", "KOB"),
                 MakePair("KUSD", "USDT"), MakePair("IXA", "KOB")},
                Counters({"KOB", "USDT"}));
  auto* search = Child<QLineEdit>(&Form, "SearchEdit");
  search->setText("k");
  // The order is left open, since this test is not about sorting.
  EXPECT_THAT(Bases(Form), ::testing::UnorderedElementsAre("KAT", "kib"));
  EXPECT_FALSE(Form.DexSymbol().empty());
  // A Turkish UI's dotless-less "i" still finds the ASCII "I".
  SetLanguage(TTextLanguage::Turkish);
  // Under Turkish case rules "i" becomes a dotted capital, which would not match the plain "I" of
  // IXA.
  search->setText("i");
  EXPECT_EQ(Bases(Form), std::vector<std::string>{"IXA"});
  search->clear();
  // Clearing the text brings back all four KOB pairs, but not the USDT one.
  EXPECT_EQ(Form.Rows().size(), 4u);
  EXPECT_TRUE(Form.DexSymbol().empty());
}

TEST_F(MarketsTest, SortTapsGiveOrderAndArrow) {
  struct TCase {
    // Taps are carried out from left to right on one form.
    std::vector<std::pair<bool, int>> Taps;  // (arrow?, column)
    std::vector<std::string> Order;
    std::string Arrow;  // of the last tapped column
  };
  // Prices: A 3, B 1, C 2; changes: A -1, B 5, C 0.
  const std::vector<TCase> cases = {
      {{{false, 1}}, {"C", "B", "A"}, "▼"},
      {{{true, 1}}, {"A", "B", "C"}, "▼"},
      {{{true, 1}, {true, 1}}, {"C", "B", "A"}, "▲"},
      {{{false, 2}}, {"A", "C", "B"}, "▼"},
      {{{false, 2}, {false, 2}}, {"A", "C", "B"}, "▼"},
      {{{true, 3}}, {"A", "C", "B"}, "▼"},
  };
  for (const TCase& c : cases) {
    // Sorting is state of the form, so each case starts with a new one.
    TDEXMarketsForm form;
    form.SetPairs({MakePair("A", "K", 3, -1), MakePair("B", "K", 1, 5), MakePair("C", "K", 2, 0)},
                  Counters({"K"}));
    // A column tap sorts downwards, and repeating it changes nothing: prices stay 3, 2, 1 as A, C,
    // B. The first arrow tap sorts upwards, so changes of -1, 0, 5 also give A, C, B; a second one
    // turns the order round and flips the arrow.
    for (auto [arrow, column] : c.Taps) arrow ? form.ArrowClick(column) : form.ColumnClick(column);
    EXPECT_EQ(Bases(form), c.Order);
    EXPECT_EQ(form.Arrow(c.Taps.back().second), c.Arrow);
    EXPECT_EQ(form.SortColumn(), c.Taps.back().second);
  }
}

TEST_F(MarketsTest, WaitingPairOpensOnceOnTheNextList) {
  // No list has arrived, so the pair is only remembered and nothing opens yet.
  Form.SetPair("ABC/KOB");
  EXPECT_TRUE(Ui->Trends.empty());
  Form.SetPairs({MakePair("ABC", "KOB")}, Counters({"KOB"}));
  ASSERT_EQ(Ui->Trends.size(), 1u);
  EXPECT_EQ(Ui->Trends[0].SymbolBase, "ABC");
  // Opening the pair used up the request, so the same list must not open it again.
  Form.SetPairs({MakePair("ABC", "KOB")}, Counters({"KOB"}));
  EXPECT_EQ(Ui->Trends.size(), 1u);
  // Known pairs open at once; a text without a counter matches nothing.
  Form.SetPair("ABC/KOB");
  EXPECT_EQ(Ui->Trends.size(), 2u);
  Form.SetPair("ABC");
  Form.SetPairs({MakePair("ABC", "KOB")}, Counters({"KOB"}));
  EXPECT_EQ(Ui->Trends.size(), 2u);
}

TEST_F(MarketsTest, RowTexts) {
  // The row is worth 4 x 0.5 = $ 2.00. The base's rate of 100 is there to expose a mix-up, which
  // would give 400.
  ON_CALL(*Core, GetRate("USDT", "USD")).WillByDefault(Return(0.5L));
  ON_CALL(*Core, GetRate("ABC", "USD")).WillByDefault(Return(100.0L));
  TMarketItemFrame row;
  row.SetPair(MakePair("ABC", "USDT", 4, -1.5));
  auto* change = Child<QLabel>(&row, "ChangeText");
  EXPECT_EQ(change->text().toStdString(), "-1.50%");
  EXPECT_EQ(change->property("tone").toString(), "down");
  // The price is in counter units: the counter's rate values it.
  EXPECT_EQ(Child<QLabel>(&row, "USDText")->text().toStdString(), "$ 2.00");
  // NORATE has no default set, so the mock returns a rate of 0; the row then leaves the dollar
  // text empty instead of showing a zero value.
  row.SetPair(MakePair("ABC", "NORATE", 4, 0));
  EXPECT_EQ(change->text().toStdString(), "0.00%");
  // No change has no direction: neither the rising nor the falling colour.
  EXPECT_EQ(change->property("tone").toString(), "text2");
  EXPECT_TRUE(Child<QLabel>(&row, "USDText")->text().isEmpty());
}

TEST_F(MarketsTest, FirstShowIsSilentTheNextReportsError) {
  ON_CALL(*Core, IsDEXReady()).WillByDefault(Return(false));
  // Each of the three shows connects, but only the second reports the error: the first is silent,
  // and SetFirstConnection makes the third count as a first one again.
  EXPECT_CALL(*Core, DEXConnectAndLogin()).Times(3);
  EXPECT_CALL(*Core, SetDEXReady("Error")).Times(1);
  Form.show();
  // The form has to be hidden in between, since show() on a visible widget sends no new show
  // event.
  Form.hide();
  Form.show();
  Form.hide();
  Form.SetFirstConnection();
  Form.show();
}

TEST_F(MarketsTest, ReadyShowAsksForPairs) {
  // With the connection ready, the form asks for the pairs straight away and leaves the connection
  // state alone.
  ON_CALL(*Core, IsDEXReady()).WillByDefault(Return(true));
  EXPECT_CALL(*Core, DEXRequestPairs());
  EXPECT_CALL(*Core, SetDEXReady(_)).Times(0);
  Form.show();
}

TEST_F(MarketsTest, TabGoesSearchCountersHeaderRowsAndEnterOpens) {
  // L has no pairs, yet its button still belongs in the chain.
  Form.SetPairs({MakePair("A", "K"), MakePair("B", "K")}, Counters({"K", "L"}));
  std::vector<std::string> chain;
  QWidget* at = Child<QWidget>(&Form, "SearchEdit");
  // The focus chain holds every widget of the window, so the inner loop skips those that Tab does
  // not stop at.
  for (int i = 0; i < 10; ++i, at = at->nextInFocusChain()) {
    while (!(at->focusPolicy() & Qt::TabFocus)) at = at->nextInFocusChain();
    // Counter buttons have no object name, so their text stands for them.
    auto* button = qobject_cast<QPushButton*>(at);
    chain.push_back(at->objectName().isEmpty() && button ? button->text().toStdString()
                                                         : at->objectName().toStdString());
  }
  EXPECT_EQ(chain, (std::vector<std::string>{"SearchEdit", "K", "L", "MarketText", "SortMarketText",
                                             "IndexPriceText", "SortIndexPriceText", "Change24Text",
                                             "SortChange24Text", "MarketFormItemFrame0"}));
  // Return on a focused row opens its pair without a mouse.
  QTest::keyClick(Form.Rows()[0], Qt::Key_Return);
  ASSERT_EQ(Ui->Trends.size(), 1u);
}

}  // namespace
}  // namespace norvex::ui::test
