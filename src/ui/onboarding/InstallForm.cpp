/*
 * Moves the program into a chosen folder and then offers to start the moved copy. A stack of three
 * pages follows the move: folder, step log, done. Move runs the core's DoMoveApp on a worker
 * thread; path or error comes back in a shared pair, and the thread's finished signal hands it to
 * MoveEnded on the main thread, which opens the last page or logs the error and shows the way
 * back. FMovedApp is set at that point, and the shortcut, folder and launch buttons work from it.
 */
#include "ui/onboarding/InstallForm.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QThread>
#include <QVBoxLayout>
#include <memory>

#include "app/AppRefs.h"
#include "lib/Desktop.h"
#include "text/TextIds.h"
#include "ui/onboarding/Controls.h"
#include "ui/onboarding/DesktopShortcut.h"
#include "ui/onboarding/LinkText.h"
#include "ui/shell/CoreGuard.h"
#include "ui/style/Style.h"

namespace norvex::ui::onboarding {
namespace {

constexpr int kFailureThreshold = 1;

// The values are indexes into FPages, so they must match the order of the MakeTab calls in the
// constructor.
enum TPage { kFolderPage = 0, kMovingPage = 1, kDonePage = 2 };

// Appends the page at the next free index. The cast relies on MakeScrollPage giving its content a
// QVBoxLayout.
QWidget* MakeTab(QStackedWidget* Pages, const char* Name, QVBoxLayout** Column) {
  QWidget* content = nullptr;
  auto* box = MakeScrollPage(Pages, Name, &content);
  Pages->addWidget(box);
  *Column = static_cast<QVBoxLayout*>(content->layout());
  return content;
}

}  // namespace

TInstallForm::TInstallForm() {
  setObjectName("InstallForm");
  setProperty("family", "onboarding");
  setProperty("surface", "page");
  setAttribute(Qt::WA_StyledBackground);
  // Both hooks are public and get their defaults here, so they can be replaced once the form
  // exists. A detached process outlives this one, which StartMoved ends right after the launch.
  Launch = [](const std::string& Path) {
    return QProcess::startDetached(QString::fromStdString(Path), {});
  };
  DesktopFolder = [] {
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
  };
  FPages = new QStackedWidget(this);
  FPages->setObjectName("TabControl");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(FPages);

  QVBoxLayout* column = nullptr;
  QWidget* page = MakeTab(FPages, "TabItem0", &column);
  column->addWidget(MakeLabel(page, "WelcomeHeaderLabel", Text::Welcome, "display"));
  column->addWidget(MakeLabel(page, "WelcomeLabel0", Text::ToNorvexBlockchainPlatform, "subhead"));
  auto* info = new QFrame(page);
  info->setObjectName("InfoRectangle0");
  info->setProperty("surface", "card");
  info->setAttribute(Qt::WA_StyledBackground);
  // This label is also where the chosen folder is kept: the picker starts from its text and writes
  // back to it, and Move reads it.
  FTarget = MakeLabel(info, "InfoLabel2");
  FTarget->setTextInteractionFlags(Qt::TextSelectableByMouse);
  WithCore(
      [&](IAppCore& core) { FTarget->setText(QString::fromStdString(core.GetInstallPath())); });
  auto* change =
      new TCaptionButton(info, "NextRectangle1", "NextText1", Text::Change570, "secondary");
  FMove = new TCaptionButton(info, "InstallRectangle", "InstallLabel", Text::Move);
  auto* infoLayout = new QVBoxLayout(info);
  infoLayout->addWidget(MakeLinkText(info, "TextFrame3", Text::YouCantRunThe));
  infoLayout->addWidget(MakeLabel(info, "InfoLabel1", Text::SpecifyTheFolderTo));
  infoLayout->addWidget(FTarget);
  infoLayout->addWidget(change);
  infoLayout->addWidget(FMove);
  column->addWidget(info);
  column->addStretch();

  page = MakeTab(FPages, "TabItem1", &column);
  column->addWidget(MakeLabel(page, "Label4", Text::MovingApplicationFiles, "title"));
  FLog = new QWidget(page);
  FLog->setObjectName("Text4");
  FLogLayout = new QVBoxLayout(FLog);
  FLogLayout->setContentsMargins(0, 0, 0, 0);
  column->addWidget(FLog);
  FBack = new TCaptionButton(page, "Rectangle4", "Text3", Text::Back, "secondary");
  FBack->hide();
  column->addWidget(FBack);
  column->addStretch();

  page = MakeTab(FPages, "TabItem4", &column);
  auto* done = new QFrame(page);
  done->setObjectName("InfoRectangle5");
  done->setProperty("surface", "card");
  done->setAttribute(Qt::WA_StyledBackground);
  auto* shortcut =
      new TCaptionButton(done, "Rectangle1", "Text1", Text::CreateShortcutOnDesktop, "secondary");
  auto* showFolder =
      new TCaptionButton(done, "Rectangle2", "Text2", Text::ShowInExplorer, "secondary");
  auto* doneLayout = new QVBoxLayout(done);
  doneLayout->addWidget(MakeLabel(done, "WelcomeLabel4", Text::SuccessfullyMoved, "title"));
  doneLayout->addWidget(MakeLabel(done, "Label1", Text::TheApplicationFilesWere));
  doneLayout->addWidget(shortcut);
  doneLayout->addWidget(showFolder);
  auto* exit = new TCaptionButton(page, "NextRectangle2", "NextText2", Text::Exit, "secondary");
  auto* launch = new TCaptionButton(page, "StartWorkRectangle", "StartWorkLabel", Text::Launch);
  column->addWidget(done);
  column->addWidget(launch);
  column->addWidget(exit);
  column->addStretch();

  connect(change, &QPushButton::clicked, this, [this] {
    if (auto ui = UI)
      ui->ShowSelectFolder(
          Tx(Text::SelectingFolder).toStdString(), FTarget->text().toStdString(),
          [this](const std::string& Folder) { FTarget->setText(QString::fromStdString(Folder)); });
  });
  connect(FMove, &QPushButton::clicked, this, [this] { Move(); });
  connect(FBack, &QPushButton::clicked, this, [this] { FPages->setCurrentIndex(kFolderPage); });
  connect(shortcut, &QPushButton::clicked, this, [this] { CreateShortcut(); });
  connect(showFolder, &QPushButton::clicked, this, [this] {
    // Opens the folder that holds the program: for /opt/app/run it is /opt/app.
    OpenFile(QFileInfo(QString::fromStdString(FMovedApp)).absolutePath().toStdString());
  });
  connect(launch, &QPushButton::clicked, this, [this] { StartMoved(); });
  connect(exit, &QPushButton::clicked, this,
          [] { WithCore([&](IAppCore& core) { core.Terminate(); }); });
  setTabOrder(change, FMove);
  setTabOrder(shortcut, showFolder);
  setTabOrder(showFolder, launch);
  setTabOrder(launch, exit);
  AddPressRipples(this, {"NextRectangle1", "NextRectangle2", "Rectangle4", "Rectangle1",
                         "Rectangle2", "StartWorkRectangle", "InstallRectangle"});
}

// Blocks until a running move ends, because Qt aborts the process when the QThread object of a
// running thread is destroyed.
TInstallForm::~TInstallForm() {
  WaitMoved();
}

void TInstallForm::WaitMoved() {
  // Waits without a time limit, and returns at once for a finished thread. The finished handler is
  // queued to the main thread, so after this returns the page and FMovedApp change only when
  // events are next processed.
  if (FWorker) FWorker->wait();
}

int TInstallForm::Page() const {
  return FPages->currentIndex();
}

std::vector<std::pair<std::string, bool>> TInstallForm::LogLines() const {
  std::vector<std::pair<std::string, bool>> out;
  // A line's tone is what marks it as a failure, so the second value is read back from that
  // property.
  for (int i = 0; i < FLogLayout->count(); ++i)
    if (auto* line = qobject_cast<QLabel*>(FLogLayout->itemAt(i)->widget()))
      out.emplace_back(line->text().toStdString(), line->property("tone").toString() == "warning");
  return out;
}

// Creates a widget, so it has to run on the main thread; a step reported by the worker must be
// posted there first.
void TInstallForm::DoInstallAction(const std::string& Text, int32_t Threshold) {
  auto* line = MakeLabel(FLog, "", 0, "body");
  line->setText(QString::fromStdString(Text));
  // Style sheets read the property when a widget is polished, so it is set before the label is
  // shown.
  if (Threshold == kFailureThreshold) line->setProperty("tone", "warning");
  FLogLayout->addWidget(line);
}

void TInstallForm::Move() {
  // A second start during a move would reach the delete below with the thread still running.
  if (FWorker && FWorker->isRunning()) return;
  // takeAt hands over the item, and an item doesn't own its widget, so both are deleted. Taking
  // index 0 until null empties the log of the previous try.
  while (QLayoutItem* item = FLogLayout->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  FBack->hide();
  // Read here because widgets may not be touched from the worker.
  const std::string target = FTarget->text().toStdString();
  // Holds the moved program's path first and the error text second. Worker and handler share
  // ownership, and no lock is needed: the handler runs after the worker has done its writing.
  auto result = std::make_shared<std::pair<std::string, std::string>>();
  delete FWorker;
  // CoreForWorker() is evaluated here on the main thread, when the lambda is made, and the worker
  // uses the result.
  FWorker = QThread::create([target, result, core = CoreForWorker()] {
    try {
      if (core) result->first = core->DoMoveApp(target);
    } catch (const std::exception& Error) {
      result->second = Error.what();
      // An empty error means success to MoveEnded, so an exception without a message gets a text
      // of its own.
      if (result->second.empty()) result->second = "error";
    } catch (...) {
      result->second = "error";
    }
  });
  // Owned by the screen, which waits for it before its children go.
  FWorker->setParent(this);
  // The end is handled on the main thread, after every step line the move posted.
  connect(FWorker, &QThread::finished, this, [this, result] {
    // A move that threw leaves the path empty, so this also clears the path of an earlier move.
    FMovedApp = result->first;
    MoveEnded(result->second);
  });
  FPages->setCurrentIndex(kMovingPage);
  // Started last, with the handler already connected, so even a move that ends at once is noticed.
  FWorker->start();
}

// On failure the log page stays open with the error as its last line, and Back leads to the folder
// page for another try.
void TInstallForm::MoveEnded(const std::string& Error) {
  if (!Error.empty()) {
    DoInstallAction(Error, kFailureThreshold);
    FBack->show();
    return;
  }
  FPages->setCurrentIndex(kDonePage);
}

void TInstallForm::CreateShortcut() {
  if (FMovedApp.empty()) return;
  // Reported only once the launcher is really there.
  if (!Guarded([this] { CreateDesktopShortcut(FMovedApp, DesktopFolder()); })) return;
  if (auto ui = UI) ui->ShowMessage(Tx(Text::ShortcutCreated).toStdString());
}

void TInstallForm::StartMoved() {
  // The launch comes first: if it fails, this program keeps running and the screen stays open.
  if (FMovedApp.empty() || !Launch(FMovedApp)) return;
  WithCore([&](IAppCore& core) { core.Terminate(); });
}

// Replaces the top margin rather than adding to it, so repeated calls don't pile up. The fraction
// is dropped: 24.6 gives 24.
void TInstallForm::SetHeaderArea(float Top, float) {
  const QMargins margins = contentsMargins();
  setContentsMargins(margins.left(), static_cast<int>(Top), margins.right(), margins.bottom());
}

}  // namespace norvex::ui::onboarding
