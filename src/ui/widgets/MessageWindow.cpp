#include "ui/widgets/MessageWindow.h"

#include <QApplication>
#include <QHBoxLayout>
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
constexpr int kButtonHeight = 40;  // the stored 22 is below a usable hit area
constexpr int kButtonMargin = 10;

}  // namespace

TMessageForm::TMessageForm(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("MessageWindow"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(QApplication::applicationDisplayName());

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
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
  rowLayout->setContentsMargins(0, 0, kButtonMargin - kTextRight, kButtonMargin / 2);
  rowLayout->addStretch(1);
  FButton = new QPushButton(QStringLiteral("OK"), row);
  FButton->setObjectName(QStringLiteral("Button1"));
  FButton->setMinimumSize(kButtonWidth, kButtonHeight);
  FButton->setDefault(true);
  rowLayout->addWidget(FButton, 0, Qt::AlignRight | Qt::AlignBottom);
  column->addWidget(row);
  connect(FButton, &QPushButton::clicked, this, &QDialog::accept);
  FText->SetLinkProc([this](const std::string& Link) {
    if (FLinkProc) FLinkProc(Link);
  });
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
  const int maxWidth = std::max(1, MaxTextWidth(screenWidth));
  FText->SetMaxWidth(maxWidth);
  ensurePolished();
  FText->ensurePolished();
  const QSizeF laidOut = FText->LaidOutSize();
  const int textWidth = int(std::ceil(laidOut.width()));
  const int textHeight = int(std::ceil(laidOut.height()));
  FText->setFixedSize(std::max(textWidth, 1), std::max(textHeight, 1));
  // The side margins take 70, so the window is that much wider than the text; the stored
  // 60 would clip the text's last 10 pixels.
  setFixedSize(textWidth + kTextLeft + kTextRight, textHeight + kExtraHeight);
  open();
}

TMessageForm* ShowLinkMessage(const std::string& Text, TLinkProc LinkProc, QWidget* Parent) {
  auto* form = new TMessageForm(Parent);
  form->ShowMessage(Text, std::move(LinkProc));
  return form;
}

}  // namespace norvex::ui
