/*
 * Lays a message card with two buttons over a host widget and fades it in and out. DoUpdate moves
 * the frame onto the given form, sets the text and plays one animation forward; Hide plays the
 * same animation backward, and the widget is really hidden when that backward run ends. Keys are
 * turned into button clicks, so mouse and keyboard end in the same OnBack and OnUpdate handlers.
 * An event filter on the current parent keeps the frame as large as its host.
 */
#include "ui/onboarding/UpdateVersionFrame.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "text/TextIds.h"
#include "ui/base/BaseForm.h"
#include "ui/onboarding/Controls.h"

namespace norvex::ui::onboarding {
namespace {}  // namespace

TUpdateVersionFrame::TUpdateVersionFrame(QWidget* Owner) : QFrame(Owner) {
  // An explicit hide keeps the frame from appearing together with its owner when the owner is
  // first shown.
  hide();
  if (Owner) Owner->installEventFilter(this);
  setObjectName("UpdateVersionFrame");
  setFocusPolicy(Qt::StrongFocus);
  auto* background = new QFrame(this);
  background->setObjectName("BackgroundRectangle");
  background->setProperty("surface", "scrim");
  background->setAttribute(Qt::WA_StyledBackground);
  FPanel = new QFrame(background);
  FPanel->setObjectName("FramePanelRectangle");
  FPanel->setProperty("surface", "card");
  FPanel->setAttribute(Qt::WA_StyledBackground);
  auto* logo = new QWidget(FPanel);
  logo->setObjectName("QPanel");
  FMessage = MakeLabel(FPanel, "MessageLabel");
  FMessage->setAlignment(Qt::AlignCenter);
  FBack = new TCaptionButton(FPanel, "BackRectangle", "BackText", Text::Back, "secondary");
  auto* updateBackground = new QWidget(FPanel);
  updateBackground->setObjectName("UpdateBackgroundRectangle");
  FUpdate = new TCaptionButton(updateBackground, "UpdateButtonRectangle", "UpdateButtonText",
                               Text::Update);
  auto* updateLayout = new QVBoxLayout(updateBackground);
  updateLayout->setContentsMargins(0, 0, 0, 0);
  updateLayout->addWidget(FUpdate);
  auto* panel = new QVBoxLayout(FPanel);
  panel->addWidget(logo);
  panel->addWidget(FMessage);
  panel->addWidget(FBack);
  panel->addWidget(updateBackground);
  auto* outer = new QVBoxLayout(background);
  outer->addStretch();
  outer->addWidget(FPanel);
  outer->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(background);
  setTabOrder(FBack, FUpdate);

  // The effect sits on the frame itself, so one opacity value fades the scrim, the card and the
  // buttons together.
  FOpacity = new QGraphicsOpacityEffect(this);
  setGraphicsEffect(FOpacity);
  FShowAnimation = new QVariantAnimation(this);
  FShowAnimation->setStartValue(0.0);
  FShowAnimation->setEndValue(1.0);
  FShowAnimation->setDuration(kFadeMs);
  connect(FShowAnimation, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& Value) { FOpacity->setOpacity(Value.toDouble()); });
  connect(FShowAnimation, &QVariantAnimation::finished, this, [this] {
    // The signal also comes at the end of the fade-in; without the direction test the frame would
    // vanish as soon as it was fully visible.
    if (FShowAnimation->direction() == QAbstractAnimation::Backward) {
      hide();
    }
  });
  connect(FBack, &QPushButton::clicked, this, [this] {
    // The handler is looked up at click time, so it can be set after construction. It replaces
    // Hide, so a handler that wants the frame gone must call Hide itself.
    if (OnBack)
      OnBack();
    else
      Hide();
  });
  connect(FUpdate, &QPushButton::clicked, this, [this] {
    if (OnUpdate) OnUpdate();
  });
  AddPressRipple(FUpdate);
  AddPressRipple(FBack);
}

void TUpdateVersionFrame::DoUpdate(QWidget* Form, const QString& Message) {
  if (!Form) return;
  // The filter moves with the frame, so a former host no longer resizes it. setParent also hides a
  // widget, which is why show comes afterwards.
  if (parentWidget() != Form) {
    if (parentWidget()) parentWidget()->removeEventFilter(this);
    setParent(Form);
    Form->installEventFilter(this);
  }
  setGeometry(Form->rect());
  FMessage->setText(Message);
  FPanel->show();
  show();
  raise();
  FShowAnimation->setDirection(QAbstractAnimation::Forward);
  FShowAnimation->start();
  FBack->setFocus();
}

void TUpdateVersionFrame::Hide() {
  // A fade still running turns round where it is, since start does nothing on a running animation:
  // Hide called 40 ms into the 100 ms fade-in goes from about 0.4 back to 0.
  FShowAnimation->setDirection(QAbstractAnimation::Backward);
  FShowAnimation->start();
}

void TUpdateVersionFrame::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == kKeyBack) {
    FBack->click();
    return;
  }
  if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
    FUpdate->click();
    return;
  }
  QFrame::keyPressEvent(Event);
}

bool TUpdateVersionFrame::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == parentWidget() && Event->type() == QEvent::Resize)
    setGeometry(parentWidget()->rect());
  // False lets the host go on to handle its own resize.
  return false;
}

}  // namespace norvex::ui::onboarding
