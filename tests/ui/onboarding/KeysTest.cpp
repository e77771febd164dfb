// Key export and import: the PIN field, the key text's life, the file in and out.
#include <sys/stat.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <filesystem>
#include <fstream>

#include "OnboardingFixture.h"
#include "SaveFaults.h"
#include "support/Files.h"
#include "support/TempDir.h"
#include "ui/onboarding/Controls.h"
#include "ui/onboarding/KeyScreens.h"

namespace norvex::ui::test {
namespace {

using onboarding::kKeyFileTarget;
using onboarding::TExportPrivateKeyForm;
using onboarding::TImportPrivateKeyForm;
using ::testing::_;
using ::testing::Return;

// Types each character as a key press carrying its text, as an input method does.
void Type(QWidget* Edit, const QString& Text) {
  for (const QChar c : Text) {
    // With key code 0 the edit has only the event's text to go by, so the filter is tested on
    // characters and not on key codes.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(Edit, &press);
  }
}

// The line break inside the text lets the comparisons show that the key field and the saved file
// keep it.
const std::string kKey = "QUJDREVGR0hJSktMTU5PUFFSU1RVVldY\nWVo=";

TEST_F(OnboardingTest, PinTakesUpToEightDigitsOnly) {
  Shell->ShowExportPrivateKey();
  auto* form = Screen<TExportPrivateKeyForm>(TScreen::ExportPrivateKey);
  // The ninth digit is dropped, and letters are skipped without stopping the digits after them, so
  // "12ab34" leaves "1234". The last case is text outside ASCII, given as UTF-8 bytes, and nothing
  // of it is kept.
  const std::pair<const char*, const char*> cases[] = {
      {"123", "123"},           {"1234", "1234"},
      {"12345678", "12345678"}, {"123456789", "12345678"},
      {"12ab34", "1234"},       {"\xD9\xA1\xD9\xA2", ""}};
  for (const auto& [typed, kept] : cases) {
    // Without the clear, digits left from the previous case would use up part of the limit of
    // eight.
    form->PinEdit()->clear();
    Type(form->PinEdit(), QString::fromUtf8(typed));
    EXPECT_EQ(form->PinEdit()->text().toStdString(), kept) << typed;
    EXPECT_EQ(form->PinEdit()->echoMode(), QLineEdit::Password);
  }
}

TEST_F(OnboardingTest, ShortPinIsRefusedAndTheScreenStays) {
  Shell->ShowExportPrivateKey();
  auto* form = Screen<TExportPrivateKeyForm>(TScreen::ExportPrivateKey);
  QTest::keyClicks(form->PinEdit(), "123");
  // The field lets three digits through and the core is the one to refuse them. Require throws,
  // and the message reaches Failures through HandleException.
  EXPECT_CALL(*Core, ExportPrivateKey("123")).WillOnce([](const std::string&) -> std::string {
    Require(false, "PIN shorter than 4 digits");
    return {};
  });
  Click(form->GenerateButton());
  EXPECT_EQ(Failures, std::vector<std::string>{"PIN shorter than 4 digits"});
  EXPECT_TRUE(form->MemoKey()->toPlainText().isEmpty());
  EXPECT_TRUE(form->ShareButton()->isHidden());
  // The refused PIN stays in the field, so the user can add the missing digit instead of starting
  // over.
  EXPECT_EQ(form->PinEdit()->text(), "123");
}

TEST_F(OnboardingTest, GeneratedKeyShowsItsButtonsAndIsGoneOnReopen) {
  Shell->ShowExportPrivateKey();
  auto* form = Screen<TExportPrivateKeyForm>(TScreen::ExportPrivateKey);
  QTest::keyClicks(form->PinEdit(), "1234");
  EXPECT_CALL(*Core, ExportPrivateKey("1234")).WillOnce(Return(kKey));
  Click(form->GenerateButton());
  EXPECT_EQ(form->MemoKey()->toPlainText().toStdString(), kKey);
  // isHidden looks at the button's own flag, whatever the state of its parents.
  EXPECT_FALSE(form->ShareButton()->isHidden());
  EXPECT_FALSE(form->SaveButton()->isHidden());
  EXPECT_EQ(form->GenerateButton()->Caption()->text(), "Generate again");

  // Leaving the screen is enough to wipe it: the key and the PIN are checked while the form is
  // hidden, before anything opens it again.
  Shell->ShowStart();
  EXPECT_TRUE(form->MemoKey()->toPlainText().isEmpty());
  EXPECT_TRUE(form->PinEdit()->text().isEmpty());
  // The pointer taken earlier still serves, as the form outlives being left. The buttons and the
  // caption must be back in their first state as well.
  Shell->ShowExportPrivateKey();
  EXPECT_TRUE(form->MemoKey()->toPlainText().isEmpty());
  EXPECT_TRUE(form->ShareButton()->isHidden());
  EXPECT_TRUE(form->SaveButton()->isHidden());
  EXPECT_EQ(form->GenerateButton()->Caption()->text(), "Generate");
}

// The export screen with a generated key whose file the dialog saves as Path.
class KeySaveTest : public OnboardingTest {
 protected:
  // The core's answers are stubbed before the Generate click, because that click asks for the key
  // at once. Each test then starts with a key on the screen and needs only to click Save.
  void SetUp() override {
    OnboardingTest::SetUp();
    Dialogs.SavePath = path;
    Shell->ShowExportPrivateKey();
    Form = Screen<TExportPrivateKeyForm>(TScreen::ExportPrivateKey);
    QTest::keyClicks(Form->PinEdit(), "1234");
    ON_CALL(*Core, ExportPrivateKey(_)).WillByDefault(Return(kKey));
    ON_CALL(*Core, GetPrivateKeyFileData(kKey))
        .WillByDefault(Return(TBytes(kKey.begin(), kKey.end())));
    Click(Form->GenerateButton());
  }

  norvex::test::TempDir folder;
  // Built from folder, which therefore has to be declared first: members are initialised in the
  // order of their declaration.
  const std::string path = folder / "export.pk";
  TExportPrivateKeyForm* Form = nullptr;
};

TEST_F(KeySaveTest, SavedKeyFileIsTheOwnersOnlyWithNothingLeftBeside) {
  // An expectation without an action of its own falls back to the ON_CALL default, so the file
  // bytes set in SetUp are still returned.
  EXPECT_CALL(*Core, GetPrivateKeyFileData(kKey)).Times(1);
  Click(Form->SaveButton());
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kKey);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // The mask drops the file type bits and keeps the permissions; 0600 is read and write for the
  // owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Counts the folder's entries; a temporary file left by the save would make it 2.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(KeySaveTest, FaultsLeaveAWholeFileAndAreReported) {
  for (const TSaveFault& fault : kSaveFaults) {
    SCOPED_TRACE(fault.Name);
    // Puts a complete old file in place for each round, so that either the old or the new content
    // can be recognised after the fault.
    std::ofstream(path, std::ios::trunc) << "old";
    Failures.clear();
    {
      // The inner block ends the fault environment before the file is read back and the folder
      // listed.
      norvex::test::TFaultFileEnv files;
      files.FailAt(fault.Op, fault.N);
      Click(Form->SaveButton());
    }
    EXPECT_EQ(Failures.size(), 1u);
    // Only the failed folder sync comes after the rename, so it alone leaves the new key in place.
    // It is still reported as a failure.
    EXPECT_EQ(norvex::test::ReadFileText(path), fault.NewContent ? kKey : "old");
    EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"export.pk"});
  }
}

TEST_F(OnboardingTest, ImportTakesFilesForItsTargetOnlyAndNoHugeOnes) {
  norvex::test::TempDir folder;
  const std::string small = folder / "export.pk";
  std::ofstream(small) << kKey;
  const std::string huge = folder / "huge.pk";
  // That is 65537 bytes, one more than 64 KiB.
  std::ofstream(huge) << std::string(64 * 1024 + 1, 'A');
  Shell->ShowImportPrivateKey();
  auto* form = Screen<TImportPrivateKeyForm>(TScreen::ImportPrivateKey);

  // Neither file may reach the core: the first comes with a target that is not this screen's, the
  // second is too big.
  EXPECT_CALL(*Core, LoadPrivateKeyFile(_)).Times(0);
  form->DoSelectFile(small, kKeyFileTarget + 1);
  form->DoSelectFile(huge, kKeyFileTarget);
  // Two refused calls leave a single message, so one of them is dropped without a word.
  EXPECT_EQ(Messages(), std::vector<std::string>{"Unknown file format"});
  EXPECT_TRUE(form->MemoKey()->toPlainText().isEmpty());
  ::testing::Mock::VerifyAndClearExpectations(Core.get());

  // The same small file is accepted when it comes through the dialog, which shows that the file
  // itself was not the reason for the refusal above.
  EXPECT_CALL(*Core, LoadPrivateKeyFile(small)).WillOnce(Return(kKey));
  Dialogs.ChosenFile = small;
  Click(form->LoadButton());
  EXPECT_EQ(form->MemoKey()->toPlainText().toStdString(), kKey);
}

TEST_F(OnboardingTest, ImportAsksTheModesCoreAndWaitsForTheAnswer) {
  Shell->ShowImportPrivateKey();
  auto* form = Screen<TImportPrivateKeyForm>(TScreen::ImportPrivateKey);
  form->MemoKey()->setPlainText(QString::fromStdString(kKey));
  QTest::keyClicks(form->PinEdit(), "5678");
  // A true node mode sends the import to ImportPrivateKeyLight; the other import must then stay
  // uncalled.
  ON_CALL(*Core, GetNodeMode()).WillByDefault(Return(true));
  EXPECT_CALL(*Core, ImportPrivateKeyLight(kKey, "5678"));
  EXPECT_CALL(*Core, ImportPrivateKey(_, _)).Times(0);
  Click(form->ImportButton());
  // The mocked core returns at once, but the screen goes on waiting: the ring shows and the button
  // stays disabled until WaitCancel ends the wait.
  EXPECT_TRUE(form->Circle()->isVisible());
  EXPECT_FALSE(form->ImportButton()->isEnabled());
  Shell->WaitCancel();
  EXPECT_TRUE(form->ImportButton()->isEnabled());
}

TEST_F(OnboardingTest, ImportForgetsKeyAndPin) {
  Shell->ShowImportPrivateKey();
  auto* form = Screen<TImportPrivateKeyForm>(TScreen::ImportPrivateKey);
  form->MemoKey()->setPlainText(QString::fromStdString(kKey));
  QTest::keyClicks(form->PinEdit(), "5678");
  // Emptying the key empties the PIN.
  form->MemoKey()->clear();
  EXPECT_TRUE(form->PinEdit()->text().isEmpty());

  // Both fields are filled again because the clear above emptied them; this time it is leaving the
  // screen that has to wipe them.
  form->MemoKey()->setPlainText(QString::fromStdString(kKey));
  QTest::keyClicks(form->PinEdit(), "5678");
  Shell->ShowStart();
  EXPECT_TRUE(form->MemoKey()->toPlainText().isEmpty());
  EXPECT_TRUE(form->PinEdit()->text().isEmpty());
}

TEST_F(OnboardingTest, SelectAccountClosesTheKeyScreens) {
  Shell->ShowCongrats();
  // The click opens the key export over the congratulations, so two screens are there to be
  // closed.
  Click(Find(Shell->Screen(TScreen::Congrats), "CreateAccRectangle"));
  EXPECT_TRUE(Shell->Screen(TScreen::ExportPrivateKey)->isVisible());
  Shell->ShowSelectAccount();
  EXPECT_TRUE(Shell->Screen(TScreen::NewAutorisation)->isVisible());
  // The screen on top and the one it was opened from both have to go.
  EXPECT_FALSE(Shell->Screen(TScreen::ExportPrivateKey)->isVisible());
  EXPECT_FALSE(Shell->Screen(TScreen::Congrats)->isVisible());
}

}  // namespace
}  // namespace norvex::ui::test
