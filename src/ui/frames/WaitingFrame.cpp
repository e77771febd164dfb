/*
 * Lays out and drives a waiting card whose head and card heights glide to fit their texts. The
 * Show calls change labels or visibility first; where the heights may change, UpdateHeights then
 * measures the targets and starts two glides, and each glide step stores its height and runs
 * PlaceCard, which positions the children. ShowWait resets the card and attaches it to a form, the
 * text, status, button and progress calls refine it, and HideWait detaches it. Clicks on the
 * button come through the event filter, while other mouse input stops at the frame.
 */
#include "ui/frames/WaitingFrame.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

#include "app/AppRefs.h"
#include "ui/shell/CoreGuard.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"
#include "ui/widgets/ArcFrame.h"

namespace norvex::ui {
namespace {

constexpr int kHeadPadding = 10;
constexpr int kButtonLineHeight = 17;

}  // namespace

TWaitingFrame::TWaitingFrame(QWidget* Owner) : TOverlayFrame(Owner) {
  // Created before the card so that it lies beneath it: a later sibling is stacked on top.
  FDim = new QWidget(this);
  FDim->setObjectName("Rectangle2");
  FDim->setAttribute(Qt::WA_StyledBackground);
  Style::set(FDim, "surface", "scrim");
  MarkCovering(FDim);
  FCard = new QWidget(this);
  FCard->setObjectName("Layout1");
  FCard->setAttribute(Qt::WA_StyledBackground);
  Style::set(FCard, "surface", "waiting");
  FHead = new QWidget(FCard);
  FHead->setObjectName("Layout2");
  FHead->setAttribute(Qt::WA_StyledBackground);
  FAction = new QLabel(FHead);
  FAction->setObjectName("Label1");
  FAction->setAlignment(Qt::AlignCenter);
  FAction->setWordWrap(true);
  FStatus = new QLabel(FHead);
  FStatus->setObjectName("Label2");
  FStatus->setAlignment(Qt::AlignCenter);
  FStatus->setWordWrap(true);
  FStatus->hide();
  FCircle = new TArcFrame(FCard);
  FCircle->setObjectName("Circle");
  FCircle->SetDiscColor(Qt::transparent);
  FCircle->SetRingColor(TokenColor(tok::color::accent));
  FCircle->SetRingWidth(kRingWidth);
  FCircle->SetLoopDuration(kLoopMs);
  FCircle->resize(kCircleSize, kCircleSize);
  FButton = new QWidget(FCard);
  FButton->setObjectName("Rectangle1");
  FButton->setAttribute(Qt::WA_StyledBackground);
  FButton->setFocusPolicy(Qt::StrongFocus);
  FButton->setCursor(Qt::PointingHandCursor);
  // A plain QWidget has no click signal, so eventFilter makes clicks out of its mouse and key
  // events. The strong focus policy is what lets the keys reach it.
  FButton->installEventFilter(this);
  FButton->hide();
  FButtonLine = new QWidget(FButton);
  FButtonLine->setObjectName("Rectangle3");
  FButtonLine->setAttribute(Qt::WA_StyledBackground);
  // The strip and the caption let the mouse through, so a press on either arrives at FButton, the
  // widget whose events the filter handles.
  FButtonLine->setAttribute(Qt::WA_TransparentForMouseEvents);
  FCaption = new QLabel(FButton);
  FCaption->setObjectName("Label4");
  FCaption->setAlignment(Qt::AlignCenter);
  FCaption->setWordWrap(true);
  FCaption->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Room for the ring between head and button: 246 - 89 - 53 = 104. It stays fixed, so longer
  // texts make the card taller instead of squeezing the ring.
  FSpaceHeight = kCardHeight - kHeadHeight - kButtonHeight;
  // Either glide places the whole card, because the ring's position depends on both heights.
  FHeadGlide.OnStep([this](double Value) {
    FHeadHeight = static_cast<int>(std::lround(Value));
    PlaceCard();
  });
  FCardGlide.OnStep([this](double Value) {
    FCardHeight = static_cast<int>(std::lround(Value));
    PlaceCard();
  });
  resize(kCardWidth + 2 * kCardMargin, kCardHeight);
  UpdateHeights(false);
}

QWidget* TWaitingFrame::Circle() const {
  return FCircle;
}

double TWaitingFrame::TargetAngle() const {
  return FTargetAngle;
}

int TWaitingFrame::ActionHeight() const {
  // A text longer than the stored two lines grows the head rather than being cut.
  const int room = FCard->width() - 2 * kHeadPadding;
  const int needed = FAction->heightForWidth(room);
  return std::max(kActionHeight, needed);
}

int TWaitingFrame::StatusHeight() const {
  const int room = FCard->width() - 2 * kHeadPadding;
  return std::max(kStatusHeight, FStatus->heightForWidth(room));
}

int TWaitingFrame::HeadTargetHeight() const {
  // isVisibleTo tells whether the status would show if the head did, so the target is right even
  // while the frame itself is hidden. At the stored sizes this is 65, or 65 + 26 = 91 with a
  // status.
  return ActionHeight() + (FStatus->isVisibleTo(FHead) ? StatusHeight() : 0);
}

int TWaitingFrame::CardTargetHeight() const {
  // At the stored sizes an action alone gives 104 + 65 = 169, and status and button together give
  // 104 + 91 + 53 = 248.
  return static_cast<int>(FSpaceHeight) + HeadTargetHeight() +
         (FButton->isVisibleTo(FCard) ? ButtonHeight() : 0);
}

int TWaitingFrame::ButtonHeight() const {
  const int room = FCard->width() - 2 * kHeadPadding;
  // The caption starts below the strip, so one that needs 50 makes the button 17 + 50 = 67 high
  // instead of 53.
  return std::max(kButtonHeight, kButtonLineHeight + FCaption->heightForWidth(room));
}

void TWaitingFrame::UpdateHeights(bool Animated) {
  const int head = HeadTargetHeight();
  const int card = CardTargetHeight();
  if (Animated) {
    // Starts from the height now shown, not from the last target, so a change during a running
    // glide carries on without a jump.
    FHeadGlide.Start(FHeadHeight, head, kHeightGlideMs);
    FCardGlide.Start(FCardHeight, card, kHeightGlideMs);
  } else {
    // A glide still running would overwrite the heights set below at its next step.
    FHeadGlide.Stop();
    FCardGlide.Stop();
    FHeadHeight = head;
    FCardHeight = card;
  }
  PlaceCard();
}

void TWaitingFrame::PlaceCard() {
  // A narrow frame shrinks the card to keep its margins: a width of 320 gives 320 - 40 = 280
  // instead of 304.
  const int cardWidth = std::min(kCardWidth, width() - 2 * kCardMargin);
  FCard->setGeometry((width() - cardWidth) / 2, (height() - FCardHeight) / 2, cardWidth,
                     FCardHeight);
  FHead->setGeometry(0, 0, cardWidth, FHeadHeight);
  // Measured only after FCard has its new width, since the height helpers wrap their texts to that
  // width.
  const int actionHeight = ActionHeight();
  FAction->setGeometry(kHeadPadding, 0, cardWidth - 2 * kHeadPadding, actionHeight);
  FStatus->setGeometry(kHeadPadding, actionHeight, cardWidth - 2 * kHeadPadding, StatusHeight());
  const int buttonHeight = ButtonHeight();
  FButton->setGeometry(0, FCardHeight - buttonHeight, cardWidth, buttonHeight);
  FButtonLine->setGeometry(0, 0, cardWidth, kButtonLineHeight);
  FCaption->setGeometry(kHeadPadding, kButtonLineHeight, cardWidth - 2 * kHeadPadding,
                        buttonHeight - kButtonLineHeight);
  const int spaceTop = FHeadHeight;
  // Only a shown button takes room from the ring. With a head of 65, a card of 169 and no button,
  // the ring's top is 65 + (104 - 36) / 2 = 99.
  const int spaceBottom = FCardHeight - (FButton->isVisibleTo(FCard) ? buttonHeight : 0);
  FCircle->move((cardWidth - kCircleSize) / 2,
                spaceTop + (spaceBottom - spaceTop - kCircleSize) / 2);
}

void TWaitingFrame::resizeEvent(QResizeEvent* Event) {
  TOverlayFrame::resizeEvent(Event);
  PlaceCard();
}

// Begins a fresh wait: the status and button of an earlier one are hidden before measuring, and
// progress falls back to a quarter ring. A null Form, or the one already attached, changes the
// contents without attaching again.
void TWaitingFrame::ShowWait(const std::string& Action, QWidget* Form) {
  FAction->setText(QString::fromStdString(Action));
  FStatus->hide();
  FButton->hide();
  FCircle->show();
  UpdateHeights(true);
  if (Form && Form != this->Form()) {
    // Takes the focus off the form's field, so that typing does not go on beneath the card.
    if (QWidget* focused = Form->focusWidget()) focused->clearFocus();
    AttachTo(Form);
  }
  FCircle->SetAnimateLoop(true);
  FTargetAngle = kMinAngle;
  FCircle->AnimateEndAngleTo(FTargetAngle);
}

void TWaitingFrame::ShowText(const std::string& Text) {
  const int before = ActionHeight();
  FAction->setText(QString::fromStdString(Text));
  // Only a text that needs another height moves the card.
  if (ActionHeight() != before) UpdateHeights(true);
}

void TWaitingFrame::ShowStatus(const std::string& Text) {
  FStatus->setText(QString::fromStdString(Text));
  // Set before measuring, because HeadTargetHeight counts the status only when it is shown. An
  // empty text removes it and the card shrinks.
  FStatus->setVisible(!Text.empty());
  UpdateHeights(true);
}

void TWaitingFrame::ShowButton(const std::string& Text) {
  FCaption->setText(QString::fromStdString(Text));
  FButton->setVisible(!Text.empty());
  UpdateHeights(true);
}

void TWaitingFrame::DoProcess(int64_t Current, int64_t Total) {
  FCircle->SetAnimateStartAngle(true);
  if (Total <= 0) {
    // Nothing to measure against: the ring keeps what it shows.
    FCircle->AnimateEndAngleTo(FTargetAngle);
    return;
  }
  // Floating point keeps Current * 360 from overflowing int64_t. 1 of 2 gives 180; 1 of 10 gives
  // 36, which is raised to 90.
  const long double angle =
      static_cast<long double>(Current) * 360 / static_cast<long double>(Total);
  FTargetAngle = std::max(kMinAngle, static_cast<double>(angle));
  FCircle->AnimateEndAngleTo(FTargetAngle);
}

void TWaitingFrame::HideWait() {
  FCircle->hide();
  FCircle->SetAnimateLoop(false);
  // The form is forgotten too, so the next wait on the same form shows again.
  Detach();
}

void TWaitingFrame::Rectangle1Click() {
  WithCore([](IAppCore& core) { core.DoDownload(); });
}

bool TWaitingFrame::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FButton) {
    if (Event->type() == QEvent::MouseButtonRelease) {
      const auto* mouse = static_cast<QMouseEvent*>(Event);
      // The click counts on release and only inside the button, so dragging off cancels it. The
      // release is consumed either way.
      if (mouse->button() == Qt::LeftButton &&
          FButton->rect().contains(mouse->position().toPoint()))
        Rectangle1Click();
      return true;
    }
    if (Event->type() == QEvent::MouseButtonPress) return true;
    if (Event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(Event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        Rectangle1Click();
        return true;
      }
    }
  }
  return TOverlayFrame::eventFilter(Watched, Event);
}

// QWidget by default ignores a press and lets it travel to the parent. Accepting it keeps presses
// on the card or the dimmed area from the form behind.
void TWaitingFrame::mousePressEvent(QMouseEvent* Event) {
  Event->accept();
}

void TWaitingFrame::mouseReleaseEvent(QMouseEvent* Event) {
  Event->accept();
}

}  // namespace norvex::ui
