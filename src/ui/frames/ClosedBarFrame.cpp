#include "ui/frames/ClosedBarFrame.h"

#include <QLabel>
#include <algorithm>

#include "ui/frames/ToolButton.h"
#include "ui/style/Style.h"

namespace norvex::ui {
namespace {

constexpr int kCloseIcon = 16;

}  // namespace

TClosedBarFrame::TClosedBarFrame(QWidget* Parent) : QWidget(Parent) {
  setFixedHeight(kHeight);
  resize(kWidth, kHeight);
  FLabel = new QLabel(this);
  FLabel->setObjectName("ActionNameLabel");
  FLabel->setAlignment(Qt::AlignCenter);
  FLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  FClose = new TToolButton(this);
  FClose->setObjectName("BackButton");
  FClose->SetImageName("path_close");
  FClose->setGeometry(kCloseLeft, 0, kCloseSize, kCloseSize);
  FClose->Image()->setMinimumSize(kCloseIcon, kCloseIcon);
}

void TClosedBarFrame::resizeEvent(QResizeEvent*) {
  // The title centres on the whole bar and stays clear of the close button on both sides.
  const int side = kCloseLeft + kCloseSize;
  FLabel->setGeometry(side, 0, std::max(0, width() - 2 * side), height());
  FClose->setGeometry(kCloseLeft, (height() - kCloseSize) / 2, kCloseSize, kCloseSize);
}

}  // namespace norvex::ui
