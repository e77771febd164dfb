/*
 * Lays a titled list over its host widget as a scrim with a centred card. SetContent fills it,
 * Popup sizes and shows it, and a clicked row closes it and goes to OnChange. Back or a press
 * beside the card closes it without a report.
 */
#include "ui/onboarding/ListPopup.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "ui/base/BaseForm.h"
#include "ui/onboarding/Controls.h"

namespace norvex::ui::onboarding {

TListPopup::TListPopup(QWidget* Host, const char* Name, int Width) : QFrame(Host) {
  setObjectName(Name);
  setProperty("surface", "scrim");
  setAttribute(Qt::WA_StyledBackground);
  setFocusPolicy(Qt::StrongFocus);
  FCard = new QFrame(this);
  FCard->setProperty("surface", "light");
  FCard->setAttribute(Qt::WA_StyledBackground);
  FCard->setFixedWidth(Width);
  FTitle = MakeLabel(FCard, "", 0, "subhead");
  FList = new QListWidget(FCard);
  FList->setProperty("tone", "onLight");
  auto* card = new QVBoxLayout(FCard);
  card->addWidget(FTitle);
  card->addWidget(FList);
  auto* outer = new QVBoxLayout(this);
  outer->addStretch();
  outer->addWidget(FCard, 0, Qt::AlignHCenter);
  outer->addStretch();
  connect(FList, &QListWidget::itemClicked, this, [this](QListWidgetItem* Item) {
    // The row is read first, and the popup is closed before OnChange runs, so focus the callback
    // sets is not taken back by Close.
    const int row = FList->row(Item);
    Close();
    if (OnChange) OnChange(row);
  });
  Host->installEventFilter(this);
  hide();
}

void TListPopup::SetContent(const QString& Title, const QStringList& Items) {
  FTitle->setText(Title);
  FList->clear();
  FList->addItems(Items);
}

void TListPopup::Popup(int Selected) {
  // No layout places the popup, so it takes the host's size here and again in eventFilter on each
  // resize while visible.
  setGeometry(parentWidget()->rect());
  FList->setCurrentRow(Selected);
  if (Selected < 0) FList->clearSelection();
  show();
  raise();
  setFocus();
}

void TListPopup::Close() {
  hide();
  // Keys go back to the host instead of the hidden list.
  if (parentWidget()) parentWidget()->setFocus();
}

void TListPopup::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == kKeyBack) {
    Close();
    Event->accept();
    return;
  }
  QFrame::keyPressEvent(Event);
}

void TListPopup::mousePressEvent(QMouseEvent* Event) {
  // A press on the scrim beside the card closes the list.
  if (!FCard->geometry().contains(Event->position().toPoint())) Close();
}

bool TListPopup::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == parentWidget() && Event->type() == QEvent::Resize && isVisible())
    setGeometry(parentWidget()->rect());
  // False lets the host still handle its own event.
  return false;
}

}  // namespace norvex::ui::onboarding
