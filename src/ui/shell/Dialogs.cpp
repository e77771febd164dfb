/*
 * Implements the dialog interface with the program's message cards, Qt's file dialog, the
 * clipboard and toasts. The cards give their answer through a callback, while the file methods
 * block until the user is done and return a path or nothing. Each file method configures a dialog
 * from NewFileDialog and ends with RunFileDialog, which deletes it, so the pointer must not be
 * used afterwards.
 */
#include "ui/shell/Dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>

#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/widgets/MessageWindow.h"
#include "ui/widgets/ToastWindow.h"

namespace norvex::ui {
namespace {

const char* KindName(TDialogKind Kind) {
  // There is no default case, so a compiler can warn when a new kind is added. Information leaves
  // the switch for the last return, which also covers values outside the enum.
  switch (Kind) {
    case TDialogKind::Warning:
      return "warning";
    case TDialogKind::Error:
      return "error";
    case TDialogKind::Information:
      break;
  }
  return "information";
}

// Qt's own dialog, themed by the stylesheet and as wide as the program's window, over it.
QFileDialog* NewFileDialog(QWidget* Parent, const QString& Caption, const QString& Start) {
  auto* dialog = new QFileDialog(Parent, Caption, Start);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setViewMode(QFileDialog::List);
  dialog->setObjectName(QStringLiteral("FileDialog"));
  // Without a parent the dialog keeps Qt's own size. With one it takes the full width and three
  // quarters of the height of the top-level window: 800 high gives 600.
  if (Parent) {
    const QWidget* window = Parent->window();
    dialog->resize(window->width(), window->height() * 3 / 4);
  }
  return dialog;
}

// Takes ownership of Dialog. The path has to be copied out before the delete; a cancelled dialog
// or an empty selection gives nullopt, and only the first selected file counts.
std::optional<std::string> RunFileDialog(QFileDialog* Dialog) {
  std::optional<std::string> chosen;
  if (Dialog->exec() == QDialog::Accepted && !Dialog->selectedFiles().isEmpty())
    chosen = Dialog->selectedFiles().constFirst().toStdString();
  delete Dialog;
  return chosen;
}

class TWidgetDialogs : public IDialogs {
 public:
  void Message(QWidget* Parent, TDialogKind Kind, TDialogButtons Buttons, const std::string& Text,
               std::function<void(TDialogAnswer)> Done) override {
    auto* card = new TMessageForm(Parent);
    card->SetKind(KindName(Kind));
    if (Buttons == TDialogButtons::OKCancel)
      card->AddCancel(QString::fromStdString(GetText(Text::Cancel)));
    // Done is moved into the handler because the answer may come after this method has returned.
    card->OnAnswer = [Done = std::move(Done)](bool Ok) {
      // Done may be empty, in which case the answer is dropped.
      if (Done) Done(Ok ? TDialogAnswer::OK : TDialogAnswer::Cancel);
    };
    card->ShowMessage(Text, {});
  }

  void MessageWithLinks(QWidget* Parent, const std::string& Text,
                        std::function<void(const std::string&)> OnLink) override {
    ShowLinkMessage(Text, std::move(OnLink), Parent);
  }

  void QueryText(QWidget* Parent, const std::string& Caption, bool Masked,
                 std::function<void(const std::string&)> Done) override {
    auto* card = new TMessageForm(Parent);
    QLineEdit& input = card->AddInput(Masked);
    card->AddCancel(QString::fromStdString(GetText(Text::Cancel)));
    // The capture refers to the card's line edit itself, not to the local name, so it outlives
    // this method for as long as the card keeps its input.
    card->OnAnswer = [&input, Done = std::move(Done)](bool Ok) {
      // Cancelling calls nothing here, unlike Message, which reports Cancel; a caller can't wait
      // for Done to learn that the query has ended.
      if (Ok && Done) Done(input.text().toStdString());
    };
    card->ShowMessage(Caption, {});
  }

  std::optional<std::string> OpenFile(QWidget* Parent) override {
    QFileDialog* dialog = NewFileDialog(Parent, {}, {});
    dialog->setFileMode(QFileDialog::ExistingFile);
    return RunFileDialog(dialog);
  }

  std::optional<std::string> SaveFile(QWidget* Parent, const std::string& InitialDir,
                                      const std::string& FileName) override {
    QString start = QString::fromStdString(InitialDir);
    // Folder "/docs" and name "a.txt" start at "/docs/a.txt"; with no folder the start is "a.txt",
    // and with no name it is the folder alone.
    if (!FileName.empty())
      start = start.isEmpty() ? QString::fromStdString(FileName)
                              : start + "/" + QString::fromStdString(FileName);
    QFileDialog* dialog = NewFileDialog(Parent, {}, start);
    // The file mode keeps Qt's default, AnyFile, so the user can enter a name that doesn't exist
    // yet.
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    return RunFileDialog(dialog);
  }

  std::optional<std::string> SelectFolder(QWidget* Parent, const std::string& Caption,
                                          const std::string& InitialDir) override {
    QFileDialog* dialog =
        NewFileDialog(Parent, QString::fromStdString(Caption), QString::fromStdString(InitialDir));
    dialog->setFileMode(QFileDialog::Directory);
    // Qt honours this option only in Directory mode, so it goes together with the line above.
    dialog->setOption(QFileDialog::ShowDirsOnly);
    return RunFileDialog(dialog);
  }

  // Sharing here means copying to the clipboard; whether the copy worked is not passed on.
  void ShareText(const std::string& Text) override { CopyToClipboard(Text); }

  bool CopyToClipboard(const std::string& Text) override {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    clipboard->setText(QString::fromStdString(Text));
    return true;
  }

  void Toast(QWidget* Parent, const std::string& Text) override {
    // A toast needs a widget to appear over, so without a parent the text is dropped silently.
    if (Parent) ShowToastWindow(Text, Parent);
  }
};

}  // namespace

std::unique_ptr<IDialogs> CreateWidgetDialogs() {
  return std::make_unique<TWidgetDialogs>();
}

}  // namespace norvex::ui
