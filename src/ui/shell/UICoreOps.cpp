// The general IUI operations: dialogs, the chain download's progress, files, and the state the
// shell keeps for the screens.
#include <openssl/crypto.h>
#include <QCryptographicHash>
#include <QScreen>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/AppRefs.h"
#include "lib/Desktop.h"
#include "ui/home/MainMenuForm.h"

#include "ui/node/NodePorts.h"
#include "ui/resources/Resources.h"
#include "ui/shell/CoreGuard.h"
#include "ui/shell/FileDialogs.h"
#include "ui/shell/Notifier.h"
#include "ui/shell/ScreenPorts.h"
#include "ui/shell/ShellFormat.h"
#include "ui/shell/ShellText.h"
#include "ui/shell/UICore.h"
#include "ui/staking/StakingScreens.h"
#include "ui/wallet/WalletsForm.h"

namespace norvex::ui {
namespace {

constexpr const char* kNetworkInitCaption = "Network init";
// Both keys are looked up inside the "ui" object of the configuration handed to SetNetwork, not at
// its top level.
constexpr const char* kShowServerAddressKey = "show_server_address";
constexpr const char* kNetworkInitKey = "network_init_sha256";
// MegabytesLine divides byte counts by this, 1024 * 1024.
constexpr int64_t kBytesPerMB = 1048576;

// Gives the header's network text: "main" becomes "Norvex.main".
std::string NetworkText(const std::string& Name) {
  return "Norvex." + Name;
}

// Constant-time comparison of the phrase's SHA-256 with the configured hex digest.
bool PhraseMatches(const std::string& Phrase, const std::string& HexDigest) {
  // fromHex turns two digits into one byte and skips characters that are not hex digits, so upper
  // or lower case and stray spaces make no difference.
  const QByteArray expected = QByteArray::fromHex(QByteArray::fromStdString(HexDigest));
  const QByteArray actual =
      QCryptographicHash::hash(QByteArray::fromStdString(Phrase), QCryptographicHash::Sha256);
  // CRYPTO_memcmp reads the same number of bytes from both buffers, so unequal lengths must be
  // ruled out first. It also means that a digest which does not decode to 32 bytes matches no
  // phrase.
  if (expected.size() != actual.size()) return false;
  return CRYPTO_memcmp(expected.constData(), actual.constData(),
                       static_cast<size_t>(actual.size())) == 0;
}

}  // namespace

// The common path of the message methods below. With the app in front the dialog calls Done with
// the user's answer. Otherwise the text becomes a system notification and Done gets Cancel before
// this method returns, so a caller's next step must not count on the user having seen anything.
void TUICore::ShowDialog(TDialogKind Kind, TDialogButtons Buttons, const std::string& Message,
                         std::function<void(TDialogAnswer)> Done) {
  if (FAppActive) {
    FSeams.Dialogs->Message(CurrentForm(), Kind, Buttons, Message, std::move(Done));
    return;
  }
  NotifySystem(Message);
  // Done is empty when it comes from ShowMessage or ShowException, and calling an empty
  // std::function throws.
  if (Done) Done(TDialogAnswer::Cancel);
}

// The text is kept in FNotificationMessage even when notifications are not granted; only
// presenting it depends on the permission.
void TUICore::NotifySystem(const std::string& Message) {
  FNotificationMessage = Message;
  if (FNotificationIsGranted) FSeams.Notifier->Present(kNotificationTitle, Message);
}

void TUICore::ShowMessage(const std::string& AMessage) {
  ShowDialog(TDialogKind::Information, TDialogButtons::OK, AMessage, {});
}

// Proc runs whatever the answer is, so it also runs at once when ShowDialog answers Cancel for an
// inactive app.
void TUICore::ShowMessageOK(const std::string& AMessage, TMessageOKProc Proc) {
  ShowDialog(TDialogKind::Information, TDialogButtons::OK, AMessage,
             [Proc = std::move(Proc)](TDialogAnswer) {
               if (Proc) Proc();
             });
}

// Differs from ShowMessageOK only in the dialog's kind; Proc runs on any answer here too.
void TUICore::ShowMessagePanic(const std::string& AMessage, TMessageOKProc Proc) {
  ShowDialog(TDialogKind::Error, TDialogButtons::OK, AMessage,
             [Proc = std::move(Proc)](TDialogAnswer) {
               if (Proc) Proc();
             });
}

// Proc gets true for OK and false for every other answer, including the Cancel that an inactive
// app produces. ImmediatelyOK skips the question and calls Proc(true) before returning, but only
// if there is a Proc; without one the dialog is still shown.
void TUICore::ShowMessageOKCancel(const std::string& AMessage, TMessageOKCancelProc Proc,
                                  bool ImmediatelyOK) {
  if (ImmediatelyOK && Proc) {
    Proc(true);
    return;
  }
  ShowDialog(TDialogKind::Warning, TDialogButtons::OKCancel, AMessage,
             [Proc = std::move(Proc)](TDialogAnswer Answer) {
               if (Proc) Proc(Answer == TDialogAnswer::OK);
             });
}

void TUICore::ShowToastMessage(const std::string& Text) {
  FSeams.Dialogs->Toast(CurrentForm(), Text);
}

// Unlike ShowDialog this leaves no notification behind: while the app is inactive the message is
// dropped and Proc is not called.
void TUICore::ShowMessageWithLinks(const std::string& AMessage, TMessageLinkProc Proc) {
  if (!FAppActive) return;
  FSeams.Dialogs->MessageWithLinks(CurrentForm(), AMessage, std::move(Proc));
}

void TUICore::ShowQueryPassword(const std::string& AMessage, TMessageQueryStringProc Proc) {
  // Masked: the one caller asks for a secret phrase.
  FSeams.Dialogs->QueryText(CurrentForm(), AMessage, true,
                            [Proc = std::move(Proc)](const std::string& Text) {
                              if (Proc) Proc(Text);
                            });
}

void TUICore::ShowException(const std::string& AMessage) {
  // The busy states end before the error is shown, so they are cleared even when ShowDialog only
  // turns the text into a notification.
  WaitCancel();
  // A swap order's failure arrives only here; its summary must stop waiting.
  if (auto* s = Port<ISwapBuySellScreen>(TScreen::SwapBuySell)) s->ErrorShown();
  ShowDialog(TDialogKind::Error, TDialogButtons::OK, AMessage, {});
}

void TUICore::ShowNotification(const std::string& AMessage) {
  NotifySystem(AMessage);
}

// The toast confirms a copy that succeeded; when the clipboard call returns false nothing is
// shown.
void TUICore::Copy(const std::string& Text) {
  if (FSeams.Dialogs->CopyToClipboard(Text)) ShowToastMessage(ShellText(TShellText::Copied));
}

void TUICore::ShowUnderConstruction() {
  ShowMessage(ShellText(TShellText::UnderConstruction));
}

void TUICore::ShowEnterCorrectPass() {
  ShowMessage(ShellText(TShellText::EnterValidPassword));
}

// When the core call does not go through, the password screen stays open.
void TUICore::ShowAccountAddress() {
  if (!WithCore([](IAppCore& core) { core.DoSetAccountAddress(""); })) return;
  CloseForm(Screen(TScreen::EnterPass));
}

// Waiting for the chain.

void TUICore::ShowRequestBlockchain(int64_t) {}

void TUICore::ShowWaitingBlockchain() {
  if (auto* status = Port<IWaitingScreen>(TScreen::BlockchainStatus))
    status->ShowWait(ShellText(TShellText::WaitingBlockchainData), CurrentForm());
}

void TUICore::HideWaitingBlockchain() {
  if (auto* status = Port<IWaitingScreen>(TScreen::BlockchainStatus)) status->HideWait();
}

// Common to the three progress operations below. FirstLine is a template with one place for the
// percentage, while SecondLine is finished text that goes under it. Nothing happens until the
// status screen exists.
void TUICore::ShowProgress(const std::string& Status, const std::string& FirstLine,
                           const std::string& SecondLine, int64_t Received, int64_t Total) {
  auto* status = Port<IWaitingScreen>(TScreen::BlockchainStatus);
  if (!status) return;
  status->ShowStatus(Status);
  // Without a total there is no share to show, only that the download waits.
  if (Total <= 0) {
    status->ShowText(ShellText(TShellText::WaitingBlockchainData));
    // The raw counts are passed on here as well, so DoProcess must cope with a total of zero or
    // less.
    status->DoProcess(Received, Total);
    return;
  }
  status->ShowText(FormatText(FirstLine, {FormatPercent(Received, Total) + "%"}) + "\n" +
                   SecondLine);
  status->DoProcess(Received, Total);
}

// A time of zero or less means that no estimate is shown; the empty result then overwrites the
// earlier status text.
static std::string LeftStatus(TDateTime LeftTime) {
  if (LeftTime <= 0) return {};
  return FormatText(ShellText(TShellText::TimeLeft), {FormatTimeLeft(LeftTime)});
}

// Whole megabytes only, as integer division drops the rest: 5767168 received of 10485760 bytes is
// 5.5 of 10 MB and shows 5 and 10. Less than one megabyte shows 0.
static std::string MegabytesLine(int64_t Received, int64_t Total) {
  return std::to_string(Received / kBytesPerMB) + ShellText(TShellText::MBFrom) +
         std::to_string(Total / kBytesPerMB) + "MB";
}

// The counts are blocks, so the second line prints them as they are; the two operations below take
// bytes and print megabytes.
void TUICore::SetWaitingReceivedBlockchain(int64_t ReceivedCount, int64_t TotalCount,
                                           TDateTime LeftTime) {
  ShowProgress(LeftStatus(LeftTime), ShellText(TShellText::ReceivedBlocks),
               FormatText(ShellText(TShellText::CountFromCount),
                          {std::to_string(ReceivedCount), std::to_string(TotalCount)}),
               ReceivedCount, TotalCount);
}

void TUICore::SetWaitingReceivedFile(int64_t ReceivedCount, int64_t TotalCount,
                                     TDateTime LeftTime) {
  ShowProgress(LeftStatus(LeftTime), ShellText(TShellText::DownloadBlockchain),
               MegabytesLine(ReceivedCount, TotalCount), ReceivedCount, TotalCount);
}

// Has no time left to report, so the action's text takes the status line.
void TUICore::SetWaitingProcess(int64_t ReceivedCount, int64_t TotalCount,
                                const std::string& Action) {
  ShowProgress(Action, ShellText(TShellText::Process), MegabytesLine(ReceivedCount, TotalCount),
               ReceivedCount, TotalCount);
}

// Passing true does more than offer the import button: it also asks the core to download, and does
// so again on each such call. Without a status screen neither happens.
void TUICore::SetWaitingAvailableDownload(bool Visible) {
  auto* status = Port<IWaitingScreen>(TScreen::BlockchainStatus);
  if (!status) return;
  if (Visible) {
    status->ShowButton(ShellText(TShellText::ImportFromFile));
    WithCore([&](IAppCore& core) { core.DoDownload(); });
  } else {
    status->ShowButton("");
  }
}

// Files.

void TUICore::OpenFileDialog(const std::function<void(const std::string&)>& Proc) {
  // Proc runs before this method returns, and not at all when the user cancels. The callers below
  // rely on that when their lambdas capture parameters by reference; a dialog that answered later
  // would leave those references dangling.
  if (auto chosen = FSeams.Dialogs->OpenFile(CurrentForm())) Proc(*chosen);
}

void TUICore::DeliverChosenFile(const std::string& FileName, int32_t TargetID, bool ToAllTargets) {
  // The lock state is asked after the choice, since the screen may have been locked while the
  // dialog was open; the file is then dropped.
  if (CoreOr(false, [](IAppCore& core) { return core.IsScreenLocked(); })) return;
  // The file goes to each listed screen that exists, not just the one in front, and TargetID
  // travels with it unchanged. A photo reaches the two storage screens only; ShowOpenFile adds the
  // key import and the NFT forge.
  std::vector<TScreen> targets{TScreen::StorageExplorer, TScreen::StorageFolder};
  if (ToAllTargets) {
    targets.push_back(TScreen::ImportPrivateKey);
    targets.push_back(TScreen::NFTCreate);
  }
  for (TScreen target : targets)
    if (auto* screen = Port<ISelectFileScreen>(target)) screen->DoSelectFile(FileName, TargetID);
}

void TUICore::ShowOpenFile(queries::TFileCategory, int32_t TargetID) {
  // The category's type is not applied on the desktop: any file can be chosen.
  OpenFileDialog([&](const std::string& FileName) { DeliverChosenFile(FileName, TargetID, true); });
}

void TUICore::ShowOpenPhoto(int32_t TargetID) {
  OpenFileDialog(
      [&](const std::string& FileName) { DeliverChosenFile(FileName, TargetID, false); });
}

// The data goes to the path the user picked, which may differ from the suggested InitialDir and
// FileName. Cancelling writes nothing.
void TUICore::ShowSaveFile(const std::string&, const std::string& InitialDir,
                           const std::string& FileName, const std::vector<uint8_t>& Data) {
  if (auto path = FSeams.Dialogs->SaveFile(CurrentForm(), InitialDir, FileName))
    SaveFileData(*path, Data);
}

void TUICore::ShowShareText(const std::string& Text) {
  FSeams.Dialogs->ShareText(Text);
}

// Proc is called before the return and only for a chosen folder; a cancelled dialog is not
// reported to the caller.
void TUICore::ShowSelectFolder(const std::string& Caption, const std::string& InitialDir,
                               TStringProc Proc) {
  if (auto folder = FSeams.Dialogs->SelectFolder(CurrentForm(), Caption, InitialDir))
    if (Proc) Proc(*folder);
}

// The first two arguments are ignored, so the plain open dialog is used with no caption or
// starting folder of the caller's.
void TUICore::ShowSelectFile(const std::string&, const std::string&, TStringProc Proc) {
  OpenFileDialog([&](const std::string& FileName) {
    if (Proc) Proc(FileName);
  });
}

void TUICore::ShowPreviewFile(const std::string& FileName) {
  OpenFile(FileName);
}

// Network, account and status state.

void TUICore::SetNetwork(const std::string& NetworkName, const nlohmann::ordered_json* jsConfig) {
  // Downloaded token pictures belong to the network they came from.
  if (NetworkName != FNetwork) TResourcesForm::Instance().ClearCacheResources();
  // Must follow the comparison above, which needs the previous name.
  FNetwork = NetworkName;
  FHeader.NetworkText = NetworkText(NetworkName);
  FHeader.FillColor = 0xFF000000;
  FHeader.TextColor = 0xFFFFFFFF;
  // This flag and the digest start from their defaults on each call. Otherwise the previous
  // network's values would stay in force when the new configuration is null, has no "ui" object or
  // holds values of another type.
  FHeader.ShowServerAddress = false;
  FNetworkInitSha256.clear();
  if (jsConfig && jsConfig->is_object()) {
    const auto ui = jsConfig->find("ui");
    if (ui != jsConfig->end() && ui->is_object()) {
      const auto flag = ui->find(kShowServerAddressKey);
      // Only a JSON boolean counts: the string "true" or the number 1 leaves the address hidden.
      // The type is tested first because get<bool> throws on other types.
      FHeader.ShowServerAddress = flag != ui->end() && flag->is_boolean() && flag->get<bool>();
      const auto digest = ui->find(kNetworkInitKey);
      if (digest != ui->end() && digest->is_string())
        FNetworkInitSha256 = digest->get<std::string>();
    }
  }
  for (TScreen target : {TScreen::Start, TScreen::BlockchainStatus})
    if (auto* screen = Port<INetworkScreen>(target)) screen->SetNetwork(NetworkName);
  // Comes last so that the header is drawn with all of the new network's values.
  RepaintHeader();
}

void TUICore::ShowNetworkInit() {
  // Without a configured phrase the hidden bootstrap is not offered at all.
  if (FNetworkInitSha256.empty()) return;
  ShowQueryPassword(kNetworkInitCaption,
                    [this](const std::string& Text) { AcceptNetworkInit(Text); });
}

// A phrase that does not match opens nothing and shows no message.
void TUICore::AcceptNetworkInit(const std::string& Text) {
  if (PhraseMatches(Text, FNetworkInitSha256)) CreateAndShowForm(TScreen::NetworkInit, false);
}

// The form is created first because the list is not kept here; with no screen to take it, it would
// be lost.
void TUICore::SetAccounts(const std::vector<std::string>& Accounts) {
  CreateFormOnce(TScreen::NewAutorisation, false);
  if (auto* screen = Port<IAccountScreen>(TScreen::NewAutorisation)) screen->SetAccounts(Accounts);
}

// Both sign-in forms are created if needed, so that each has the name before it is shown.
void TUICore::SetAccount(const std::string& AccountName) {
  FAccountName = AccountName;
  CreateFormOnce(TScreen::NewAutorisation, false);
  CreateFormOnce(TScreen::EnterPass, false);
  for (TScreen target : {TScreen::NewAutorisation, TScreen::EnterPass})
    if (auto* screen = Port<IAccountScreen>(target)) screen->SetAccount(AccountName);
}

// Text and state are kept in the shell even while there is no wallets screen to show them.
void TUICore::ShowAccount(const std::string& AccountText, bool AccountActive) {
  FAccountText = AccountText;
  FAccountActive = AccountActive;
  if (auto* wallets = dynamic_cast<TWalletsForm*>(Screen(TScreen::Wallets)))
    wallets->ShowAccount(AccountText, AccountActive);
}

void TUICore::ShowConnected(bool Active, const std::string& ServerAddress) {
  FHeader.Connected = Active;
  FHeader.ConnectionText = ServerAddress;
  if (auto* menu = dynamic_cast<TMainMenuForm*>(Screen(TScreen::MainMenu)))
    menu->ShowConnected(Active, ServerAddress);
  RepaintHeader();
}

// While disconnected the given uptime is ignored and a placeholder of dashes goes to the screens.
void TUICore::SetUptime(TTimeSpan Uptime, bool Connected) {
  FHeader.Connected = Connected;
  FUptimeString = Connected ? FormatUptime(Uptime) : "- : - : - : -";
  for (TScreen target : {TScreen::Node, TScreen::NodeStatistics})
    if (auto* screen = Port<IUptimeScreen>(target)) screen->SetUptime(FUptimeString, Connected);
}

// Either result ends the connecting state, so a failed attempt clears it too.
void TUICore::SetCloudConnected(bool Connected) {
  FCloudConnected = Connected;
  FCloudConnecting = false;
}

void TUICore::SetCloudConnecting() {
  FCloudConnecting = true;
}

void TUICore::DoStartWork() {
  WithCore([&](IAppCore& core) {
    core.GetNews(true);
    core.DoGetUpdates(true);
  });
}

// Ends the session's screens. The start screen comes up first, then the other open forms are
// closed while FMainForm is spared.
void TUICore::DoLogout() {
  ShowStart();
  FStorage = {};
  for (auto& form : FForms)
    if (form && form != FMainForm) form->close();
  // QWidget::close only hides a form unless it is set to delete itself, so closing alone could
  // leave the old account's balances and tokens in these screens. They are dropped as well.
  for (TScreen screen : {TScreen::Wallets, TScreen::MainMenu, TScreen::GameCoin, TScreen::TokenList,
                         TScreen::StakingList, TScreen::StakingCreate})
    DropForm(screen, true);
  DropStakingStatistic();
  // CheckDEXClosing compares the form in front with this one, and a form from the ended session
  // must not take part.
  FCancelForm = nullptr;
}

// Returns from the lock screen. If the form it covered still exists and the lock is in front, that
// form is shown again directly; in any other case the normal backward step is taken. Work held
// back during the lock runs at the end.
void TUICore::DoUnlockScreen() {
  FUnlocking = true;
  // Taken and cleared in one step, so a later unlock cannot reuse it. The QPointer becomes null if
  // the covered form is destroyed meanwhile.
  QPointer<QWidget> covered = std::exchange(FLockCovered, nullptr);
  QWidget* lock = Screen(TScreen::LockScreen);
  if (covered && lock && CurrentForm() == lock) {
    FEnableBackward = false;
    // Shown before the lock screen closes, so that one of the two is up throughout, and with
    // FEnableBackward off just for this call.
    covered->show();
    FEnableBackward = true;
    FMainForm = covered;
    CloseForm(lock);
  } else {
    Backward();
  }
  FUnlocking = false;
  std::vector<std::function<void()>> held;
  // The steps move to a local list first: one that adds to FHeld would otherwise change the vector
  // during the loop. Anything added now waits for the next unlock.
  held.swap(FHeld);
  for (auto& step : held) step();
}

void TUICore::WaitLock() {
  if (auto* wallet = Port<IBusyScreen>(TScreen::Wallet)) wallet->ShowWait(true);
}

// Called for any failure, so ShowWait(false) also reaches screens that were not waiting and must
// do no harm there.
void TUICore::WaitCancel() {
  for (TScreen target :
       {TScreen::NewRegistration, TScreen::EnterPass, TScreen::ImportPrivateKey,
        TScreen::CoinWallet, TScreen::StorageUpload, TScreen::StorageFile, TScreen::Wallet,
        // The import steps' buttons stay busy until the answer or its error.
        TScreen::ImportPWZ2, TScreen::ImportPWZ2fa, TScreen::ImportPWZ4,
        // The forge's busy overlay goes with the failure that ended it.
        TScreen::NFTCreate})
    if (auto* screen = Port<IBusyScreen>(target)) screen->ShowWait(false);
}

}  // namespace norvex::ui
