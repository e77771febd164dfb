#include "Journey.h"

#include <ZXing/ReadBarcode.h>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QDate>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "../../../tools/standins/LocalStandIns.h"
#include "DesktopOptions.h"
#include "Driver.h"
#include "NodeProcess.h"
#include "app/AppRefs.h"
#include "app/IAppCore.h"
#include "core/AppCore.h"
#include "storage/StorageCore.h"
#include "text/TextTable.h"
#include "ui/shell/UICore.h"
#include "ui/util/DateText.h"
#include "ui/wallet/TransactionRows.h"

namespace norvex::test {
namespace {

using namespace std::chrono_literals;

// A command as a log may show it: the password of "register" and "signin" masked.
std::string ShownCommand(const std::string& Command) {
  if (!Command.starts_with("register ") && !Command.starts_with("signin ")) return Command;
  const std::size_t name = Command.find(' ');
  const std::size_t password = Command.find(' ', name + 1);
  return password == std::string::npos ? Command : Command.substr(0, password) + " ***";
}

std::string Ask(TNodeProcess& Node, const std::string& Command) {
  const std::string reply = Node.Ask(Command);
  if (reply.empty() || reply == "failed")
    throw TStepFailed("node: " + ShownCommand(Command) + " -> \"" + reply + "\"");
  return reply.starts_with("ok ") ? reply.substr(3) : reply;
}

constexpr auto kScreenLimit = 30s;  // a screen change on a loaded machine
constexpr auto kChainLimit = 120s;  // a request confirmed by the next blocks
constexpr int kTextCopied = 271;    // the toast after Copy
// The smallest stake of KOB outside the test networks, and room for the fee beside it.
constexpr int64_t kStakeAmount = 100000;
constexpr int64_t kStakeFeeRoom = 100;

// The forged picture's colour; the check allows for scaling and rounded corners.
const QColor kPictureColour(0xD6, 0x26, 0xA0);
constexpr int kPictureSide = 240;
constexpr int kColourTolerance = 24;
constexpr double kPictureShare = 0.3;  // of a tile's picture area at least

std::string Text(QWidget& Widget) {
  if (auto label = qobject_cast<QLabel*>(&Widget)) return label->text().toStdString();
  if (auto button = qobject_cast<QAbstractButton*>(&Widget)) return button->text().toStdString();
  return {};
}

// The amount a balance label shows ("1000.2 KOB"), digits and the point only.
double AmountOf(const std::string& Shown) {
  std::string digits;
  for (char c : Shown)
    if ((c >= '0' && c <= '9') || c == '.') digits += c;
  try {
    return digits.empty() ? -1 : std::stod(digits);
  } catch (const std::exception&) {
    return -1;
  }
}

// Registration on the node-mode, start and registration screens; sign-in; the home screen.
void StepCreateAccount(TDesktopDriver& Driver, TJourneyContext& Context) {
  TDesktopDriver::ActivateFirstWindow();
  // The first activation after the start may lock; it settles before anyone signs in.
  TDesktopDriver::WaitFor([] { return false; }, 500ms);
  Driver.Expect("BlockchainStatus", kScreenLimit);
  Driver.Click("SwitchFrame");  // a full node: the local network serves no light clients
  Driver.Click("ConfirmModeRectangle");
  Driver.Expect("StartForm", kScreenLimit);
  Driver.Click("Rectangle2");
  Driver.Expect("NewRegistration", kScreenLimit);
  Driver.Type("AccNameEdit", Context.Email);
  Driver.Type("PasswordEdit", Context.Password);
  Driver.Type("RepeatPasswordEdit", Context.Password);
  Driver.Click("IAgreeBox");
  Driver.Click("CreateAccRectangle");
  Driver.Expect("CongratsForm", kChainLimit);
  Driver.Shot("1-congratulations");
  Driver.Click("@" + GetText(47));
  Driver.Expect("NewAutorisation", kScreenLimit);
  Driver.Click("@" + Context.Email);
  Driver.Expect("EnterPassForm", kScreenLimit);
  Driver.Type("PasswordEdit", Context.Password);
  Driver.Click("EnterRectangle");
  // Every service the home screen reaches answers on loopback: no notice follows the sign-in.
  TDesktopDriver::WaitFor(
      [] {
        return TDesktopDriver::Find("MainMenuForm") != nullptr ||
               !TDesktopDriver::Messages().empty();
      },
      kChainLimit);
  if (!TDesktopDriver::Messages().empty())
    throw TStepFailed("notice after sign-in: " + TDesktopDriver::Messages());
  Driver.Expect("MainMenuForm", kScreenLimit);
  if (auto core = AppCore) Context.AccountID = core->GetAccountID();
  if (Context.AccountID <= 1) throw TStepFailed("signed in as no new account");
  QWidget& wallet = Driver.Expect("WalletNameLabel", kScreenLimit);
  Context.StartBalance = AmountOf(Text(Driver.Expect("CurrencyValueBalanceLabel", kScreenLimit)));
  if (Text(wallet).find("KOB") == std::string::npos)
    throw TStepFailed("home shows no KOB wallet: " + Text(wallet));
  if (!TDesktopDriver::Messages().empty())
    throw TStepFailed("unexpected message: " + TDesktopDriver::Messages());
}

// The text of the QR code in a cut of the screen, "" when none is read.
std::string DecodeQR(const QImage& Screen, const QRect& Area) {
  const QImage gray = Screen.copy(Area).convertToFormat(QImage::Format_Grayscale8);
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(),
                              ZXing::ImageFormat::Lum, static_cast<int>(gray.bytesPerLine()));
  const ZXing::Result result = ZXing::ReadBarcode(view, hints);
  return result.isValid() ? result.text() : std::string();
}

// Node A sends 1,000 KOB; the wallet screen shows them; the deposit panel's QR code, its shown
// address and the clipboard after Copy agree.
void StepReceive(TDesktopDriver& Driver, TJourneyContext& Context) {
  Ask(*Context.Node, "transfer KOB " + std::to_string(Context.AccountID) + " 1000");
  Driver.Click("MainMenuWalletFrame");
  Driver.Expect("WalletForm", kScreenLimit);
  QWidget& balance = Driver.Expect("AccountBalanceValueLabel", kScreenLimit);
  const double expected = Context.StartBalance + 1000;
  TDesktopDriver::WaitFor([&] { return AmountOf(Text(balance)) == expected; }, kChainLimit);
  if (AmountOf(Text(balance)) != expected)
    throw TStepFailed("wallet shows " + Text(balance) + " after receiving 1000 KOB");
  Driver.Click("DepositRectangle");
  QWidget& address = Driver.Expect("AddressValueLabel", kScreenLimit);
  Context.Address = Text(address);
  if (Context.Address.empty()) throw TStepFailed("no deposit address shown");
  QWidget& code = Driver.Expect("QRcodeImageRectangle", kScreenLimit);
  TDesktopDriver::WaitFor([] { return false; }, 500ms);  // the panel's slide ends
  const QImage screen = Driver.Shot("2-deposit");
  const QRect area(code.mapToGlobal(QPoint(0, 0)), code.size());
  const std::string decoded = DecodeQR(screen, area.adjusted(-8, -8, 8, 8));
  if (decoded != Context.Address)
    throw TStepFailed("QR code reads \"" + decoded + "\", the address shown is " + Context.Address);
  QGuiApplication::clipboard()->clear();
  Driver.Click("CopyAddressRectangle");
  TDesktopDriver::WaitFor([] { return !QGuiApplication::clipboard()->text().isEmpty(); },
                          kScreenLimit);
  const std::string copied = QGuiApplication::clipboard()->text().toStdString();
  if (copied != Context.Address) throw TStepFailed("clipboard holds \"" + copied + "\" after Copy");
}

// Node A's balance of KOB, through its own command.
double NodeBalance(TNodeProcess& Node) {
  const std::string reply = Ask(Node, "balance KOB");  // "KOB <amount>"
  return AmountOf(reply.substr(reply.find(' ') + 1));
}

// 10 KOB back to node A's account through the transfer panel and its confirmation.
void StepSendBack(TDesktopDriver& Driver, TJourneyContext& Context) {
  const double before = NodeBalance(*Context.Node);
  Driver.Click("WalletForm/TransferRectangle");
  Driver.Expect("MultiView/AmountEdit", kScreenLimit);
  Driver.Type("EnterAddressEdit", "1");
  Driver.Type("AmountEdit", "10");
  auto feeEdit = qobject_cast<QLineEdit*>(&Driver.Expect("MultiView/FeeEdit", kScreenLimit));
  const double fee = feeEdit != nullptr ? AmountOf(feeEdit->text().toStdString()) : -1;
  if (fee < 0) throw TStepFailed("no fee shown");
  Driver.Click("MultiView/TransferRectangle");
  Driver.Expect("ConfirmationLabel", kScreenLimit);
  Driver.Shot("3-confirmation");
  Driver.Click("ConfirmRectangle");
  double after = before;
  TDesktopDriver::WaitFor(
      [&] {
        after = NodeBalance(*Context.Node);
        return after != before;
      },
      kChainLimit);
  // Account 1 mints the blocks of the local network and so also collects the fee.
  if (after != before + 10 + fee)
    throw TStepFailed("node A held " + std::to_string(before) + " KOB, now " +
                      std::to_string(after) + " (fee " + std::to_string(fee) + ")");
  // The outgoing row: the amount sent, on the wallet screen's list.
  Driver.Expect("WalletForm", kScreenLimit);
  std::string rows;
  const bool listed = TDesktopDriver::WaitFor(
      [&] {
        auto list = dynamic_cast<ui::TTransactionList*>(
            TDesktopDriver::Find("WalletForm/TransaktionsLayout"));
        if (list == nullptr) return false;
        rows.clear();
        for (const ui::TLastTransactionItem& row : list->Rows()) {
          rows += row.AmountText + (row.GlyphIndex == 0 ? " out; " : " in; ");
          if (row.GlyphIndex == 0 && AmountOf(row.AmountText) == 10) return true;
        }
        return false;
      },
      kChainLimit);
  if (!listed) throw TStepFailed("no outgoing row of 10 KOB on the wallet screen; rows: " + rows);
}

// The DEX from the home screen: the stand-in's pairs, no connection notice; a row opens the
// trends screen of its pair.
void StepDEX(TDesktopDriver& Driver, TJourneyContext&) {
  Driver.Click("WalletForm/BackButton");
  Driver.Expect("MainMenuForm", kScreenLimit);
  Driver.Click("DEXLayout");
  Driver.Expect("DEXMarketsForm", kScreenLimit);
  std::string shown;
  const bool listed = TDesktopDriver::WaitFor(
      [&] {
        QWidget* pairs = TDesktopDriver::Find("DEXMarketsForm/PairsList");
        return pairs != nullptr && TDesktopDriver::TextInside(*pairs, "ZORB") &&
               TDesktopDriver::TextInside(*pairs, "TIVA");
      },
      kScreenLimit);
  if (!listed) throw TStepFailed("the markets list lacks the stand-in's pairs ZORB and TIVA");
  if (!TDesktopDriver::Messages().empty())
    throw TStepFailed("notice over the markets: " + TDesktopDriver::Messages());
  Driver.Shot("4-markets");
  // Rows are numbered as the list is filled: take the one showing ZORB.
  QWidget* zorb = nullptr;
  if (QWidget* pairs = TDesktopDriver::Find("DEXMarketsForm/PairsList"))
    for (QWidget* row : pairs->findChildren<QWidget*>())
      if (row->isVisible() && row->objectName().startsWith("MarketFormItemFrame") &&
          TDesktopDriver::TextInside(*row, "ZORB"))
        zorb = row;
  if (zorb == nullptr) throw TStepFailed("no visible ZORB row on the markets list");
  Driver.Click(zorb->objectName().toStdString());
  QWidget& trends = Driver.Expect("DEXTrendsForm", kScreenLimit);
  if (!TDesktopDriver::WaitFor([&] { return TDesktopDriver::TextInside(trends, "ZORB"); },
                               kScreenLimit))
    throw TStepFailed("the trends screen does not show the pair ZORB");
  Driver.Shot("4-trends");
}

// The way home a user takes: the main tab bar's home tab, else the screen's back button,
// else its close control, until the home screen shows.
void BackToHome(TDesktopDriver& Driver) {
  constexpr int kMostSteps = 10;
  for (int i = 0; i < kMostSteps && TDesktopDriver::Find("MainMenuForm") == nullptr; ++i) {
    const char* way = nullptr;
    for (const char* name : {"FirstBottomLayout", "BackButton", "CloseButton", "CloseImage"})
      if (way == nullptr && TDesktopDriver::Find(name) != nullptr) way = name;
    if (way == nullptr) break;
    Driver.Click(way);
    TDesktopDriver::WaitFor([] { return TDesktopDriver::Find("MainMenuForm") != nullptr; }, 2s);
  }
  Driver.Expect("MainMenuForm", kScreenLimit);
}

// The share of an area of the screen painted in the picture's colour.
double PictureShare(const QImage& Screen, const QRect& Area) {
  const QImage cut = Screen.copy(Area).convertToFormat(QImage::Format_RGB32);
  if (cut.isNull() || cut.width() * cut.height() == 0) return 0;
  int64_t near = 0;
  for (int y = 0; y < cut.height(); ++y)
    for (int x = 0; x < cut.width(); ++x) {
      const QColor c = cut.pixelColor(x, y);
      if (std::abs(c.red() - kPictureColour.red()) <= kColourTolerance &&
          std::abs(c.green() - kPictureColour.green()) <= kColourTolerance &&
          std::abs(c.blue() - kPictureColour.blue()) <= kColourTolerance)
        ++near;
    }
  return static_cast<double>(near) / (cut.width() * cut.height());
}

QRect ScreenArea(const QWidget& Widget) {
  return {Widget.mapToGlobal(QPoint(0, 0)), Widget.size()};
}

// The open-file dialog, as a user fills it: the path put into its name line, then Enter. Runs
// from a timer, as the dialog holds the click that opened it until it closes. The dialog may
// still be filling its list (and reset the line) or show the name completion's popup (which takes
// the Enter): each turn does what the dialog still needs. After the limit the dialog is
// cancelled, so the click returns.
void ChooseFileWhenAsked(const std::string& Path, std::shared_ptr<std::string> Problem) {
  constexpr int kTurnMs = 200;
  constexpr int kLimitMs = 60000;
  auto turns = std::make_shared<int>(0);
  auto seen = std::make_shared<bool>(false);
  auto* poll = new QTimer;
  poll->setInterval(kTurnMs);
  QObject::connect(poll, &QTimer::timeout, [poll, turns, seen, Path, Problem] {
    QFileDialog* dialog = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto found = qobject_cast<QFileDialog*>(window); found != nullptr && found->isVisible())
        dialog = found;
    const bool late = ++*turns * kTurnMs >= kLimitMs;
    if (dialog == nullptr) {
      // Shown and closed again: the choice was taken.
      if (*seen || late) poll->deleteLater();
      if (!*seen && late) *Problem = "no file dialog within 60 s";
      return;
    }
    *seen = true;
    auto name = dialog->findChild<QLineEdit*>("fileNameEdit");
    if (name == nullptr || late) {
      *Problem = name == nullptr
                     ? "the file dialog has no name line"
                     : "the file dialog did not take " + Path + " (" + name->text().toStdString() +
                           "; " + TDesktopDriver::Messages() + ")";
      dialog->reject();
      poll->deleteLater();
      return;
    }
    const QString path = QString::fromStdString(Path);
    // Pasted whole: typed key by key, every step would make the dialog complete a name.
    if (name->text() != path) {
      name->setFocus();
      name->setText(path);
      return;
    }
    if (QCompleter* completer = name->completer();
        completer != nullptr && completer->popup() != nullptr && completer->popup()->isVisible()) {
      QTest::keyClick(completer->popup(), Qt::Key_Escape);
      return;
    }
    QTest::keyClick(name, Qt::Key_Return);
  });
  poll->start();
}

// Numbered files still in the upload folder: an upload deletes its file once every part has
// its two confirmed copies.
std::string PendingUploads() {
  auto core = std::dynamic_pointer_cast<TAppCore>(AppCore);
  if (!core || core->StorageCore() == nullptr) return "no storage core";
  std::string pending;
  std::error_code error;
  const std::string folder = core->StorageCore()->GetUploadPath();
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    pending += entry.path().filename().string() + " ";
  // An unreadable folder lists nothing, which must not pass for every upload done.
  if (error) return "the upload folder \"" + folder + "\": " + error.message();
  return pending;
}

// An NFT forged from the generated PNG through the three steps and the fee confirmation; its
// files reach the network's storage; the congratulations screen after the next block; the NFT
// main screen's tile shows the picture.
void StepForgeNft(TDesktopDriver& Driver, TJourneyContext& Context) {
  BackToHome(Driver);
  Driver.Click("NFTLayout");
  Driver.Expect("NFTMainForm", kScreenLimit);
  Driver.Click("NFTMainForm/CreateRectangle");
  Driver.Click("CreateFrame/UploadRectangle", kScreenLimit);
  Driver.Expect("NFTCreateForm", kScreenLimit);
  auto problem = std::make_shared<std::string>();
  ChooseFileWhenAsked(Context.PicturePath, problem);
  Driver.Click("NFTCreateForm/UploadButtonRectangle");
  if (!problem->empty()) throw TStepFailed(*problem);
  QWidget& preview = Driver.Expect("NFTCreateForm/NFTPictureRectangle", kScreenLimit);
  Driver.Expect("NextRectangle0", kScreenLimit);
  const QImage chosen = Driver.Shot("5-picture-chosen");
  if (PictureShare(chosen, ScreenArea(preview)) < kPictureShare)
    throw TStepFailed("the first step does not preview the chosen picture");
  Driver.Click("NextRectangle0");
  Driver.Type("NameEdit", "Journey magenta");
  Driver.Type("RoyaltyEdit", "5");
  Driver.Click("NextRectangle1");
  QWidget& total = Driver.Expect("TotalAmountLabel", kScreenLimit);
  if (!TDesktopDriver::WaitFor([&] { return AmountOf(Text(total)) > 0; }, kScreenLimit))
    throw TStepFailed("the fee confirmation shows no total: \"" + Text(total) + "\"");
  Driver.Shot("5-fee-confirmation");
  Driver.Click("CreatButtonRectangle");
  QWidget& congratulations = Driver.Expect("NFTCongratulationsForm", kChainLimit);
  QWidget* picture = nullptr;
  TDesktopDriver::WaitFor(
      [&] {
        picture = TDesktopDriver::Find("NFTCongratulationsForm/NFTPictureRectangle");
        return picture != nullptr && congratulations.isVisible();
      },
      kScreenLimit);
  if (picture == nullptr) throw TStepFailed("the congratulations screen shows no picture");
  Driver.Shot("5-congratulations");
  // Both storages hold every part of the data file and the preview.
  std::string pending;
  if (!TDesktopDriver::WaitFor(
          [&] {
            pending = PendingUploads();
            return pending.empty();
          },
          kChainLimit))
    throw TStepFailed("uploads not confirmed by the storages: " + pending);
  Driver.Click("ContinueButtonRectangle");
  QWidget& main = Driver.Expect("NFTMainForm", kScreenLimit);
  double share = 0;
  const bool shown = TDesktopDriver::WaitFor(
      [&] {
        QWidget* tile = TDesktopDriver::Find("NFTMainForm/NFTImageRectangle");
        if (tile == nullptr || !main.isVisible()) return false;
        QTest::qWait(300);  // the paint reaches the display
        share = PictureShare(Driver.Shot("5-nft-main"), ScreenArea(*tile));
        return share >= kPictureShare;
      },
      kChainLimit);
  if (!shown)
    throw TStepFailed("the NFT tile does not show the forged picture (" +
                      std::to_string(static_cast<int>(share * 100)) + "% of its colour)");
}

// The idle lock (as after the time away), a wrong password refused with the lock kept, the right
// one back to the screen that was in front.
void StepLockUnlock(TDesktopDriver& Driver, TJourneyContext& Context) {
  BackToHome(Driver);
  auto core = AppCore;
  if (!core) throw TStepFailed("no core");
  core->DoLockScreen();
  Driver.Expect("LockScreenForm", kScreenLimit);
  Driver.Shot("7-locked");
  auto* password =
      qobject_cast<QLineEdit*>(&Driver.Expect("LockScreenForm/PasswordEdit", kScreenLimit));
  if (password == nullptr) throw TStepFailed("the lock screen's password is no text field");
  Driver.Type("LockScreenForm/PasswordEdit", "not-" + Context.Password);
  Driver.Click("LockScreenForm/StartWorkRectangle");
  if (!TDesktopDriver::WaitFor([] { return !TDesktopDriver::Messages().empty(); }, kScreenLimit))
    throw TStepFailed("a wrong password was taken without a word");
  Driver.Shot("7-wrong-password");
  TDesktopDriver::Dismiss("");
  if (TDesktopDriver::Find("LockScreenForm") == nullptr)
    throw TStepFailed("a wrong password unlocked the screen");
  password->clear();
  Driver.Type("LockScreenForm/PasswordEdit", Context.Password);
  Driver.Click("LockScreenForm/StartWorkRectangle");
  Driver.Expect("MainMenuForm", kScreenLimit);
  if (!TDesktopDriver::WaitFor([] { return TDesktopDriver::Find("LockScreenForm") == nullptr; },
                               kScreenLimit))
    throw TStepFailed("the lock screen stays after the right password");
}

// Node A sends what the network's smallest stake needs; the staking list's start opens the new
// stake, whose amount and term go through; the list then shows the stake.
void StepStake(TDesktopDriver& Driver, TJourneyContext& Context) {
  auto core = AppCore;
  if (!core) throw TStepFailed("no core");
  const long double before = core->GetBalance("KOB", true);
  Ask(*Context.Node, "transfer KOB " + std::to_string(Context.AccountID) + " " +
                         std::to_string(kStakeAmount + kStakeFeeRoom));
  BackToHome(Driver);
  Driver.Click("StakingLayout");
  QWidget& list = Driver.Expect("StakingListForm", kScreenLimit);
  if (!TDesktopDriver::WaitFor(
          [&] { return core->GetBalance("KOB", true) >= before + kStakeAmount; }, kChainLimit))
    throw TStepFailed("the stake's KOB did not arrive");
  Driver.Click("StakingListForm/StartWorkRectangle");
  Driver.Expect("StakingCreateForm", kScreenLimit);
  auto* amount =
      qobject_cast<QLineEdit*>(&Driver.Expect("StakingCreateForm/AmountEdit", kScreenLimit));
  if (amount == nullptr) throw TStepFailed("the stake's amount is no text field");
  amount->clear();
  Driver.Type("StakingCreateForm/AmountEdit", std::to_string(kStakeAmount));
  // The term field offers the longest term at first: the user replaces it with one month.
  auto* term =
      qobject_cast<QLineEdit*>(&Driver.Expect("StakingCreateForm/StakingPeriodEdit", kScreenLimit));
  if (term == nullptr) throw TStepFailed("the stake's term is no text field");
  term->clear();
  Driver.Type("StakingCreateForm/StakingPeriodEdit", "1");
  Driver.Shot("8-new-stake");
  Driver.Click("StakingCreateForm/StartWorkRectangle");
  if (!TDesktopDriver::Messages().empty())
    throw TStepFailed("the stake was refused: " + TDesktopDriver::Messages());
  Driver.Expect("StakingListForm", kScreenLimit);
  const bool listed = TDesktopDriver::WaitFor(
      [&] {
        if (!TDesktopDriver::Messages().empty()) return true;
        QWidget* rows = TDesktopDriver::Find("StakingListForm/StakingList");
        return rows != nullptr && list.isVisible() &&
               !rows->findChildren<QWidget*>("StakingItemFrame").isEmpty();
      },
      kChainLimit);
  if (!TDesktopDriver::Messages().empty())
    throw TStepFailed("message after the stake: " + TDesktopDriver::Messages());
  if (!listed) throw TStepFailed("the stake is not listed");
  // Its end a month on: the short date as every screen writes it.
  const std::string end = ui::FormatShortDate(QDate::currentDate().addMonths(1)).toStdString();
  std::string shown;
  if (QWidget* row = TDesktopDriver::Find("StakingListForm/StakingItemFrame"))
    if (auto* label = row->findChild<QLabel*>("Label2")) shown = label->text().toStdString();
  // A stake made just before midnight ends a day later than the day the check runs.
  const std::string nextDay =
      ui::FormatShortDate(QDate::currentDate().addMonths(1).addDays(1)).toStdString();
  if (shown.find(end) == std::string::npos && shown.find(nextDay) == std::string::npos)
    throw TStepFailed("the stake ends \"" + shown + "\", not on " + end);
}

// From the NFT grid after a forge, Back leads home: neither the congratulations nor the create
// screen with its finished wait comes back on the way.
void StepNftBackHome(TDesktopDriver& Driver, TJourneyContext&) {
  constexpr int kMostPresses = 4;
  for (int press = 0; press < kMostPresses; ++press) {
    if (TDesktopDriver::Find("MainMenuForm") != nullptr) return;
    for (const char* finished : {"NFTCongratulationsForm", "NFTCreateForm"})
      if (TDesktopDriver::Find(finished) != nullptr) {
        Driver.Shot("6-back-into-" + std::string(finished));
        throw TStepFailed(std::string("Back led to ") + finished + " after the forge");
      }
    if (TDesktopDriver::Find("BackButton") == nullptr)
      throw TStepFailed("no Back on the way home:\n" + TDesktopDriver::VisibleTree());
    Driver.Click("BackButton");
    TDesktopDriver::WaitFor([] { return TDesktopDriver::Find("MainMenuForm") != nullptr; }, 2s);
  }
  Driver.Expect("MainMenuForm", kScreenLimit);
  Driver.Shot("6-home-after-nft");
}

struct TStep {
  const char* Name;
  void (*Run)(TDesktopDriver&, TJourneyContext&);
  // Toasts the step brings up itself; any other fails it.
  std::vector<std::string> Toasts;
};

// Every step ends within this (the chain's waits included) on two loaded cores.
constexpr auto kStepLimit = 30s;

const std::vector<TStep>& Steps() {
  static const std::vector<TStep> steps = {
      {"1-create-account", StepCreateAccount, {}},
      {"2-receive", StepReceive, {GetText(kTextCopied)}},
      {"3-send-back", StepSendBack, {}},
      {"4-dex", StepDEX, {}},
      {"5-nft", StepForgeNft, {}},
      {"6-nft-back-home", StepNftBackHome, {}},
      {"7-lock", StepLockUnlock, {}},
      {"8-stake", StepStake, {}},
  };
  return steps;
}

// Collects every toast shown while it lives, polling faster than a toast fades.
class TToastWatch {
 public:
  // A toast still fading from the step before belongs to that step.
  TToastWatch() : FCarried(TDesktopDriver::Toasts()) {
    FTimer.setInterval(kPollMs);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      const std::string shown = TDesktopDriver::Toasts();
      if (shown != FCarried) FCarried.clear();
      if (shown.empty() || shown == FCarried) return;
      if (FSeen.empty() || FSeen.back() != shown) FSeen.push_back(shown);
    });
    FTimer.start();
  }
  // The toasts seen that no allowed text accounts for.
  std::string Unexpected(const std::vector<std::string>& Allowed) const {
    std::string out;
    for (const std::string& seen : FSeen) {
      bool allowed = false;
      for (const std::string& text : Allowed)
        if (!text.empty() && seen.find(text) != std::string::npos) allowed = true;
      if (!allowed) out += (out.empty() ? "" : " | ") + seen;
    }
    return out;
  }

 private:
  static constexpr int kPollMs = 100;
  std::string FCarried;
  QTimer FTimer;
  std::vector<std::string> FSeen;
};

}  // namespace

TJourneyContext::TJourneyContext() = default;
TJourneyContext::~TJourneyContext() = default;

void TJourneyContext::StartStandIns(TAppCoreSettings& Settings) {
  DEX = std::make_unique<TDEXStandIn>();
  ServeLocalDEX(*DEX);
  Cloud = std::make_unique<TCloudStandIn>();
  ServeLocalCloud(*Cloud);
  Swap = std::make_unique<HttpStandIn>();
  ServeLocalSwap(*Swap);
  ApplyDesktopOptions({"--loopback-services", "--dex-port", std::to_string(DEX->Port()),
                       "--swap-port", std::to_string(Swap->Port())},
                      Settings);
}

bool WriteJourneyPicture(const std::string& Path) {
  QImage picture(kPictureSide, kPictureSide, QImage::Format_RGB32);
  picture.fill(kPictureColour);
  return picture.save(QString::fromStdString(Path), "PNG");
}

bool BootstrapNode(TJourneyContext& Context) {
  try {
    TNodeProcess& a = *Context.Node;
    a.Start();
    Ask(a, "switch localnet");
    Ask(a, "wait-connected 30");
    Ask(a, "register root@localnet.test root-pass");
    Ask(a, "signin root@localnet.test root-pass");
    Ask(a, "crowdsale \"Norvex token\" KOB 4 0.01");
    Ask(a, "mine KOB 2718281828");
    Ask(a, "addcontract payments system://payments");
    Ask(a, "addcontract Treasury system://treasury");
    Ask(a, "note \"localnet is up\" #system");
    // The smallest storage a node may offer; two of them place both copies of every part.
    Ask(a, "storage a-store 102400");
    TNodeProcess& b = *Context.NodeB;
    b.Start();
    Ask(b, "switch localnet");
    Ask(b, "wait-masters " + Ask(a, "masters") + " 60");
    Ask(b, "register bob@localnet.test bob-pass");
    // Account 3 collects the storage fees: the user must not be it, or every upload would be a
    // payment to itself, which the ledger refuses.
    if (Ask(b, "register services@localnet.test services-pass") != "3")
      throw TStepFailed("the storage fees' account is not account 3");
    Ask(b, "signin bob@localnet.test bob-pass");
    Ask(b, "storage b-store 102400");
    Ask(a, "wait-masters " + Ask(b, "masters") + " 60");
    return true;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return false;
  }
}

bool RunJourney(TDesktopDriver& Driver, TJourneyContext& Context) {
  bool passed = true;
  for (const TStep& step : Steps()) {
    try {
      const auto start = std::chrono::steady_clock::now();
      TToastWatch toasts;
      step.Run(Driver, Context);
      const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now() - start);
      Driver.Shot(step.Name);
      if (const std::string unexpected = toasts.Unexpected(step.Toasts); !unexpected.empty())
        throw TStepFailed("unexpected toast: " + unexpected);
      if (!TDesktopDriver::Messages().empty())
        throw TStepFailed("unexpected message: " + TDesktopDriver::Messages());
      if (!TDesktopDriver::HasWayBack()) throw TStepFailed("the screen at the end has no way back");
      if (took > kStepLimit)
        throw TStepFailed("took " + std::to_string(took.count()) + " ms, over " +
                          std::to_string(std::chrono::milliseconds(kStepLimit).count()));
      std::printf("step %s: passed in %lld ms\n", step.Name, static_cast<long long>(took.count()));
    } catch (const std::exception& e) {
      Driver.Shot(std::string(step.Name) + "-failed");
      std::printf("step %s: failed\n", step.Name);
      std::ofstream(Driver.Artifacts() + "/" + step.Name + "-widgets.txt")
          << TDesktopDriver::VisibleTree();
      std::fprintf(stderr, "step %s: FAILED: %s\n", step.Name, e.what());
      passed = false;
      break;
    }
  }
  std::fflush(stdout);
  Context.DEX.reset();
  Context.Cloud.reset();
  Context.Swap.reset();
  return passed;
}

}  // namespace norvex::test
