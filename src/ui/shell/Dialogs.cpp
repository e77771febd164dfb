#include "ui/shell/Dialogs.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace norvex::ui {
namespace {

constexpr int kToastMs = 4500;
constexpr int kToastBottom = 20;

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
    auto* box = new QMessageBox(QMessageBox::Information, "Norvex", QString::fromStdString(Text),
                                QMessageBox::Ok, Parent);
    box->setTextFormat(Qt::RichText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
      label->setOpenExternalLinks(false);
      label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
      QObject::connect(label, &QLabel::linkActivated, box,
                       [OnLink = std::move(OnLink)](const QString& Link) {
                         if (OnLink) OnLink(Link.toStdString());
                       });
    }
    box->open();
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
    if (!Parent) return;
    auto* toast = new QLabel(QString::fromStdString(Text), Parent);
    toast->setObjectName("Toast");
    toast->setAlignment(Qt::AlignCenter);
    toast->adjustSize();
    toast->move((Parent->width() - toast->width()) / 2,
                Parent->height() - toast->height() - kToastBottom);
    toast->show();
    toast->raise();
    QTimer::singleShot(kToastMs, toast, [toast] { toast->deleteLater(); });
  }
};

}  // namespace

std::unique_ptr<IDialogs> CreateWidgetDialogs() {
  return std::make_unique<TWidgetDialogs>();
}

}  // namespace norvex::ui
