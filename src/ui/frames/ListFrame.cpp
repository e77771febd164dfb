/*
 * Shows a title, a line and a fixed-height list whose rows are widgets laid over the items. The
 * frame filters the events of the list's viewport and its own key presses, and both routes meet in
 * SetItemIndex and Choose. SetItemIndex moves the highlight without reporting anything; Choose
 * reports the current row through FOnChange. The delegate reads the current row and colour back
 * from the frame, so a change of either needs a repaint of the viewport.
 */
#include "ui/frames/ListFrame.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/anim/TouchAnimation.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"

namespace norvex::ui {
namespace {

// Paints the current choice under the row's widget, as a row held pressed; the text is a label
// on that widget so the press ripple runs beneath it.
class TRowDelegate : public QStyledItemDelegate {
 public:
  explicit TRowDelegate(TListFrame* Frame) : QStyledItemDelegate(Frame), FFrame(Frame) {}

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
             const QModelIndex& Index) const override {
    // The item's own text is not painted here, as the label over it already shows the same text.
    if (Index.row() == FFrame->ItemIndex())
      Painter->fillRect(Option.rect, FFrame->HighlightColor());
  }

  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    return {QStyledItemDelegate::sizeHint(Option, Index).width(), TListFrame::kItemHeight};
  }

 private:
  TListFrame* FFrame;
};

}  // namespace

TListFrame::TListFrame(QWidget* Parent) : QWidget(Parent) {
  FHighlight = TokenColor(tok::color::rippleSelected);
  FAni = new TTouchAnimation(this);
  FAni->SetPressingDelay(0);
  FAni->SetStartColor(TokenColor(tok::color::rippleStart));
  FAni->SetSelectedColor(FHighlight);
  setAttribute(Qt::WA_StyledBackground);
  Style::set(this, "frame", "list");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FTitle = new QLabel(this);
  FTitle->setObjectName("Label1");
  FTitle->setAlignment(Qt::AlignCenter);
  FTitle->setFixedHeight(kTitleHeight);
  FLine = new QWidget(this);
  FLine->setObjectName("Line1");
  FLine->setAttribute(Qt::WA_StyledBackground);
  FLine->setFixedHeight(kLineHeight);
  FList = new QListWidget(this);
  FList->setObjectName("ListBox1");
  FList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The list's own selection stays off because FItemIndex alone holds the current row.
  FList->setSelectionMode(QAbstractItemView::NoSelection);
  FList->setFrameShape(QFrame::NoFrame);
  FList->setUniformItemSizes(true);
  // The view does not own its delegate; the frame does, as the delegate's parent.
  FList->setItemDelegate(new TRowDelegate(this));
  // The frame, not the list, takes the keys: arrows move the choice, Enter makes it.
  FList->setFocusPolicy(Qt::NoFocus);
  setFocusPolicy(Qt::StrongFocus);
  FList->viewport()->installEventFilter(this);
  layout->addWidget(FTitle);
  layout->addWidget(FLine);
  layout->addSpacing(kListMargin);
  layout->addWidget(FList);
  layout->addSpacing(kListMargin);
  // The frame filters itself, so its key presses reach eventFilter before the normal key handling.
  installEventFilter(this);
}

void TListFrame::SetHighlightColor(const QColor& Color) {
  FHighlight = Color;
  FList->viewport()->update();
}

// Replaces the rows and sizes the frame to fit them. The current row keeps its number if that
// still exists, even when its text has changed, and otherwise becomes -1. FOnChange is not called.
void TListFrame::SetContent(const std::string& Title, const std::vector<std::string>& Items) {
  FTitle->setText(QString::fromStdString(Title));
  // The ripple runs in a row's widget, which the clear below takes away, so it is ended first.
  FAni->Cancel();
  FList->clear();
  for (const std::string& item : Items) {
    const QString text = QString::fromStdString(item);
    auto* row = new QListWidgetItem(text, FList);
    row->setSizeHint(QSize(0, kItemHeight));
    auto* holder = new QWidget;
    // The row's widget covers its item, so it must let the mouse through for the viewport's filter
    // to see the press.
    holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* label = new QLabel(text, holder);
    label->setAlignment(Qt::AlignCenter);
    auto* rowLayout = new QVBoxLayout(holder);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addWidget(label);
    FList->setItemWidget(row, holder);
  }
  if (FItemIndex >= FList->count()) FItemIndex = -1;
  const int listHeight = kItemHeight * FList->count();
  FList->setFixedHeight(listHeight);
  // Three items give 3 * 40 + 50 + 1 + 2 * 20 = 211 pixels. With the scroll bars off, the full
  // height is what keeps every row in view.
  setFixedHeight(listHeight + kTitleHeight + kLineHeight + 2 * kListMargin);
}

QWidget* TListFrame::Row(int Index) const {
  return Index >= 0 && Index < FList->count() ? FList->itemWidget(FList->item(Index)) : nullptr;
}

void TListFrame::SetItemIndex(int Index) {
  // An index outside the list, including any index into an empty one, clears the highlight.
  FItemIndex = Index >= 0 && Index < FList->count() ? Index : -1;
  FList->viewport()->update();
}

void TListFrame::Choose() {
  if (FItemIndex >= 0 && FOnChange) FOnChange(this);
}

bool TListFrame::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FList->viewport()) {
    if (Event->type() == QEvent::MouseButtonPress) {
      const auto* mouse = static_cast<QMouseEvent*>(Event);
      // Below the last row or in an empty list this is -1, and the press then starts nothing.
      FPressedRow = FList->indexAt(mouse->position().toPoint()).row();
      if (FPressedRow >= 0) {
        SetItemIndex(FPressedRow);
        QWidget* row = Row(FPressedRow);
        // The ripple takes its start point in the row's coordinates, while the mouse event carries
        // the viewport's.
        FAni->Start(row, row->mapFrom(FList->viewport(), mouse->position()));
      }
      return true;
    }
    if (Event->type() == QEvent::MouseButtonRelease) {
      const auto* mouse = static_cast<QMouseEvent*>(Event);
      const int row = FList->indexAt(mouse->position().toPoint()).row();
      // A press on row 1 released on row 2 chooses nothing, though row 1 stays highlighted. The
      // comparison must come before FPressedRow is cleared.
      const bool click = row >= 0 && row == FPressedRow;
      FPressedRow = -1;
      FAni->Leave(false);
      // The choice comes last because the handler may refill the list; by then the pressed row is
      // cleared and no longer needed.
      if (click) Choose();
      return true;
    }
    if (Event->type() == QEvent::MouseButtonDblClick) return true;
  }
  if (Watched == this && Event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(Event)->key();
    // With no rows the key is not consumed and goes on to the usual handling.
    if (FList->count() == 0) return false;
    if (key == Qt::Key_Down) {
      // From -1, when nothing is current, Down lands on row 0; on the last row it stays there.
      SetItemIndex(std::min(FItemIndex + 1, FList->count() - 1));
      return true;
    }
    if (key == Qt::Key_Up) {
      SetItemIndex(FItemIndex <= 0 ? 0 : FItemIndex - 1);
      return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Choose();
      return true;
    }
  }
  return QWidget::eventFilter(Watched, Event);
}

}  // namespace norvex::ui
