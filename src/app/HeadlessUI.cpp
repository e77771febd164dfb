/*
 * Runs the application's UI interface with no screens: a call is written down as its name and an
 * argument text instead of being drawn. Screen methods pass their arguments to Record, which
 * formats them through Put, offers the result to the OnCall hook and, if KeepCalls is set, appends
 * it to FCalls. Names and CallsOf read that list back in call order. A few methods do more than
 * record: the OK and OK/Cancel dialogs answer at once, the platform questions return fixed values,
 * and Run and Terminate drive the Qt event loop when there is one.
 */
#include "app/HeadlessUI.h"

#include <QCoreApplication>

#include <sstream>
#include <type_traits>

#include "lib/JsonText.h"

namespace norvex {

namespace {

// Writes one argument by its exact static type, chosen at compile time. The order of the branches
// matters, since bool and long double are arithmetic too and must be caught before the general
// number branch. A type with no branch of its own still compiles and falls to the last one.
template <typename T>
void Put(std::ostringstream& Out, const T& Value) {
  if constexpr (std::is_same_v<T, std::string>) {
    // The text goes in as it is, with no escaping, so a quote inside the value looks like the
    // closing one. An empty string shows as a pair of quotes and stays visible as an argument.
    Out << '"' << Value << '"';
  } else if constexpr (std::is_same_v<T, bool>) {
    Out << (Value ? "true" : "false");
  } else if constexpr (std::is_same_v<T, long double>) {
    // The stream's default precision of six significant digits applies: 0.12345678 becomes
    // 0.123457 and 1234567 becomes 1.23457e+06. Comparisons against recorded text must expect the
    // rounded form.
    Out << static_cast<double>(Value);
  } else if constexpr (std::is_arithmetic_v<T>) {
    // Unary plus promotes uint8_t to int. Without it the stream would write the value 65 as the
    // letter A.
    Out << +Value;
  } else if constexpr (std::is_same_v<T, const nlohmann::ordered_json*>) {
    // A null pointer is a legal argument here and is written as null, so it is tested before being
    // dereferenced.
    Out << (Value == nullptr ? std::string("null") : JsonText(*Value));
  } else if constexpr (std::is_same_v<T, TTimeSpan>) {
    // Writes the raw count of the span: a count of 90000 gives 90000ms.
    Out << Value.count() << "ms";
  } else if constexpr (std::is_same_v<T, queries::TFileItem>) {
    // Of a file item just the local path is kept; two items with the same path give the same text.
    Out << "{LocalFilePath: \"" << Value.LocalFilePath << "\"}";
  } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
    Out << '[';
    // The separator comes before every element but the first, so two names give ["a", "b"] and an
    // empty list gives [].
    for (std::size_t i = 0; i < Value.size(); ++i) Out << (i ? ", " : "") << '"' << Value[i] << '"';
    Out << ']';
  } else {
    // Other structs, vectors, enums and callbacks end here. The argument keeps its place in the
    // list, but its content is not recorded, so two calls that differ in such a value alone look
    // alike.
    Out << "{}";
  }
}

}  // namespace

// The common path of the screen methods. The arguments are formatted before Record returns and
// nothing refers to them afterwards, so callers may pass references and pointers to short-lived
// objects. Name is passed by hand in each method and must match the method's name, because CallsOf
// searches by this text.
template <typename... A>
void THeadlessUI::Record(const char* Name, const A&... Args) {
  std::ostringstream out;
  // The fold over the comma operator runs left to right, which keeps the arguments in order; index
  // is 0 for the first one and suppresses its separator. With no arguments the fold is empty and
  // index stays unused, hence the attribute.
  [[maybe_unused]] std::size_t index = 0;
  ((out << (index++ ? ", " : ""), Put(out, Args)), ...);
  TCall call{Name, out.str()};
  // The hook runs before the call is stored, so a hook that reads Names or CallsOf doesn't find
  // the current call there yet. It also runs when KeepCalls is off.
  if (OnCall) OnCall(call);
  // The call is moved away here, so it must not be used after this line. With KeepCalls off the
  // list doesn't grow.
  if (KeepCalls) FCalls.push_back(std::move(call));
}

// Leaves out the two platform questions, which return a value rather than show something, so that
// asking them doesn't disturb an expected sequence of screens. Repeated calls stay in the result
// as often as they were made.
std::vector<std::string> THeadlessUI::Names() const {
  std::vector<std::string> names;
  for (const TCall& call : FCalls)
    if (call.Name != "IsDesktop" && call.Name != "IsMobile") names.push_back(call.Name);
  return names;
}

// Matches the whole name, case included, and rebuilds each call as source-like text, for example
// ShowToken(7). The platform questions are not filtered here, so they can be looked up by name. No
// match gives an empty list.
std::vector<std::string> THeadlessUI::CallsOf(const std::string& Name) const {
  std::vector<std::string> result;
  for (const TCall& call : FCalls)
    if (call.Name == Name) result.push_back(call.Name + "(" + call.Args + ")");
  return result;
}

void THeadlessUI::Terminate() {
  Record("Terminate");
  // quit asks the event loop to end and returns at once, so code after Terminate still runs.
  // Without a Qt application object there is no loop to stop and the call is just recorded.
  if (QCoreApplication::instance() != nullptr) QCoreApplication::quit();
}

void THeadlessUI::Run() {
  Record("Run");
  // exec blocks until the loop is told to quit, which Terminate does. Without an application
  // object Run returns immediately, so a caller can't rely on it to wait.
  if (QCoreApplication::instance() != nullptr) QCoreApplication::exec();
}

// Together with IsMobile this fixes the platform: callers that branch on it take the desktop path.
// The question itself is recorded.
bool THeadlessUI::IsDesktop() {
  Record("IsDesktop");
  return true;
}

bool THeadlessUI::IsMobile() {
  Record("IsMobile");
  return false;
}

void THeadlessUI::ShowMessage(const std::string& AMessage) {
  Record("ShowMessage", AMessage);
}

// Answers as if the user pressed OK straight away. Proc runs inside this call, before it returns,
// so whatever it shows is recorded after the message that led to it.
void THeadlessUI::ShowMessageOK(const std::string& AMessage, TMessageOKProc Proc) {
  Record("ShowMessageOK", AMessage);
  // An empty std::function would throw std::bad_function_call when called, so a dialog without a
  // callback is skipped.
  if (Proc) Proc();
}

// Continues after a panic message just as after a plain OK one; the recorded name is what tells
// the two apart.
void THeadlessUI::ShowMessagePanic(const std::string& AMessage, TMessageOKProc Proc) {
  Record("ShowMessagePanic", AMessage);
  if (Proc) Proc();
}

// Records the question before answering it, with ImmediatelyOK as the second argument. The answer
// given is not part of the record; it shows through what Proc does next.
void THeadlessUI::ShowMessageOKCancel(const std::string& AMessage, TMessageOKCancelProc Proc,
                                      bool ImmediatelyOK) {
  Record("ShowMessageOKCancel", AMessage, ImmediatelyOK);
  // ImmediatelyOK forces true; otherwise the preset OKCancelAnswer decides. With false and
  // OKCancelAnswer false, Proc gets false and the cancel path runs.
  if (Proc) Proc(ImmediatelyOK || OKCancelAnswer);
}

void THeadlessUI::ShowToastMessage(const std::string& Text) {
  Record("ShowToastMessage", Text);
}

// Proc is recorded as {} and not called: there is no link to click. This differs from the OK
// dialogs, which continue by themselves.
void THeadlessUI::ShowMessageWithLinks(const std::string& AMessage, TMessageLinkProc Proc) {
  Record("ShowMessageWithLinks", AMessage, Proc);
}

// No password is supplied and Proc is not called, so the flow that asked for one stops here. Only
// the prompt text is readable in the record.
void THeadlessUI::ShowQueryPassword(const std::string& AMessage, TMessageQueryStringProc Proc) {
  Record("ShowQueryPassword", AMessage, Proc);
}

// Takes the finished text, not an exception object. It throws nothing and control returns to the
// caller normally.
void THeadlessUI::ShowException(const std::string& AMessage) {
  Record("ShowException", AMessage);
}

void THeadlessUI::ShowNotification(const std::string& AMessage) {
  Record("ShowNotification", AMessage);
}

// No stack of screens is kept, so going back doesn't repeat an earlier Show call. The same holds
// for Savepoint and Cancel: they leave a name in the sequence and change no state.
void THeadlessUI::Backward() {
  Record("Backward");
}

void THeadlessUI::Savepoint() {
  Record("Savepoint");
}

void THeadlessUI::Cancel() {
  Record("Cancel");
}

// The text goes into the call record, not to the system clipboard.
void THeadlessUI::Copy(const std::string& Text) {
  Record("Copy", Text);
}

void THeadlessUI::ShowRequestBlockchain(int64_t LocalMasterChainCount) {
  Record("ShowRequestBlockchain", LocalMasterChainCount);
}

// Showing and hiding are two separate entries with no visible flag behind them. Whether the
// waiting screen would be up follows from which of the two comes last in the list.
void THeadlessUI::ShowWaitingBlockchain() {
  Record("ShowWaitingBlockchain");
}

void THeadlessUI::HideWaitingBlockchain() {
  Record("HideWaitingBlockchain");
}

// Progress calls are neither merged nor thinned out, so with KeepCalls on a long synchronisation
// adds one entry per report. The received count comes before the total: 5 of 20 starts with 5, 20.
void THeadlessUI::SetWaitingReceivedBlockchain(int64_t ReceivedCount, int64_t TotalCount,
                                               TDateTime LeftTime) {
  Record("SetWaitingReceivedBlockchain", ReceivedCount, TotalCount, LeftTime);
}

void THeadlessUI::SetWaitingReceivedFile(int64_t ReceivedCount, int64_t TotalCount,
                                         TDateTime LeftTime) {
  Record("SetWaitingReceivedFile", ReceivedCount, TotalCount, LeftTime);
}

void THeadlessUI::SetWaitingProcess(int64_t ReceivedCount, int64_t TotalCount,
                                    const std::string& Action) {
  Record("SetWaitingProcess", ReceivedCount, TotalCount, Action);
}

void THeadlessUI::SetWaitingAvailableDownload(bool Visible) {
  Record("SetWaitingAvailableDownload", Visible);
}

void THeadlessUI::ShowRegistration() {
  Record("ShowRegistration");
}

void THeadlessUI::ShowSelectAccount() {
  Record("ShowSelectAccount");
}

void THeadlessUI::ShowEnterPassword() {
  Record("ShowEnterPassword");
}

void THeadlessUI::ShowTransferToken() {
  Record("ShowTransferToken");
}

void THeadlessUI::ShowInstall() {
  Record("ShowInstall");
}

// The text comes first and in quotes, the threshold follows as a plain number.
void THeadlessUI::DoInstallAction(const std::string& Text, int32_t Threshold) {
  Record("DoInstallAction", Text, Threshold);
}

void THeadlessUI::ShowWelcome() {
  Record("ShowWelcome");
}

void THeadlessUI::ShowListWallet() {
  Record("ShowListWallet");
}

void THeadlessUI::ShowWallet(const std::string& Symbol) {
  Record("ShowWallet", Symbol);
}

void THeadlessUI::ShowCloudWallet(const std::string& Symbol) {
  Record("ShowCloudWallet", Symbol);
}

void THeadlessUI::ShowStorageStart() {
  Record("ShowStorageStart");
}

void THeadlessUI::ShowStorageExplorer() {
  Record("ShowStorageExplorer");
}

// The list as a whole has no branch in Put and becomes {}, although a single file item would show
// its path. The number of files can't be read from the record either.
void THeadlessUI::ShowStorageFolder(const std::vector<queries::TFileItem>& Files,
                                    queries::TFileCategory Category) {
  Record("ShowStorageFolder", Files, Category);
}

void THeadlessUI::ShowFolderSelection() {
  Record("ShowFolderSelection");
}

void THeadlessUI::ShowAddStorage() {
  Record("ShowAddStorage");
}

void THeadlessUI::ShowStorageChange() {
  Record("ShowStorageChange");
}

void THeadlessUI::ShowAddStorageFile(const std::string& FileName,
                                     queries::TFileCategory FileCategory) {
  Record("ShowAddStorageFile", FileName, FileCategory);
}

// No file is picked and nothing is reported back for TargetID. A caller that waits for the chosen
// file must be given it by other means.
void THeadlessUI::ShowOpenFile(queries::TFileCategory FileCategory, int32_t TargetID) {
  Record("ShowOpenFile", FileCategory, TargetID);
}

void THeadlessUI::ShowOpenPhoto(int32_t TargetID) {
  Record("ShowOpenPhoto", TargetID);
}

// Nothing is written to disk. The bytes in Data appear as {}, while the MIME type, folder and file
// name are recorded as text.
void THeadlessUI::ShowSaveFile(const std::string& MimeType, const std::string& InitialDir,
                               const std::string& FileName, const std::vector<uint8_t>& Data) {
  Record("ShowSaveFile", MimeType, InitialDir, FileName, Data);
}

void THeadlessUI::ShowShareText(const std::string& Text) {
  Record("ShowShareText", Text);
}

// Proc is not called, neither with a folder nor to report a cancelled choice. The starting folder
// is recorded but not checked for existence.
void THeadlessUI::ShowSelectFolder(const std::string& Caption, const std::string& InitialDir,
                                   TStringProc Proc) {
  Record("ShowSelectFolder", Caption, InitialDir, Proc);
}

// Behaves like ShowSelectFolder: the request is recorded and the callback stays unanswered.
void THeadlessUI::ShowSelectFile(const std::string& Caption, const std::string& InitialDir,
                                 TStringProc Proc) {
  Record("ShowSelectFile", Caption, InitialDir, Proc);
}

void THeadlessUI::ShowPreviewFile(const std::string& FileName) {
  Record("ShowPreviewFile", FileName);
}

void THeadlessUI::ShowMenu() {
  Record("ShowMenu");
}

// Keeps no connection state, so the current one is the first argument of the latest such entry.
void THeadlessUI::ShowConnected(bool Active, const std::string& ServerAddress) {
  Record("ShowConnected", Active, ServerAddress);
}

void THeadlessUI::ShowUnderConstruction() {
  Record("ShowUnderConstruction");
}

void THeadlessUI::ShowEnterCorrectPass() {
  Record("ShowEnterCorrectPass");
}

void THeadlessUI::ShowAccountAddress() {
  Record("ShowAccountAddress");
}

void THeadlessUI::ShowStart() {
  Record("ShowStart");
}

void THeadlessUI::ShowBlockchainStatus() {
  Record("ShowBlockchainStatus");
}

void THeadlessUI::ShowCongrats() {
  Record("ShowCongrats");
}

// Carries no arguments, so neither a key nor an account can appear in this entry.
void THeadlessUI::ShowExportPrivateKey() {
  Record("ShowExportPrivateKey");
}

void THeadlessUI::ShowImportPrivateKey() {
  Record("ShowImportPrivateKey");
}

void THeadlessUI::ShowImportKeySuccess() {
  Record("ShowImportKeySuccess");
}

void THeadlessUI::ShowImportAcc() {
  Record("ShowImportAcc");
}

void THeadlessUI::ShowImportAccQR() {
  Record("ShowImportAccQR");
}

void THeadlessUI::ShowImportAccScanQR() {
  Record("ShowImportAccScanQR");
}

void THeadlessUI::ShowImportAccEnterPhrase() {
  Record("ShowImportAccEnterPhrase");
}

void THeadlessUI::ShowSecretPhrase() {
  Record("ShowSecretPhrase");
}

void THeadlessUI::ShowFaceID() {
  Record("ShowFaceID");
}

void THeadlessUI::ShowNode() {
  Record("ShowNode");
}

void THeadlessUI::ShowNodeSettings() {
  Record("ShowNodeSettings");
}

void THeadlessUI::ShowNodeStatistics() {
  Record("ShowNodeStatistics");
}

void THeadlessUI::ShowNodeFiles() {
  Record("ShowNodeFiles");
}

void THeadlessUI::ShowStorageSettings() {
  Record("ShowStorageSettings");
}

void THeadlessUI::ShowWidgets() {
  Record("ShowWidgets");
}

void THeadlessUI::ShowLastActivity() {
  Record("ShowLastActivity");
}

void THeadlessUI::ShowdApps() {
  Record("ShowdApps");
}

void THeadlessUI::ShowStorageManage() {
  Record("ShowStorageManage");
}

void THeadlessUI::ShowNodeMode() {
  Record("ShowNodeMode");
}

void THeadlessUI::ShowWalletsWidget() {
  Record("ShowWalletsWidget");
}

void THeadlessUI::ShowWalletSettings() {
  Record("ShowWalletSettings");
}

void THeadlessUI::ShowMerchant() {
  Record("ShowMerchant");
}

void THeadlessUI::ShowWalletsWithDrawList() {
  Record("ShowWalletsWithDrawList");
}

void THeadlessUI::ShowWalletsDeposit() {
  Record("ShowWalletsDeposit");
}

void THeadlessUI::ShowTwoFA() {
  Record("ShowTwoFA");
}

void THeadlessUI::ShowPopupMail() {
  Record("ShowPopupMail");
}

void THeadlessUI::ShowWalletsReplenish() {
  Record("ShowWalletsReplenish");
}

void THeadlessUI::ShowReplenishItem() {
  Record("ShowReplenishItem");
}

void THeadlessUI::ShowNetworkInit() {
  Record("ShowNetworkInit");
}

void THeadlessUI::ShowNetworkSelect() {
  Record("ShowNetworkSelect");
}

// The six texts are recorded in parameter order, not labelled. The amount arrives as text, so it
// is kept digit for digit: "1.50" stays "1.50", where a long double would be shortened to 1.5.
void THeadlessUI::ShowTransactionDetails(const std::string& kind, const std::string& token,
                                         const std::string& amount, const std::string& date,
                                         const std::string& address, const std::string& hash) {
  Record("ShowTransactionDetails", kind, token, amount, date, address, hash);
}

// Gives {LocalFilePath: "..."}. For a file without a local path the quotes are empty, and the
// other details of the item don't show.
void THeadlessUI::ShowStorageFile(const queries::TFileItem& FileItem) {
  Record("ShowStorageFile", FileItem);
}

void THeadlessUI::ShowImportPWZ() {
  Record("ShowImportPWZ");
}

void THeadlessUI::ShowImportPWZ2() {
  Record("ShowImportPWZ2");
}

void THeadlessUI::ShowImportPWZ2fa() {
  Record("ShowImportPWZ2fa");
}

void THeadlessUI::ShowImportPWZ3() {
  Record("ShowImportPWZ3");
}

void THeadlessUI::ShowImportPWZ4() {
  Record("ShowImportPWZ4");
}

void THeadlessUI::ShowImportPWZ5() {
  Record("ShowImportPWZ5");
}

void THeadlessUI::ShowTokenStart() {
  Record("ShowTokenStart");
}

void THeadlessUI::ShowSafeTokenStart() {
  Record("ShowSafeTokenStart");
}

// Integer IDs are written in full, whatever their size; the six-digit rounding affects
// floating-point values alone.
void THeadlessUI::ShowToken(int64_t IcoID) {
  Record("ShowToken", IcoID);
}

void THeadlessUI::ShowTokenCreate() {
  Record("ShowTokenCreate");
}

void THeadlessUI::ShowTokenChange(int64_t IcoID) {
  Record("ShowTokenChange", IcoID);
}

void THeadlessUI::ShowTokenList() {
  Record("ShowTokenList");
}

void THeadlessUI::ShowQuickAccess() {
  Record("ShowQuickAccess");
}

void THeadlessUI::ShowProducts() {
  Record("ShowProducts");
}

void THeadlessUI::ShowContractStart() {
  Record("ShowContractStart");
}

void THeadlessUI::ShowContractList() {
  Record("ShowContractList");
}

void THeadlessUI::ShowContractCreate() {
  Record("ShowContractCreate");
}

void THeadlessUI::ShowPaymentStart() {
  Record("ShowPaymentStart");
}

void THeadlessUI::ShowPaymentStartSafe() {
  Record("ShowPaymentStartSafe");
}

void THeadlessUI::ShowPaymentList() {
  Record("ShowPaymentList");
}

void THeadlessUI::ShowPaymentPaid(const TPayment& Payment) {
  Record("ShowPaymentPaid", Payment);
}

void THeadlessUI::ShowPaymentWait(const TPayment& Payment) {
  Record("ShowPaymentWait", Payment);
}

void THeadlessUI::ShowPaymentUpdate(const TPayment& Payment) {
  Record("ShowPaymentUpdate", Payment);
}

void THeadlessUI::ShowStakingCreate() {
  Record("ShowStakingCreate");
}

void THeadlessUI::ShowStakingList() {
  Record("ShowStakingList");
}

void THeadlessUI::ShowStakingStatistic() {
  Record("ShowStakingStatistic");
}

void THeadlessUI::HideStakingStatistic() {
  Record("HideStakingStatistic");
}

void THeadlessUI::DoUpdateStakings(const TStakings& Stakings) {
  Record("DoUpdateStakings", Stakings);
}

// Three floating-point values and then the whole days, not labelled. A total of 1.5, a daily 0.05,
// an APY of 12 and 30 days left give 1.5, 0.05, 12, 30, so swapped arguments show up only as
// swapped numbers.
void THeadlessUI::DoUpdateStakingProfit(long double TotalProfit, long double DailyProfit,
                                        long double APY, int32_t ProfitLeftDays) {
  Record("DoUpdateStakingProfit", TotalProfit, DailyProfit, APY, ProfitLeftDays);
}

// jsConfig is borrowed for the length of the call. Its JSON is turned into text here and the
// pointer is not kept, so the caller may free the object afterwards.
void THeadlessUI::SetNetwork(const std::string& NetworkName,
                             const nlohmann::ordered_json* jsConfig) {
  Record("SetNetwork", NetworkName, jsConfig);
}

// One of the few list arguments that is written out element by element, so the order and number of
// accounts can be checked.
void THeadlessUI::SetAccounts(const std::vector<std::string>& Accounts) {
  Record("SetAccounts", Accounts);
}

void THeadlessUI::SetAccount(const std::string& AccountName) {
  Record("SetAccount", AccountName);
}

void THeadlessUI::DoCreatedAccountAddress(const std::string& AccountAddress) {
  Record("DoCreatedAccountAddress", AccountAddress);
}

void THeadlessUI::DoSetAccountAddress(const std::string& AccountAddress) {
  Record("DoSetAccountAddress", AccountAddress);
}

void THeadlessUI::ShowAutoLogin(const std::string& AccountName) {
  Record("ShowAutoLogin", AccountName);
}

void THeadlessUI::SetStorageScope(const queries::TStorage& Storage) {
  Record("SetStorageScope", Storage);
}

// A count of 1500 while connected gives 1500ms, true.
void THeadlessUI::SetUptime(TTimeSpan Uptime, bool Connected) {
  Record("SetUptime", Uptime, Connected);
}

void THeadlessUI::SetAvailableUpdate(const std::string& Version, const std::string& Description,
                                     TDateTime Date) {
  Record("SetAvailableUpdate", Version, Description, Date);
}

void THeadlessUI::SetNewsList(const TNewsList& List) {
  Record("SetNewsList", List);
}

// The news ID is readable, the content bytes are {}. Two deliveries of different content for one
// ID give the same entry.
void THeadlessUI::SetNewsContent(int32_t NewsID, const std::vector<uint8_t>& Stream) {
  Record("SetNewsContent", NewsID, Stream);
}

void THeadlessUI::DoStartWork() {
  Record("DoStartWork");
}

void THeadlessUI::DoLogout() {
  Record("DoLogout");
}

// Locks nothing: calls made between DoLockScreen and DoUnlockScreen are recorded as usual.
void THeadlessUI::DoLockScreen() {
  Record("DoLockScreen");
}

void THeadlessUI::DoUnlockScreen() {
  Record("DoUnlockScreen");
}

void THeadlessUI::DoBeginUpdate() {
  Record("DoBeginUpdate");
}

void THeadlessUI::DoEndUpdate() {
  Record("DoEndUpdate");
}

void THeadlessUI::DoCancelUpdate() {
  Record("DoCancelUpdate");
}

// Abort is the caller's variable, through which a UI can stop the download. It is recorded with
// its incoming value and left unchanged, so this UI doesn't cancel an update.
void THeadlessUI::DoReceiveUpdate(int64_t ContentLength, int64_t ReadCount, bool& Abort) {
  Record("DoReceiveUpdate", ContentLength, ReadCount, Abort);
}

void THeadlessUI::DoAddUploadFile(const std::string& FileIdentity) {
  Record("DoAddUploadFile", FileIdentity);
}

// Holds both the identity and the file ID, and so links the earlier DoAddUploadFile entry, which
// has the identity alone, with the begin, progress and end entries, which have the ID alone.
void THeadlessUI::DoUploadFileIdentity(const std::string& FileIdentity, int64_t FileID) {
  Record("DoUploadFileIdentity", FileIdentity, FileID);
}

void THeadlessUI::DoBeginUploadFile(int64_t FileID) {
  Record("DoBeginUploadFile", FileID);
}

// The size comes before the position: 40 bytes of 100 for file 7 are recorded as 7, 100, 40. This
// is the reverse of the waiting-screen calls, which put the received count first.
void THeadlessUI::DoProcessUploadFile(int64_t FileID, int64_t Size, int64_t Position) {
  Record("DoProcessUploadFile", FileID, Size, Position);
}

// A failed upload ends here too, with false as the second value, so an entry by this name doesn't
// by itself mean success.
void THeadlessUI::DoEndUploadFile(int64_t FileID, bool Success) {
  Record("DoEndUploadFile", FileID, Success);
}

void THeadlessUI::DoBeginDownloadFile(int64_t FileID) {
  Record("DoBeginDownloadFile", FileID);
}

void THeadlessUI::DoProcessDownloadFile(int64_t FileID, int64_t Size, int64_t Position) {
  Record("DoProcessDownloadFile", FileID, Size, Position);
}

// Takes the whole item instead of an ID, and the record shows its local path alone. It can't be
// matched by ID with the DoBeginDownloadFile entry.
void THeadlessUI::DoEndDownloadFile(const queries::TFileItem& FileItem) {
  Record("DoEndDownloadFile", FileItem);
}

void THeadlessUI::DoEndDownloadSymbolImage(const std::string& Symbol,
                                           const std::string& LocalFileName) {
  Record("DoEndDownloadSymbolImage", Symbol, LocalFileName);
}

// The identity and the contract URI are readable, the result bytes are {}. A test of the decoded
// outcome has to look elsewhere than in this entry.
void THeadlessUI::DoContractResult(const std::string& Identity, const std::string& ContractURI,
                                   const std::vector<uint8_t>& ResultData) {
  Record("DoContractResult", Identity, ContractURI, ResultData);
}

void THeadlessUI::DoContractPayments(const TPayments& Payments) {
  Record("DoContractPayments", Payments);
}

void THeadlessUI::DoDiceResult(const TDiceResult& DiceResult) {
  Record("DoDiceResult", DiceResult);
}

void THeadlessUI::DoCoinResult(const TCoinResult& CoinResult) {
  Record("DoCoinResult", CoinResult);
}

void THeadlessUI::ShowAccount(const std::string& AccountText, bool AccountActive) {
  Record("ShowAccount", AccountText, AccountActive);
}

void THeadlessUI::DoTokensChange() {
  Record("DoTokensChange");
}

void THeadlessUI::DoContractsChange() {
  Record("DoContractsChange");
}

// The same balance arrives as text and as a number and the two can look different: "0.12345678" is
// followed by 0.123457. The quoted one is the precise form.
void THeadlessUI::SetWalletBalance(const std::string& Symbol, const std::string& Address,
                                   const std::string& AmountS, long double Amount) {
  Record("SetWalletBalance", Symbol, Address, AmountS, Amount);
}

void THeadlessUI::SetStakingBalance(const std::string& Symbol, long double Amount) {
  Record("SetStakingBalance", Symbol, Amount);
}

void THeadlessUI::DoUpdateLastTransactions(const TTransactions& LastTransactions) {
  Record("DoUpdateLastTransactions", LastTransactions);
}

// Blocks no thread and holds no lock. WaitLock, WaitCancel and WaitUnlock only leave their names,
// so their pairing can be checked from the order of the entries.
void THeadlessUI::WaitLock() {
  Record("WaitLock");
}

void THeadlessUI::WaitCancel() {
  Record("WaitCancel");
}

void THeadlessUI::WaitUnlock() {
  Record("WaitUnlock");
}

void THeadlessUI::ShowUpdate() {
  Record("ShowUpdate");
}

void THeadlessUI::ShowGameCoin() {
  Record("ShowGameCoin");
}

void THeadlessUI::ShowGameDice() {
  Record("ShowGameDice");
}

void THeadlessUI::SetCloudConnected(bool Connected) {
  Record("SetCloudConnected", Connected);
}

void THeadlessUI::SetCloudConnecting() {
  Record("SetCloudConnecting");
}

void THeadlessUI::SetCloudLogin() {
  Record("SetCloudLogin");
}

void THeadlessUI::SetCloudBalance(const std::string& Symbol, const std::string& Address,
                                  long double Amount) {
  Record("SetCloudBalance", Symbol, Address, Amount);
}

// The order is BTC, LTC, ETH, and the numbers carry no labels. The two commission methods below
// use the same order, so changing it in one place would make their entries misleading.
void THeadlessUI::SetCloudRatio(long double RatioBTC, long double RatioLTC, long double RatioETH) {
  Record("SetCloudRatio", RatioBTC, RatioLTC, RatioETH);
}

void THeadlessUI::SetCloudDynamicCommission(long double CommissionBTC, long double CommissionLTC,
                                            long double CommissionETH) {
  Record("SetCloudDynamicCommission", CommissionBTC, CommissionLTC, CommissionETH);
}

void THeadlessUI::SetCloudStaticCommission(long double CommissionBTC, long double CommissionLTC,
                                           long double CommissionETH) {
  Record("SetCloudStaticCommission", CommissionBTC, CommissionLTC, CommissionETH);
}

void THeadlessUI::ShowCloudExchange(const std::string& Symbol) {
  Record("ShowCloudExchange", Symbol);
}

// Asks nobody and confirms nothing: unlike the OK/Cancel dialog there is no callback, and TargetID
// is just recorded. Reverse comes before the amount, as in "BTC", false, 0.5, 3.
void THeadlessUI::ShowCloudExchangeConfirmation(const std::string& Symbol, bool Reverse,
                                                long double Amount, int32_t TargetID) {
  Record("ShowCloudExchangeConfirmation", Symbol, Reverse, Amount, TargetID);
}

// An empty error is still recorded, as a pair of quotes, which keeps it distinct from a call that
// wasn't made.
void THeadlessUI::ShowCloudExchangeResult(const std::string& Error) {
  Record("ShowCloudExchangeResult", Error);
}

void THeadlessUI::SetTronTxs(const std::string& ASymbol, const TTransactions& Transactions) {
  Record("SetTronTxs", ASymbol, Transactions);
}

void THeadlessUI::SetTxs(const std::string& ASymbol, const TTransactions& Transactions) {
  Record("SetTxs", ASymbol, Transactions);
}

void THeadlessUI::DoChangeHiddenWallets(const std::string& Symbols) {
  Record("DoChangeHiddenWallets", Symbols);
}

void THeadlessUI::ShowDEXStart() {
  Record("ShowDEXStart");
}

void THeadlessUI::ShowSafeDEXStart(const std::string& Pair) {
  Record("ShowSafeDEXStart", Pair);
}

void THeadlessUI::ShowDEXMarketsNew() {
  Record("ShowDEXMarketsNew");
}

// The pair is a struct and gives {}, so the entry reads {}, true or {}, false. To learn which pair
// was opened, a test needs another source.
void THeadlessUI::ShowDEXTrades(const TDexPair& DexPair, bool OrderType) {
  Record("ShowDEXTrades", DexPair, OrderType);
}

void THeadlessUI::ShowDEXTrends(const TDexPair& DexPair) {
  Record("ShowDEXTrends", DexPair);
}

void THeadlessUI::ShowDEXOrderInfo(const TDexInfoOrder& DexInfoOrder, const TDexPair& DexPair) {
  Record("ShowDEXOrderInfo", DexInfoOrder, DexPair);
}

// The order itself is {}, so its side, price and amount don't show. The symbol, the counter,
// AAmount and the commission are passed separately and do: {}, "BTC", "USDT", 2, 0.004.
void THeadlessUI::ShowDEXConfirmOrder(const TDexOrder& AOrder, const std::string& ASymbol,
                                      const std::string& ACounter, long double AAmount,
                                      long double AComission) {
  Record("ShowDEXConfirmOrder", AOrder, ASymbol, ACounter, AAmount, AComission);
}

void THeadlessUI::ShowDEXOrdersNew() {
  Record("ShowDEXOrdersNew");
}

void THeadlessUI::ShowDEXSuccess() {
  Record("ShowDEXSuccess");
}

// Recorded as a number thanks to the promotion in Put; an indicator of 3 gives 3 and not a control
// character.
void THeadlessUI::ShowDEXIndicators(uint8_t AIndicator) {
  Record("ShowDEXIndicators", AIndicator);
}

void THeadlessUI::ShowDEXTimeframes(uint8_t ATimeframe) {
  Record("ShowDEXTimeframes", ATimeframe);
}

void THeadlessUI::ShowDEXOrdersTypes(bool OrderType) {
  Record("ShowDEXOrdersTypes", OrderType);
}

void THeadlessUI::ShowDEXAlertMessage(const std::string& AMessage) {
  Record("ShowDEXAlertMessage", AMessage);
}

void THeadlessUI::ShowDEXMyTokens() {
  Record("ShowDEXMyTokens");
}

void THeadlessUI::ShowDEXTermsAndRules(const queries::TIco& AIco) {
  Record("ShowDEXTermsAndRules", AIco);
}

void THeadlessUI::ShowDEXCreatePairs(const queries::TIco& AIco) {
  Record("ShowDEXCreatePairs", AIco);
}

void THeadlessUI::ShowDEXSelectedPairs(const TDexTokens& DexTokens) {
  Record("ShowDEXSelectedPairs", DexTokens);
}

void THeadlessUI::ShowDEXPayment(const TDexTokens& ADexTokens) {
  Record("ShowDEXPayment", ADexTokens);
}

void THeadlessUI::ShowDEXCongratulations() {
  Record("ShowDEXCongratulations");
}

void THeadlessUI::ShowDEXEditTokens(const queries::TIco& AIco) {
  Record("ShowDEXEditTokens", AIco);
}

// The three arguments are vectors or structs, so each entry reads {}, {}, {} whatever the market
// holds. It proves that the lists were delivered, not what was in them.
void THeadlessUI::SetDEXPairs(const TDexPairs& DexPairs, const TDexConfig& Config,
                              const TDexCounters& Counters) {
  Record("SetDEXPairs", DexPairs, Config, Counters);
}

// The pair name tells which book was updated; the levels on both sides are {}.
void THeadlessUI::SetDEXOrderBook(const std::string& APair, const TDexOrderBook& DexOrderBook) {
  Record("SetDEXOrderBook", APair, DexOrderBook);
}

void THeadlessUI::SetDEXMarketToken(const std::string& Symbol) {
  Record("SetDEXMarketToken", Symbol);
}

void THeadlessUI::SetDEXOrderData(const TDexPair& DexPair, const TDexLineBook& DexLineBook) {
  Record("SetDEXOrderData", DexPair, DexLineBook);
}

void THeadlessUI::SetDEXReady(const std::string& AError) {
  Record("SetDEXReady", AError);
}

// An empty pair name shows as empty quotes. An empty list and a full one both give {}, so this
// entry can't show that no orders are left.
void THeadlessUI::SetDEXActiveOrders(const std::string& APair, const TDexInfoOrders& InfoOrders) {
  Record("SetDEXActiveOrders", APair, InfoOrders);
}

void THeadlessUI::SetDEXHistoryOrders(const std::string& APair, const TDexInfoOrders& InfoOrders) {
  Record("SetDEXHistoryOrders", APair, InfoOrders);
}

void THeadlessUI::SetDEXHistoryTrades(const std::string& APair, const TDexTrades& DexTrades) {
  Record("SetDEXHistoryTrades", APair, DexTrades);
}

void THeadlessUI::SetDEXOrder(const std::string& AError) {
  Record("SetDEXOrder", AError);
}

void THeadlessUI::SetDEXOrderCancel(const std::string& AError) {
  Record("SetDEXOrderCancel", AError);
}

// The period and the range are plain integers and can be checked; the candles are {}. A request
// for the right range with no candles looks the same as a filled one.
void THeadlessUI::SetDEXCandles(const std::string& APair, int32_t APeriod, int32_t ABegin,
                                int32_t AEnd, const TDexCandles& DexCandles) {
  Record("SetDEXCandles", APair, APeriod, ABegin, AEnd, DexCandles);
}

// The pair and the period are inside the struct, so unlike SetDEXCandles this entry doesn't tell
// which chart was updated.
void THeadlessUI::SetDEXCandleUpdate(const TDexCandleUpdate& DexCandleUpdate) {
  Record("SetDEXCandleUpdate", DexCandleUpdate);
}

// Uses the same argument order as ShowDEXConfirmOrder, so the two entries can be compared from the
// first parenthesis on to see that the confirmed values were the ones sent on.
void THeadlessUI::SetDexNewestOrder(const TDexOrder& AOrder, const std::string& ASymbol,
                                    const std::string& ACounter, long double AAmount,
                                    long double AComission) {
  Record("SetDexNewestOrder", AOrder, ASymbol, ACounter, AAmount, AComission);
}

void THeadlessUI::SetDexCanceledOrder(int32_t AOrderID) {
  Record("SetDexCanceledOrder", AOrderID);
}

void THeadlessUI::SetDEXTradeAlert() {
  Record("SetDEXTradeAlert");
}

void THeadlessUI::SetDEXOrderAlert() {
  Record("SetDEXOrderAlert");
}

void THeadlessUI::SetDEXOrderAndTradeAlert() {
  Record("SetDEXOrderAndTradeAlert");
}

// The number is recorded as given; it is not compared with the lists passed to SetDEXActiveOrders.
void THeadlessUI::SetDEXCountActiveOrders(int32_t CountOrders) {
  Record("SetDEXCountActiveOrders", CountOrders);
}

void THeadlessUI::SetDEXPairConfig(const TDexPairConfig& DexPairConfig) {
  Record("SetDEXPairConfig", DexPairConfig);
}

void THeadlessUI::SetDEXEditTokens(const TDexTokens& DexTokens) {
  Record("SetDEXEditTokens", DexTokens);
}

void THeadlessUI::CheckDEXClosing() {
  Record("CheckDEXClosing");
}

void THeadlessUI::SetFirstConnection() {
  Record("SetFirstConnection");
}

void THeadlessUI::SetDEXIndicator(uint8_t AIndicator) {
  Record("SetDEXIndicator", AIndicator);
}

void THeadlessUI::SetDEXTimeframe(uint8_t ATimeframe) {
  Record("SetDEXTimeframe", ATimeframe);
}

void THeadlessUI::SetDEXOrdersTypes(bool OrderType) {
  Record("SetDEXOrdersTypes", OrderType);
}

void THeadlessUI::ShowJOVSwapMain() {
  Record("ShowJOVSwapMain");
}

void THeadlessUI::ShowJOVSwapBuySell() {
  Record("ShowJOVSwapBuySell");
}

void THeadlessUI::ShowJOVSwapAlertMessage(const std::string& AMessage) {
  Record("ShowJOVSwapAlertMessage", AMessage);
}

// The index comes first, then the kind as true or false: index 2 with true gives 2, true.
void THeadlessUI::SetJOVSwapSelectedToken(int32_t TokenIndex, bool TokenType) {
  Record("SetJOVSwapSelectedToken", TokenIndex, TokenType);
}

void THeadlessUI::ShowJOVSwapHelpMessage(const std::string& Text) {
  Record("ShowJOVSwapHelpMessage", Text);
}

void THeadlessUI::SetJOVSwapTransaction(const TJOVSwapTransaction& Transaction) {
  Record("SetJOVSwapTransaction", Transaction);
}

void THeadlessUI::SetJOVSwapTransactions(int32_t Page, int32_t Count,
                                         const TJOVSwapTransactionsData& Transactions) {
  Record("SetJOVSwapTransactions", Page, Count, Transactions);
}

void THeadlessUI::SetJOVSwapBuyGatesData(const TJOVSwapGates& BuyGatesData, bool OpenTransaction) {
  Record("SetJOVSwapBuyGatesData", BuyGatesData, OpenTransaction);
}

void THeadlessUI::SetJOVSwapSellGatesData(const TJOVSwapGates& SellGatesData,
                                          bool OpenTransaction) {
  Record("SetJOVSwapSellGatesData", SellGatesData, OpenTransaction);
}

void THeadlessUI::SetJOVSwapBuyData(const TJOVSwapTransaction& BuyData) {
  Record("SetJOVSwapBuyData", BuyData);
}

void THeadlessUI::SetJOVSwapSellData(const TJOVSwapTransaction& SellData) {
  Record("SetJOVSwapSellData", SellData);
}

void THeadlessUI::ShowNftStart() {
  Record("ShowNftStart");
}

void THeadlessUI::ShowNftMain() {
  Record("ShowNftMain");
}

void THeadlessUI::ShowNftCreate() {
  Record("ShowNftCreate");
}

void THeadlessUI::ShowNftCongratulations(const TNftCreated& Nft) {
  Record("ShowNftCongratulations", Nft);
}

// Small commissions switch to exponent form: 0.0001 stays 0.0001, but 0.00001 is written as 1e-05.
// No answer is given for TargetID, so the forging goes no further from here.
void THeadlessUI::ShowNftForgeConfirmation(const std::string& CommissionSymbol,
                                           long double CommissionCreate,
                                           long double CommissionDataFile, int32_t TargetID) {
  Record("ShowNftForgeConfirmation", CommissionSymbol, CommissionCreate, CommissionDataFile,
         TargetID);
}

// Has one commission where the forging question has two, so TargetID is the third value here and
// the fourth there.
void THeadlessUI::ShowNftGetAssetConfirmation(const std::string& CommissionSymbol,
                                              long double Commission, int32_t TargetID) {
  Record("ShowNftGetAssetConfirmation", CommissionSymbol, Commission, TargetID);
}

void THeadlessUI::ShowNftCreated(const TNftCreated& Nft) {
  Record("ShowNftCreated", Nft);
}

void THeadlessUI::ShowNftItem(const TNftItem& Nft) {
  Record("ShowNftItem", Nft);
}

// Records the question alone; nothing is burned and no consent is reported back.
void THeadlessUI::ShowNftBurnConfirmation(const std::string& Name, int32_t TargetID) {
  Record("ShowNftBurnConfirmation", Name, TargetID);
}

void THeadlessUI::NftOwnedUpdate(const TNftItems& Nfts) {
  Record("NftOwnedUpdate", Nfts);
}

void THeadlessUI::NftCreatedUpdate(const TNftsCreated& Nfts) {
  Record("NftCreatedUpdate", Nfts);
}

void THeadlessUI::NftMarketUpdate(const TNftsMarket& Nfts) {
  Record("NftMarketUpdate", Nfts);
}

void THeadlessUI::NftUpdated() {
  Record("NftUpdated");
}

void THeadlessUI::ShowNftMessage(const std::string& AMessage) {
  Record("ShowNftMessage", AMessage);
}

void THeadlessUI::ShowNftForgedItems(const TNftItems& Nfts) {
  Record("ShowNftForgedItems", Nfts);
}

void THeadlessUI::UpdateNftItem(const TNftItem& Nft) {
  Record("UpdateNftItem", Nft);
}

void THeadlessUI::UpdateNftCreated(const TNftCreated& Nft) {
  Record("UpdateNftCreated", Nft);
}

// The ID is all that links this entry to an item, as the methods that take whole NFT records don't
// show their fields through a branch of their own in Put.
void THeadlessUI::NftUploaded(int64_t NftID) {
  Record("NftUploaded", NftID);
}

void THeadlessUI::ShowNftForging() {
  Record("ShowNftForging");
}

// The selection is not stored. The latest entry holds the current miner, and likewise the latest
// SetStakingSelectedPeriod entry holds the current period.
void THeadlessUI::SetStakingSelectedMiner(int64_t ID) {
  Record("SetStakingSelectedMiner", ID);
}

void THeadlessUI::SetStakingSelectedPeriod(int32_t Period) {
  Record("SetStakingSelectedPeriod", Period);
}

}  // namespace norvex
