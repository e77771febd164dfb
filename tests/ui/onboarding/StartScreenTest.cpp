// The start screen: news cards, their pictures and addresses, the network list and the offer.
#include <zlib.h>
#include <QBuffer>
#include <QImage>
#include <QLabel>

#include "OnboardingFixture.h"
#include "ui/frames/SliderFrame.h"
#include "ui/onboarding/Controls.h"
#include "ui/onboarding/NewsPicture.h"
#include "ui/onboarding/StartForm.h"
#include "ui/onboarding/UpdateVersionFrame.h"

namespace norvex::ui::test {
namespace {

using onboarding::DecodeNewsPicture;
using onboarding::TStartForm;
using ::testing::_;

// Feeds the start screen through the shell, with the core mocked, and checks which cards, pickers
// and captions result and which requests reach the core. StartTest picks "mainnet" before it opens
// the screen, so its tests begin with a network chosen. News arrive as a list and pictures come
// separately, matched to a card by news ID. The helpers build the input: a real small PNG, a bare
// PNG header and a list of three news items. Picture decoding is also tested alone, without a
// screen.
std::vector<uint8_t> Png(int Width, int Height) {
  QImage image(Width, Height, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return {bytes.begin(), bytes.end()};
}

// Appends the highest byte first, the order PNG uses for its numbers: 20000 is 0x4E20 and goes out
// as 00 00 4E 20.
void Put32(std::vector<uint8_t>& Out, uint32_t Value) {
  for (int shift = 24; shift >= 0; shift -= 8) Out.push_back(static_cast<uint8_t>(Value >> shift));
}

// Only a PNG header that claims Width x Height: decoding it would need gigabytes.
std::vector<uint8_t> PngHeaderOnly(uint32_t Width, uint32_t Height) {
  std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> chunk{'I', 'H', 'D', 'R'};
  Put32(chunk, Width);
  Put32(chunk, Height);
  chunk.insert(chunk.end(), {8, 2, 0, 0, 0});
  // The length counts only the data after the four type letters: width 4, height 4 and five more
  // bytes make 13.
  Put32(out, 13);
  out.insert(out.end(), chunk.begin(), chunk.end());
  // The checksum covers the type letters and the data but not the length, which is why the chunk
  // is built apart and starts with IHDR.
  Put32(out, static_cast<uint32_t>(crc32(0, chunk.data(), static_cast<uInt>(chunk.size()))));
  return out;
}

// All three items share title and body and differ in ID and address. Only the first address is a
// web one; the others carry a script and a local file, which a click must not open.
TNewsList News() {
  TGorvatNews first;
  first.ID = 7;
  first.Title = "Seven";
  first.Body = "today";
  first.ContentURL = "https://news.example/7";
  TGorvatNews second = first;
  second.ID = 8;
  second.ContentURL = "javascript:alert(1)";
  TGorvatNews third = first;
  third.ID = 9;
  third.ContentURL = "file:///etc/passwd";
  return {first, second, third};
}

class StartTest : public OnboardingTest {
 protected:
  void SetUp() override {
    OnboardingTest::SetUp();
    Shell->SetNetwork("mainnet", nullptr);
    Shell->ShowStart();
    Start = dynamic_cast<TStartForm*>(Shell->Screen(TScreen::Start));
    // A fatal failure in SetUp keeps the test body from running, so the tests may use Start
    // without checking it.
    ASSERT_NE(Start, nullptr);
  }

  TStartForm* Start = nullptr;
};

TEST_F(OnboardingTest, StartHeadlineIsInTheTextLanguage) {
  const struct {
    TTextLanguage Language;
    const char* Headline;
  } cases[] = {{TTextLanguage::English, "Norvex app"},
               {TTextLanguage::Russian, "Приложение Norvex"},
               {TTextLanguage::Spanish, "Aplicación Norvex"},
               {TTextLanguage::Turkish, "Norvex uygulaması"}};
  // A new form is built after each language change, so the headline is checked as the form sets it
  // up itself.
  for (const auto& c : cases) {
    SetLanguage(c.Language);
    TStartForm form(Shell->Clock());
    EXPECT_EQ(Find<QLabel>(&form, "TextLabel1")->text().toStdString(), c.Headline);
  }
  // Other tests compare English captions, so the language must not stay on the last case.
  SetLanguage(TTextLanguage::English);
}

TEST_F(StartTest, NewsReplaceTheCardsAndAnEmptyListLeavesNone) {
  ASSERT_EQ(Start->Cards().size(), 1u);  // the memorandum
  Shell->SetNewsList(News());
  ASSERT_EQ(Start->Cards().size(), 3u);
  EXPECT_EQ(Start->Cards()[0]->findChild<QLabel*>("lblTitle1")->text(), "Seven");
  // An empty list is an answer too: it clears the cards and does not bring the memorandum back.
  Shell->SetNewsList({});
  EXPECT_TRUE(Start->Cards().empty());
}

TEST_F(StartTest, CardsOpenOnlyWebAddresses) {
  Shell->SetNewsList(News());
  // The form needs a real size and a finished layout before cards can be scrolled to and clicked.
  Start->resize(346, 720);
  QCoreApplication::processEvents();
  for (auto* card : Start->Cards()) {
    // Each card is brought into view first. Otherwise a card that opened nothing might simply have
    // been missed by the click.
    Start->Slider()->ScrollToControl(card, true);
    Click(card);
  }
  EXPECT_EQ(Opened, std::vector<std::string>{"https://news.example/7"});
}

TEST_F(StartTest, PicturesGoToTheirCardsOnly) {
  Shell->SetNewsList(News());
  // ID 42 belongs to none of the cards, so its picture must be dropped and not land on some other
  // card.
  Shell->SetNewsContent(42, Png(4, 2));
  for (auto* card : Start->Cards()) EXPECT_FALSE(card->HasPicture());
  Shell->SetNewsContent(8, Png(4, 2));
  EXPECT_TRUE(Start->Cards()[1]->HasPicture());
  EXPECT_FALSE(Start->Cards()[0]->HasPicture());
}

TEST(NewsPicture, HugeOrBrokenPicturesAreNotDecoded) {
  EXPECT_FALSE(DecodeNewsPicture(Png(4, 2)).isNull());
  EXPECT_TRUE(DecodeNewsPicture(PngHeaderOnly(20000, 20000)).isNull());
  // Small in area, only 50,000 pixels, but very long on one side.
  EXPECT_TRUE(DecodeNewsPicture(PngHeaderOnly(5000, 10)).isNull());
  EXPECT_TRUE(DecodeNewsPicture({1, 2, 3}).isNull());
  EXPECT_TRUE(DecodeNewsPicture({}).isNull());
}

TEST_F(StartTest, ChoosingTheCurrentNetworkDoesNothing) {
  auto* list = Start->NetworkPicker();
  EXPECT_CALL(*Core, DoSwitchNetwork(_)).Times(0);
  Start->ShowNetworkSelect();
  // SetUp chose "mainnet", which is row 0, so picking that row again is no change and must not
  // reach the core.
  EXPECT_EQ(list->ItemIndex(), 0);
  ChooseRow(list, 0);
  ::testing::Mock::VerifyAndClearExpectations(Core.get());

  // The list must have left the form before it is opened again. The ban on switching was lifted
  // just above, so row 1 may now make its request.
  ASSERT_TRUE(WaitFor([this] { return !Start->Picker()->IsOnForm(); }));
  Start->ShowNetworkSelect();
  EXPECT_CALL(*Core, DoSwitchNetwork("testnet"));
  ChooseRow(list, 1);
  EXPECT_TRUE(Shell->Screen(TScreen::BlockchainStatus)->isVisible());
}

TEST_F(StartTest, WithoutANetworkLogInAndCreateOpenTheList) {
  Start->SetNetwork("");
  EXPECT_CALL(*Core, ShowRegistration()).Times(0);
  Click(Find(Start, "Rectangle2"));
  EXPECT_TRUE(Start->NetworkPicker()->isVisible());
  // Closing the list in between makes the second visibility check prove the second click, not a
  // leftover from the first.
  ASSERT_TRUE(ClosePicker(Start->Picker()));
  Click(Find(Start, "StartWorkRectangle"));
  EXPECT_TRUE(Start->NetworkPicker()->isVisible());
}

TEST_F(StartTest, SecondUpdateChangesTheButtonButOffersNothing) {
  Shell->SetAvailableUpdate("2.0", "", 0);
  EXPECT_TRUE(Start->UpdateVersion()->isVisible());
  // The first offer is put away and has to be gone before the second version arrives; a frame
  // still closing would look like a new offer.
  Start->UpdateVersion()->Hide();
  onboarding::TUpdateVersionFrame* offer = Start->UpdateVersion();
  EXPECT_TRUE(WaitFor([offer] { return !offer->isVisible(); }));
  Shell->SetAvailableUpdate("2.1", "", 0);
  EXPECT_FALSE(Start->UpdateVersion()->isVisible());
  EXPECT_EQ(Find<QLabel>(Start, "ImportAccLabel2")->text(), "Available version 2.1");
}

TEST_F(StartTest, StartWithWelcomeForgetsTheNetwork) {
  EXPECT_CALL(*Core, DoSwitchNetwork(""));
  ChooseRow(Start->ActionsPicker(), 1);
  // Lets queued work run before the mock is checked at the end of the test.
  QCoreApplication::processEvents();
}

}  // namespace
}  // namespace norvex::ui::test
