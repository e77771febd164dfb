/*
 * Builds a modal card whose size is computed from its text, buttons and optional input line.
 * Cancel and the input line must be added before ShowMessage, which measures what exists, fixes
 * the window size and opens the dialog without waiting. OK, Cancel, Return in the input and
 * closing the window all end in QDialog's finished signal, where OnAnswer is called. Links run
 * through FLinkProc and do not end the dialog.
 */
#include "ui/widgets/MessageWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ui/style/Style.h"
#include "ui/style/Tokens.h"
#include "ui/widgets/LinkLabel.h"

namespace norvex::ui {
namespace {

constexpr int kButtonWidth = 82;
constexpr int kButtonHeight = 44;  // the stored 22 is below a usable hit area
constexpr int kButtonMargin = 10;
constexpr int kButtonGap = 8;
constexpr int kMarkHeight = 4;    // the kind's strip along the card's top
constexpr int kInputHeight = 56;  // an input line and the gap above it

}  // namespace

TMessageForm::TMessageForm(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("MessageWindow"));
  // The dialog frees itself when closed, so callers must not keep using a pointer to it after the
  // answer.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(QApplication::applicationDisplayName());

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  FMark = new QWidget(this);
  FMark->setObjectName(QStringLiteral("Mark"));
  FMark->setAttribute(Qt::WA_StyledBackground);
  FMark->setFixedHeight(kMarkHeight);
  outer->addWidget(FMark);
  // FMark must exist by now, since SetKind styles it; this is the kind shown unless a caller picks
  // another.
  SetKind("information");
  auto* rectangle = new QWidget(this);
  rectangle->setObjectName(QStringLiteral("Rectangle1"));
  rectangle->setAttribute(Qt::WA_StyledBackground);
  Style::set(rectangle, "surface", "light");
  outer->addWidget(rectangle);

  auto* column = new QVBoxLayout(rectangle);
  column->setContentsMargins(kTextLeft, kTextTop, kTextRight, 0);
  column->setSpacing(0);
  FText = new TLinkLabel(rectangle);
  FText->setObjectName(QStringLiteral("Text1"));
  FText->setProperty("linkText", "message");
  column->addWidget(FText, 0, Qt::AlignTop | Qt::AlignLeft);
  column->addStretch(1);

  auto* row = new QWidget(rectangle);
  row->setObjectName(QStringLiteral("Layout1"));
  row->setFixedHeight(kButtonRowHeight);
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(0, 0, kButtonMargin - kTextRight, kButtonMargin);
  rowLayout->setSpacing(kButtonGap);
  rowLayout->addStretch(1);
  FButton = new QPushButton(QStringLiteral("OK"), row);
  FButton->setObjectName(QStringLiteral("Button1"));
  FButton->setMinimumSize(kButtonWidth, kButtonHeight);
  FButton->setDefault(true);
  rowLayout->addWidget(FButton, 0, Qt::AlignRight | Qt::AlignBottom);
  column->addWidget(row);
  connect(FButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(this, &QDialog::finished, this, [this](int Result) {
    // The flag is set before the callback, so a second finished signal, even one raised from
    // inside OnAnswer, gives no second answer.
    if (FAnswered) return;
    FAnswered = true;
    if (OnAnswer) OnAnswer(Result == QDialog::Accepted);
  });
  FText->SetLinkProc([this](const std::string& Link) {
    // FLinkProc is read at click time, because ShowMessage fills it in after this constructor.
    if (FLinkProc) FLinkProc(Link);
  });
}

void TMessageForm::AddCancel(const QString& Caption) {
  if (FCancel) return;
  FCancel = new QPushButton(Caption, FButton->parentWidget());
  FCancel->setObjectName(QStringLiteral("Button2"));
  FCancel->setMinimumSize(kButtonWidth, kButtonHeight);
  // An auto-default Cancel would take over Return from OK when focused.
  FCancel->setAutoDefault(false);
  auto* row = static_cast<QHBoxLayout*>(FButton->parentWidget()->layout());
  row->insertWidget(row->indexOf(FButton), FCancel, 0, Qt::AlignRight | Qt::AlignBottom);
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
  setTabOrder(FCancel, FButton);
}

QLineEdit& TMessageForm::AddInput(bool Masked) {
  if (!FEdit) {
    QWidget* rectangle = FText->parentWidget();
    FEdit = new QLineEdit(rectangle);
    FEdit->setObjectName(QStringLiteral("Edit1"));
    FEdit->setMinimumHeight(kButtonHeight);
    auto* column = static_cast<QVBoxLayout*>(rectangle->layout());
    // The gap of 56 - 44 = 12 pixels goes in right after the text, which puts the input at two
    // past it and still above the stretch.
    column->insertSpacing(column->indexOf(FText) + 1, kInputHeight - kButtonHeight);
    column->insertWidget(column->indexOf(FText) + 2, FEdit);
    connect(FEdit, &QLineEdit::returnPressed, this, &QDialog::accept);
  }
  FEdit->setEchoMode(Masked ? QLineEdit::Password : QLineEdit::Normal);
  return *FEdit;
}

void TMessageForm::SetKind(const char* Kind) {
  Style::set(FMark, "kind", Kind);
}

int TMessageForm::MaxTextWidth(int ScreenWidth) {
  return std::min(ScreenWidth - kScreenMargin, kMaxTextWidth);
}

void TMessageForm::ShowMessage(const std::string& Text, TLinkProc LinkProc) {
  FLinkProc = std::move(LinkProc);
  const QColor linkColor = TokenColor(tok::color::messageLink);
  FText->SetTextLinks(TTextLinks::Create(Text, linkColor));
  const QScreen* screen = parentWidget() ? parentWidget()->screen() : QApplication::primaryScreen();
  const int screenWidth = screen ? screen->geometry().width() : kMaxTextWidth + kScreenMargin;
  // A limit of 0 or less would make the label wrap at its own width, so at least 1 is passed. A
  // 1920-pixel screen gives min(1800, 450) = 450, a 400-pixel one 280.
  const int maxWidth = std::max(1, MaxTextWidth(screenWidth));
  FText->SetMaxWidth(maxWidth);
  // Polishing applies the stylesheet's font, which must be in place before the text is measured.
  ensurePolished();
  FText->ensurePolished();
  const QSizeF laidOut = FText->LaidOutSize();
  int textWidth = int(std::ceil(laidOut.width()));
  const int textHeight = int(std::ceil(laidOut.height()));
  FText->setFixedSize(std::max(textWidth, 1), std::max(textHeight, 1));
  // The buttons and an input line need their room even under a one-word text; a caption is
  // measured in the stylesheet's face, so the buttons are polished first.
  int buttons = 0;
  for (QPushButton* button : {FButton, FCancel}) {
    if (!button) continue;
    button->ensurePolished();
    button->setMinimumWidth(std::max(kButtonWidth, button->sizeHint().width()));
    buttons += button->minimumWidth() + (button == FCancel ? kButtonGap : 0);
  }
  // Two buttons at the minimum width need 82 + 82 + 8 = 172, so a 30-pixel text still gets a
  // 242-pixel window; the input line raises the 172 to 300 when the limit is 450.
  textWidth = std::max(textWidth, std::min(maxWidth, buttons));
  if (FEdit) textWidth = std::max(textWidth, maxWidth * 2 / 3);
  // The side margins take 70, so the window is that much wider than the text; the stored
  // 60 would clip the text's last 10 pixels.
  setFixedSize(textWidth + kTextLeft + kTextRight,
               textHeight + kExtraHeight + (FEdit ? kInputHeight : 0));
  open();
  if (FEdit) FEdit->setFocus();
}

TMessageForm* ShowLinkMessage(const std::string& Text, TLinkProc LinkProc, QWidget* Parent) {
  // OnAnswer can still be set on the returned form, as open() does not wait, but a Cancel button
  // added then would not be counted in the fixed size.
  auto* form = new TMessageForm(Parent);
  form->ShowMessage(Text, std::move(LinkProc));
  return form;
}

}  // namespace norvex::ui
