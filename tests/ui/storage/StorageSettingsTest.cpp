// The settings tab: the storage record, where the create tab leads, and the website.
#include "StorageFixture.h"
#include "ui/storage/StorageEditForms.h"
#include "ui/storage/StorageFrames.h"
#include "ui/storage/StorageLogic.h"
#include "ui/storage/StorageSettingsForm.h"

namespace norvex::ui::test {
namespace {

// Shows the settings tab for a given storage record and checks its texts, its usage bar and where
// its buttons lead. Open hands the record to the shell before showing the screen, and an empty
// record stands for having no storage. The same create tab then leads to the create screen or the
// change screen, depending on that record.
class StorageSettingsTest : public StorageTest {
 protected:
  TStorageSettings* Open(const queries::TStorage& Storage) {
    Shell->SetStorageScope(Storage);
    Shell->ShowStorageSettings();
    return Screen<TStorageSettings>(TScreen::StorageSettings);
  }

  static queries::TStorage Record(int64_t Size, int64_t Used, int64_t Engaged) {
    queries::TStorage storage;
    storage.StorageID = 3;
    storage.StorageName = "home";
    storage.SizeKb = Size;
    storage.UsedKb = Used;
    storage.EngagedKb = Engaged;
    return storage;
  }
};

TEST_F(StorageSettingsTest, NoStorageOffersToCreateOne) {
  TStorageSettings* form = Open({});
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Text(form, "Label3"), GetText(611));
  EXPECT_TRUE(Child<QWidget>(form, "Layout4")->isHidden());
  form->TabBarFrame()->OnCreate();
  EXPECT_NE(Screen<TStorageCreateForm>(TScreen::AddStorage), nullptr);
  // Screen() gives null for a form that was not made, so this shows that the change screen was not
  // even built.
  EXPECT_EQ(Shell->Screen(TScreen::StorageChange), nullptr);
}

TEST_F(StorageSettingsTest, AStorageLeadsToTheChangeScreen) {
  TStorageSettings* form = Open(Record(2048, 1024, 1024));
  EXPECT_EQ(Text(form, "Label3"), "home");
  EXPECT_FALSE(Child<QWidget>(form, "Layout4")->isHidden());
  form->TabBarFrame()->OnCreate();
  EXPECT_EQ(Shell->CurrentForm(), Shell->Screen(TScreen::StorageChange));
}

// The percentage comes from the used amount, not the engaged one: 1024 of 2048 KB is 50% in both
// of the first cases. The engaged amount appears in brackets only where it differs, as with 1536
// KB, shown as 1.5 Mb.
TEST_F(StorageSettingsTest, UsageFigures) {
  struct TCase {
    int64_t Size, Used, Engaged;
    std::string Amounts;
    const char* Percent;
    float Usage;
  } cases[] = {
      {2048, 1024, 1024, GetTextFmt(662, {"1 Mb", "2 Mb"}), "50%", 0.5f},
      {2048, 1024, 1536, GetTextFmt(662, {"1 Mb (1.5 Mb)", "2 Mb"}), "50%", 0.5f},
      // A record of size 0 shows nothing used rather than a division by zero.
      {0, 0, 0, GetTextFmt(662, {"0 Kb", "0 Kb"}), "0%", 0.f},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Amounts);
    TStorageSettings* form = Open(Record(c.Size, c.Used, c.Engaged));
    EXPECT_EQ(Text(form, "Label7"), c.Amounts);
    EXPECT_EQ(Text(form, "Label8"), c.Percent);
    EXPECT_FLOAT_EQ(form->Usage(), c.Usage);
    EXPECT_GE(Child<QWidget>(form, "Rectangle8")->width(), kMinBarWidth);
  }
}

TEST_F(StorageSettingsTest, TheWebsiteOpensOnlyAsAWebAddress) {
  TStorageSettings* form = Open({});
  TTextSites sites = GetTextSites();
  // The site addresses are shared by the whole process, so the old ones are kept and put back at
  // the end for the tests that follow.
  const TTextSites saved = sites;
  for (const std::string& address :
       {std::string("https://storage.example"), std::string("file:///etc/passwd")}) {
    Opened.clear();
    sites.StorageSite = address;
    SetTextSites(sites);
    // The form was opened before the address changed, so the click has to read the current
    // address. The file: address must open nothing.
    Click(Child<QWidget>(form, "CancelRectangle"));
    if (address.starts_with("https"))
      EXPECT_EQ(Opened, std::vector<std::string>{address});
    else
      EXPECT_TRUE(Opened.empty());
  }
  SetTextSites(saved);
}

}  // namespace
}  // namespace norvex::ui::test
