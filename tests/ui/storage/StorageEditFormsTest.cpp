// The create and change screens: the size against the free space, the request and a refusal.
#include <QLabel>
#include <QLineEdit>

#include "StorageFixture.h"
#include "lib/Types.h"
#include "ui/storage/StorageEditForms.h"
#include "ui/storage/StorageLogic.h"
#include "ui/style/Style.h"

namespace norvex::ui::test {
namespace {

using ::testing::_;
using ::testing::Return;

// Checks the create and change screens against a mocked core that reports this much free space,
// 1048576 KB or 1 GB. Sizes are typed in megabytes but held and sent in kilobytes, and they are
// limited to what is free. The tests type into the fields, read the percentage and bar, then send
// with a key or a click and look at the request. A sent request leads back to the previous screen,
// while a refused one leaves the form in front.
constexpr int64_t kEditFree = 1048576;

class StorageEditTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    // Only a default answer, so a test can replace it with another ON_CALL before it opens the
    // form.
    ON_CALL(*Core, GetFreeSpace()).WillByDefault(Return(kEditFree));
  }

  TStorageCreateForm* OpenCreate() {
    Shell->ShowAddStorage();
    return Screen<TStorageCreateForm>(TScreen::AddStorage);
  }

  static int BarFill(QWidget* Form) { return Child<QWidget>(Form, "Rectangle8")->width(); }
};

// An enabled main button reads as enabled: its caption in the text colour, not the dimmed one.
TEST_F(StorageEditTest, TheMainButtonCaptionIsNotDimmed) {
  TStorageCreateForm* form = OpenCreate();
  ASSERT_NE(form, nullptr);
  form->show();
  QCoreApplication::processEvents();
  auto* button = Child<QWidget>(form, "StartRPayRectangle");
  auto* caption = Child<QLabel>(form, "StartRPayLabel");
  ASSERT_TRUE(button->isEnabled());
  // Qt applies the style to a widget late, so the palette could still hold the default colour
  // without this call.
  caption->ensurePolished();
  EXPECT_EQ(caption->palette().color(QPalette::WindowText).name(QColor::HexRgb).toUpper(),
            QString::fromStdString(TokenValue("color.text")).toUpper());
}

TEST_F(StorageEditTest, SizeAgainstFreeSpace) {
  TStorageCreateForm* form = OpenCreate();
  ASSERT_NE(form, nullptr);
  form->resize(346, 720);
  QCoreApplication::processEvents();
  auto* edit = Child<QLineEdit>(form, "Edit3");
  const int track = Child<QWidget>(form, "Rectangle7")->width();
  // Guards the fill comparisons below against a track that got no width from the layout.
  ASSERT_GT(track, 8);
  struct TCase {
    const char* Text;
    int64_t Kb;
    const char* Percent;
    int Fill;
  } cases[] = {{"512", 524288, "50%", (track + 1) / 2},
               {"4096", kEditFree, "100%", track},
               {"", 0, "0%", kMinBarWidth},
               {"abc", 0, "0%", kMinBarWidth},
               {"9000000000000000000", kEditFree, "100%", track}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    // Setting the text from code gets letters into the field, which typing does not.
    edit->setText(c.Text);
    EXPECT_EQ(form->UseKb(), c.Kb);
    EXPECT_EQ(Text(form, "Label8"), c.Percent);
    EXPECT_NEAR(BarFill(form), c.Fill, 1);
  }
  edit->setText("512");
  EXPECT_EQ(Text(form, "Label7"), GetTextFmt(662, {"512 Mb", "1 Gb"}));
}

TEST_F(StorageEditTest, TheFieldTakesDigitsOnly) {
  TStorageCreateForm* form = OpenCreate();
  auto* edit = Child<QLineEdit>(form, "Edit3");
  edit->setFocus();
  // Key presses pass through the field's own filter, unlike setText: "1a2-3" loses the letter and
  // the dash.
  QTest::keyClicks(edit, "1a2-3");
  EXPECT_EQ(edit->text(), "123");
}

TEST_F(StorageEditTest, NothingFreeShowsZeroNotNaN) {
  // With nothing free the size is cut to zero too, and the share would be zero divided by zero, so
  // this case needs its own answer.
  ON_CALL(*Core, GetFreeSpace()).WillByDefault(Return(0));
  TStorageCreateForm* form = OpenCreate();
  Child<QLineEdit>(form, "Edit3")->setText("512");
  EXPECT_EQ(form->UseKb(), 0);
  EXPECT_EQ(Text(form, "Label8"), "0%");
  EXPECT_EQ(BarFill(form), kMinBarWidth);
}

TEST_F(StorageEditTest, CreateSendsNameAndSizeThenGoesBack) {
  Shell->SetAccount("alice");
  // Opened first so that the form has a screen to go back to after sending.
  Shell->ShowStorageSettings();
  TStorageCreateForm* form = OpenCreate();
  EXPECT_EQ(Child<QLineEdit>(form, "Edit1")->text(), "alice");
  Child<QLineEdit>(form, "Edit3")->setText("512");
  EXPECT_CALL(*Core, DoAddStorage("alice", 524288));
  QTest::keyClick(form, Qt::Key_Return);
  EXPECT_EQ(Shell->CurrentForm(), Shell->Screen(TScreen::StorageSettings));
}

TEST_F(StorageEditTest, ARefusedRequestKeepsTheScreen) {
  Shell->ShowStorageSettings();
  TStorageCreateForm* form = OpenCreate();
  // The core refuses from inside the call. The message has to reach the user word for word, and
  // the form must stay so the input can be corrected.
  EXPECT_CALL(*Core, DoAddStorage(_, _)).WillOnce([](const std::string&, int64_t) {
    Require(false, "wrong size 102400..1048576");
  });
  Click(form->findChild<QWidget*>("StartRPayRectangle"));
  EXPECT_THAT(Shown, ::testing::ElementsAre("wrong size 102400..1048576"));
  EXPECT_EQ(Shell->CurrentForm(), form);
}

TEST_F(StorageEditTest, ChangeCountsTheCurrentSizeAndKeepsTypedValue) {
  queries::TStorage storage;
  storage.StorageID = 7;
  storage.SizeKb = 204800;
  storage.UsedKb = 1024;
  Shell->SetStorageScope(storage);
  Shell->ShowStorageChange();
  auto* form = Screen<TStorageChangeForm>(TScreen::StorageChange);
  ASSERT_NE(form, nullptr);
  auto* edit = Child<QLineEdit>(form, "Edit3");
  EXPECT_EQ(edit->text(), "200");
  // The storage's own size counts as available, since a change replaces it: 1048576 + 204800 =
  // 1253376 KB.
  EXPECT_EQ(form->LimitKb(), kEditFree + 204800);
  EXPECT_EQ(Text(form, "Label3"), GetTextFmt(707, {"200 Mb"}) + "\n" + GetTextFmt(708, {"1 Mb"}));
  edit->setText("300");
  // New data for the same storage raises the limit, but must not overwrite the 300 typed a moment
  // ago.
  storage.SizeKb = 409600;
  Shell->SetStorageScope(storage);
  EXPECT_EQ(edit->text(), "300");
  EXPECT_EQ(form->LimitKb(), kEditFree + 409600);
  // 300 MB times 1024 is 307200 KB. The Enter key of the number pad sends the form just as Return
  // does.
  EXPECT_CALL(*Core, DoChangeStorage(307200));
  QTest::keyClick(form, Qt::Key_Enter);
}

}  // namespace
}  // namespace norvex::ui::test
