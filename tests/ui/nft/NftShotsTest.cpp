// Every NFT screen in the four languages at scale 1 and 2, 320 and 375 wide, with long names:
// no cut or clipped text, nothing past the edge.
#include "../ShotSupport.h"
#include "NftFixture.h"
#include "ui/nft/NftCreateForm.h"
#include "ui/nft/NftItemForm.h"
#include "ui/nft/NftMainForm.h"

namespace norvex::ui::test {
namespace {

using ::testing::IsEmpty;

// Builds each NFT form directly, without going through a shell, fills it with sample data and has
// it shot in every language at each of these widths. Each test hands AllWidths a factory, a screen
// and state name, and the object names that must be present. AllWidths passes them to
// ShotAllLanguages and joins the problems it reports; a test passes when the joined list is empty.
constexpr int kWidths[] = {320, 375};
const std::string kLongName = "A rather long name for an NFT";

// Make is a factory and not a finished widget, so a fresh form can be built for every shot; it has
// to give the same screen each time. Problems of both widths are gathered before returning, so one
// failure shows them all.
std::vector<std::string> AllWidths(const std::function<std::unique_ptr<QWidget>()>& Make,
                                   const std::string& Screen, const std::string& State,
                                   const std::vector<std::string>& Required) {
  std::vector<std::string> problems;
  for (int width : kWidths) {
    // The width becomes part of the screen name, as in NFTMain-320, which keeps the two runs
    // apart.
    auto found = ShotAllLanguages(Make, "nft", Screen + "-" + std::to_string(width), State,
                                  Required, kShotHeight, width);
    problems.insert(problems.end(), found.begin(), found.end());
  }
  return problems;
}

TEST_F(NftTest, MainScreenShots) {
  EXPECT_THAT(AllWidths(
                  [] {
                    auto main = std::make_unique<TNFTMainForm>();
                    main->SetAccountAddress("NRV1qx7d9k2m4p6r8t0v2x4z6b8d0f2h4j6l8n0");
                    main->NftOwnedUpdate({MakeItem(1, 11, 3, 1, kLongName), MakeItem(2, 21, 2)});
                    main->NftCreatedUpdate({MakeCreated(4, 4, 5, 2, kLongName)});
                    // Item 11 is now on the market and shows Cancel, item 21 shows Sale, and NFT 4
                    // shows Open with the badge 2/5, so a single shot of the All tab covers all
                    // three buttons.
                    main->NftMarketUpdate({MakeMarket(1, 11, 3)});
                    main->NftUpdated();
                    return main;
                  },
                  "NFTMain", "tiles", {"AdressText", "CreateRectangle", "AllActiveLabel"}),
              IsEmpty());
  EXPECT_THAT(AllWidths([] { return std::make_unique<TNFTMainForm>(); }, "NFTMain", "empty",
                        {"NoNFTRectangle", "GoMarketplaceRectangle"}),
              IsEmpty());
}

TEST_F(NftTest, CreateScreenShots) {
  for (int step = 0; step < 3; ++step)
    EXPECT_THAT(AllWidths(
                    [step] {
                      auto form = std::make_unique<TNFTCreateForm>();
                      if (step >= 1) form->NextRectangleClick();
                      // The steps build on each other: step 0 is the form as created, step 1 has
                      // moved on once, and step 2 has also moved on before the confirmation opens
                      // over it.
                      if (step == 2) form->ShowForgeConfirmation("KOB", 12.5L, 0.25L, 95);
                      return form;
                    },
                    "NFTCreate", "step" + std::to_string(step + 1), {"CreatNFTLabel"}),
                IsEmpty())
        << step;
}

TEST_F(NftTest, ItemAndCongratulationsShots) {
  EXPECT_THAT(AllWidths(
                  [] {
                    auto form = std::make_unique<TNFTItemForm>();
                    TNftItem item = MakeItem(5, 50, 1, 1, kLongName);
                    item.Description = "A description that takes more than one line to read";
                    form->SetNftItem(item);
                    return form;
                  },
                  "NFTItem", "item", {"SendRectangle", "ShareRectangle", "TokenIDLabel"}),
              IsEmpty());
  EXPECT_THAT(AllWidths(
                  [] {
                    auto form = std::make_unique<TNFTCongratulationsForm>();
                    form->SetNft(MakeCreated(5, 1, 1, 1, kLongName));
                    return form;
                  },
                  "NFTCongratulations", "default", {"ContinueButtonRectangle"}),
              IsEmpty());
}

}  // namespace
}  // namespace norvex::ui::test
