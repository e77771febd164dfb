// Creating a token and changing one: the form's own checks, what reaches the core, the avatars.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "TokensFixture.h"
#include "support/Files.h"
#include "support/TempDir.h"
#include "ui/tokens/FeatureControls.h"
#include "ui/tokens/TokenEditForms.h"
#include "ui/widgets/ArcFrame.h"

namespace norvex::ui::test {
namespace {

using ::testing::_;
using ::testing::Return;

// Drives the create and change forms for a token: bad input must stop at the form with a message
// and the focus on the field, while good input reaches the mocked core. An exception from the core
// is shown and leaves the form open with its text. Avatars run through a second path: the form
// lists the core's files, asks for the chosen picture and waits until the shell reports the
// download. The checksum here serves the picture test, which edits a PNG header and must sign it
// again.
uint32_t Crc32(const uint8_t* Data, size_t Size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < Size; ++i) {
    crc ^= Data[i];
    // One bit per step, lowest bit first. 0u - (crc & 1u) is all ones when the low bit is set and
    // zero otherwise, so the polynomial is mixed in only when a one is shifted out.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Only describes a file as the core would list it; the size is whatever the test claims, and no
// content exists behind it.
queries::TFileItem File(int32_t ID, const std::string& Name, int64_t Size) {
  queries::TFileItem file;
  file.FileID = ID;
  file.FileName = Name;
  file.FileSize = Size;
  return file;
}

class TokenEditFormsTest : public ScreensTest {
 protected:
  TTokenCreateForm* OpenCreate() {
    Shell->ShowTokenCreate();
    return dynamic_cast<TTokenCreateForm*>(Shell->Screen(TScreen::TokenCreate));
  }

  // Writes all five fields each time, so a case in a loop never inherits a value from the one
  // before.
  void Fill(QWidget* Form, const std::string& Name, const std::string& Symbol,
            const std::string& Decimals, const std::string& Supply, const std::string& Price) {
    Child<QLineEdit>(Form, "NameEdit")->setText(QString::fromStdString(Name));
    Child<QLineEdit>(Form, "SymbolEdit")->setText(QString::fromStdString(Symbol));
    Child<QLineEdit>(Form, "DecimalEdit")->setText(QString::fromStdString(Decimals));
    Child<QLineEdit>(Form, "AmountEdit")->setText(QString::fromStdString(Supply));
    Child<QLineEdit>(Form, "PriceEdit")->setText(QString::fromStdString(Price));
  }
};

// Each case spoils one field and keeps the others valid, so the focus tells which check stopped
// it. A supply must be a whole number, which rules out 1.5, and must fit 64 bits, which rules out
// the twenty nines.
TEST_F(TokenEditFormsTest, CreateChecksEachFieldInOrderAndSendsNothingOnAFailure) {
  struct TCase {
    const char* Name;
    const char* Symbol;
    const char* Decimals;
    const char* Supply;
    const char* Price;
    const char* Focus;
  };
  const TCase cases[] = {
      {"", "TOK", "2", "100", "1", "NameEdit"},
      {"Token", "", "2", "100", "1", "SymbolEdit"},
      {"Token", "TOK", "two", "100", "1", "DecimalEdit"},
      {"Token", "TOK", "2", "1.5", "1", "AmountEdit"},
      {"Token", "TOK", "2", "99999999999999999999", "1", "AmountEdit"},
      {"Token", "TOK", "2", "100", "1.2.3", "PriceEdit"},
  };
  TTokenCreateForm* form = OpenCreate();
  ASSERT_NE(form, nullptr);
  QApplication::setActiveWindow(form);
  EXPECT_CALL(*Core, DoCrowdsale).Times(0);
  for (const TCase& c : cases) {
    // Cleared for each case, so the comparison below proves exactly one message per press.
    Dialogs.Messages.clear();
    Fill(form, c.Name, c.Symbol, c.Decimals, c.Supply, c.Price);
    Click(Child<QPushButton>(form, "StartHPayRectangle"));
    EXPECT_EQ(Messages(), std::vector<std::string>{GetText(552)}) << c.Focus;
    EXPECT_EQ(form->focusWidget(), form->findChild<QWidget*>(c.Focus)) << c.Focus;
  }
}

// The comma in "0,5" is read as a decimal point, and the supply of 20000000000 needs more than 32
// bits. The form passes the lower-case symbol unchanged and leaves it to the core to refuse it.
// The price compares exactly because 0.5 has an exact binary form.
TEST_F(TokenEditFormsTest, CreateSendsTheTypedValuesAndALowerCaseSymbolReachesTheCore) {
  TTokenCreateForm* form = OpenCreate();
  Fill(form, "My token", "tok", "4", "20000000000", "0,5");
  EXPECT_CALL(*Core,
              DoCrowdsale("My token", "My token", "tok", 4, 20000000000LL, 0.0L, _, _, 0.5L, 1, 0))
      .WillOnce([](auto&&...) { throw std::runtime_error("incorrect symbol tok"); });
  Click(Child<QPushButton>(form, "StartHPayRectangle"));
  // The refusal is shown and the form keeps what was typed.
  EXPECT_EQ(Shown, std::vector<std::string>{"incorrect symbol tok"});
  EXPECT_EQ(Child<QLineEdit>(form, "SymbolEdit")->text(), "tok");
  EXPECT_EQ(Shell->CurrentForm(), form);
}

// The limit is strict: 50 x 1024 is 51200, so a file of exactly that size is left out and one of
// 51199 bytes stays. The default entry always takes index 0, which moves the first file to index
// 1.
TEST_F(TokenEditFormsTest, AvatarsAreDefaultThenFilesUnderFiftyKibibytes) {
  ON_CALL(*Core, GetFiles())
      .WillByDefault(Return(std::vector<queries::TFileItem>{
          File(11, "big.png", 51200), File(12, "fits.png", 51199), File(13, "small.png", 10)}));
  TTokenCreateForm* form = OpenCreate();
  std::vector<std::string> names;
  for (const auto& file : form->Files()) names.push_back(file.FileName);
  EXPECT_EQ(names, (std::vector<std::string>{GetText(657), "fits.png", "small.png"}));
  EXPECT_EQ(form->ListPicker()->count(), 3);
}

TEST_F(TokenEditFormsTest, ChoosingAnotherAvatarWaitsForItsPictureAndTheSameOneDoesNothing) {
  ON_CALL(*Core, GetFiles())
      .WillByDefault(Return(std::vector<queries::TFileItem>{File(12, "fits.png", 100)}));
  TTokenCreateForm* form = OpenCreate();
  auto* spinner = Child<TArcFrame>(form, "Circle");

  EXPECT_CALL(*Core, DownloadSymbolImage).Times(0);
  form->ChooseAvatar(0);  // "Default" is the avatar already set
  EXPECT_FALSE(form->Waiting());
  ::testing::Mock::VerifyAndClearExpectations(Core.get());

  // The form asks under the key "$EDIT" rather than the token's symbol, and the matching answer
  // has to carry the same key.
  EXPECT_CALL(*Core, DownloadSymbolImage("$EDIT", 12));
  form->ChooseAvatar(1);
  EXPECT_TRUE(form->Waiting());
  EXPECT_FALSE(spinner->isHidden());
  EXPECT_TRUE(spinner->AnimateStartAngle());
  EXPECT_EQ(form->Ico().ImageID, 12);

  // A picture that arrives for some other symbol must not end the wait.
  Shell->DoEndDownloadSymbolImage("OTHER", "");
  EXPECT_TRUE(form->Waiting());
  // Even an answer with an empty path ends it, so a failed download can't leave the spinner
  // turning.
  Shell->DoEndDownloadSymbolImage("$EDIT", "");
  EXPECT_FALSE(form->Waiting());
  EXPECT_TRUE(spinner->isHidden());
}

// At four bytes a pixel, 30000 x 30000 would take 3.6 billion bytes once decoded, though the file
// is tiny. The byte limit can't catch this, so the form has to look at the dimensions and show the
// default picture.
TEST_F(TokenEditFormsTest, AHugeDeclaredPictureUnderTheLimitFallsBackToTheDefault) {
  // A valid PNG header declaring 30000 x 30000 with a tiny body.
  norvex::test::TempDir dir;
  QImage tiny(1, 1, QImage::Format_ARGB32);
  tiny.fill(Qt::blue);
  const std::string path = dir / "huge.png";
  ASSERT_TRUE(tiny.save(QString::fromStdString(path)));
  auto bytes = norvex::test::ReadFileBytes(path);
  ASSERT_GT(bytes.size(), 24u);
  // The bytes 00 00 75 30 read as 0x7530, which is 30000.
  for (int at : {16, 20}) {  // IHDR width and height, big-endian
    bytes[at] = 0;
    bytes[at + 1] = 0;
    bytes[at + 2] = 0x75;
    bytes[at + 3] = 0x30;
  }
  // The IHDR checksum over its type and data, so the header reads as valid.
  const uint32_t crc = Crc32(bytes.data() + 12, 17);
  // The checksum covers 17 bytes from offset 12, the 4 of the chunk type and the 13 of its data,
  // and so is stored right after them at 29. The shifts run 24, 16, 8, 0 to write the highest byte
  // first.
  for (int i = 0; i < 4; ++i) bytes[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  ASSERT_TRUE(norvex::test::WriteFileBytes(path, bytes));
  ASSERT_LT(bytes.size(), 51200u);

  ON_CALL(*Core, GetFiles())
      .WillByDefault(Return(std::vector<queries::TFileItem>{File(12, "huge.png", 100)}));
  TTokenCreateForm* form = OpenCreate();
  form->ChooseAvatar(1);
  Shell->DoEndDownloadSymbolImage("$EDIT", path);
  EXPECT_FALSE(form->Waiting());
  const QImage shown = Child<QLabel>(form, "Image2")->pixmap().toImage();
  // The expected picture is made at the same side length as the form's, since images of different
  // sizes never compare equal.
  const QImage fallback = SymbolPicture("", TTokenEditForm::kPictureSide).toImage();
  EXPECT_EQ(shown, fallback);
}

TEST_F(TokenEditFormsTest, TheAvatarListOpensUnderItsButtonAndEscapeClosesIt) {
  TTokenCreateForm* form = OpenCreate();
  auto* button = Child<QPushButton>(form, "Circle1");
  auto* list = form->ListPicker();
  Click(button);
  EXPECT_TRUE(list->isVisible());
  // The list opens with the avatar now in use selected, here the default at row 0.
  EXPECT_EQ(list->currentRow(), 0);
  QTest::keyClick(list, Qt::Key_Escape);
  EXPECT_FALSE(list->isVisible());
  button->setFocus();
  // After Escape the list must open again from the keyboard alone, through the focused button.
  QTest::keyClick(button, Qt::Key_Space);
  EXPECT_TRUE(list->isVisible());
}

class TokenChangeTest : public TokenEditFormsTest {
 protected:
  // The token list is shown first so that the change form has a screen to go back to after saving.
  TTokenChangeForm* OpenChange() {
    queries::TIco ico = MakeIco(5, "TOK", "Token", 1.5L);
    ico.ImageID = 0;
    ON_CALL(*Core, GetIco(5)).WillByDefault(Return(ico));
    Shell->ShowTokenList();
    Shell->ShowTokenChange(5);
    return dynamic_cast<TTokenChangeForm*>(Shell->Screen(TScreen::TokenChange));
  }
};

// The price is loaded as "1.5" and a comma is accepted on the way back. 2.25 is exact in binary,
// so the mock can match it directly. A save that doesn't throw leaves the form.
TEST_F(TokenChangeTest, SaveSendsPriceAndAvatarThenGoesBack) {
  TTokenChangeForm* form = OpenChange();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Child<QLineEdit>(form, "PriceEdit")->text(), "1.5");
  Child<QLineEdit>(form, "PriceEdit")->setText("2,25");
  EXPECT_CALL(*Core, DoIcoDetail("TOK", 2.25L, 1, 0));
  Click(Child<QPushButton>(form, "StartHPayRectangle"));
  EXPECT_NE(Shell->CurrentForm(), form);
}

TEST_F(TokenChangeTest, NameAndSymbolAreReadOnlyBecauseTheyAreNeverSent) {
  TTokenChangeForm* form = OpenChange();
  EXPECT_TRUE(Child<QLineEdit>(form, "NameEdit")->isReadOnly());
  EXPECT_TRUE(Child<QLineEdit>(form, "SymbolEdit")->isReadOnly());
  // Checks both flags, because a field that is either disabled or read-only can't be typed into.
  EXPECT_TRUE(Child<QLineEdit>(form, "PriceEdit")->isEnabled());
  EXPECT_FALSE(Child<QLineEdit>(form, "PriceEdit")->isReadOnly());
}

TEST_F(TokenChangeTest, ABadPriceFocusesTheFieldAndARefusalKeepsTheScreen) {
  TTokenChangeForm* form = OpenChange();
  QApplication::setActiveWindow(form);
  Child<QLineEdit>(form, "PriceEdit")->setText("abc");
  EXPECT_CALL(*Core, DoIcoDetail).Times(0);
  Click(Child<QPushButton>(form, "StartHPayRectangle"));
  EXPECT_EQ(Messages(), std::vector<std::string>{GetText(552)});
  EXPECT_EQ(form->focusWidget(), form->findChild<QWidget*>("PriceEdit"));
  ::testing::Mock::VerifyAndClearExpectations(Core.get());

  // The price is now valid, so the press gets as far as the core. Its refusal must keep the form
  // current, unlike a successful save.
  Child<QLineEdit>(form, "PriceEdit")->setText("3");
  EXPECT_CALL(*Core, DoIcoDetail).WillOnce([](auto&&...) {
    throw std::runtime_error("only owner can (5)");
  });
  Click(Child<QPushButton>(form, "StartHPayRectangle"));
  EXPECT_EQ(Shown, std::vector<std::string>{"only owner can (5)"});
  EXPECT_EQ(Shell->CurrentForm(), form);
}

}  // namespace
}  // namespace norvex::ui::test
