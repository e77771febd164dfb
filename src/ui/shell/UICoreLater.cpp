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
void TUICore::SetDEXOrderAlert() {}
void TUICore::SetJOVSwapTransaction(const TJOVSwapTransaction&) {}

// Their screens are not built yet.
void TUICore::ShowStorageStart() {}
void TUICore::ShowStorageExplorer() {}
void TUICore::ShowStorageFolder(const std::vector<queries::TFileItem>&, queries::TFileCategory) {}
void TUICore::ShowAddStorage() {}
void TUICore::ShowStorageChange() {}
void TUICore::ShowAddStorageFile(const std::string&, queries::TFileCategory) {}
void TUICore::ShowStorageSettings() {}
void TUICore::ShowStorageFile(const queries::TFileItem&) {}
void TUICore::DoAddUploadFile(const std::string&) {}
void TUICore::DoUploadFileIdentity(const std::string&, int64_t) {}
void TUICore::DoBeginUploadFile(int64_t) {}
void TUICore::DoProcessUploadFile(int64_t, int64_t, int64_t) {}
void TUICore::DoEndUploadFile(int64_t, bool) {}

void TUICore::ShowStakingCreate() {}
void TUICore::ShowStakingList() {}
void TUICore::ShowStakingStatistic() {}
void TUICore::HideStakingStatistic() {}
void TUICore::DoCoinResult(const TCoinResult&) {}
void TUICore::ShowGameCoin() {}
void TUICore::ShowCloudExchange(const std::string&) {}
void TUICore::ShowCloudExchangeConfirmation(const std::string&, bool, long double, int32_t) {}
void TUICore::ShowCloudExchangeResult(const std::string&) {}
void TUICore::SetStakingSelectedMiner(int64_t) {}
void TUICore::SetStakingSelectedPeriod(int32_t) {}

}  // namespace norvex::ui
