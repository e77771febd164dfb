/*
 * Shows the progress of a task as the sweep of a ring centred on a dimmed layer. Show resets the
 * ring before attaching the layer, DoProcess then turns sizes into angles or switches to the busy
 * loop, and Hide detaches it. FBusy remembers which of the two modes the ring is in, so DoProcess
 * touches the loop when the mode changes.
 */
#include "ui/frames/ExecuteFrame.h"

#include <QMouseEvent>
#include <algorithm>

#include "ui/style/Style.h"
#include "ui/style/Tokens.h"
#include "ui/widgets/ArcFrame.h"

namespace norvex::ui {

TExecuteFrame::TExecuteFrame(QWidget* Owner) : TOverlayFrame(Owner) {
  FDim = new QWidget(this);
  FDim->setObjectName("Rectangle3");
  FDim->setAttribute(Qt::WA_StyledBackground);
  Style::set(FDim, "surface", "scrim");
  MarkCovering(FDim);
  FCircle = new TArcFrame(this);
  FCircle->setObjectName("Circle");
  FCircle->setAttribute(Qt::WA_TransparentForMouseEvents);
  FCircle->SetDiscColor(TokenColor(tok::color::arcDisc));
  FCircle->SetRingWidth(kRingWidth);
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
  FCircle->SetAnimateLoop(false);
  FCircle->Reset();
  FCircle->SetEndAngle(kMinAngle);
  FTargetAngle = kMinAngle;
  FBusy = false;
}

// A null Parent leaves the frame as it is. The reset comes before the attach, so the ring does not
// appear with the last task's angle.
void TExecuteFrame::Show(QWidget* Parent) {
  if (!Parent) return;
  Reset();
  AttachTo(Parent);
  FCircle->SetAnimateStartAngle(true);
}

void TExecuteFrame::DoProcess(int64_t Size, int64_t Position) {
  if (Size <= 0) {
    // A task of no known length has no figure: the ring runs busy.
    if (!FBusy) FCircle->SetAnimateLoop(true);
    // Further calls without a size find this set and leave the running loop alone.
    FBusy = true;
    return;
  }
  if (FBusy) FCircle->SetAnimateLoop(false);
  FBusy = false;
  FCircle->SetAnimateStartAngle(true);
  // In extended precision: a 64-bit product could overflow for the largest files.
  const long double angle =
      static_cast<long double>(Position) * 360 / static_cast<long double>(Size);
  // Position 50 of Size 200 gives 90 degrees; Position 0 gives 0, which is raised to kMinAngle so
  // that a dot stays visible.
  FTargetAngle = std::max(kMinAngle, static_cast<double>(angle));
  FCircle->AnimateEndAngleTo(FTargetAngle);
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
  // The wrapper drops the ring argument and accepts an empty Cancel, which then does nothing.
  FCircle->SetOnCancel([Cancel = std::move(Cancel)](TArcFrame&) {
    if (Cancel) Cancel();
  });
}

double TExecuteFrame::TargetAngle() const {
  return FTargetAngle;
}

bool TExecuteFrame::IsBusyLoop() const {
  return FBusy;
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
