#include "Journey.h"

#include <ZXing/ReadBarcode.h>
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "../../services/DEXStandIn.h"
#include "Driver.h"
#include "NodeProcess.h"
#include "app/AppRefs.h"
#include "app/IAppCore.h"
#include "text/TextTable.h"
#include "ui/shell/UICore.h"
#include "ui/wallet/TransactionRows.h"

namespace norvex::test {
namespace {

using namespace std::chrono_literals;

const char* const kStandInPairs =
    R"({"settings":{"version":1,"max_orders":10,"lprice":100,"lcurrency":"KOB"},)"
    R"("items":[{"base":"ZORB","counter":"KOB","volume":5,"ratio":2.5,"time_last_trade":0},)"
    R"({"base":"TIVA","counter":"KOB","volume":12,"ratio":0.75,"time_last_trade":0}],)"
    R"("counters":[{"symbol":"KOB","status":1}]})";

std::string Ask(TNodeProcess& Node, const std::string& Command) {
  const std::string reply = Node.Ask(Command);
  if (reply.empty() || reply == "failed")
    throw TStepFailed("node A: " + Command + " -> \"" + reply + "\"");
  return reply.starts_with("ok ") ? reply.substr(3) : reply;
}

constexpr auto kScreenLimit = 30s;  // a screen change on a loaded machine
constexpr auto kChainLimit = 120s;  // a request confirmed by the next blocks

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
  // The local network has no swap service; the program says so once after sign-in.
  TDesktopDriver::WaitFor(
      [] {
        return TDesktopDriver::Find("MainMenuForm") != nullptr ||
               !TDesktopDriver::Messages().empty();
      },
      kChainLimit);
  TDesktopDriver::Dismiss("swap");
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

struct TStep {
  const char* Name;
  void (*Run)(TDesktopDriver&, TJourneyContext&);
};

const TStep kSteps[] = {
    {"1-create-account", StepCreateAccount},
    {"2-receive", StepReceive},
    {"3-send-back", StepSendBack},
    {"4-dex", StepDEX},
};

}  // namespace

TJourneyContext::TJourneyContext() = default;
TJourneyContext::~TJourneyContext() = default;

void TJourneyContext::ConfigureDEX(TDEXServers& Servers) {
  DEX = std::make_unique<TDEXStandIn>();
  DEX->On("\"login\"", Reply("login", "", "NVX"));
  DEX->On("pair_list", Reply("pair_list", "", kStandInPairs));
  Servers["localnet"] = {"127.0.0.1", DEX->Port()};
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
    return true;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return false;
  }
}

bool RunJourney(TDesktopDriver& Driver, TJourneyContext& Context) {
  bool passed = true;
  for (const TStep& step : kSteps) {
    try {
      step.Run(Driver, Context);
      Driver.Shot(step.Name);
      std::printf("step %s: passed\n", step.Name);
    } catch (const std::exception& e) {
      Driver.Shot(std::string(step.Name) + "-failed");
      std::ofstream(Driver.Artifacts() + "/" + step.Name + "-widgets.txt")
          << TDesktopDriver::VisibleTree();
      std::fprintf(stderr, "step %s: FAILED: %s\n", step.Name, e.what());
      passed = false;
      break;
    }
  }
  std::fflush(stdout);
  Context.DEX.reset();
  return passed;
}

}  // namespace norvex::test
