/*
 * Paints a list of stored files as rows of equal height in one widget and reports the clicked or
 * entered row by its file ID. SetRows takes the records, and ApplyFilter picks the ones to show
 * and stores their positions in FVisible. Painting, hit testing and the keyboard all count in
 * visible rows and go through FVisible to reach a record. The pressed and the current row are such
 * positions too, so they are reset or limited whenever the selection of rows changes.
 */
#include "ui/storage/FileListView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "lib/Folder.h"
#include "text/LocaleFormat.h"
#include "ui/resources/Resources.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"
#include "ui/tokens/FeatureControls.h"

namespace norvex::ui {

namespace {

constexpr int kPad = 12;
constexpr int kTextGap = 2;
constexpr int kFocusWidth = 2;

}  // namespace

// Description stays empty for RowDescription to fill; visibility, corners and separator are set
// later by ApplyFilter.
TFileRow MakeFileRow(const queries::TFileItem& File) {
  TFileRow row;
  row.FileID = File.FileID;
  row.FileName = File.FileName;
  row.FileSize = File.FileSize;
  row.Category = File.FileCategory;
  row.CreationTime = File.CreationTime;
  row.Icon = FileIconStyle(File.FileName);
  return row;
}

// Fills the mutable text on first use and returns the stored one afterwards. A later change of
// size or time would not show unless Description is emptied as well.
const std::string& RowDescription(const TFileRow& Row) {
  if (Row.Description.empty())
    Row.Description =
        FormatSizeKB(BytesToKb(Row.FileSize)) + "  " + FormatDateTimeLocal(Row.CreationTime);
  return Row.Description;
}

TFileListView::TFileListView(QWidget* Parent)
    : QWidget(Parent),
      FCard(TokenColor(tok::color::card)),
      FText(TokenColor(tok::color::text)),
      FText2(TokenColor(tok::color::text2)),
      FLine(TokenColor(tok::color::line)),
      FPressedColor(TokenColor(tok::color::ripple)),
      FFocus(TokenColor(tok::color::focus)),
      FRadius(std::stod(TokenValue(tok::radius::l))),
      FDescPixels(std::stoi(TokenValue(tok::type::label))) {
  setObjectName("FilesList");
  setFocusPolicy(Qt::StrongFocus);
  // An empty list takes up no height; Relayout sets the real one.
  setFixedHeight(0);
}

// Shows all the new rows, so a filter that was in force has to be applied again by the caller.
void TFileListView::SetRows(std::vector<TFileRow> Rows) {
  FRows = std::move(Rows);
  FPressed = -1;
  FCurrent = -1;
  ApplyFilter([](const TFileRow&) { return true; });
}

void TFileListView::Clear() {
  SetRows({});
}

void TFileListView::ApplyFilter(const std::function<bool(const TFileRow&)>& Keep) {
  FVisible.clear();
  for (size_t i = 0; i < FRows.size(); ++i) {
    FRows[i].Visible = Keep(FRows[i]);
    if (FRows[i].Visible) FVisible.push_back(i);
  }
  // A second pass, because the last visible row is known only once the filter has run. Three rows
  // get Top, None and Bottom, a single one gets All, and the last has no separator.
  for (size_t i = 0; i < FVisible.size(); ++i) {
    const bool first = i == 0;
    const bool last = i + 1 == FVisible.size();
    TFileRow& row = FRows[FVisible[i]];
    row.SeparatorVisible = !last;
    row.Corners = first && last ? TRowCorners::All
                  : first       ? TRowCorners::Top
                  : last        ? TRowCorners::Bottom
                                : TRowCorners::None;
  }
  FPressed = -1;
  // Keeps the position, not the file: position 5 with three rows left becomes 2, and with none
  // left -1.
  FCurrent = std::min(FCurrent, static_cast<int>(FVisible.size()) - 1);
  Relayout();
}

// The pointers lead into FRows and hold only until the next SetRows.
std::vector<const TFileRow*> TFileListView::VisibleRows() const {
  std::vector<const TFileRow*> rows;
  rows.reserve(FVisible.size());
  for (size_t i : FVisible) rows.push_back(&FRows[i]);
  return rows;
}

void TFileListView::Relayout() {
  setFixedHeight(static_cast<int>(FVisible.size()) * kRowHeight);
  update();
}

QSize TFileListView::sizeHint() const {
  return {width(), static_cast<int>(FVisible.size()) * kRowHeight};
}

int TFileListView::RowAt(int Y) const {
  // Must come before the division, which rounds towards zero and would turn a point just above the
  // widget into row 0.
  if (Y < 0) return -1;
  const int index = Y / kRowHeight;
  return index < static_cast<int>(FVisible.size()) ? index : -1;
}

void TFileListView::Leave() {
  if (FPressed < 0) return;
  FPressed = -1;
  update();
}

void TFileListView::paintEvent(QPaintEvent* Event) {
  if (FVisible.empty()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRect area = Event->rect();
  // Only rows touching the exposed area are painted: an area from 2.5 to 4.2 row heights gives
  // rows 2 to 4. This also keeps descriptions unwritten for rows not yet seen.
  const int first = std::max(0, area.top() / kRowHeight);
  const int last = std::min(static_cast<int>(FVisible.size()) - 1, area.bottom() / kRowHeight);
  const qreal radius = FRadius;
  QFont nameFont = font();
  QFont descFont = font();
  descFont.setPixelSize(FDescPixels);
  const QFontMetrics nameMetrics(nameFont);
  const QFontMetrics descMetrics(descFont);
  const int textLeft = kPad + kIconSide + kPad;
  const int textWidth = std::max(0, width() - textLeft - kPad);
  for (int i = first; i <= last; ++i) {
    const TFileRow& row = FRows[FVisible[static_cast<size_t>(i)]];
    const QRect cell(0, i * kRowHeight, width(), kRowHeight);
    // Rounded ends: the top row rounds its top, the bottom row its bottom.
    QPainterPath path;
    const bool top = row.Corners == TRowCorners::Top || row.Corners == TRowCorners::All;
    const bool bottom = row.Corners == TRowCorners::Bottom || row.Corners == TRowCorners::All;
    path.addRoundedRect(cell, radius, radius);
    // The whole cell is rounded first; an end that should be square is then covered by a strip as
    // high as the radius.
    if (!top) path.addRect(QRectF(cell.left(), cell.top(), cell.width(), radius));
    if (!bottom)
      path.addRect(QRectF(cell.left(), cell.bottom() + 1 - radius, cell.width(), radius));
    // The strips overlap the rounded shape. Under the default odd-even rule the overlap would be
    // left unfilled.
    path.setFillRule(Qt::WindingFill);
    painter.fillPath(path, i == FPressed ? FPressedColor : FCard);
    const QPixmap icon =
        TResourcesForm::Instance().GetBitmap(row.Icon, QSize(kIconSide, kIconSide));
    painter.drawPixmap(kPad, cell.top() + (kRowHeight - kIconSide) / 2, icon);
    const int nameHeight = nameMetrics.height();
    const int descHeight = descMetrics.height();
    const int textTop = cell.top() + (kRowHeight - nameHeight - kTextGap - descHeight) / 2;
    painter.setPen(FText);
    painter.setFont(nameFont);
    painter.drawText(QRect(textLeft, textTop, textWidth, nameHeight),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     nameMetrics.elidedText(Q(row.FileName), Qt::ElideRight, textWidth));
    painter.setPen(FText2);
    painter.setFont(descFont);
    painter.drawText(QRect(textLeft, textTop + nameHeight + kTextGap, textWidth, descHeight),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     descMetrics.elidedText(Q(RowDescription(row)), Qt::ElideRight, textWidth));
    if (row.SeparatorVisible)
      painter.fillRect(QRect(kPad, cell.bottom(), width() - 2 * kPad, 1), FLine);
    if (i == FCurrent && hasFocus()) {
      painter.setPen(QPen(FFocus, kFocusWidth));
      painter.setBrush(Qt::NoBrush);
      // The pen is two pixels wide and centred on the outline, so an inset of one keeps the ring
      // inside its row.
      painter.drawRect(cell.adjusted(1, 1, -1, -1));
    }
  }
}

void TFileListView::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) return;
  FPressed = RowAt(Event->position().toPoint().y());
  update();
}

void TFileListView::mouseReleaseEvent(QMouseEvent* Event) {
  // Copied first, since Leave clears FPressed.
  const int pressed = FPressed;
  Leave();
  if (pressed < 0 || Event->button() != Qt::LeftButton) return;
  // A click counts only if it ends on the row where it began. RowAt looks at y alone, so the
  // rectangle test catches a release beside the widget.
  if (RowAt(Event->position().toPoint().y()) != pressed ||
      !rect().contains(Event->position().toPoint()))
    return;
  if (OnRowClick) OnRowClick(FRows[FVisible[static_cast<size_t>(pressed)]].FileID);
}

void TFileListView::keyPressEvent(QKeyEvent* Event) {
  const int count = static_cast<int>(FVisible.size());
  if (count == 0) return QWidget::keyPressEvent(Event);
  if (Event->key() == Qt::Key_Down || Event->key() == Qt::Key_Up) {
    // With no current row (-1), either arrow key selects row 0; at the ends the selection stays
    // put instead of wrapping round.
    FCurrent = std::clamp(FCurrent + (Event->key() == Qt::Key_Down ? 1 : -1), 0, count - 1);
    update();
    return;
  }
  if (IsEnter(Event) && FCurrent >= 0) {
    if (OnRowClick) OnRowClick(FRows[FVisible[static_cast<size_t>(FCurrent)]].FileID);
    return;
  }
  QWidget::keyPressEvent(Event);
}

}  // namespace norvex::ui
