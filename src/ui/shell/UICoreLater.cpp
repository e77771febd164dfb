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
void TUICore::UpdateNftItem(const TNftItem&) {}
void TUICore::NftUploaded(int64_t) {}
void TUICore::ShowNftForging() {}

// Their screens are not built yet.
void TUICore::ShowRegistration() {}
void TUICore::ShowSelectAccount() {}
void TUICore::ShowEnterPassword() {}
void TUICore::DoInstallAction(const std::string&, int32_t) {}
void TUICore::ShowListWallet() {}
void TUICore::ShowWallet(const std::string&) {}
void TUICore::ShowCloudWallet(const std::string&) {}
void TUICore::ShowStorageStart() {}
void TUICore::ShowStorageExplorer() {}
void TUICore::ShowStorageFolder(const std::vector<queries::TFileItem>&, queries::TFileCategory) {}
void TUICore::ShowAddStorage() {}
void TUICore::ShowStorageChange() {}
void TUICore::ShowAddStorageFile(const std::string&, queries::TFileCategory) {}
void TUICore::ShowMenu() {}
void TUICore::ShowCongrats() {}
void TUICore::ShowExportPrivateKey() {}
void TUICore::ShowImportPrivateKey() {}
void TUICore::ShowImportKeySuccess() {}
void TUICore::ShowNode() {}
void TUICore::ShowNodeStatistics() {}
void TUICore::ShowNodeFiles() {}
void TUICore::ShowStorageSettings() {}
void TUICore::ShowNetworkSelect() {}
void TUICore::ShowTransactionDetails(const std::string&, const std::string&, const std::string&,
                                     const std::string&, const std::string&, const std::string&) {}
void TUICore::ShowStorageFile(const queries::TFileItem&) {}
void TUICore::ShowImportPWZ() {}
void TUICore::ShowImportPWZ2() {}
void TUICore::ShowImportPWZ2fa() {}
void TUICore::ShowImportPWZ3() {}
void TUICore::ShowImportPWZ4() {}
void TUICore::ShowImportPWZ5() {}
void TUICore::ShowQuickAccess() {}
void TUICore::ShowProducts() {}
void TUICore::ShowStakingCreate() {}
void TUICore::ShowStakingList() {}
void TUICore::ShowStakingStatistic() {}
void TUICore::HideStakingStatistic() {}
void TUICore::DoUpdateStakings(const TStakings&) {}
void TUICore::DoUpdateStakingProfit(long double, long double, long double, int32_t) {}
void TUICore::DoSetAccountAddress(const std::string&) {}
void TUICore::SetAvailableUpdate(const std::string&, const std::string&, TDateTime) {}
void TUICore::SetNewsList(const TNewsList&) {}
void TUICore::SetNewsContent(int32_t, const std::vector<uint8_t>&) {}
void TUICore::DoLockScreen() {}
void TUICore::DoBeginUpdate() {}
void TUICore::DoEndUpdate() {}
void TUICore::DoCancelUpdate() {}
void TUICore::DoReceiveUpdate(int64_t, int64_t, bool&) {}
void TUICore::DoAddUploadFile(const std::string&) {}
void TUICore::DoUploadFileIdentity(const std::string&, int64_t) {}
void TUICore::DoBeginUploadFile(int64_t) {}
void TUICore::DoProcessUploadFile(int64_t, int64_t, int64_t) {}
void TUICore::DoEndUploadFile(int64_t, bool) {}
void TUICore::DoBeginDownloadFile(int64_t) {}
void TUICore::DoProcessDownloadFile(int64_t, int64_t, int64_t) {}
void TUICore::DoEndDownloadFile(const queries::TFileItem&) {}
void TUICore::DoCoinResult(const TCoinResult&) {}
void TUICore::SetWalletBalance(const std::string&, const std::string&, const std::string&,
                               long double) {}
void TUICore::SetStakingBalance(const std::string&, long double) {}
void TUICore::DoUpdateLastTransactions(const TTransactions&) {}
void TUICore::ShowUpdate() {}
void TUICore::ShowGameCoin() {}
void TUICore::SetCloudBalance(const std::string&, const std::string&, long double) {}
void TUICore::SetCloudDynamicCommission(long double, long double, long double) {}
void TUICore::ShowCloudExchange(const std::string&) {}
void TUICore::ShowCloudExchangeConfirmation(const std::string&, bool, long double, int32_t) {}
void TUICore::ShowCloudExchangeResult(const std::string&) {}
void TUICore::SetTronTxs(const std::string&, const TTransactions&) {}
void TUICore::SetTxs(const std::string&, const TTransactions&) {}
void TUICore::DoChangeHiddenWallets(const std::string&) {}
void TUICore::ShowDEXStart() {}
void TUICore::ShowSafeDEXStart(const std::string&) {}
void TUICore::ShowDEXMarketsNew() {}
void TUICore::ShowDEXTrades(const TDexPair&, bool) {}
void TUICore::ShowDEXTrends(const TDexPair&) {}
void TUICore::ShowDEXOrderInfo(const TDexInfoOrder&, const TDexPair&) {}
void TUICore::ShowDEXConfirmOrder(const TDexOrder&, const std::string&, const std::string&,
                                  long double, long double) {}
void TUICore::ShowDEXOrdersNew() {}
void TUICore::ShowDEXSuccess() {}
void TUICore::ShowDEXIndicators(uint8_t) {}
void TUICore::ShowDEXTimeframes(uint8_t) {}
void TUICore::ShowDEXOrdersTypes(bool) {}
void TUICore::ShowDEXAlertMessage(const std::string&) {}
void TUICore::ShowDEXMyTokens() {}
void TUICore::ShowDEXTermsAndRules(const queries::TIco&) {}
void TUICore::ShowDEXCreatePairs(const queries::TIco&) {}
void TUICore::ShowDEXSelectedPairs(const TDexTokens&) {}
void TUICore::ShowDEXPayment(const TDexTokens&) {}
void TUICore::ShowDEXCongratulations() {}
void TUICore::ShowDEXEditTokens(const queries::TIco&) {}
void TUICore::SetDEXPairs(const TDexPairs&, const TDexConfig&, const TDexCounters&) {}
void TUICore::SetDEXOrderBook(const std::string&, const TDexOrderBook&) {}
void TUICore::SetDEXMarketToken(const std::string&) {}
void TUICore::SetDEXOrderData(const TDexPair&, const TDexLineBook&) {}
void TUICore::SetDEXReady(const std::string&) {}
void TUICore::SetDEXActiveOrders(const std::string&, const TDexInfoOrders&) {}
void TUICore::SetDEXHistoryOrders(const std::string&, const TDexInfoOrders&) {}
void TUICore::SetDEXHistoryTrades(const std::string&, const TDexTrades&) {}
void TUICore::SetDEXOrder(const std::string&) {}
void TUICore::SetDEXOrderCancel(const std::string&) {}
void TUICore::SetDEXCandles(const std::string&, int32_t, int32_t, int32_t, const TDexCandles&) {}
void TUICore::SetDEXCandleUpdate(const TDexCandleUpdate&) {}
void TUICore::SetDexNewestOrder(const TDexOrder&, const std::string&, const std::string&,
                                long double, long double) {}
void TUICore::SetDexCanceledOrder(int32_t) {}
void TUICore::SetDEXTradeAlert() {}
void TUICore::SetDEXOrderAndTradeAlert() {}
void TUICore::SetDEXCountActiveOrders(int32_t) {}
void TUICore::SetDEXPairConfig(const TDexPairConfig&) {}
void TUICore::SetDEXEditTokens(const TDexTokens&) {}
void TUICore::CheckDEXClosing() {}
void TUICore::SetFirstConnection() {}
void TUICore::SetDEXIndicator(uint8_t) {}
void TUICore::SetDEXTimeframe(uint8_t) {}
void TUICore::SetDEXOrdersTypes(bool) {}
void TUICore::ShowJOVSwapMain() {}
void TUICore::ShowJOVSwapBuySell() {}
void TUICore::ShowJOVSwapAlertMessage(const std::string&) {}
void TUICore::SetJOVSwapSelectedToken(int32_t, bool) {}
void TUICore::ShowJOVSwapHelpMessage(const std::string&) {}
void TUICore::SetJOVSwapTransactions(int32_t, int32_t, const TJOVSwapTransactionsData&) {}
void TUICore::SetJOVSwapBuyGatesData(const TJOVSwapGates&, bool) {}
void TUICore::SetJOVSwapSellGatesData(const TJOVSwapGates&, bool) {}
void TUICore::SetJOVSwapBuyData(const TJOVSwapTransaction&) {}
void TUICore::SetJOVSwapSellData(const TJOVSwapTransaction&) {}
void TUICore::ShowNftStart() {}
void TUICore::ShowNftMain() {}
void TUICore::ShowNftCreate() {}
void TUICore::ShowNftCongratulations(const TNftCreated&) {}
void TUICore::ShowNftForgeConfirmation(const std::string&, long double, long double, int32_t) {}
void TUICore::ShowNftGetAssetConfirmation(const std::string&, long double, int32_t) {}
void TUICore::ShowNftCreated(const TNftCreated&) {}
void TUICore::ShowNftItem(const TNftItem&) {}
void TUICore::ShowNftBurnConfirmation(const std::string&, int32_t) {}
void TUICore::NftOwnedUpdate(const TNftItems&) {}
void TUICore::NftCreatedUpdate(const TNftsCreated&) {}
void TUICore::NftMarketUpdate(const TNftsMarket&) {}
void TUICore::NftUpdated() {}
void TUICore::ShowNftMessage(const std::string&) {}
void TUICore::ShowNftForgedItems(const TNftItems&) {}
void TUICore::UpdateNftCreated(const TNftCreated&) {}
void TUICore::SetStakingSelectedMiner(int64_t) {}
void TUICore::SetStakingSelectedPeriod(int32_t) {}

}  // namespace norvex::ui
