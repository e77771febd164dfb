#include "ui/shell/Dialogs.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>

#include "ui/widgets/MessageWindow.h"
#include "ui/widgets/ToastWindow.h"

namespace norvex::ui {
namespace {

QMessageBox::Icon IconOf(TDialogKind Kind) {
  switch (Kind) {
    case TDialogKind::Warning:
      return QMessageBox::Warning;
    case TDialogKind::Error:
      return QMessageBox::Critical;
    case TDialogKind::Information:
      break;
  }
  return QMessageBox::Information;
}

class TWidgetDialogs : public IDialogs {
 public:
  void Message(QWidget* Parent, TDialogKind Kind, TDialogButtons Buttons, const std::string& Text,
               std::function<void(TDialogAnswer)> Done) override {
    auto* box = new QMessageBox(IconOf(Kind), "Norvex", QString::fromStdString(Text),
                                QMessageBox::Ok, Parent);
    if (Buttons == TDialogButtons::OKCancel) box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, box, [box, Done = std::move(Done)](int) {
      const bool ok = box->clickedButton() == box->button(QMessageBox::Ok);
      if (Done) Done(ok ? TDialogAnswer::OK : TDialogAnswer::Cancel);
    });
    box->open();
  }

  void MessageWithLinks(QWidget* Parent, const std::string& Text,
                        std::function<void(const std::string&)> OnLink) override {
    ShowLinkMessage(Text, std::move(OnLink), Parent);
  }

  void QueryText(QWidget* Parent, const std::string& Caption, bool Masked,
                 std::function<void(const std::string&)> Done) override {
    auto* input = new QInputDialog(Parent);
    input->setWindowTitle("Norvex");
    input->setLabelText(QString::fromStdString(Caption));
    input->setTextEchoMode(Masked ? QLineEdit::Password : QLineEdit::Normal);
    input->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(input, &QInputDialog::textValueSelected, input,
                     [Done = std::move(Done)](const QString& Text) {
                       if (Done) Done(Text.toStdString());
                     });
    input->open();
  }

  std::optional<std::string> OpenFile(QWidget* Parent) override {
    const QString name = QFileDialog::getOpenFileName(Parent);
    if (name.isEmpty()) return std::nullopt;
    return name.toStdString();
  }

  std::optional<std::string> SaveFile(QWidget* Parent, const std::string& InitialDir,
                                      const std::string& FileName) override {
    QString start = QString::fromStdString(InitialDir);
    if (!FileName.empty())
      start = start.isEmpty() ? QString::fromStdString(FileName)
                              : start + "/" + QString::fromStdString(FileName);
    const QString name = QFileDialog::getSaveFileName(Parent, {}, start);
    if (name.isEmpty()) return std::nullopt;
    return name.toStdString();
  }

  std::optional<std::string> SelectFolder(QWidget* Parent, const std::string& Caption,
                                          const std::string& InitialDir) override {
    const QString name = QFileDialog::getExistingDirectory(Parent, QString::fromStdString(Caption),
                                                           QString::fromStdString(InitialDir));
    if (name.isEmpty()) return std::nullopt;
    return name.toStdString();
  }

  void ShareText(const std::string& Text) override { CopyToClipboard(Text); }

  bool CopyToClipboard(const std::string& Text) override {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    clipboard->setText(QString::fromStdString(Text));
    return true;
  }

  void Toast(QWidget* Parent, const std::string& Text) override {
    if (Parent) ShowToastWindow(Text, Parent);
  }
};

}  // namespace

std::unique_ptr<IDialogs> CreateWidgetDialogs() {
  return std::make_unique<TWidgetDialogs>();
}

}  // namespace norvex::ui
