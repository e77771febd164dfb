/*
 * A button made of two labels that tells short from long presses. The time is taken on press and
 * compared on click, so a long press is reported at release, not while held.
 */
#include "ui/onboarding/NetworkCaption.h"

#include <QHBoxLayout>
#include <QLabel>

#include "ui/onboarding/Controls.h"
#include "ui/onboarding/Rules.h"
#include "ui/shell/Clock.h"

namespace norvex::ui::onboarding {

TNetworkCaption::TNetworkCaption(QWidget* Parent, IMonotonicClock& Clock)
    : QAbstractButton(Parent), FClock(Clock) {
  setObjectName("lytNetwork");
  setCursor(Qt::PointingHandCursor);
  setMinimumHeight(kHitMin);
  FText = MakeLabel(this, "txtNetwork", 0, "label");
  FText->setWordWrap(false);
  // The labels let the mouse through; otherwise they would cover the button's own area.
  FText->setAttribute(Qt::WA_TransparentForMouseEvents);
  FArrow = MakeLabel(this, "pthArrowDown", 0, "label");
  FArrow->setText(QStringLiteral("\u25BE"));
  FArrow->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FText);
  layout->addWidget(FArrow);
  connect(this, &QAbstractButton::pressed, this, [this] { FDown = FClock.Now(); });
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (IsLongPress(FClock.Now() - FDown)) {
      // A long press without a handler does nothing; it does not fall back to the short one.
      if (OnLongPress) OnLongPress();
    } else if (OnShortPress) {
      OnShortPress();
    }
  });
}

void TNetworkCaption::SetText(const QString& Text) {
  FText->setText(Text);
  updateGeometry();
}

QSize TNetworkCaption::sizeHint() const {
  // At least kHitMin in both directions, however short the text.
  return layout()->sizeHint().expandedTo({kHitMin, kHitMin});
}

}  // namespace norvex::ui::onboarding
