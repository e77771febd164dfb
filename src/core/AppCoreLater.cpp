// The operations whose services come with later work: each raises one clear error until its
// service is composed and the operation is built. None of them pretends to work.
//
// DoMoveApp waits for the update service.
#include "core/AppCore.h"
#include "lib/Types.h"

namespace norvex {

namespace {

[[noreturn]] void NotAvailable(const char* Name) {
  ThrowRequire(std::string("operation not available yet: ") + Name, 0);
}

}  // namespace

std::string TAppCore::DoMoveApp(const std::string&) {
  NotAvailable("DoMoveApp");
}

void TAppCore::DoAddStorage(const std::string&, int64_t) {
  NotAvailable("DoAddStorage");
}

void TAppCore::DoChangeStorage(int64_t) {
  NotAvailable("DoChangeStorage");
}

void TAppCore::DoAddFile(const std::string&, const std::string&, const std::string&,
                         const std::string&, queries::TFileCategory, std::string&) {
  NotAvailable("DoAddFile");
}

void TAppCore::SetAvailableUpdate(const std::string&, const std::string&, TDateTime) {
  NotAvailable("SetAvailableUpdate");
}

void TAppCore::ShowUpdate() {
  NotAvailable("ShowUpdate");
}

void TAppCore::DoGetUpdates(bool) {
  NotAvailable("DoGetUpdates");
}

void TAppCore::DoStartUpdate(bool, bool) {
  NotAvailable("DoStartUpdate");
}

void TAppCore::DoCancelUpdate() {
  NotAvailable("DoCancelUpdate");
}

void TAppCore::DoUpdateWallets() {
  NotAvailable("DoUpdateWallets");
}

void TAppCore::DoStakingReward() {
  NotAvailable("DoStakingReward");
}

void TAppCore::DoCrowdsale(const std::string&, const std::string&, const std::string&, int32_t,
                           int64_t, long double, TDateTime, TDateTime, long double, int32_t,
                           int32_t) {
  NotAvailable("DoCrowdsale");
}

void TAppCore::DoIcoDetail(const std::string&, long double, int32_t, int32_t) {
  NotAvailable("DoIcoDetail");
}

void TAppCore::DoMineCoin(const std::string&, long double) {
  NotAvailable("DoMineCoin");
}

void TAppCore::DoBurnToken(const std::string&, long double) {
  NotAvailable("DoBurnToken");
}

void TAppCore::DoTransferToken(const std::string&, const std::string&, const std::string&, int32_t,
                               int32_t, long double) {
  NotAvailable("DoTransferToken");
}

void TAppCore::DoTransfer(const std::string&, const std::string&, long double) {
  NotAvailable("DoTransfer");
}

void TAppCore::DoStakeToken(const std::string&, int64_t, int32_t, long double) {
  NotAvailable("DoStakeToken");
}

void TAppCore::DoUnstakeToken(int64_t) {
  NotAvailable("DoUnstakeToken");
}

void TAppCore::DoForgingBySymbol(int64_t, const std::string&, long double, long double,
                                 long double) {
  NotAvailable("DoForgingBySymbol");
}

void TAppCore::DoForging(int32_t, int32_t, int64_t, long double, long double) {
  NotAvailable("DoForging");
}

void TAppCore::DoRoyalty(int64_t, const std::string&) {
  NotAvailable("DoRoyalty");
}

void TAppCore::DoSignInto(const std::string&, const std::string&) {
  NotAvailable("DoSignInto");
}

void TAppCore::DoAddContract(const std::string&, const std::string&, const std::string&) {
  NotAvailable("DoAddContract");
}

void TAppCore::DoAddPaymentContract(const std::string&, const std::string&, const std::string&) {
  NotAvailable("DoAddPaymentContract");
}

void TAppCore::DoContract(const std::string&, const std::string&, const std::string&,
                          const std::string&) {
  NotAvailable("DoContract");
}

void TAppCore::DoContractAsOwner(const std::string&, const std::string&, const std::string&,
                                 const std::string&) {
  NotAvailable("DoContractAsOwner");
}

queries::TContracts TAppCore::GetOwnedContracts() {
  NotAvailable("GetOwnedContracts");
}

void TAppCore::ShowImportPrivateKey() {
  NotAvailable("ShowImportPrivateKey");
}

void TAppCore::DoUpdateBalances() {
  NotAvailable("DoUpdateBalances");
}

void TAppCore::DoUpdateStakings() {
  NotAvailable("DoUpdateStakings");
}

void TAppCore::ShowRegistration() {
  NotAvailable("ShowRegistration");
}

std::string TAppCore::GetInstallPath() {
  NotAvailable("GetInstallPath");
}

std::string TAppCore::GetExplorerURL(const std::string&) {
  NotAvailable("GetExplorerURL");
}

int64_t TAppCore::GetFreeSpace() {
  NotAvailable("GetFreeSpace");
}

TStringArray TAppCore::GetNetworks() {
  NotAvailable("GetNetworks");
}

long double TAppCore::GetRate(const std::string&, const std::string&) {
  NotAvailable("GetRate");
}

long double TAppCore::GetBalance(const std::string&, bool) {
  NotAvailable("GetBalance");
}

void TAppCore::CheckBalance(const std::string&, long double) {
  NotAvailable("CheckBalance");
}

void TAppCore::CheckTransferBalance(const std::string&, long double) {
  NotAvailable("CheckTransferBalance");
}

std::string TAppCore::GetTokenName(const std::string&) {
  NotAvailable("GetTokenName");
}

std::string TAppCore::GetCloudTokenName(const std::string&) {
  NotAvailable("GetCloudTokenName");
}

std::string TAppCore::FormatAmount(const std::string&, bool, long double) {
  NotAvailable("FormatAmount");
}

std::string TAppCore::FormatCloudAmount(const std::string&, bool, long double) {
  NotAvailable("FormatCloudAmount");
}

std::string TAppCore::GetCloudDisplaySymbol(const std::string&) {
  NotAvailable("GetCloudDisplaySymbol");
}

std::string TAppCore::GetStakingSymbol() {
  NotAvailable("GetStakingSymbol");
}

TStringArray TAppCore::GetCoins() {
  NotAvailable("GetCoins");
}

TStringArray TAppCore::GetExchangeCoins() {
  NotAvailable("GetExchangeCoins");
}

std::vector<queries::TFileItem> TAppCore::GetFiles() {
  NotAvailable("GetFiles");
}

queries::TIcos TAppCore::GetOwnedIco() {
  NotAvailable("GetOwnedIco");
}

queries::TIco TAppCore::GetIco(int32_t) {
  NotAvailable("GetIco");
}

std::string TAppCore::GetAppVersion() {
  NotAvailable("GetAppVersion");
}

TDateTime TAppCore::GetAppDate() {
  NotAvailable("GetAppDate");
}

queries::TLocalFiles TAppCore::GetLocalFiles() {
  NotAvailable("GetLocalFiles");
}

std::string TAppCore::ExportPrivateKey(const std::string&) {
  NotAvailable("ExportPrivateKey");
}

void TAppCore::ImportPrivateKey(const std::string&, const std::string&) {
  NotAvailable("ImportPrivateKey");
}

TBytes TAppCore::GetPrivateKeyFileData(const std::string&) {
  NotAvailable("GetPrivateKeyFileData");
}

std::string TAppCore::LoadPrivateKeyFile(const std::string&) {
  NotAvailable("LoadPrivateKeyFile");
}

void TAppCore::SetAccounts() {
  NotAvailable("SetAccounts");
}

void TAppCore::ImportTokenAuth(const std::string&, const std::string&, const std::string&) {
  NotAvailable("ImportTokenAuth");
}

void TAppCore::ImportTokenAuth2fa(const std::string&) {
  NotAvailable("ImportTokenAuth2fa");
}

TImportTokenBalance TAppCore::ImportTokenGetBalance() {
  NotAvailable("ImportTokenGetBalance");
}

TBytes TAppCore::SignedData(const TBytes&) {
  NotAvailable("SignedData");
}

void TAppCore::CheckAccountSign(int32_t, const TBytes&, const TBytes&) {
  NotAvailable("CheckAccountSign");
}

void TAppCore::ImportTokenStart() {
  NotAvailable("ImportTokenStart");
}

void TAppCore::SetTronTxs(const std::string&, const TTransactions&) {
  NotAvailable("SetTronTxs");
}

void TAppCore::SetTxs(const std::string&, const TTransactions&) {
  NotAvailable("SetTxs");
}

void TAppCore::GetTronTransactions(const std::string&, const std::string&) {
  NotAvailable("GetTronTransactions");
}

void TAppCore::GetWalletTransactions(const std::string&, const std::string&) {
  NotAvailable("GetWalletTransactions");
}

void TAppCore::SetHiddenWallets(const std::string&) {
  NotAvailable("SetHiddenWallets");
}

void TAppCore::SetJOVSwapAPIToken(const std::string&) {
  NotAvailable("SetJOVSwapAPIToken");
}

std::string TAppCore::GetJOVSwapAPIToken() {
  NotAvailable("GetJOVSwapAPIToken");
}

void TAppCore::JOVSwapSetTransactionsListParams(int32_t, int32_t) {
  NotAvailable("JOVSwapSetTransactionsListParams");
}

void TAppCore::JOVSwapBuy(const std::string&, const std::string&, const std::string&,
                          const std::string&, long double) {
  NotAvailable("JOVSwapBuy");
}

void TAppCore::JOVSwapSell(const std::string&, const std::string&, const std::string&,
                           long double) {
  NotAvailable("JOVSwapSell");
}

void TAppCore::JOVSwapSetActive(bool) {
  NotAvailable("JOVSwapSetActive");
}

void TAppCore::JOVSwapGetBuyGates(bool) {
  NotAvailable("JOVSwapGetBuyGates");
}

void TAppCore::JOVSwapGetSellGates(bool) {
  NotAvailable("JOVSwapGetSellGates");
}

void TAppCore::JOVSwapGetTransactions() {
  NotAvailable("JOVSwapGetTransactions");
}

void TAppCore::JOVSwapSetStatusWaiting(bool) {
  NotAvailable("JOVSwapSetStatusWaiting");
}

void TAppCore::DoChangeUploadFiles(const std::vector<int64_t>&) {
  NotAvailable("DoChangeUploadFiles");
}

TNftCreated TAppCore::GetNftCreated(int64_t) {
  NotAvailable("GetNftCreated");
}

TNftItem TAppCore::GetNftItem(int64_t) {
  NotAvailable("GetNftItem");
}

void TAppCore::SetNftWebhook(const std::string&) {
  NotAvailable("SetNftWebhook");
}

void TAppCore::DoNftForge(const std::string&, const std::string&, const std::string&,
                          const std::string&, bool, bool, bool, long double, const TCoautors&,
                          uint64_t, const std::string&, int64_t, const std::string&, int64_t,
                          const std::string&, int64_t, const std::string&) {
  NotAvailable("DoNftForge");
}

void TAppCore::DoNftForgeItem(int64_t, uint64_t, const std::string&) {
  NotAvailable("DoNftForgeItem");
}

void TAppCore::DoNftBurn(int64_t) {
  NotAvailable("DoNftBurn");
}

void TAppCore::DoNftTransfer(int64_t, const std::string&) {
  NotAvailable("DoNftTransfer");
}

void TAppCore::DoNftAddBid(int64_t, int64_t, const std::string&, long double, long double,
                           const std::string&, const std::string&) {
  NotAvailable("DoNftAddBid");
}

void TAppCore::DoNftSetAvailable(int64_t, bool) {
  NotAvailable("DoNftSetAvailable");
}

void TAppCore::DoNftApprove(int64_t) {
  NotAvailable("DoNftApprove");
}

void TAppCore::DoNftReject(int64_t) {
  NotAvailable("DoNftReject");
}

void TAppCore::DoNftSetSale(int64_t) {
  NotAvailable("DoNftSetSale");
}

void TAppCore::DoNftCancel(int64_t) {
  NotAvailable("DoNftCancel");
}

void TAppCore::DoNftBuy(int32_t, int64_t, const std::string&, int64_t, const std::string&, int64_t,
                        const std::string&, long double) {
  NotAvailable("DoNftBuy");
}

void TAppCore::DoNftAddPayment(int32_t, int64_t, const std::string&, int64_t, const std::string&,
                               long double) {
  NotAvailable("DoNftAddPayment");
}

TMiners TAppCore::GetMiners() {
  NotAvailable("GetMiners");
}

void TAppCore::SetPaymentsWebhook(const std::string&, const std::string&) {
  NotAvailable("SetPaymentsWebhook");
}

void TAppCore::SetGamesWebhook(const std::string&, const std::string&, const std::string&) {
  NotAvailable("SetGamesWebhook");
}

void TAppCore::DoStartNode(const std::string&) {
  NotAvailable("DoStartNode");
}

void TAppCore::DoContractLight(const std::string&, const std::string&, const std::string&,
                               int64_t) {
  NotAvailable("DoContractLight");
}

TStakingPeriods TAppCore::GetStakingPeriods() {
  NotAvailable("GetStakingPeriods");
}

}  // namespace norvex
