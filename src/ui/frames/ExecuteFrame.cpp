#include "ui/frames/ExecuteFrame.h"

#include <QMouseEvent>
#include <algorithm>

#include "ui/frames/ArcSeam.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"

namespace norvex::ui {

TExecuteFrame::TExecuteFrame(QWidget* Owner) : TOverlayFrame(Owner) {
  FDim = new QWidget(this);
  FDim->setObjectName("Rectangle3");
  FDim->setAttribute(Qt::WA_StyledBackground);
  Style::set(FDim, "surface", "scrim");
  MarkCovering(FDim);
  FCircle = new TArcSeam(this);
  FCircle->setObjectName("Circle");
  FCircle->SetDiscColor(QColor(QString::fromStdString(TokenValue(tok::color::arcDisc))));
  FCircle->resize(kCircleSize, kCircleSize);
}

QWidget* TExecuteFrame::Circle() const {
  return FCircle;
}

void TExecuteFrame::resizeEvent(QResizeEvent* Event) {
  TOverlayFrame::resizeEvent(Event);
  FCircle->move((width() - kCircleSize) / 2, (height() - kCircleSize) / 2);
}

void TExecuteFrame::Reset() {
  FCircle->Reset();
  FCircle->SetAnimateLoop(false);
  FCircle->SetEndAngle(kMinAngle);
}

void TExecuteFrame::Show(QWidget* Parent) {
  if (!Parent) return;
  Reset();
  AttachTo(Parent);
  FCircle->SetAnimateStartAngle(true);
}

void TExecuteFrame::DoProcess(int64_t Size, int64_t Position) {
  if (Size <= 0) {
    // A task of no known length has no figure: the ring runs busy.
    FCircle->SetAnimateLoop(true);
    return;
  }
  FCircle->SetAnimateLoop(false);
  FCircle->SetAnimateStartAngle(true);
  // In extended precision: a 64-bit product could overflow for the largest files.
  const long double angle =
      static_cast<long double>(Position) * 360 / static_cast<long double>(Size);
  FCircle->AnimateEndAngleTo(std::max(kMinAngle, static_cast<double>(angle)));
}

void TExecuteFrame::Hide() {
  FCircle->SetAnimateStartAngle(false);
  Detach();
}

void TExecuteFrame::SetCanCancel(bool Value) {
  FCircle->SetCanCancel(Value);
}

bool TExecuteFrame::CanCancel() const {
  return FCircle->CanCancel();
}

void TExecuteFrame::SetOnCancel(std::function<void()> Cancel) {
  FCircle->OnCancel = std::move(Cancel);
}

double TExecuteFrame::TargetAngle() const {
  return FCircle->EndAngleTarget();
}

bool TExecuteFrame::IsBusyLoop() const {
  return FCircle->AnimateLoop();
}

// The layer takes every press: nothing behind it can be touched.
void TExecuteFrame::mousePressEvent(QMouseEvent* Event) {
  Event->accept();
}

void TExecuteFrame::mouseReleaseEvent(QMouseEvent* Event) {
  Event->accept();
}

void TExecuteFrame::BackKey() {
  if (FCircle->CanCancel()) FCircle->DoCancel();
}

}  // namespace norvex::ui
