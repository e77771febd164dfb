/*
 * Builds the shared controls of the onboarding screens, giving each its object name, size limits
 * and behaviour, with Qt parents owning what is created. MakeFormPage wraps MakeScrollPage and
 * leaves a vertical layout on the form; AddBackButton inserts into that layout, so it has to run
 * afterwards. AddBusyArc puts a hidden ring into a button's own layout, and ShowBusyArc later
 * toggles it. MakePasswordEdit places a TRevealButton inside the field as a child, which is how
 * ForgetSecret finds it to mask the field again.
 */
#include "ui/onboarding/Controls.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

#include "text/TextTable.h"
#include "ui/anim/TouchAnimation.h"
#include "ui/base/BaseForm.h"
#include "ui/frames/BackButton.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"
#include "ui/util/FieldGuard.h"
#include "ui/widgets/ArcFrame.h"

namespace norvex::ui::onboarding {
namespace {

constexpr int kButtonPadding = 8;
// The eye's outline and pupil as shares of the button's side.
constexpr double kEyeWidth = 0.5;
// Share for the curve's control point, which a quadratic curve approaches only halfway. On a 40
// pixel button it lies 11.2 above the centre and the lid peaks at 5.6, so both lids together are
// 11.2 high.
constexpr double kEyeHeight = 0.28;
// A radius, not a diameter: 3.6 pixels on a 40 pixel button.
constexpr double kPupil = 0.09;
constexpr int kBusyArcSize = 36;

// Feeds a control's presses to its ripple; owned by the control.
class TRippleFilter : public QObject {
 public:
  explicit TRippleFilter(QWidget* Control) : QObject(Control) { Control->installEventFilter(this); }
  TTouchAnimation& Animation() { return FAnimation; }

 protected:
  // Returns false for whatever it sees, so the control still handles the event itself and clicks
  // work as they would without the filter.
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    auto* control = static_cast<QWidget*>(Watched);
    switch (Event->type()) {
      case QEvent::MouseButtonPress:
        // Event filters run before a disabled widget drops its mouse events, so a press on a
        // disabled control arrives here too and has to be turned away.
        if (control->isEnabled())
          FAnimation.Start(control, static_cast<QMouseEvent*>(Event)->position());
        break;
      case QEvent::MouseButtonRelease:
        FAnimation.Leave(false);
        break;
      // A control hidden or disabled while pressed may get no release, so the ripple is ended
      // here. Enabling a control sends the same event and cancels as well.
      case QEvent::Hide:
      case QEvent::EnabledChange:
        FAnimation.Cancel();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  TTouchAnimation FAnimation;
};

}  // namespace

// The filter is a child of Control, so the returned pointer dies with Control. A second call on
// the same control adds a second filter and a second ripple.
TTouchAnimation* AddPressRipple(QWidget* Control) {
  return &(new TRippleFilter(Control))->Animation();
}

// Call it once the named controls exist: a name that isn't found is skipped silently, so renaming
// a control without changing the list loses its ripple with no error.
void AddPressRipples(QWidget* Form, std::initializer_list<const char*> Names) {
  for (const char* name : Names)
    if (auto* control = Form->findChild<QWidget*>(name)) AddPressRipple(control);
}

QString Tx(int TextId) {
  return QString::fromStdString(GetText(TextId));
}

QLabel* MakeLabel(QWidget* Parent, const char* Name, int TextId, const char* Type) {
  auto* label = new QLabel(Parent);
  label->setObjectName(Name);
  label->setWordWrap(true);
  label->setProperty("type", Type);
  if (TextId != 0) label->setText(Tx(TextId));
  return label;
}

QScrollArea* MakeFormPage(TBaseForm* Form, const char* FormName, QWidget** Content) {
  Form->setObjectName(FormName);
  Form->setProperty("family", "onboarding");
  Form->setProperty("surface", "page");
  // Without this attribute a QWidget subclass doesn't paint the background its style sheet gives
  // it.
  Form->setAttribute(Qt::WA_StyledBackground);
  QScrollArea* scroll = MakeScrollPage(Form, "VertScrollBox", Content);
  Form->SetControlledScrollBox(scroll);
  auto* outer = new QVBoxLayout(Form);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll);
  return scroll;
}

// Index 0 puts the button above the scroll area, so it stays in place while the page scrolls. The
// cast is unchecked, so the form's layout must already be a QVBoxLayout.
void AddBackButton(TBaseForm* Form, std::function<void()> Go) {
  auto* back = new TBackButton(Form);
  back->setObjectName("BackButton");
  back->OnClick = std::move(Go);
  static_cast<QVBoxLayout*>(Form->layout())->insertWidget(0, back, 0, Qt::AlignLeft);
}

// Button needs a layout, as TCaptionButton has; a plain QPushButton has none. While hidden the
// ring takes no room; once shown it needs 36 + 2 * 8 = 52 pixels of height, more than the usual
// 44, so the button's height hint grows.
TArcFrame* AddBusyArc(QPushButton* Button) {
  auto* arc = new TArcFrame(Button);
  arc->setObjectName("Circle");
  arc->setFixedSize(kBusyArcSize, kBusyArcSize);
  Button->layout()->addWidget(arc);
  arc->hide();
  return arc;
}

void ShowBusyArc(TArcFrame* Arc, bool Busy) {
  Arc->setVisible(Busy);
  Arc->SetWaiting(Busy);
}

TCaptionButton::TCaptionButton(QWidget* Parent, const char* Name, const char* CaptionName,
                               int TextId, const char* Variant)
    : QPushButton(Parent) {
  setObjectName(Name);
  setProperty("variant", Variant);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  FCaption = MakeLabel(this, CaptionName, TextId, "button");
  FCaption->setAlignment(Qt::AlignCenter);
  // Presses over the caption go directly to the button, whatever the label would do with them.
  FCaption->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(kButtonPadding, kButtonPadding, kButtonPadding, kButtonPadding);
  layout->addWidget(FCaption);
  setMinimumHeight(kButtonHeight);
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Minimum);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void TCaptionButton::SetCaption(const QString& Text) {
  FCaption->setText(Text);
  // The new text may wrap to a different number of lines, so the parent layout is told to ask for
  // the size again.
  updateGeometry();
}

// A push button's own hints know only its text; the caption lives in the layout.
QSize TCaptionButton::sizeHint() const {
  // The larger value wins in each dimension: a layout hint of 30 by 28 becomes 40 by 44, while 120
  // by 52 stays as it is.
  return layout()->totalSizeHint().expandedTo({kHitMin, kButtonHeight});
}

QSize TCaptionButton::minimumSizeHint() const {
  return layout()->totalMinimumSize().expandedTo({kHitMin, kButtonHeight});
}

// The layout's height includes the padding: a caption 20 high gives 36 and is raised to 44, one
// wrapped to 40 gives 56 and is kept.
int TCaptionButton::heightForWidth(int Width) const {
  return std::max(kButtonHeight, layout()->totalHeightForWidth(Width));
}

TRevealButton::TRevealButton(QLineEdit* Edit, const char* Name) : QAbstractButton(Edit) {
  setObjectName(Name);
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  // Pressing the eye leaves the keyboard focus in the field, so typing can go on.
  setFocusPolicy(Qt::NoFocus);
  // Follows toggled rather than clicked, so setChecked(false) from code masks the field too.
  // Nothing is emitted for the initial state, so the field must be masked by its maker.
  connect(this, &QAbstractButton::toggled, Edit, [Edit](bool Shown) {
    Edit->setEchoMode(Shown ? QLineEdit::Normal : QLineEdit::Password);
  });
}

void TRevealButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor ink = palette().color(isChecked() ? QPalette::Text : QPalette::PlaceholderText);
  painter.setPen(QPen(ink, 1.5));
  const QRectF box = rect();
  const QPointF centre = box.center();
  const double w = box.width() * kEyeWidth, h = box.height() * kEyeHeight;
  QPainterPath eye;
  eye.moveTo(centre.x() - w / 2, centre.y());
  eye.quadTo(centre.x(), centre.y() - h, centre.x() + w / 2, centre.y());
  eye.quadTo(centre.x(), centre.y() + h, centre.x() - w / 2, centre.y());
  painter.drawPath(eye);
  // Set after the outline is drawn, so just the pupil is filled.
  painter.setBrush(ink);
  const double r = box.width() * kPupil;
  painter.drawEllipse(centre, r, r);
}

QLineEdit* MakePasswordEdit(QWidget* Parent, const char* Name, const char* RevealName) {
  auto* edit = new QLineEdit(Parent);
  edit->setObjectName(Name);
  edit->setEchoMode(QLineEdit::Password);
  edit->setMaxLength(kPasswordMaxLength);
  edit->setMinimumHeight(kButtonHeight);
  auto* reveal = new TRevealButton(edit, RevealName ? RevealName : "");
  auto* layout = new QHBoxLayout(edit);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addStretch();
  layout->addWidget(reveal);
  // Keeps the text clear of the eye, which is kHitMin wide and lies over the field's right end.
  edit->setTextMargins(0, 0, kHitMin, 0);
  return edit;
}

// Works for a PIN field too: it has no eye, so the search gives null and just the text goes. Where
// there is an eye, the field is masked before it is emptied.
void ForgetSecret(QLineEdit* Edit) {
  if (auto* reveal = Edit->findChild<TRevealButton*>()) reveal->setChecked(false);
  Edit->setText(QString());
}

QLineEdit* MakePinEdit(QWidget* Parent, const char* Name) {
  auto* edit = new QLineEdit(Parent);
  edit->setObjectName(Name);
  edit->setEchoMode(QLineEdit::Password);
  edit->setMaxLength(kPinMaxLength);
  edit->setMinimumHeight(kButtonHeight);
  edit->setInputMethodHints(Qt::ImhDigitsOnly);
  // The input hint only guides on-screen keyboards, so the validator is what refuses letters. It
  // accepts an empty field, and its 8 repeats kPinMaxLength, so the two must change together.
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,8}"), edit));
  // A PIN shorter than 4 digits says so under the field as it is typed.
  (new TFieldGuard(nullptr, edit))->Watch(edit, TFieldKind::PIN);
  return edit;
}

QScrollArea* MakeScrollPage(QWidget* Parent, const char* Name, QWidget** Content) {
  auto* box = new QScrollArea(Parent);
  box->setObjectName(Name);
  // The content follows the viewport's width, so labels wrap instead of running out sideways,
  // where no scroll bar is offered.
  box->setWidgetResizable(true);
  box->setFrameShape(QFrame::NoFrame);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget(box);
  content->setProperty("surface", "page");
  content->setAttribute(Qt::WA_StyledBackground);
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(kScreenSide, kScreenSide, kScreenSide, kScreenSide);
  box->setWidget(content);
  // Programmatic glides (scroll to top, to a field) go through the box's scroller.
  QScroller::scroller(box->viewport());
  *Content = content;
  return box;
}

}  // namespace norvex::ui::onboarding
