// The IUI operations without effect, and those whose screens come with their own families:
// until a family is built its operations change nothing, and callers may call them freely.
#include "ui/shell/UICore.h"

namespace norvex::ui {

// Without effect on this desktop.
void TUICore::ShowTransferToken() {}
void TUICore::ShowFolderSelection() {}
void TUICore::ShowImportAcc() {}
void TUICore::ShowImportAccQR() {}
void TUICore::ShowImportAccScanQR() {}
void TUICore::ShowImportAccEnterPhrase() {}
void TUICore::ShowSecretPhrase() {}
void TUICore::ShowFaceID() {}
void TUICore::ShowNodeSettings() {}
void TUICore::ShowWidgets() {}
void TUICore::ShowLastActivity() {}
void TUICore::ShowdApps() {}
void TUICore::ShowStorageManage() {}
void TUICore::ShowNodeMode() {}
void TUICore::ShowWalletsWidget() {}
void TUICore::ShowWalletSettings() {}
void TUICore::ShowMerchant() {}
void TUICore::ShowWalletsWithDrawList() {}
void TUICore::ShowWalletsDeposit() {}
void TUICore::ShowTwoFA() {}
void TUICore::ShowPopupMail() {}
void TUICore::ShowWalletsReplenish() {}
void TUICore::ShowReplenishItem() {}
void TUICore::DoCreatedAccountAddress(const std::string&) {}
void TUICore::ShowAutoLogin(const std::string&) {}
void TUICore::DoContractResult(const std::string&, const std::string&,
                               const std::vector<uint8_t>&) {}
void TUICore::DoDiceResult(const TDiceResult&) {}
void TUICore::WaitUnlock() {}
void TUICore::ShowGameDice() {}
void TUICore::SetCloudLogin() {}
void TUICore::SetCloudRatio(long double, long double, long double) {}
void TUICore::SetCloudStaticCommission(long double, long double, long double) {}
void TUICore::SetJOVSwapTransaction(const TJOVSwapTransaction&) {}

// Its screen, the trading screen, is not built yet.
void TUICore::SetDEXOrderAlert() {}

}  // namespace norvex::ui
