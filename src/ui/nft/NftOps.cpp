// The NFT family's IUI operations and its screens' registration.
#include "app/AppRefs.h"
#include "ui/nft/NftCreateForm.h"
#include "ui/nft/NftFrames.h"
#include "ui/nft/NftItemForm.h"
#include "ui/nft/NftMainForm.h"
#include "ui/nft/NftScreens.h"
#include "ui/shell/UICore.h"

namespace norvex::ui {

void RegisterNftScreens(TUICore& Shell) {
  Shell.RegisterScreen(TScreen::NFTMain, [] { return new TNFTMainForm; });
  Shell.RegisterScreen(TScreen::NFTCreate, [] { return new TNFTCreateForm; });
  Shell.RegisterScreen(TScreen::NFTCongratulations, [] { return new TNFTCongratulationsForm; });
  Shell.RegisterScreen(TScreen::NFTItem, [] { return new TNFTItemForm; });
  Shell.RegisterOverlay(TOverlay::NFTMessage, [] { return new TNFTMessageFrame; });
}

// The item lists change through the main screen's lists; a single item needs nothing more.
void TUICore::UpdateNftItem(const TNftItem&) {}

void TUICore::NftUploaded(int64_t NftID) {
  if (auto* main = dynamic_cast<TNFTMainForm*>(Screen(TScreen::NFTMain))) main->NftUploaded(NftID);
}

// The forging screen shows its own busy overlay; its preview file has served.
void TUICore::ShowNftForging() {
  if (auto* create = dynamic_cast<TNFTCreateForm*>(Screen(TScreen::NFTCreate))) create->ForgeSent();
}

}  // namespace norvex::ui
