/*
 * Slides a drawer with a caller's control up from the bottom edge of a form and back down.
 * ShowFrame attaches the overlay, sizes the drawer and starts the slide; each slide step goes
 * through PlaceDrawer. Close only starts the way back, and Hidden does the clean-up when that
 * slide ends. FShown tells the wanted state, so it changes before the movement does.
 */
#include "ui/frames/PickerViewFrame.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>

#include "ui/base/BaseForm.h"
#include "ui/style/Style.h"

namespace norvex::ui {
namespace {

// One probe shared by all drawers; an empty one means that the input method is asked.
std::function<bool()>& KeyboardProbe() {
  static std::function<bool()> probe;
  return probe;
}

bool KeyboardVisible() {
  if (KeyboardProbe()) return KeyboardProbe()();
  return QGuiApplication::inputMethod() && QGuiApplication::inputMethod()->isVisible();
}

}  // namespace

void TPickerViewFrame::SetKeyboardVisibleProbe(std::function<bool()> Probe) {
  KeyboardProbe() = std::move(Probe);
}

TPickerViewFrame::TPickerViewFrame(QWidget* Owner) : TOverlayFrame(Owner) {
  FDrawer = new QWidget(this);
  FDrawer->setObjectName("MultiView1");
  FDrawer->setAttribute(Qt::WA_StyledBackground);
  Style::set(FDrawer, "surface", "card");
  FDrawer->hide();
  FSlide.OnStep([this](double Value) { PlaceDrawer(Value); });
}

TPickerViewFrame::~TPickerViewFrame() {
  StopTakingFormKeys();
}

void TPickerViewFrame::ShowFrame(QWidget* Form, QWidget* Control, bool FullScreen) {
  if (!Form) return;
  // Only the first show takes the form's keys: a second show must not keep the drawer's own
  // handling as the form's.
  if (FKeysOf != Form) {
    StopTakingFormKeys();
    FKeysOf = Form;
    Form->installEventFilter(this);
  }
  AttachTo(Form);
  // Must precede the next line: the old control gets its height back from FControlHeight, which is
  // then overwritten for the new one.
  if (FViewControl && FViewControl != Control) ReleaseControl();
  // Read before the drawer stretches the control, and not read again for the same control, whose
  // height may by then be the drawer's.
  if (Control && Control != FViewControl) FControlHeight = Control->height();
  FDrawerHeight = FullScreen ? Form->height() - kFullScreenGap : (Control ? FControlHeight : 0);
  if (Control) {
    Control->setParent(FDrawer);
    Control->setGeometry(0, 0, width(), FDrawerHeight);
    Control->show();
  }
  FDrawer->show();
  FDrawer->raise();
  // Reopening during a close drops the pending Hidden, which would take the drawer off the form.
  FSlide.OnFinish({});
  const bool wasShown = FShown;
  FShown = true;
  FViewControl = Control;
  // A drawer at rest is just placed again; a moving one turns round from where it is.
  if (wasShown && !FSlide.IsRunning())
    PlaceDrawer(1);
  else
    FSlide.Start(FSlide.IsRunning() ? FSlide.Value() : 0, 1, kSlideMs, TGlide::TEase::Out);
  if (Control) Control->setFocus(Qt::OtherFocusReason);
}

void TPickerViewFrame::PlaceDrawer(double Shown) {
  // In a frame 600 high, a drawer of 200 shown by 0.25 has its top at 550; at 0 it lies just below
  // the frame.
  const int top = height() - static_cast<int>(std::lround(FDrawerHeight * Shown));
  FDrawer->setGeometry(0, top, width(), FDrawerHeight);
  if (FViewControl) FViewControl->setGeometry(0, 0, width(), FDrawerHeight);
}

bool TPickerViewFrame::IsShowFrame(const QWidget* Control) const {
  return Control && Control == FViewControl && FShown;
}

bool TPickerViewFrame::Close() {
  if (!FShown) return false;
  FShown = false;
  FSlide.OnFinish([this] { Hidden(); });
  FSlide.Start(FSlide.IsRunning() ? FSlide.Value() : 1, 0, kSlideMs, TGlide::TEase::Out);
  return true;
}

void TPickerViewFrame::Hidden() {
  // The form's filter goes first and OnHidden runs last, when the frame is off the form and
  // ViewControl is already null.
  StopTakingFormKeys();
  FDrawer->hide();
  Detach();
  ReleaseControl();
  if (OnHidden) OnHidden();
}

void TPickerViewFrame::ReleaseControl() {
  // The control leaves the drawer with its own height and stays with the frame, hidden.
  if (FViewControl) {
    FViewControl->hide();
    FViewControl->setParent(this);
    FViewControl->resize(FViewControl->width(), FControlHeight);
    FViewControl->hide();
  }
  FViewControl = nullptr;
}

void TPickerViewFrame::StopTakingFormKeys() {
  if (FKeysOf) FKeysOf->removeEventFilter(this);
  FKeysOf = nullptr;
}

void TPickerViewFrame::BackKey() {
  if (!KeyboardVisible()) Close();
}

bool TPickerViewFrame::eventFilter(QObject* Watched, QEvent* Event) {
  // While the drawer shows, the form's own key handling gets nothing.
  if (Watched == FKeysOf && FShown) {
    // Also covers key presses sent to the form itself while the focus is not in the drawer.
    if (Event->type() == QEvent::KeyPress) {
      if (static_cast<QKeyEvent*>(Event)->key() == kKeyBack) BackKey();
      return true;
    }
    if (Event->type() == QEvent::KeyRelease) return true;
  }
  return TOverlayFrame::eventFilter(Watched, Event);
}

void TPickerViewFrame::mousePressEvent(QMouseEvent* Event) {
  // Accepting the press keeps it from the form below and brings the matching release here.
  Event->accept();
}

void TPickerViewFrame::mouseReleaseEvent(QMouseEvent* Event) {
  Event->accept();
  // A press above the drawer closes it, as the user's own way out.
  if (!FDrawer->geometry().contains(Event->position().toPoint())) Close();
}

}  // namespace norvex::ui
