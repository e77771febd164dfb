// The my-tokens screen: the listing status merge, the free counter, More by status, the search,
// and the editing screen's removal of pairs.
#include <QLabel>
#include <QLineEdit>

#include "DexFixture.h"
#include "ui/dex/MyTokensForms.h"

namespace norvex::ui::test {
namespace {

using ::testing::_;
using ::testing::Return;

// Covers the screen that lists the user's own tokens and the form that removes their listed pairs.
// The fixture gives the form three counters and lets it load three tokens from the mocked core;
// SetTokensStatus then merges listing entries into the rows. What a tap or More does follows from
// the merged status and from whether a counter is still free, and it is read from the Terms and
// Edits lists of the recorder.
TDexToken Entry(const std::string& Token, const std::string& Counter, int32_t Status) {
  TDexToken entry;
  entry.Token = Token;
  entry.Counter = Counter;
  entry.Status = Status;
  return entry;
}

class MyTokensTest : public DexTest {
 protected:
  void SetUp() override {
    DexTest::SetUp();
    ON_CALL(*Core, IsDEXReady()).WillByDefault(Return(true));
    // One symbol is in lower case, so that the search test also covers case.
    ON_CALL(*Core, GetOwnedIco())
        .WillByDefault(Return(queries::TIcos{MakeIco(1, "ABC", "Alpha"), MakeIco(2, "abd", "Beta"),
                                             MakeIco(3, "XYZ", "Gamma")}));
    // The free counter check depends on this set: a token is fully taken only once all three have
    // been requested.
    Form.SetCounters({{"KOB", 1}, {"USDT", 0}, {"BTC", 0}});
    Form.UpdateTokens();
  }
  // The failure names the missing symbol, because callers use the returned pointer at once and
  // null would say nothing.
  TDEXTokenItemFrame* Row(const std::string& Symbol) {
    for (TDEXTokenItemFrame* row : Form.Rows())
      if (row->Ico().Symbol == Symbol) return row;
    ADD_FAILURE() << Symbol;
    return nullptr;
  }
  TDEXMyTokensForm Form;
};

TEST_F(MyTokensTest, StatusMergeFollowsEntryOrder) {
  struct TCase {
    std::vector<TDexToken> Entries;
    int32_t Status;
    std::string Text;
  };
  // A later entry replaces an earlier one, so listed then awaiting gives 0 and the reverse gives
  // 1. A rejected entry (4) does not replace a listed one, though closing (5) does. A token with
  // no entry of its own is New, -1.
  const std::vector<TCase> cases = {
      {{Entry("ABC", "KOB", 1), Entry("ABC", "USDT", 0)}, 0, "Awaiting listing…"},
      {{Entry("ABC", "KOB", 0), Entry("ABC", "USDT", 1)}, 1, "Succesfully listed"},
      {{Entry("ABC", "KOB", 1), Entry("ABC", "USDT", 4)}, 1, "Succesfully listed"},
      {{Entry("ABC", "KOB", 1), Entry("ABC", "USDT", 5)}, 5, "Closing"},
      {{Entry("ABC", "KOB", 4)}, 4, "Rejected"},
      {{Entry("OTHER", "KOB", 1)}, -1, "New"},
  };
  for (const TCase& c : cases) {
    // All cases use the same form, so each call has to start from scratch: the last one must go
    // from 4 back to -1.
    Form.SetTokensStatus(c.Entries);
    EXPECT_EQ(Row("ABC")->GetStatus(), c.Status);
    EXPECT_EQ(Child<QLabel>(Row("ABC"), "TokenStatusLabel")->text().toStdString(), c.Text);
  }
}

TEST_F(MyTokensTest, FreeCounterAndRowTap) {
  // KOB is taken while USDT and BTC are not, so a tap on the row still leads to the terms.
  Form.SetTokensStatus({Entry("ABC", "KOB", 1)});
  EXPECT_TRUE(Row("ABC")->GetFreeCounter());
  Row("ABC")->FrameClick();
  EXPECT_EQ(Ui->Terms.size(), 1u);
  Form.SetTokensStatus({Entry("ABC", "KOB", 1), Entry("ABC", "USDT", 1), Entry("ABC", "BTC", 1)});
  EXPECT_FALSE(Row("ABC")->GetFreeCounter());
  Row("ABC")->FrameClick();
  // The count stays at 1: with no counter free, the tap opens nothing.
  EXPECT_EQ(Ui->Terms.size(), 1u);
  // Every counter requested, one of them rejected: that one is free again.
  Form.SetTokensStatus({Entry("ABC", "KOB", 1), Entry("ABC", "USDT", 1), Entry("ABC", "BTC", 4)});
  EXPECT_TRUE(Row("ABC")->GetFreeCounter());
}

TEST_F(MyTokensTest, MoreByStatus) {
  struct TCase {
    int32_t Status;
    size_t Terms, Edits;
  };
  // Awaiting (0) and closing (5) lead nowhere, listed (1) leads to editing, and the others,
  // including rejected (4) and new (-1), start a listing through the terms.
  const std::vector<TCase> cases = {{0, 0, 0}, {5, 0, 0}, {1, 0, 1}, {4, 1, 0},
                                    {2, 1, 0}, {3, 1, 0}, {-1, 1, 0}};
  for (const TCase& c : cases) {
    Ui->Terms.clear();
    Ui->Edits.clear();
    // Sets the status directly, so the outcome does not depend on the merge of entries.
    Row("ABC")->SetStatus(c.Status);
    Row("ABC")->MoreRectangleClick();
    EXPECT_EQ(Ui->Terms.size(), c.Terms) << c.Status;
    EXPECT_EQ(Ui->Edits.size(), c.Edits) << c.Status;
  }
}

TEST_F(MyTokensTest, SearchByPrefixAskingForStatusesEachTime) {
  // One request for each of the two changes of text below, even when the search finds nothing.
  EXPECT_CALL(*Core, DEXRequestViewListing()).Times(2);
  Child<QLineEdit>(&Form, "SearchEdit")->setText("ab");
  std::vector<std::string> symbols;
  for (TDEXTokenItemFrame* row : Form.Rows()) symbols.push_back(row->Ico().Symbol);
  EXPECT_EQ(symbols, (std::vector<std::string>{"ABC", "abd"}));
  Child<QLineEdit>(&Form, "SearchEdit")->setText("q");
  EXPECT_TRUE(Form.Rows().empty());
  // The form is never shown, so visibility is asked relative to it; isVisible would be false in
  // any case.
  EXPECT_TRUE(Child<QWidget>(&Form, "NoTokensLayout")->isVisibleTo(&Form));
}

TEST_F(MyTokensTest, EditingSendsOneUnlistingPerMarkedPair) {
  TDEXYourZaZudiveForm edit;
  edit.SetIco(MakeIco(1, "ABC", "Alpha"));
  // Only listed pairs of ABC become rows: ETH is still awaiting and the last entry belongs to XYZ,
  // which leaves three.
  edit.SetTokens({Entry("ABC", "KOB", 1), Entry("ABC", "USDT", 1), Entry("ABC", "BTC", 1),
                  Entry("ABC", "ETH", 0), Entry("XYZ", "KOB", 1)});
  auto rows = edit.Rows();
  ASSERT_EQ(rows.size(), 3u);
  // Rows are marked after editing has been switched on.
  edit.EditRectangleClick();
  rows[0]->MoreRectangleClick();
  rows[2]->MoreRectangleClick();
  // Rows 0 and 2 are KOB and BTC. The unmarked USDT pair between them must stay listed.
  EXPECT_CALL(*Core, DEXRequestUnListing("ABC", "KOB"));
  EXPECT_CALL(*Core, DEXRequestUnListing("ABC", "BTC"));
  EXPECT_CALL(*Core, DEXRequestUnListing("ABC", "USDT")).Times(0);
  edit.ContinueRectangleClick();
  // After sending the requests the form goes back to the token list once.
  EXPECT_EQ(Ui->MyTokens, 1);
  // A list without listed pairs of the token keeps the rows.
  edit.SetTokens({Entry("ABC", "KOB", 5)});
  EXPECT_EQ(edit.Rows().size(), 3u);
}

}  // namespace
}  // namespace norvex::ui::test
