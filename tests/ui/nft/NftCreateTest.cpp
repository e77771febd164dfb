// The forging screen: the chosen file's limits and preview, the checks of step 2, the forge's
// arguments, the fee check and every way out of the busy overlay.
#include <unistd.h>

#include <sys/stat.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <fstream>
#include <random>

#include "NftFixture.h"
#include "lib/Types.h"
#include "support/FaultFileEnv.h"
#include "support/TempDir.h"
#include "ui/frames/SwitchFrame.h"
#include "ui/nft/NftCreateForm.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"
#include "ui/tokens/FeatureControls.h"
#include "ui/util/PrivateFiles.h"

namespace norvex::ui::test {
namespace {

using ::testing::_;
using ::testing::Throw;

// AtStep3 hands this over in two parts, 10.5 and 2. Both parts and their sum 12.5 are exact in
// binary, so a wallet holding kFee equals the fee to the last bit and the equality test cannot
// fail by rounding.
constexpr long double kFee = 12.5L;

// Drives the forging form through the shell, against a core that records forges and mocks
// confirmations. The usual path is DoSelectFile, NextRectangleClick to step 2 (Tab 1), then
// NextRectangleClick again, which either adds an entry to Core->Forges or puts up the box that
// NftMessage reads. ShowForgeConfirmation moves on to step 3 (Tab 2), where
// CreatButtonRectangleClick checks the fee, puts up the busy overlay and calls DoConfirmation. The
// order matters because the same Next method does different work on each step.
class NftCreateTest : public NftTest {
 protected:
  TNFTCreateForm* Open() {
    Shell->ShowNftCreate();
    auto* form = Screen<TNFTCreateForm>(TScreen::NFTCreate);
    // Only records the failure and goes on, so a null form still reaches the caller; a test that
    // must stop there needs its own ASSERT.
    EXPECT_NE(form, nullptr);
    return form;
  }

  std::string Write(const std::string& Name, const QImage& Image, const char* Format) {
    const std::string path = Temp / Name;
    // The format is passed explicitly, so the encoding does not depend on the suffix in Name. A
    // second call with the same name replaces the file.
    EXPECT_TRUE(Image.save(QString::fromStdString(path), Format));
    return path;
  }

  static QImage Noise(int Width, int Height) {
    QImage image(Width, Height, QImage::Format_RGB32);
    // The fixed seed gives the same pixels on every run. Random pixels hardly compress, so a PNG
    // made from them stays large: 1200 × 800 at three bytes a pixel is about 2.9 million bytes.
    std::mt19937 random(7);
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x)
        image.setPixel(x, y, static_cast<uint>(random()) | 0xFF000000u);
    return image;
  }

  // Goes to step 2 with a name and a royalty typed.
  void FillStep2(TNFTCreateForm* Form, const std::string& Name, const std::string& Royalty) {
    // Must be called on step 1. On step 2 the same method would run the checks and send a forge.
    // No file has to be chosen to get past step 1, which AtStep3 and Step2Checks rely on.
    Form->NextRectangleClick();
    Child<QLineEdit>(Form, "NameEdit")->setText(QString::fromStdString(Name));
    Child<QLineEdit>(Form, "RoyaltyEdit")->setText(QString::fromStdString(Royalty));
  }

  // The picture chosen and its preview written under Name: the preview's path, "" when none was.
  std::string PreviewOf(TNFTCreateForm* Form, const std::string& Picture, const std::string& Name) {
    Form->DoSelectFile(Picture, 0);
    FillStep2(Form, Name, "5");
    Form->NextRectangleClick();
    // An empty name needs no check of its own: no file exists under an empty path, so the result
    // is "" as well.
    const std::string preview = Form->PreviewFileName();
    return std::filesystem::exists(preview) ? preview : std::string();
  }

  // Up to step 3 with kFee to pay and Amount in the wallet.
  TNFTCreateForm* AtStep3(long double Amount) {
    TNFTCreateForm* form = Open();
    // The balance goes in first, so that it is known when the fee arrives and when the create
    // button compares the two.
    form->SetWallet("NRVaddress", Amount, "KOB");
    FillStep2(form, "Art", "5");
    // Step 2 is left without pressing Next, so no forge is recorded; the confirmation is given to
    // the form by hand, as 10.5 and 2, which add up to kFee.
    form->ShowForgeConfirmation("KOB", kFee - 2, 2, 0);
    EXPECT_EQ(form->Tab(), 2);
    return form;
  }

  norvex::test::TempDir Temp;
};

// Without a colour of their own the captions took the default palette's black on the dark page.
TEST_F(NftCreateTest, CaptionsAreLightOnThePage) {
  LoadAppStyle();
  TNFTCreateForm* form = Open();
  ASSERT_NE(form, nullptr);
  // Style sheet colours reach a widget's palette when it is polished, which showing it brings
  // about. Read before that, the palette could still hold the defaults.
  form->show();
  QApplication::processEvents();
  auto* title = Child<QLabel>(form, "CreatNFTLabel");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->palette().color(title->foregroundRole()).name().toStdString(),
            TokenColor(tok::color::text).name().toStdString());
}

TEST_F(NftCreateTest, FileSizeLimitIsOneKilobyteUnder100MB) {
  TNFTCreateForm* form = Open();
  // 102399 KB is 104,856,576 bytes and is taken; 102400 KB is 104,857,600 bytes, a full 100 MB,
  // and is refused. The accepted size comes first, so no message from a refused file can be up
  // when it is checked.
  const struct {
    int64_t Kb;
    bool Accepted;
  } cases[] = {{102399, true}, {102400, false}};
  for (const auto& c : cases) {
    form->Reset();
    const std::string path = Temp / ("big" + std::to_string(c.Kb) + ".bin");
    // truncate does not create files, so an empty one has to exist before it is stretched to its
    // size.
    std::ofstream(path).close();
    ASSERT_EQ(::truncate(path.c_str(), c.Kb * 1024), 0);  // sparse
    form->DoSelectFile(path, 0);
    EXPECT_EQ(form->DataFileName() == path, c.Accepted) << c.Kb;
    EXPECT_EQ(NftMessage() == GetText(966), !c.Accepted) << c.Kb;
  }
}

TEST_F(NftCreateTest, ChosenFileShowsItsOwnNameAndTheTypeInCapitals) {
  TNFTCreateForm* form = Open();
  // Mixed case, a space and a non-ASCII letter: the name label must show them untouched, while the
  // type beside the size is turned from "png" into "PNG".
  const std::string path = Write("My Work-ıi.png", Noise(40, 40), "PNG");
  form->DoSelectFile(path, 0);
  EXPECT_EQ(Child<QLabel>(form, "FileNameLabel")->text().toStdString(), "My Work-ıi.png");
  EXPECT_TRUE(Child<QLabel>(form, "FileSizeLabel")->text().endsWith(" - PNG"));
  // The delete button keeps its whole caption beside the file's data.
  form->resize(346, 720);
  form->show();
  QCoreApplication::processEvents();
  auto* remove = Child<QPushButton>(form, "DeleteButtonRectangle");
  auto* caption = Child<QLabel>(remove, "DeleteButtonText");
  // horizontalAdvance is the width the text needs in the label's own font; a narrower label would
  // cut it. The layout has to be settled by the events above before width() means anything.
  EXPECT_GE(caption->width(), caption->fontMetrics().horizontalAdvance(caption->text()));
}

TEST_F(NftCreateTest, PreviewOfAChosenPicture) {
  TNFTCreateForm* form = Open();
  const std::string small = Write("small.png", Noise(399, 399), "PNG");
  const std::string large = Write("large.png", Noise(1200, 800), "PNG");
  QImage plain(1200, 800, QImage::Format_RGB32);
  // One flat colour compresses to very little, which gives a picture with the same sides as the
  // noisy one but a far smaller file.
  plain.fill(Qt::darkCyan);
  const std::string light = Write("light.png", plain, "PNG");
  // These two asserts guard the inputs: if another encoder produced other sizes, the cases below
  // would no longer stand on the two sides of the file size limit.
  ASSERT_GE(std::filesystem::file_size(large), 51200u);
  ASSERT_LT(std::filesystem::file_size(light), 50000u);
  // Cropping to 400 × 400 takes both large sides and a heavy file. The 399 × 399 noise is heavy
  // but small and keeps its size; the flat 1200 × 800 is large but light and keeps its size too;
  // only the noisy 1200 × 800 is reduced.
  const struct {
    std::string Path;
    QSize Preview;
  } cases[] = {{small, {399, 399}}, {large, {400, 400}}, {light, {1200, 800}}};
  for (const auto& c : cases) {
    form->Reset();
    form->DoSelectFile(c.Path, 0);
    EXPECT_EQ(form->Preview().size(), c.Preview) << c.Path;
  }
  // The centre of a large picture whose sides are red: no red in the preview.
  QImage sides = Noise(1200, 800);
  // Columns 0–199 and 1000–1199 become pure red, and the 800 × 800 middle loses its red channel. A
  // centred square crop takes exactly columns 200–999, so it holds no red at all.
  for (int y = 0; y < 800; ++y)
    for (int x = 0; x < 1200; ++x)
      sides.setPixel(x, y, x < 200 || x >= 1000 ? 0xFFFF0000u : sides.pixel(x, y) & 0xFF00FFFFu);
  form->Reset();
  form->DoSelectFile(Write("sides.png", sides, "PNG"), 0);
  ASSERT_EQ(form->Preview().size(), QSize(400, 400));
  // Sampled just inside both edges and in the middle, with a little red allowed for blending when
  // scaling. Had the whole width been squeezed into 400 pixels, x = 2 would come from about column
  // 6, which is red.
  for (int x : {2, 200, 397}) EXPECT_LT(qRed(form->Preview().pixel(x, 200)), 40) << x;
}

TEST_F(NftCreateTest, AHugeDeclaredPictureIsReadScaled) {
  // A small JPEG whose header claims 20000 × 20000: read at 1/8 and scaled, never whole.
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  Noise(64, 64).save(&buffer, "JPEG");
  // FF C0 opens the baseline frame header. After the marker come two bytes of length and one of
  // precision, so the height starts at +5 and the width at +7.
  const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
  ASSERT_GT(sof, 0);
  for (qsizetype at : {sof + 5, sof + 7}) {
    // Both are 16-bit values with the high byte first: 20000 is 0x4E20, written as 0x4E and then
    // 0x20.
    jpeg[at] = static_cast<char>(20000 >> 8);
    jpeg[at + 1] = static_cast<char>(20000 & 0xFF);
  }
  const std::string path = Temp / "huge.jpg";
  // The stream is a temporary and closes at the end of this statement, so the whole file is on
  // disk before the form reads it.
  std::ofstream(path, std::ios::binary).write(jpeg.constData(), jpeg.size());
  TNFTCreateForm* form = Open();
  form->DoSelectFile(path, 0);
  EXPECT_EQ(form->DataFileName(), path);
  // The size follows the claimed 20000 × 20000 and not the 64 × 64 really encoded. The claim is
  // square, so both sides end at the limit.
  EXPECT_EQ(form->Preview().size(),
            QSize(TNFTCreateForm::kMaxViewSide, TNFTCreateForm::kMaxViewSide));
}

TEST_F(NftCreateTest, ForgeArguments) {
  TNFTCreateForm* form = Open();
  const std::string picture = Write("work.png", Noise(100, 100), "PNG");
  form->DoSelectFile(picture, 0);
  // The comma is a decimal separator here: "7,5" must reach the core as 7.5, which is exact in
  // binary and can be compared with EXPECT_EQ.
  FillStep2(form, "My art", "7,5");
  Child<QPlainTextEdit>(form, "DescriptionMemo")->setPlainText("About it");
  form->NextRectangleClick();
  // Stops the test when no forge came, since front() of an empty vector is undefined.
  ASSERT_EQ(Core->Forges.size(), 1u);
  const TNftCore::TForge& f = Core->Forges.front();
  EXPECT_EQ(f.Name, "My art");
  EXPECT_EQ(f.Description, "About it");
  // The joined string is empty only if all three parts are, so one check covers three arguments.
  // The next line does the same for the flags.
  EXPECT_EQ(f.ExtraURI + f.UnlockContent + f.CoverFileName, "");
  EXPECT_FALSE(f.UseUnlockContent || f.AvailableMarket || f.PromoIsFixed);
  EXPECT_EQ(f.AuthorRoyalty, 7.5L);
  EXPECT_EQ(f.Coauthors, 0u);
  EXPECT_EQ(f.Supply, 1u);
  EXPECT_EQ(f.PairsKeys, "{}");
  EXPECT_EQ(f.DataFileID + f.PromoFileID + f.CoverFileID, 0);
  // The core gets the path of the chosen file itself, not of a copy.
  EXPECT_EQ(f.DataFileName, picture);
  // The preview went into a folder only this user can enter.
  const std::string promo = f.PromoFileName;
  ASSERT_FALSE(promo.empty());
  EXPECT_TRUE(promo.ends_with("My art.promo.png"));
  struct stat st {};
  ASSERT_EQ(::stat(promo.substr(0, promo.rfind('/')).c_str(), &st), 0);
  // The mask keeps the permission bits and drops the file type that st_mode also carries.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // The preview must sit in a folder of its own, not directly in the temp folder shared by all
  // users.
  EXPECT_NE(promo.substr(0, promo.rfind('/')), QDir::tempPath().toStdString());
}

TEST_F(NftCreateTest, APreviewThatCannotBeWrittenStopsTheForgeAndSaysWhy) {
  TNFTCreateForm* form = Open();
  form->DoSelectFile(Write("work.png", Noise(100, 100), "PNG"), 0);
  FillStep2(form, "Broken disk", "5");
  const std::string folder = PreviewFolder();
  {
    // The fault lasts for this block only; the second press has to run after it ends, with writes
    // working again.
    norvex::test::TFaultFileEnv env;
    // ENOSPC is the error of a full disk.
    env.FailAt(norvex::test::TFaultOp::Write, 1, true, ENOSPC);
    Click(Child<QPushButton>(form, "NextRectangle1"));
  }
  EXPECT_TRUE(Core->Forges.empty());
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(folder + "/Broken disk.promo.png"));
  // A partly written preview would remain under a ".part-" name, so checking the final name alone
  // is not enough. The folder itself must exist by now, or the iterator throws and the test fails.
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".part-")) << entry.path();
  // With the disk back the same press goes through.
  Click(Child<QPushButton>(form, "NextRectangle1"));
  ASSERT_EQ(Core->Forges.size(), 1u);
  EXPECT_EQ(Core->Forges.front().PromoFileName, folder + "/Broken disk.promo.png");
}

// A preview lives as long as its forge: a new try, a sent forge, a reset or a closed screen
// removes it.
TEST_F(NftCreateTest, PreviewFilesGoOnceTheirForgeIsOver) {
  TNFTCreateForm* form = Open();
  const std::string picture = Write("work.png", Noise(100, 100), "PNG");
  const std::string first = PreviewOf(form, picture, "First");
  ASSERT_FALSE(first.empty());
  // A new name gives the second preview another path. With the same name the new file would take
  // the old one's place, and the check that the first is gone would fail.
  Child<QLineEdit>(form, "NameEdit")->setText("Second");
  form->NextRectangleClick();
  const std::string second = form->PreviewFileName();
  EXPECT_FALSE(std::filesystem::exists(first));
  ASSERT_TRUE(std::filesystem::exists(second));
  // The core copies the files right after it says the forge is under way.
  Shell->ShowNftForging();
  // Removal is put off until the event loop runs, so the files can still be copied after this call
  // returns. Deleting at once would take the preview away before the copy.
  EXPECT_TRUE(std::filesystem::exists(second));
  QCoreApplication::processEvents();
  EXPECT_FALSE(std::filesystem::exists(second));
  EXPECT_TRUE(form->PreviewFileName().empty());
  // The cleanup covers the preview only; the user's own picture has to stay.
  EXPECT_TRUE(std::filesystem::exists(picture));

  const std::string third = PreviewOf(form, picture, "Third");
  ASSERT_FALSE(third.empty());
  form->Reset();
  EXPECT_FALSE(std::filesystem::exists(third));

  const std::string fourth = PreviewOf(form, picture, "Fourth");
  ASSERT_FALSE(fourth.empty());
  // form dangles from here on; only the path, already copied into fourth, may be used.
  delete form;
  EXPECT_FALSE(std::filesystem::exists(fourth));
}

TEST_F(NftCreateTest, AVideoHasNoPreview) {
  TNFTCreateForm* form = Open();
  const std::string video = Temp / "clip.mp4";
  // Plain text under a video's name: nothing here can be decoded as a picture, and the forge must
  // still go through.
  std::ofstream(video) << "not really a video";
  form->DoSelectFile(video, 0);
  FillStep2(form, "Clip", "1");
  form->NextRectangleClick();
  // The missing preview is no error: the forge is sent with the data file and an empty promo name.
  ASSERT_EQ(Core->Forges.size(), 1u);
  EXPECT_EQ(Core->Forges.front().DataFileName, video);
  EXPECT_EQ(Core->Forges.front().PromoFileName, "");
}

TEST_F(NftCreateTest, Step2Checks) {
  TNFTCreateForm* form = Open();
  auto* multiple = Child<TSwitchFrame>(form, "MintSwitchFrame");
  // Each row breaks at most one rule: 956 for a missing name, 957 for a missing or too high
  // royalty, 958 for a missing or zero count. The count matters only with the switch on; with it
  // off, an empty field gives a supply of 1.
  const struct {
    std::string Name, Royalty;
    bool Multiple;
    std::string Count;
    int Message;  // 0: the forge goes to the core with Supply
    uint64_t Supply;
  } cases[] = {
      {"", "5", false, "", 956, 0},
      {"Art", "", false, "", 957, 0},
      {"Art", "5", true, "", 958, 0},
      {"Art", "5", true, "0", 958, 0},
      {"Art", "5", false, "", 0, 1},
      {"Art", "5", true, "12", 0, 12},
      // The screen says "max 10%": 10 is taken, anything above refused before the core.
      {"Art", "10", false, "", 0, 1},
      {"Art", "10.01", false, "", 957, 0},
      {"Art", "50", false, "", 957, 0},
  };
  for (const auto& c : cases) {
    form->Reset();
    form->NextRectangleClick();
    multiple->SetIsChecked(c.Multiple);
    Child<QLineEdit>(form, "NameEdit")->setText(QString::fromStdString(c.Name));
    Child<QLineEdit>(form, "RoyaltyEdit")->setText(QString::fromStdString(c.Royalty));
    Child<QLineEdit>(form, "TokenNumberEdit")->setText(QString::fromStdString(c.Count));
    // Emptied for each row, so the size checked below counts this row's forge alone.
    Core->Forges.clear();
    form->NextRectangleClick();
    EXPECT_EQ(NftMessage(), c.Message ? GetText(c.Message) : "") << c.Name << c.Royalty << c.Count;
    ASSERT_EQ(Core->Forges.size(), c.Message == 0 ? 1u : 0u) << c.Name << c.Royalty << c.Count;
    if (c.Message == 0) {
      EXPECT_EQ(Core->Forges.front().Supply, c.Supply);
    }
    // A refused row leaves its box up. Unless it is closed, NftMessage would read the old text in
    // the next row.
    if (auto* frame = dynamic_cast<TNFTMessageFrame*>(Shell->Overlay(TOverlay::NFTMessage)))
      frame->Hide();
    // The box fades out, so three fade lengths are waited to be sure it is gone.
    QTest::qWait(static_cast<int>(TOverlayFrame::kFadeMs) * 3);
  }
}

TEST_F(NftCreateTest, NameAndDescriptionStopWhereTheChainCutsThem) {
  TNFTCreateForm* form = Open();
  form->NextRectangleClick();
  auto* name = Child<QLineEdit>(form, "NameEdit");
  auto* memo = Child<QPlainTextEdit>(form, "DescriptionMemo");
  name->setText(QString(32, 'n'));
  // One character too many: whether the field cuts the text or refuses it, 32 must remain.
  name->setText(QString(33, 'n'));
  EXPECT_EQ(name->text().size(), 32);
  // A character of two units does not fit in the last unit.
  name->setText(QString(31, 'a'));
  // This character takes two UTF-16 units, so 31 + 2 = 33 passes the limit of 32. Cutting at 32
  // would leave half a surrogate pair, so the whole character has to be dropped.
  name->insert(QString::fromUtf8("\xF0\x9F\x98\x80"));
  EXPECT_EQ(name->text(), QString(31, 'a'));
  memo->setPlainText(QString(60, 'd'));
  memo->setPlainText(QString(61, 'd'));
  EXPECT_EQ(memo->toPlainText().size(), 60);
  // The counter follows the text that was kept, not the 61 characters offered.
  EXPECT_EQ(Child<QLabel>(form, "SymbolsMemoText")->text(), "60/60");
}

TEST_F(NftCreateTest, FeeEqualToTheBalancePassesOneUnitMoreDoesNot) {
  TNFTCreateForm* form = AtStep3(kFee);
  // gMock needs expectations before the call they describe, so this stands ahead of the press.
  EXPECT_CALL(*Core, DoConfirmation(true, 95));
  form->CreatButtonRectangleClick();
  EXPECT_TRUE(form->ExecuteFrame()->IsOnForm());
  ::testing::Mock::VerifyAndClearExpectations(Core.get());
  // The wallet now holds 12.49999999 against a fee of 12.5. The earlier expectation was cleared
  // first, so the Times(0) below applies to this press alone.
  form = AtStep3(kFee - 0.00000001L);
  EXPECT_CALL(*Core, DoConfirmation(_, _)).Times(0);
  form->CreatButtonRectangleClick();
  EXPECT_EQ(NftMessage(), GetText(417));
  EXPECT_FALSE(form->ExecuteFrame()->IsOnForm());
}

TEST_F(NftCreateTest, TheBusyOverlayGoesOnEveryFailure) {
  // The confirmation raises: its error shows.
  TNFTCreateForm* form = AtStep3(100);
  // One expectation serves the whole test: the first press throws, and the later ones return
  // quietly and leave the overlay up for the next way out.
  EXPECT_CALL(*Core, DoConfirmation(true, 95))
      .WillOnce(Throw(ERequireException("must logged in")))
      .WillRepeatedly(::testing::Return());
  Click(Child<QPushButton>(form, "CreatButtonRectangle"));
  EXPECT_FALSE(form->ExecuteFrame()->IsOnForm());
  // Exactly one error, with the exception's own text: it must be neither swallowed nor shown
  // twice.
  EXPECT_THAT(Shown, ::testing::ElementsAre("must logged in"));
  // The balance no longer covers the fee.
  form = AtStep3(100);
  form->CreatButtonRectangleClick();
  ASSERT_TRUE(form->ExecuteFrame()->IsOnForm());
  Shell->ShowNftGetAssetConfirmation("KOB", 5, 41);
  EXPECT_FALSE(form->ExecuteFrame()->IsOnForm());
  // The target is kept even though the message box refuses to go on.
  EXPECT_EQ(form->ConfirmationGetAssetTargetID(), 41);
  EXPECT_EQ(NftMessage(), GetText(417));
  // A failure the core reports later.
  form = AtStep3(100);
  form->CreatButtonRectangleClick();
  ASSERT_TRUE(form->ExecuteFrame()->IsOnForm());
  Shell->ShowException("upload failed");
  EXPECT_FALSE(form->ExecuteFrame()->IsOnForm());
  // A new forge starts clean.
  form->CreatButtonRectangleClick();
  // The overlay is still up from the press above; opening the screen again has to take it down on
  // the same form.
  Shell->ShowNftCreate();
  EXPECT_FALSE(form->ExecuteFrame()->IsOnForm());
}

TEST_F(NftCreateTest, BackGoesAStepBackAndTheFileCanBeRemoved) {
  TNFTCreateForm* form = Open();
  const std::string picture = Write("work.png", Noise(50, 50), "PNG");
  // The fake file dialog answers with this path, so it has to be set before the upload button is
  // pressed.
  Dialogs.ChosenFile = picture;
  Click(Child<QPushButton>(form, "UploadButtonRectangle"));
  EXPECT_EQ(form->DataFileName(), picture);
  form->NextRectangleClick();
  // Tab counts from 0, so 1 is step 2.
  EXPECT_EQ(form->Tab(), 1);
  Click(Child<QWidget>(form, "BackButton"));
  EXPECT_EQ(form->Tab(), 0);
  Click(Child<QPushButton>(form, "DeleteButtonRectangle"));
  // The delete button only asks; the file is dropped once the question is confirmed.
  Click(form->DeleteFrame()->ConfirmButton());
  EXPECT_TRUE(form->DataFileName().empty());
  EXPECT_FALSE(form->DeleteFrame()->IsOnForm());
}

TEST_F(NftCreateTest, TabGoesThroughStep2InOrderAndEnterGoesOn) {
  TNFTCreateForm* form = Open();
  form->resize(375, 810);
  // focusWidget() answers only for the active window, and under a test nothing else may make the
  // form active.
  QApplication::setActiveWindow(form);
  form->NextRectangleClick();
  // Switched on so that the count field takes part in the tab order.
  Child<TSwitchFrame>(form, "MintSwitchFrame")->SetIsChecked(true);
  auto* name = Child<QLineEdit>(form, "NameEdit");
  name->setFocus();
  std::vector<std::string> order{name->objectName().toStdString()};
  // Four presses from NameEdit give five names. A plain text editor takes Tab as a character by
  // default, so the step out of DescriptionMemo proves it passes the key on.
  for (int i = 0; i < 4; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    order.push_back(QApplication::focusWidget()->objectName().toStdString());
  }
  EXPECT_THAT(order, ::testing::ElementsAre("NameEdit", "DescriptionMemo", "RoyaltyEdit",
                                            "TokenNumberEdit", "NextRectangle1"));
  name->setText("Art");
  Child<QLineEdit>(form, "RoyaltyEdit")->setText("5");
  Child<QLineEdit>(form, "TokenNumberEdit")->setText("3");
  // Enter in the last field must act like one press of Next: one forge, with the typed supply of
  // 3.
  QTest::keyClick(Child<QLineEdit>(form, "TokenNumberEdit"), Qt::Key_Return);
  ASSERT_EQ(Core->Forges.size(), 1u);
  EXPECT_EQ(Core->Forges.front().Supply, 3u);
}

}  // namespace
}  // namespace norvex::ui::test
